// Straight fills are cut into the quad, rect and texture together, from the origin's side.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Draw2D.h"

using namespace hh;

TEST(FillCut, StraightFillsKeepThePartOnTheOriginSideAndCutTheTextureWithIt) {
    struct Case {
        const char* what;
        FillMethod fill;
        int origin;
        float amount;
        Vec2 min, max, uvMin, uvMax;
    };
    // A 100 x 40 quad at (0, 0), the whole texture on it; y and v run downwards.
    const Case cases[] = {
        {"from the left", FillMethod::Horizontal, 0, 0.25f, {0, 0}, {25, 40}, {0, 0}, {0.25f, 1}},
        {"from the right",
         FillMethod::Horizontal,
         1,
         0.25f,
         {75, 0},
         {100, 40},
         {0.75f, 0},
         {1, 1}},
        {"from the bottom", FillMethod::Vertical, 0, 0.25f, {0, 30}, {100, 40}, {0, 0.75f}, {1, 1}},
        {"from the top", FillMethod::Vertical, 1, 0.25f, {0, 0}, {100, 10}, {0, 0}, {1, 0.25f}},
        {"over full", FillMethod::Horizontal, 1, 1.5f, {0, 0}, {100, 40}, {0, 0}, {1, 1}},
        {"no fill", FillMethod::None, 1, 0.25f, {0, 0}, {100, 40}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quad2D q;
        q._max = {100, 40};
        q._fill = c.fill;
        q._fillOrigin = c.origin;
        q._fillAmount = c.amount;
        ASSERT_TRUE(CutStraightFill(q));
        EXPECT_FLOAT_EQ(q._min.x, c.min.x);
        EXPECT_FLOAT_EQ(q._min.y, c.min.y);
        EXPECT_FLOAT_EQ(q._max.x, c.max.x);
        EXPECT_FLOAT_EQ(q._max.y, c.max.y);
        EXPECT_FLOAT_EQ(q._uvMin.x, c.uvMin.x);
        EXPECT_FLOAT_EQ(q._uvMin.y, c.uvMin.y);
        EXPECT_FLOAT_EQ(q._uvMax.x, c.uvMax.x);
        EXPECT_FLOAT_EQ(q._uvMax.y, c.uvMax.y);
        EXPECT_EQ(q._fill, FillMethod::None) << "it now draws as a plain quad";
    }
}

TEST(FillCut, APartOfTheTextureIsCutWithinItsOwnRange) {
    // A quad showing only the right half of a texture, filled a half from the right: the
    // quarter of the texture at its right edge.
    Quad2D q;
    q._max = {100, 40};
    q._uvMin = {0.5f, 0};
    q._fill = FillMethod::Horizontal;
    q._fillOrigin = 1;
    q._fillAmount = 0.5f;
    ASSERT_TRUE(CutStraightFill(q));
    EXPECT_FLOAT_EQ(q._min.x, 50);
    EXPECT_FLOAT_EQ(q._uvMin.x, 0.75f);
    EXPECT_FLOAT_EQ(q._uvMax.x, 1);
}

TEST(FillCut, AnEmptyFillLeavesNothingToDraw) {
    for (float amount : {0.0f, -0.5f, std::nanf("")}) {
        Quad2D q;
        q._max = {100, 40};
        q._fill = FillMethod::Vertical;
        q._fillAmount = amount;
        EXPECT_FALSE(CutStraightFill(q)) << amount;
    }
}
