#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/PointerControl.h"

using namespace hh;
using namespace hh::test;

namespace {
// A phone HUD: a stick in each lower corner, two hold buttons above the right one.
struct Hud {
    Object* _left;
    Object* _right;
    Object* _gas;
    Object* _brake;
    explicit Hud(UiRig& rig) {
        World& w = rig.GetWorld();
        Object* canvas = rig.MakeCanvas();
        // The corner serves as both anchors and as the pivot, so the offset runs from the screen
        // corner to the same corner of the area. That is why the right stick needs a negative x to
        // move inward.
        _left = Stick(w, canvas, "Joystick 1", {0, 0}, {40, 40}, "1");
        _right = Stick(w, canvas, "Joystick 2", {1, 0}, {-40, 40}, "2");
        // The right stick covers 40 to 280 canvas units above the bottom edge, so a button
        // starting at 320 clears it by 40. Gas spans 40 to 160 units from the right edge and Brake
        // 200 to 320, which keeps the two from overlapping.
        _gas = Hold(w, canvas, "Gas", {-40, 320}, "Fire1");
        _brake = Hold(w, canvas, "Brake", {-200, 320}, "Fire2");
    }
    static Object* Stick(World& w, Object* canvas, const char* name, Vec2 corner, Vec2 at,
                         const char* n) {
        Object* area = AddRect(w, canvas, name, {corner, corner, corner, at, {240, 240}});
        area->AddComponent<Image>()->_sprite = SpriteShape::Ring;
        // The default placement anchors and pivots the knob at the middle of the area, so an
        // anchored position of (0, 0) is its rest position and any other value is its travel from
        // the centre.
        Object* knob = AddRect(w, area, "Knob", {});
        knob->AddComponent<Image>()->_sprite = SpriteShape::Circle;
        auto* stick = area->AddComponent<Joystick>();
        // These names must match the ones Axes() builds from the stick number, or the checks would
        // read axes that no stick writes.
        stick->_horizontalAxis = std::string("Horizontal ") + n;
        stick->_verticalAxis = std::string("Vertical ") + n;
        stick->_knob = knob;
        return area;
    }
    static Object* Hold(World& w, Object* canvas, const char* name, Vec2 at, const char* button) {
        // Anchors and pivot are fixed to the lower right corner, so `at` needs a negative x and a
        // positive y to land on the screen.
        Object* o = AddRect(w, canvas, name, {{1, 0}, {1, 0}, {1, 0}, at, {120, 120}});
        o->AddComponent<Image>();
        o->AddComponent<HoldButton>()->_buttonName = button;
        return o;
    }
};

Vec2 Axes(const InputSystem& in, int n) {
    const std::string i = std::to_string(n);
    return {in.GetAxisRaw("Horizontal " + i), in.GetAxisRaw("Vertical " + i)};
}
void ExpectAxes(const InputSystem& in, int n, Vec2 expected) {
    const Vec2 v = Axes(in, n);
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << "stick " << n;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << "stick " << n;
}
}  // namespace

// On a 2340x1080 phone the canvas scale is 1.5: each stick's area is 360 px wide and its knob
// travels 180 px; the left stick is centred at (240, 840), the right one at (2100, 840).
TEST(UiJoystick, TwoFingersDriveBothSticksAtOnce) {
    UiRig rig;
    rig._input.SetScreenSize({2340, 1080});
    Hud hud(rig);
    const Vec2 left{240, 840}, right{2100, 840};
    rig.Frame();

    // 90 px of the 180 px travel gives 0.5. Pixel y grows downward while the vertical axis grows
    // upward, so the other finger's -180 reads as +1.
    rig.Down(11, left + Vec2(90, 0));
    rig.Down(12, right + Vec2(0, -180));  // up the screen: vertical +1
    rig.Frame();
    ExpectAxes(rig._input, 1, {0.5f, 0});
    ExpectAxes(rig._input, 2, {0, 1});
    EXPECT_TRUE(rig._ui.PointerCapturedByUi(11));

    // Beyond its travel a stick reads as a unit direction; the knob stops at the rim.
    rig.Move(11, left + Vec2(-360, 360));
    rig.Frame();
    ExpectAxes(rig._input, 1, {-0.70711f, -0.70711f});
    ExpectAxes(rig._input, 2, {0, 1});
    // The knob moves in canvas units: its 180 px travel is 120 units at scale 1.5, and 120 *
    // 0.70711 = 84.85 along each axis. Down the screen is negative here, as it is on the axis.
    const Vec2 knob = hud._left->Find("Knob")->GetComponent<RectTransform>()->_anchoredPosition;
    EXPECT_NEAR(knob.x, -84.85f, 0.01f);
    EXPECT_NEAR(knob.y, -84.85f, 0.01f);

    // Each stick follows only its own finger: the right finger crossing the left stick and a
    // third finger landing on it change nothing of the left stick.
    rig.Move(12, left);
    rig.Down(13, left + Vec2(0, 100));
    rig.Frame();
    ExpectAxes(rig._input, 1, {-0.70711f, -0.70711f});
    ExpectAxes(rig._input, 2, {-1, 0});

    // Finger 13 is lifted as well, so that no touch is left resting on the left stick when its
    // return to zero is checked.
    rig.Up(11);
    rig.Up(13);
    rig.Frame();
    ExpectAxes(rig._input, 1, {0, 0});
    EXPECT_EQ(hud._left->Find("Knob")->GetComponent<RectTransform>()->_anchoredPosition,
              Vec2(0, 0));
    ExpectAxes(rig._input, 2, {-1, 0});

    // Hidden while held (the player gets into the vehicle), a stick lets go for good.
    hud._right->SetActive(false);
    // The frame between hiding and showing lets the system see the stick inactive. Without it the
    // stick would be back before anything looked, and nothing would be tested. Finger 12 stays
    // down throughout, so the zero axes come from hiding and not from a release.
    rig.Frame();
    hud._right->SetActive(true);
    rig.Frame();
    ExpectAxes(rig._input, 2, {0, 0});
    EXPECT_FALSE(hud._right->GetComponent<Joystick>()->IsHeld());
    rig.Up(12);
    rig.Frame();

    // A drag that starts outside the stick's area never grabs it.
    rig.Down(14, {1170, 300});
    rig.Frame();
    rig.Move(14, left + Vec2(50, 0));
    rig.Frame();
    ExpectAxes(rig._input, 1, {0, 0});
    EXPECT_FALSE(rig._ui.PointerCapturedByUi(14));
}

