/*
 * Turns surface contacts into decals with random size and turn, and adds them to the renderer's
 * ring. The last placed point is remembered and thins out later touches.
 */
#include "platform/render/DecalPainter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace hh {

void DecalPainter::DeclareFields(FieldTable<DecalPainter>& t) {
    t.Field("_size", &DecalPainter::_size)
        .Field("_sizeJitter", &DecalPainter::_sizeJitter)
        .Field("_minDistance", &DecalPainter::_minDistance)
        .Field("_color", &DecalPainter::_color)
        .Field("_startPoints", &DecalPainter::_startPoints);
}

void DecalPainter::Start() {
    for (const Vec3& p : _startPoints) {
        // Forgetting the last point lets authored stains lie closer together than `_minDistance`.
        _hasLast = false;
        Paint(p, Vec3(0, 1, 0));
    }
}

bool DecalPainter::Paint(const Vec3& point, const Vec3& normal) {
    Renderer* renderer = GetEngine().Server<Renderer>();
    if (!renderer || !IsActiveAndEnabled())
        return false;
    if (_hasLast && glm::distance(_lastPoint, point) < _minDistance)
        return false;
    const float len = glm::length(normal);
    // Written as a negation so that a NaN length is refused too.
    if (!(len > 1e-6f))
        return false;
    Random& random = renderer->EffectsRandom();
    Decal d;
    d._position = point;
    d._normal = normal / len;
    // With the defaults the size falls between 0.455 and 0.945.
    d._size = _size * (1 + random.Range(-_sizeJitter, _sizeJitter));
    d._rotation = random.Range(0.0f, 2 * math::kPi);
    d._color = _color;
    renderer->Decals().Add(d);
    // Moves only when a decal is placed, so a slow drag still adds up to the next one.
    _lastPoint = point;
    _hasLast = true;
    return true;
}

}  // namespace hh
