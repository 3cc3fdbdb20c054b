#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

// Platform-internal: decides when the depth of the shadow casters that stand still must be
// drawn again. Those are drawn once into a kept map and copied into the live one each frame,
// so only the casters that move are redrawn; the kept map holds while the shadow box, the map
// size and the still casters (their shapes and places, summed into a signature) stay the same.
class ShadowCache {
public:
    // Frames a caster must stand still before it joins the kept map, so a zombie that pauses
    // for a moment does not make the map redraw twice.
    static constexpr uint32_t kStillFrames = 30;

    // True when the kept map does not show this frame's still casters.
    bool Stale(const Mat4& shadowMatrix, int mapSize, uint64_t stillSignature) const;
    // The kept map now shows this frame's still casters.
    void Keep(const Mat4& shadowMatrix, int mapSize, uint64_t stillSignature);
    void Forget() { _valid = false; }

    // One still caster's share of the signature: its mesh and its placed model.
    static uint64_t CasterSignature(uint16_t meshKey, const Mat4& model);

private:
    bool _valid = false;
    Mat4 _shadowMatrix{1.0f};
    int _mapSize = 0;
    uint64_t _signature = 0;
};

}  // namespace hh
