// The one seedable generator: ranges and repeatability.
#include "CoreTestSupport.h"

using namespace hh;

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Single values may coincide between two seeds, so one difference in 100 draws is enough.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
    Random r(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 2}, Case{1, 7}, Case{-3, 3}, Case{4, 13}}) {
        // One counter for each allowed value, shifted by the lower bound: for -3 to 3 there are 6
        // slots, and -3 lands in slot 0.
        std::vector<int> seen(c.max - c.min, 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v - c.min];
        }
        // The floor is half the even share. For 4 to 13 that is 5000 / 9 = 555, halved to 277.
        for (int n : seen)
            EXPECT_GT(n, 5000 / int(seen.size()) / 2) << "every value comes up";
    }
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_EQ(r.Range(5, 3), 5);
}

TEST(RandomTest, RealRangeIncludesBothBoundsAndSphereIsInside) {
    Random r(11);
    // Starting at the opposite ends lets the first draw replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1 - 1e-3f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);

    Vec3 sum{0, 0, 0};
    float longest = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vec3 p = r.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        longest = std::max(longest, glm::length(p));
        sum += p;
    }
    EXPECT_GT(longest, 0.95f);
    // Evenly spread points average out to a length of roughly 0.005 over 20000 draws, far below
    // this bound.
    EXPECT_LT(glm::length(sum / 20000.0f), 0.03f) << "no direction is favoured";
}
