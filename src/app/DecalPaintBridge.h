#pragma once

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace hh {

// Hands the marks that physics painters leave (a falling body touching the ground) to the
// scene's decal painter, which keeps the stains. Lives in the app because it joins two servers
// that know nothing of each other.
class DecalPaintBridge : public CollisionPaintListener {
public:
    explicit DecalPaintBridge(World& world) : _world(world) {}
    void OnCollisionPaint(const CollisionPaint& paint) override {
        if (DecalPainter* painter = _world.FindComponent<DecalPainter>())
            painter->Paint(paint._point, paint._normal);
    }

private:
    World& _world;
};

}  // namespace hh
