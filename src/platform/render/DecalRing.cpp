/*
 * Overwrites slots in turn, wrapping at the end.
 */
#include "platform/render/DecalRing.h"

namespace hh {

// At least one slot, since Add takes a remainder by the slot count.
DecalRing::DecalRing(size_t capacity) : _slots(capacity ? capacity : 1) {}

size_t DecalRing::Add(const Decal& decal) {
    const size_t slot = _next;
    _slots[slot] = decal;
    _next = (_next + 1) % _slots.size();
    if (_count < _slots.size())
        ++_count;
    return slot;
}

void DecalRing::Clear() {
    _count = 0;
    _next = 0;
}

}  // namespace hh
