#include <gtest/gtest.h>

#include "UiTestKit.h"

using namespace hh;
using namespace hh::test;

// Panel fades, pulses and unfolding sizes run through the engine's animation service, on real
// time when asked, and stop with their object.
TEST(UiTweens, AnimateCanvasValuesAndStopWithTheirObject) {
    UiRig rig;
    World& w = rig.GetWorld();
    Object* canvas = rig.MakeCanvas();
    Object* panel = AddRect(w, canvas, "RoundEnd Panel",
                            {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 30}});
    Image* image = panel->AddComponent<Image>();
    image->_color = {1, 1, 1, 0};
    image->_fillMethod = FillMethod::Radial;
    image->_fillAmount = 1;
    Object* label = AddRect(w, panel, "Text", {});
    Text* text = label->AddComponent<Text>();
    text->_text = "Round 2";
    auto* group = canvas->AddComponent<CanvasGroup>();
    RectTransform* rect = panel->GetComponent<RectTransform>();

    struct Case {
        const char* _what;
        TweenRef (*_start)(Image&, Text&, RectTransform&, CanvasGroup&);
        float (*_read)(Image&, Text&, RectTransform&, CanvasGroup&);
        float _half, _end;
    };
    const Case cases[] = {
        {"image alpha",
         [](Image& i, Text&, RectTransform&, CanvasGroup&) { return UiTweens::Fade(i, 1, 1); },
         [](Image& i, Text&, RectTransform&, CanvasGroup&) { return i._color.a; }, 0.5f, 1},
        {"text colour",
         [](Image&, Text& t, RectTransform&, CanvasGroup&) {
             return UiTweens::Colour(t, {1, 0, 0, 1}, 1);
         },
         [](Image&, Text& t, RectTransform&, CanvasGroup&) { return t._color.g; }, 0.5f, 0},
        {"panel size",
         [](Image&, Text&, RectTransform& r, CanvasGroup&) {
             return UiTweens::Size(r, {750, 30}, 1);
         },
         [](Image&, Text&, RectTransform& r, CanvasGroup&) { return r._sizeDelta.x; }, 575, 750},
        {"pop-up slide",
         [](Image&, Text&, RectTransform& r, CanvasGroup&) {
             return UiTweens::AnchorPositionY(r, -200, 1);
         },
         [](Image&, Text&, RectTransform& r, CanvasGroup&) { return r._anchoredPosition.y; }, -100,
         -200},
        {"timer fill",
         [](Image& i, Text&, RectTransform&, CanvasGroup&) { return UiTweens::Fill(i, 0.2f, 1); },
         [](Image& i, Text&, RectTransform&, CanvasGroup&) { return i._fillAmount; }, 0.6f, 0.2f},
        {"group alpha",
         [](Image&, Text&, RectTransform&, CanvasGroup& g) { return UiTweens::Fade(g, 0.5f, 1); },
         [](Image&, Text&, RectTransform&, CanvasGroup& g) { return g._alpha; }, 0.75f, 0.5f},
    };
    // Frozen game, real-time animations: they run while the time scale is 0.
    rig._engine.GetTime().SetTimeScale(0);
    for (const Case& c : cases) {
        c._start(*image, *text, *rect, *group).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
        rig.Frame(0.25f);
        rig.Frame(0.25f);
        EXPECT_NEAR(c._read(*image, *text, *rect, *group), c._half, 1e-4f) << c._what;
        rig.Frame(0.25f);
        rig.Frame(0.3f);
        EXPECT_NEAR(c._read(*image, *text, *rect, *group), c._end, 1e-4f) << c._what;
    }
    // What is drawn carries the faded alphas: the image at 1, under a group at 0.5.
    ASSERT_EQ(rig._renderer._quads.size(), 1u);
    EXPECT_FLOAT_EQ(rig._renderer._quads[0]._color.a, 0.5f);
    EXPECT_FLOAT_EQ(rig._renderer._texts[0]._draw._color.a, 0.5f);

    // Game-time animations stand still while frozen; stopping the object's animations leaves
    // the value where it stands.
    UiTweens::Fade(*image, 0, 1).SetEase(Ease::Linear);
    UiTweens::Fade(*text, 0, 1).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(image->Alpha(), 1);
    EXPECT_NEAR(text->Alpha(), 0.75f, 1e-4f);
    EXPECT_EQ(rig._engine.Tweens().Kill(*label), 1);
    rig.Frame(0.25f);
    EXPECT_NEAR(text->Alpha(), 0.75f, 1e-4f);

    // Jumping to the end runs the completion callback, as a panel's closing fade does.
    bool closed = false;
    UiTweens::Fade(*text, 0, 2).OnComplete([&] { closed = true; });
    rig._engine.Tweens().Kill(text->RegistryId(), true);
    EXPECT_TRUE(closed);
    EXPECT_FLOAT_EQ(text->Alpha(), 0);
}
