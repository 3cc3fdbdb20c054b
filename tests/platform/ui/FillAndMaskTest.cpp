#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"

using namespace hh;
using namespace hh::test;

// A 200 x 100 gauge whose lower left is at canvas (100, 100): window pixels x 100..300,
// y 520..620 on the reference screen.
TEST(UiFill, StraightFillsCutTheQuadFromTheirOrigin) {
    struct Case {
        FillMethod _method;
        int _origin;
        float _amount;
        bool _drawn;
        Vec2 _min, _max, _uvMin, _uvMax;
    };
    const Case cases[] = {
        {FillMethod::None, 0, 0.3f, true, {100, 520}, {300, 620}, {0, 0}, {1, 1}},
        {FillMethod::Horizontal, 0, 0.25f, true, {100, 520}, {150, 620}, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, true, {250, 520}, {300, 620}, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, 0, 0.5f, true, {100, 570}, {300, 620}, {0, 0.5f}, {1, 1}},
        {FillMethod::Vertical, 1, 0.5f, true, {100, 520}, {300, 570}, {0, 0}, {1, 0.5f}},
        {FillMethod::Horizontal, 0, 1.7f, true, {100, 520}, {300, 620}, {0, 0}, {1, 1}},
        {FillMethod::Horizontal, 0, -0.5f, false, {}, {}, {}, {}},
        {FillMethod::Vertical, 1, NAN, false, {}, {}, {}, {}},
    };
    UiRig rig;
    Object* canvas = rig.MakeCanvas();
    Object* bar =
        AddRect(rig.GetWorld(), canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    Image* image = bar->AddComponent<Image>();
    for (const Case& c : cases) {
        image->_fillMethod = c._method;
        image->_fillOrigin = c._origin;
        image->_fillAmount = c._amount;
        rig.Frame();
        SCOPED_TRACE(testing::Message()
                     << int(c._method) << " origin " << c._origin << " amount " << c._amount);
        ASSERT_EQ(rig._renderer._quads.size(), c._drawn ? 1u : 0u);
        if (!c._drawn)
            continue;
        const Quad2D& q = rig._renderer._quads[0];
        EXPECT_EQ(q._fill, FillMethod::None);
        EXPECT_EQ(q._min, c._min);
        EXPECT_EQ(q._max, c._max);
        EXPECT_EQ(q._uvMin, c._uvMin);
        EXPECT_EQ(q._uvMax, c._uvMax);
    }
}

TEST(UiFill, RadialFillSweepsClockwiseFromItsOrigin) {
    // Points of the image as fractions of its rect, y up: the four quarter centres.
    const Vec2 lowerLeft{0.25f, 0.25f}, upperLeft{0.25f, 0.75f}, upperRight{0.75f, 0.75f},
        lowerRight{0.75f, 0.25f};
    struct Case {
        int _origin;
        float _amount;
        Vec2 _covered, _notCovered;
    };
    const Case cases[] = {
        {0, 0.25f, lowerLeft, upperLeft},    // from the bottom, round by the left
        {1, 0.25f, lowerRight, lowerLeft},   // from the right, down first
        {2, 0.25f, upperRight, lowerRight},  // from the top, to the right
        {3, 0.25f, upperLeft, upperRight},   // from the left, up first
        {2, 0.75f, lowerLeft, upperLeft},    // three quarters from the top end pointing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c._origin << " amount " << c._amount);
        EXPECT_TRUE(ui::FillCovers(FillMethod::Radial, c._origin, c._amount, c._covered));
        EXPECT_FALSE(ui::FillCovers(FillMethod::Radial, c._origin, c._amount, c._notCovered));
    }
    EXPECT_TRUE(ui::FillCovers(FillMethod::Radial, 0, 1.0f, Vec2(0.5f, 0.9f)));
    EXPECT_FALSE(ui::FillCovers(FillMethod::Radial, 2, 0.0f, upperRight));
    EXPECT_FALSE(ui::FillCovers(FillMethod::Radial, 2, NAN, upperRight));

    // The renderer is handed the sweep, clamped, on the whole quad.
    UiRig rig;
    Object* canvas = rig.MakeCanvas();
    Object* timer = AddRect(rig.GetWorld(), canvas, "Timer", {});
    Image* image = timer->AddComponent<Image>();
    image->_sprite = SpriteShape::Circle;
    image->_fillMethod = FillMethod::Radial;
    image->_fillOrigin = 2;
    image->SetFillAmount(1.4f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->_fillAmount = 0.6f;
    rig.Frame();
    ASSERT_EQ(rig._renderer._quads.size(), 1u);
    const Quad2D& q = rig._renderer._quads[0];
    EXPECT_EQ(q._fill, FillMethod::Radial);
    EXPECT_FLOAT_EQ(q._fillAmount, 0.6f);
    EXPECT_EQ(q._fillOrigin, 2);
    EXPECT_NE(q._texture, 0u);
    EXPECT_EQ(q._min, Vec2(590, 310));
    EXPECT_EQ(q._max, Vec2(690, 410));
}

// A sliding panel inside a mask shows only the part within the mask, and taps outside the
// mask pass to whatever lies below.
TEST(UiMask, ClipsDrawingAndTapsOfItsChildren) {
    UiRig rig;
    World& w = rig.GetWorld();
    Object* canvas = rig.MakeCanvas();
    Object* back = AddRect(w, canvas, "Back", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    back->AddComponent<Image>();
    // Mask: canvas (100, 100)-(340, 192) -> pixels x 100..340, y 528..620.
    Object* mask =
        AddRect(w, canvas, "Money Mask", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {240, 92}});
    mask->AddComponent<Image>();
    mask->AddComponent<Mask>()->_showMaskGraphic = false;
    Object* panel =
        AddRect(w, mask, "Money Panel", {{0, .5f}, {0, .5f}, {0, .5f}, {0, 0}, {400, 92}});
    panel->AddComponent<Image>()->_color = {0, 1, 0, 1};
    Object* text = AddRect(w, panel, "Text", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    text->AddComponent<Text>()->_text = "1,250";
    Object* outside = AddRect(w, mask, "Outside", {{0, 0}, {0, 0}, {0, 0}, {500, 0}, {50, 50}});
    outside->AddComponent<Image>();
    rig.Frame();

    // Back, panel (the mask's own picture is hidden); the child wholly outside is not drawn.
    ASSERT_EQ(rig._renderer._quads.size(), 2u);
    const Quad2D& q = rig._renderer._quads[1];
    EXPECT_EQ(q._color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(q._max.x, 500.0f);     // the panel's own rect runs past the mask...
    EXPECT_EQ(q._clip._x0, 100.0f);  // ...and is clipped to it
    EXPECT_EQ(q._clip._x1, 340.0f);
    EXPECT_EQ(q._clip._y0, 528.0f);
    EXPECT_EQ(q._clip._y1, 620.0f);
    ASSERT_EQ(rig._renderer._texts.size(), 1u);
    EXPECT_EQ(rig._renderer._texts[0]._draw._clip._x1, 340.0f);

    EXPECT_EQ(rig._ui.HitTest({200, 570}), panel);
    EXPECT_EQ(rig._ui.HitTest({420, 570}), back);  // panel outside its mask
    EXPECT_EQ(rig._ui.HitTest({620, 600}), back);  // "Outside" is not there to tap

    // Growing out of a zero width, as a payout panel unfolds, starts with nothing drawn.
    panel->GetComponent<RectTransform>()->_sizeDelta = {0, 92};
    text->SetActive(false);
    rig.Frame();
    EXPECT_EQ(rig._renderer._quads.size(), 1u);
}

// A rounded button keeps round corners of its authored radius however it is stretched.
TEST(UiImage, RoundedRectanglesKeepTheirCornerRadius) {
    UiRig rig;
    rig._input.SetScreenSize({2340, 1080});  // 1.5 pixels per canvas unit
    Object* canvas = rig.MakeCanvas();
    Object* o =
        AddRect(rig.GetWorld(), canvas, "Button", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 80}});
    Image* image = o->AddComponent<Image>();
    image->_sprite = SpriteShape::RoundedRect;
    image->_cornerRadius = 12;
    rig.Frame();
    const auto& quads = rig._renderer._quads;
    ASSERT_EQ(quads.size(), 9u);
    // Rows top to bottom, columns left to right; the button spans x 0..300, y 960..1080.
    EXPECT_EQ(quads[0]._min, Vec2(0, 960));
    EXPECT_EQ(quads[0]._max, Vec2(18, 978));
    EXPECT_EQ(quads[0]._uvMax, Vec2(0.5f, 0.5f));
    EXPECT_EQ(quads[4]._min, Vec2(18, 978));
    EXPECT_EQ(quads[4]._max, Vec2(282, 1062));
    EXPECT_EQ(quads[8]._max, Vec2(300, 1080));
    EXPECT_EQ(quads[8]._uvMin, Vec2(0.5f, 0.5f));

    // A radius larger than the button makes a pill, not overlapping corners.
    image->_cornerRadius = 100;
    rig.Frame();
    ASSERT_EQ(rig._renderer._quads.size(), 6u);  // no middle row
    EXPECT_EQ(rig._renderer._quads[0]._max, Vec2(60, 1020));
}
