#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "platform/ui/SpriteShapes.h"

using namespace hh;
using namespace hh::test;

// An outlined label is drawn as eight copies pushed out by the outline's width, in the
// outline's colour, under the text itself; its alpha follows the text's, so the two fade
// together, and a label without an outline colour is one draw.
TEST(UiText, AnOutlineDrawsUnderTheTextAndFadesWithIt) {
    UiRig rig;
    rig._input.SetScreenSize({2560, 1440});  // 2 pixels per canvas unit
    Object* canvas = rig.MakeCanvas();
    Object* o =
        AddRect(rig.GetWorld(), canvas, "Banner", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 80}});
    Text* text = o->AddComponent<Text>();
    text->_text = "Round 2";
    text->_color = {1, 0.9f, 0.7f, 0.5f};
    rig.Frame();
    ASSERT_EQ(rig._renderer._texts.size(), 1u) << "no outline colour, no outline";

    text->_outlineColor = {0.1f, 0.05f, 0.05f, 0.8f};
    text->_outlineWidth = 3;
    rig.Frame();
    const auto& drawn = rig._renderer._texts;
    ASSERT_EQ(drawn.size(), 9u);
    const Text2D& top = drawn.back()._draw;
    EXPECT_EQ(top._color.r, 1.0f) << "the text itself comes last, over its outline";
    for (size_t i = 0; i + 1 < drawn.size(); ++i) {
        const Text2D& copy = drawn[i]._draw;
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i]._text, "Round 2");
        EXPECT_FLOAT_EQ(copy._color.r, 0.1f);
        EXPECT_FLOAT_EQ(copy._color.a, 0.4f) << "0.8 of a text at half alpha";
        const Vec2 offset = copy._min - top._min;
        EXPECT_EQ(offset, copy._max - top._max) << "moved, not resized";
        EXPECT_FLOAT_EQ(std::max(std::abs(offset.x), std::abs(offset.y)), 6.0f)
            << "3 canvas units at 2 pixels each";
    }

    text->SetAlpha(0);
    rig.Frame();
    EXPECT_TRUE(rig._renderer._texts.empty()) << "a faded text leaves no outline behind";
}

// Stretched over the screen, the edge glow must leave the middle clear (the game shows through)
// and be strongest at the borders.
TEST(UiImage, TheEdgeGlowIsClearInTheMiddleAndStrongAtTheEdges) {
    std::vector<uint8_t> rgba;
    ui::MakeSpritePixels(SpriteShape::EdgeGlow, rgba);
    const int n = ui::kSpriteSize;
    auto alpha = [&](int x, int y) { return int(rgba[(size_t(y) * n + x) * 4 + 3]); };
    EXPECT_EQ(alpha(n / 2, n / 2), 0);
    EXPECT_EQ(alpha(n * 3 / 8, n / 2), 0) << "most of the way in is clear";
    EXPECT_LT(alpha(n / 4, n / 2), 16) << "a quarter in from the side, barely tinted";
    EXPECT_GT(alpha(0, n / 2), 200);
    EXPECT_GT(alpha(n / 2, n - 1), 200);
    EXPECT_GE(alpha(0, 0), alpha(0, n / 2)) << "corners are edges both ways";
    for (int x = 1; x < n / 2; ++x)
        EXPECT_LE(alpha(x, n / 2), alpha(x - 1, n / 2)) << "fades inwards without bands";
}