TEST(UiHoldButton, HoldsItsNamedButtonWhileAFingerRestsOnIt) {
    UiRig rig;
    Hud hud(rig);
    rig.Frame();
    // The centres are taken after the first frame, once layout has given the buttons their screen
    // rectangles.
    const Vec2 gas = hud._gas->GetComponent<RectTransform>()->ScreenCenter();
    const Vec2 brake = hud._brake->GetComponent<RectTransform>()->ScreenCenter();
    // One action and the button states expected after the next frame. The actions are plain
    // function pointers, so they capture nothing and get the rig and both button centres as
    // arguments.
    struct Step {
        const char* _what;
        void (*_act)(UiRig&, Vec2 gas, Vec2 brake);
        bool _fire1, _fire2;
    };
    // Each step builds on the fingers and visibility left by the earlier ones. Gas stays held
    // after its finger slides 400 px up, because only lifting the finger ends the hold. Brake
    // stays released after it is shown again, because a finger that was already down does not
    // press it anew.
    const Step steps[] = {
        {"idle", [](UiRig&, Vec2, Vec2) {}, false, false},
        {"gas down", [](UiRig& r, Vec2 g, Vec2) { r.Down(1, g); }, true, false},
        {"brake too", [](UiRig& r, Vec2, Vec2 b) { r.Down(2, b); }, true, true},
        {"gas finger slides off", [](UiRig& r, Vec2 g, Vec2) { r.Move(1, g + Vec2(0, -400)); },
         true, true},
        {"gas released", [](UiRig& r, Vec2, Vec2) { r.Up(1); }, false, true},
        {"brake hidden",
         [](UiRig& r, Vec2, Vec2) { r.GetWorld().Find("Canvas/Brake")->SetActive(false); }, false,
         false},
        {"brake shown, finger still down",
         [](UiRig& r, Vec2, Vec2) { r.GetWorld().Find("Canvas/Brake")->SetActive(true); }, false,
         false},
    };
    for (const Step& s : steps) {
        s._act(rig, gas, brake);
        rig.Frame();
        EXPECT_EQ(rig._input.GetButton("Fire1"), s._fire1) << s._what;
        EXPECT_EQ(rig._input.GetButton("Fire2"), s._fire2) << s._what;
    }
}

namespace {
// A kind of control the canvas system was not written for: it keeps what it is told.
struct Dial : Component, PointerControl {
    int _takes = 0, _presses = 0, _rests = 0;
    bool _over = false, _held = false;
    Component& ControlComponent() override { return *this; }
    bool TakePointer(const Pointer&, float) override {
        ++_takes;
        // Assigns and returns in one go: the dial marks itself held and accepts the pointer.
        return _held = true;
    }
    void FollowPointer(const Pointer&, bool over) override { _over = over; }
    bool LetGoOfPointer() override {
        _held = false;
        return true;
    }
    void Press() override { ++_presses; }
    bool WritesInput() const override { return true; }
    void WriteInput(InputSystem& input) override { input.SetControlButton("Fire2", _held); }
    // Clears the button itself, since a hidden control cannot count on another WriteInput call to
    // do it.
    void Rest(InputSystem& input) override {
        ++_rests;
        _held = false;
        input.SetControlButton("Fire2", false);
    }
};
}  // namespace

