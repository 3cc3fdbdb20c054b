#include "platform/render/ShadowCache.h"

#include <cstring>

namespace hh {

namespace {

// A 64-bit finaliser: neighbouring inputs give unrelated outputs, so summing the casters'
// shares (which makes the signature independent of their order) does not cancel out.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

}  // namespace

bool ShadowCache::Stale(const Mat4& shadowMatrix, int mapSize, uint64_t stillSignature) const {
    return !_valid || mapSize != _mapSize || stillSignature != _signature ||
           shadowMatrix != _shadowMatrix;
}

void ShadowCache::Keep(const Mat4& shadowMatrix, int mapSize, uint64_t stillSignature) {
    _valid = true;
    _shadowMatrix = shadowMatrix;
    _mapSize = mapSize;
    _signature = stillSignature;
}

uint64_t ShadowCache::CasterSignature(uint16_t meshKey, const Mat4& model) {
    uint64_t h = Mix(meshKey + 1);
    const float* f = &model[0][0];
    for (int i = 0; i < 16; i += 2) {
        uint32_t a, b;
        std::memcpy(&a, f + i, 4);
        std::memcpy(&b, f + i + 1, 4);
        h = Mix(h ^ ((uint64_t(a) << 32) | b));
    }
    return h;
}

}  // namespace hh
