/*
 * Generates the random numbers from four 32-bit words of state: Seed fills them, Next advances
 * them, and the other draws are built on Next, so the order of calls decides the results.
 */
#include "platform/core/Random.h"

namespace hh {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void Random::Seed(uint64_t seed) {
    const uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = uint32_t(a);
    _s[1] = uint32_t(a >> 32);
    _s[2] = uint32_t(b);
    _s[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero under the shifts and xors of Next.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0)
        _s[0] = 1;
}

uint32_t Random::Next() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Scales by the high half of a 64-bit product: for [0, 10) a draw of 0x80000000 gives 5.
    return int(int64_t(min) + int64_t((uint64_t(Next()) * span) >> 32));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    const float unit = float(Next() >> 8) / float((1u << 24) - 1);
    return min + (max - min) * unit;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points of the cube outside the sphere are redrawn, so the number of draws varies.
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

}  // namespace hh