TEST(UiPointerControl, AControlOfAnyKindIsRoutedLikeTheBuiltInOnes) {
    UiRig rig;
    World& w = rig.GetWorld();
    Object* canvas = rig.MakeCanvas();
    Object* o =
        AddRect(w, canvas, "Dial", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}});
    Dial* dial = o->AddComponent<Dial>();
    rig.Frame();
    const Vec2 centre = o->GetComponent<RectTransform>()->ScreenCenter();
    // The dial reaches 100 canvas units from its centre, so 400 px to the side is off it at any
    // canvas scale below 4.
    const Vec2 off = centre + Vec2(400, 0);

    rig.Down(1, centre);
    rig.Frame();
    EXPECT_EQ(dial->_takes, 1);
    EXPECT_TRUE(dial->_over);
    EXPECT_TRUE(rig._input.GetButton("Fire2"));
    rig.Move(1, off);
    rig.Frame();
    EXPECT_FALSE(dial->_over);
    // The move back and the release fall into the same frame, so the press depends on the finger's
    // latest position and not on where it was at the last frame.
    rig.Move(1, centre);
    rig.Up(1);
    rig.Frame();
    EXPECT_EQ(dial->_presses, 1) << "let go over itself";
    EXPECT_FALSE(rig._input.GetButton("Fire2"));

    // A whole gesture within one frame: the dial is pressed, left and released before the canvas
    // runs, and the press count must stay at 1.
    rig.Down(1, centre);
    rig.Move(1, off);
    rig.Up(1);
    rig.Frame();
    EXPECT_EQ(dial->_presses, 1) << "let go elsewhere";

    rig.Down(1, centre);
    rig.Frame();
    o->SetActive(false);
    rig.Frame();
    // Exactly 1 also shows that the two ordinary releases above did not go through Rest; only
    // hiding the held dial did.
    EXPECT_EQ(dial->_rests, 1) << "hidden while held";
    EXPECT_FALSE(rig._input.GetButton("Fire2"));
    EXPECT_FALSE(rig._ui.PointerCapturedByUi(2)) << "the finger went back to the world";
}

// The sticks the canvas lists for outside scripts sit where a finger grabs them: on the
// reference canvas, as the buttons are listed, whatever the screen. And with both held, a
// third finger still taps a button.
TEST(UiJoystick, SticksOnScreenAreListedWhereAFingerGrabsThemAndAThirdFingerStillTaps) {
    UiRig rig;
    rig._input.SetScreenSize({2340, 1080});
    Hud hud(rig);
    Object* pause = AddRect(rig.GetWorld(), hud._left->Parent(), "Pause",
                            {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {100, 100}});
    pause->AddComponent<Image>();
    int presses = 0;
    pause->AddComponent<Button>()->AddListener([&presses] { ++presses; });
    rig.Frame();

    auto listed = [&] {
        nlohmann::json report;
        rig._engine.Report().Fill(report);
        return report["canvas"]["sticks"];
    };
    nlohmann::json sticks = listed();
    nlohmann::json report;
    rig._engine.Report().Fill(report);
    EXPECT_EQ(report["canvas"]["screen"], nlohmann::json({2340, 1080}));
    ASSERT_EQ(sticks.size(), 2u) << sticks.dump();
    EXPECT_EQ(sticks[0]["name"], "Joystick 1");
    EXPECT_EQ(sticks[0]["path"], "Canvas/Joystick 1");
    EXPECT_EQ(sticks[0]["axes"], nlohmann::json({"Horizontal 1", "Vertical 1"}));
    EXPECT_EQ(sticks[1]["name"], "Joystick 2");
    // 240 units square, 40 in from the lower corners, y down from the top.
    const std::vector<float> left = sticks[0]["rect"], right = sticks[1]["rect"];
    const std::vector<float> leftExpected = {40, 440, 240, 240};
    // The reference canvas of a 2340x1080 screen is 1560 units wide.
    const std::vector<float> rightExpected = {1280, 440, 240, 240};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(left[i], leftExpected[i], 0.01f) << i;
        EXPECT_NEAR(right[i], rightExpected[i], 0.01f) << i;
    }

    // A finger at each listed centre, then a push right on the left stick and up on the right.
    const float toPixels = report["canvas"]["screen"][1].get<float>() / 720.0f;
    auto centre = [&](const std::vector<float>& r) {
        return Vec2(r[0] + r[2] / 2, r[1] + r[3] / 2) * toPixels;
    };
    rig.Down(1, centre(left));
    rig.Down(2, centre(right));
    rig.Frame();
    rig.Move(1, centre(left) + Vec2(180, 0));
    rig.Move(2, centre(right) + Vec2(0, -180));
    rig.Frame();
    ExpectAxes(rig._input, 1, {1, 0});
    ExpectAxes(rig._input, 2, {0, 1});
    sticks = listed();
    EXPECT_EQ(sticks[0]["held"], true);
    EXPECT_EQ(sticks[1]["held"], true);

    // The third finger taps the button at the top while both thumbs stay down.
    rig.Down(3, Vec2(1170, 80));
    rig.Frame();
    rig.Up(3);
    rig.Frame();
    EXPECT_EQ(presses, 1);
    ExpectAxes(rig._input, 1, {1, 0});
    ExpectAxes(rig._input, 2, {0, 1});

    // A stick switched off (the player gets into the vehicle) is no longer listed.
    hud._right->SetActive(false);
    rig.Frame();
    sticks = listed();
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_EQ(sticks[0]["name"], "Joystick 1");
}
