#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// Leaves blood decals where its object touches a surface. Whoever sees the contact (the
// ragdoll's bones) calls Paint with the contact point and the surface normal; a disabled
// painter paints nothing, and touches closer than `_minDistance` to its last decal are
// skipped so a bone resting on the ground does not flood the decal ring.
class DecalPainter : public Component {
public:
    float _size = 0.7f;
    float _sizeJitter = 0.35f;  // fraction of `_size` added or taken at random
    float _minDistance = 0.35f;
    Color _color{0.42f, 0.02f, 0.03f, 0.92f};
    // Stains laid on the ground (normal up) when the painter starts: authored set dressing.
    std::vector<Vec3> _startPoints;

    static void DeclareFields(FieldTable<DecalPainter>& t);

    // True when a decal was placed.
    bool Paint(const Vec3& point, const Vec3& normal);

protected:
    void Start() override;

private:
    Vec3 _lastPoint{0, 0, 0};
    bool _hasLast = false;
};

}  // namespace hh
