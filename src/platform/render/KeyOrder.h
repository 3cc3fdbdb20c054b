#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh::detail {

// Puts items in the order of their 32-bit keys, equal keys in the order they came, in time
// linear in the count: a frame orders thousands of instances by depth, and a comparison sort
// would pay a log of the count more per instance, moving whole instances about as it went.
// The buffers are kept from call to call, so ordering as many items as before allocates
// nothing.
class KeyOrder {
public:
    // The positions 0..count-1 ordered by `keys`; valid until the next call.
    const std::vector<uint32_t>& Sort(const uint32_t* keys, size_t count);

    // Room for `count` items, so ordering up to that many allocates nothing.
    void Reserve(size_t count);

    // An unsigned key that orders as the float does (-0 and 0 aside; NaN is not a depth).
    static uint32_t FloatKey(float value);

private:
    std::vector<uint32_t> _order, _spareOrder;
    std::vector<uint32_t> _keys, _spareKeys;
};

}  // namespace hh::detail
