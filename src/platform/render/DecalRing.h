#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

struct Decal {
    Vec3 _position;
    Vec3 _normal;
    float _size;
    float _rotation;  // radians about the normal
    Color _color;
};

// The blood decals left in the scene: a fixed number of slots, the oldest reused once they
// are all taken, so a long game neither grows memory nor slows the frame.
class DecalRing {
public:
    explicit DecalRing(size_t capacity = 128);
    // Returns the slot written.
    size_t Add(const Decal& decal);
    void Clear();
    size_t Count() const { return _count; }
    // Slot i (0 .. Count() - 1), in slot order.
    const Decal& At(size_t i) const { return _slots[i]; }
    // Index of the slot the next Add writes.
    size_t Next() const { return _next; }

private:
    std::vector<Decal> _slots;
    size_t _count = 0;
    size_t _next = 0;
};

}  // namespace hh
