// The frame orders its instances front to back by depth keys: the order must be the keys'
// order with equal keys kept as they came, for short runs and long ones alike, and a float's
// key must order as the float does across the sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "platform/render/KeyOrder.h"

using hh::detail::KeyOrder;

namespace {

// What a stable comparison sort makes of the keys.
std::vector<uint32_t> Expected(const std::vector<uint32_t>& keys) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

TEST(KeyOrder, OrdersAsAStableSortForShortAndLongRunsWithTies) {
    struct Case {
        size_t count;
        uint32_t distinct;  // keys drawn from this many values, so ties are common
    };
    const Case cases[] = {{0, 1},     {1, 1},   {2, 2},        {47, 5},         {48, 5},
                          {49, 1000}, {300, 3}, {5000, 70000}, {5000, 1u << 31}};
    std::mt19937 random(7);
    KeyOrder order;
    for (const Case& c : cases) {
        std::vector<uint32_t> keys(c.count);
        // Spread over the high bytes too, so every counting pass has work.
        for (uint32_t& k : keys)
            k = uint32_t(random() % c.distinct) * (c.distinct < 256 ? 0x01010101u : 1u);
        EXPECT_EQ(order.Sort(keys.data(), keys.size()), Expected(keys))
            << c.count << " keys of " << c.distinct << " values";
    }
}

TEST(KeyOrder, FloatKeysOrderAsTheirFloatsAcrossTheSign) {
    const float inf = std::numeric_limits<float>::infinity();
    const float ascending[] = {-inf,   -1e30f, -2.5f, -1.0f, -0.75f, -1e-30f, 0.0f,
                               1e-30f, 0.75f,  1.0f,  2.5f,  1e30f,  inf};
    for (size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(KeyOrder::FloatKey(ascending[i - 1]), KeyOrder::FloatKey(ascending[i]))
            << ascending[i - 1] << " before " << ascending[i];
    // Depths in front of and behind the eye, in one run: nearest first.
    const std::vector<float> depths = {3.0f, -1.0f, 12.5f, 0.0f, -7.25f, 3.0f};
    std::vector<uint32_t> keys;
    for (float d : depths)
        keys.push_back(KeyOrder::FloatKey(d));
    KeyOrder order;
    EXPECT_EQ(order.Sort(keys.data(), keys.size()), (std::vector<uint32_t>{4, 1, 3, 0, 5, 2}));
}

}  // namespace
