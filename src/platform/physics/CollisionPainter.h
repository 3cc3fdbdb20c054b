#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class Collider;
class PhysicsWorld;

// Where a painting body touched a surface.
struct CollisionPaint {
    Vec3 _point{0, 0, 0};
    Vec3 _normal{0, 1, 0};  // out of the surface
    float _size = 0;
    Collider* _surface = nullptr;
};

// Receives the marks painters leave (the renderer turns them into decals).
class CollisionPaintListener {
public:
    virtual ~CollisionPaintListener() = default;
    virtual void OnCollisionPaint(const CollisionPaint& paint) = 0;
};

// Leaves a mark where the body of its object (or the nearest one above it) touches static
// level geometry at some speed, at most once per `_minInterval` seconds of game time.
class CollisionPainter : public ServerMember<CollisionPainter, PhysicsWorld> {
public:
    CollisionPainter();
    ~CollisionPainter() override;

    float _size = 0.6f;
    float _minInterval = 0.25f;
    float _minSpeed = 0.5f;  // units per second of the body at the touch

    int PaintCount() const { return _paintCount; }

    static void DeclareFields(FieldTable<CollisionPainter>& table);

protected:
private:
    friend class PhysicsWorld;
    double _nextPaintTime = 0;
    int _paintCount = 0;
};

}  // namespace hh
