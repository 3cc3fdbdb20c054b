#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

// The game's one random generator (xoshiro128**): the same seed and the same input give the
// same game on every platform, because no library distribution is involved.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t Next();
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform real in [min, max], both bounds included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    Vec3 InsideUnitSphere();

private:
    uint32_t _s[4];
};

}  // namespace hh
