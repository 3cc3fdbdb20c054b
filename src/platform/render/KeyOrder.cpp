#include "platform/render/KeyOrder.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace hh::detail {

namespace {

// Below this many items an insertion sort beats four counting passes over 256 buckets.
constexpr size_t kFewItems = 48;

}  // namespace

uint32_t KeyOrder::FloatKey(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative floats order backwards by their bits: all of them flipped puts them first and
    // in order; a positive one only needs to rise above every negative one.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

void KeyOrder::Reserve(size_t count) {
    for (std::vector<uint32_t>* v : {&_order, &_spareOrder, &_keys, &_spareKeys})
        v->reserve(count);
}

const std::vector<uint32_t>& KeyOrder::Sort(const uint32_t* keys, size_t count) {
    _order.resize(count);
    _keys.assign(keys, keys + count);
    for (size_t i = 0; i < count; ++i)
        _order[i] = uint32_t(i);
    if (count < kFewItems) {
        for (size_t i = 1; i < count; ++i) {
            const uint32_t key = _keys[i], at = _order[i];
            size_t j = i;
            for (; j > 0 && _keys[j - 1] > key; --j) {
                _keys[j] = _keys[j - 1];
                _order[j] = _order[j - 1];
            }
            _keys[j] = key;
            _order[j] = at;
        }
        return _order;
    }
    // Least significant byte first; each pass is stable, so the earlier bytes' order holds
    // among keys whose later bytes are equal.
    uint32_t counts[4][256] = {};
    for (size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            ++counts[b][(_keys[i] >> (8 * b)) & 0xFFu];
    _spareOrder.resize(count);
    _spareKeys.resize(count);
    for (int b = 0; b < 4; ++b) {
        uint32_t* bucket = counts[b];
        // Depths near each other share their high bytes: a byte all keys share moves nothing.
        if (bucket[(_keys[0] >> (8 * b)) & 0xFFu] == count)
            continue;
        uint32_t next = 0;
        for (int v = 0; v < 256; ++v)
            next += std::exchange(bucket[v], next);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t to = bucket[(_keys[i] >> (8 * b)) & 0xFFu]++;
            _spareKeys[to] = _keys[i];
            _spareOrder[to] = _order[i];
        }
        std::swap(_keys, _spareKeys);
        std::swap(_order, _spareOrder);
    }
    return _order;
}

}  // namespace hh::detail
