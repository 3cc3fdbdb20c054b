#include <gtest/gtest.h>

#include "UiTestKit.h"

using namespace hh;
using namespace hh::test;

namespace {
struct Rect {
    float x0, y0, x1, y1;
};
struct ScreenCase {
    Vec2 _screen;
    Rect _topLeft, _bottomRight, _centre, _bar;
};

void ExpectRect(const Object* o, const Rect& r, const char* screen) {
    const auto* rect = o->GetComponent<RectTransform>();
    SCOPED_TRACE(std::string(screen) + " " + o->Name());
    EXPECT_NEAR(rect->ScreenMin().x, r.x0, 0.01f);
    EXPECT_NEAR(rect->ScreenMin().y, r.y0, 0.01f);
    EXPECT_NEAR(rect->ScreenMax().x, r.x1, 0.01f);
    EXPECT_NEAR(rect->ScreenMax().y, r.y1, 0.01f);
}
}  // namespace

// Elements anchored to an edge keep their distance to it in canvas units, which scale with the
// screen height; only the canvas width follows the aspect ratio.
TEST(UiLayout, EdgeAnchoredElementsStayAtTheirEdgesOnEveryScreen) {
    const ScreenCase cases[] = {
        {{1280, 720},
         {20, 20, 220, 70},
         {1090, 530, 1250, 690},
         {490, 310, 790, 410},
         {20, 690, 1260, 710}},
        {{2340, 1080},
         {30, 30, 330, 105},
         {2055, 795, 2295, 1035},
         {945, 465, 1395, 615},
         {30, 1035, 2310, 1065}},
        {{1024, 768},
         {21.333f, 21.333f, 234.667f, 74.667f},
         {821.333f, 565.333f, 992, 736},
         {352, 330.667f, 672, 437.333f},
         {21.333f, 736, 1002.667f, 757.333f}},
    };
    UiRig rig;
    World& w = rig.GetWorld();
    Object* canvas = rig.MakeCanvas();
    Object* topLeft = AddRect(w, canvas, "TopLeft", {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 50}});
    Object* bottomRight =
        AddRect(w, canvas, "BottomRight", {{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {160, 160}});
    Object* centre =
        AddRect(w, canvas, "Centre", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 100}});
    Object* bar = AddRect(w, canvas, "Bar", {{0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-40, 20}});
    for (Object* o : {topLeft, bottomRight, centre, bar})
        o->AddComponent<Image>();

    for (const ScreenCase& c : cases) {
        const std::string label =
            std::to_string(int(c._screen.x)) + "x" + std::to_string(int(c._screen.y));
        rig._input.SetScreenSize(c._screen);
        rig.Frame();
        ExpectRect(topLeft, c._topLeft, label.c_str());
        ExpectRect(bottomRight, c._bottomRight, label.c_str());
        ExpectRect(centre, c._centre, label.c_str());
        ExpectRect(bar, c._bar, label.c_str());
        // What is drawn is where the layout put it, and a tap there finds it.
        ASSERT_EQ(rig._renderer._quads.size(), 4u) << label;
        EXPECT_NEAR(rig._renderer._quads[1]._max.x, c._bottomRight.x1, 0.01f) << label;
        EXPECT_NEAR(rig._renderer._quads[1]._max.y, c._bottomRight.y1, 0.01f) << label;
        for (Object* o : {topLeft, bottomRight, centre, bar})
            EXPECT_EQ(rig._ui.HitTest(o->GetComponent<RectTransform>()->ScreenCenter()), o)
                << label << " " << o->Name();
        EXPECT_EQ(rig._ui.HitTest({c._screen.x * 0.5f, c._screen.y * 0.25f}), nullptr) << label;
    }
}

// Children lay out inside their parent, are drawn after it in hierarchy order, and the
// topmost element under a tap takes it; labels and hidden elements do not.
TEST(UiLayout, DrawsInHierarchyOrderAndHitsTheTopmostElement) {
    UiRig rig;
    World& w = rig.GetWorld();
    Object* canvas = rig.MakeCanvas();
    Object* panel = AddRect(w, canvas, "Panel", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-200, -200}});
    panel->AddComponent<Image>()->_color = {0.1f, 0, 0, 1};
    Object* play = AddRect(w, panel, "Play", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    play->AddComponent<Image>()->_color = {0.2f, 0, 0, 1};
    play->AddComponent<Button>();
    Object* label = AddRect(w, play, "Label", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    label->AddComponent<Text>()->_text = "Play";
    Object* popup = AddRect(w, canvas, "Popup", {{0, 0}, {0, 0}, {0, 0}, {350, 200}, {200, 200}});
    popup->AddComponent<Image>()->_color = {0.3f, 0, 0, 1};
    Object* overlay = w.CreateObject("Overlay");  // a second canvas, drawn over the first
    overlay->AddComponent<Canvas>()->_sortOrder = 1;
    Object* badge = AddRect(w, overlay, "Badge", {{0, 0}, {0, 0}, {0, 0}, {120, 480}, {40, 40}});
    badge->AddComponent<Image>()->_color = {0.4f, 0, 0, 1};
    overlay->SetActive(false);
    rig.Frame();

    ASSERT_EQ(rig._renderer._quads.size(), 3u);
    EXPECT_FLOAT_EQ(rig._renderer._quads[0]._color.r, 0.1f);
    EXPECT_FLOAT_EQ(rig._renderer._quads[1]._color.r, 0.2f);
    EXPECT_FLOAT_EQ(rig._renderer._quads[2]._color.r, 0.3f);
    ASSERT_EQ(rig._renderer._texts.size(), 1u);
    // "Play" sits 100 units in from the panel's lower left, which is 100 in from the canvas's.
    EXPECT_EQ(rig._renderer._texts[0]._draw._min, Vec2(200, 420));
    EXPECT_EQ(rig._renderer._texts[0]._draw._max, Vec2(400, 520));

    struct Probe {
        Vec2 _pixel;
        const char* _expected;
    };
    const Probe probes[] = {
        {{250, 470}, "Play"},   // on the label, which lets the tap through to its button
        {{380, 470}, "Popup"},  // where the later sibling covers the button
        {{150, 150}, "Panel"},
        {{50, 50}, nullptr},  // the world
    };
    for (const Probe& p : probes) {
        const Object* hit = rig._ui.HitTest(p._pixel);
        EXPECT_EQ(hit ? hit->Name() : "", p._expected ? p._expected : "")
            << p._pixel.x << "," << p._pixel.y;
    }

    popup->SetActive(false);
    overlay->SetActive(true);
    rig.Frame();
    EXPECT_EQ(rig._ui.HitTest({380, 470}), play);
    EXPECT_EQ(rig._ui.HitTest({130, 230}), badge);
    ASSERT_EQ(rig._renderer._quads.size(), 3u);
    EXPECT_FLOAT_EQ(rig._renderer._quads.back()._color.r, 0.4f);
}
