/*
 * Checks how device events turn into named axes, buttons, key states and pointers. Events are fed
 * to an InputSystem, PollInput then closes the frame, and the results are read after it; presses,
 * releases and newly begun touches show for a single poll. On-screen controls take another path:
 * they are written straight to an axis or button and can be read without a poll. Tables of cases
 * build a new Engine and InputSystem for each row, so nothing held in one row leaks into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "SdlEvents.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"

using namespace hh;
using namespace hh::test;

namespace {

// Expected or actual state of both sticks and both fire buttons. Rows fill it by position, so the
// member order matters; values left out stay at rest, and {} means that nothing is pressed.
struct Axes {
    float h1 = 0, v1 = 0, h2 = 0, v2 = 0;
    bool fire1 = false, fire2 = false;
};

// Fills Axes by position: the names asked for here must stay in the order of its members.
Axes Read(const InputSystem& in) {
    return {in.GetAxisRaw("Horizontal 1"), in.GetAxisRaw("Vertical 1"),
            in.GetAxisRaw("Horizontal 2"), in.GetAxisRaw("Vertical 2"),
            in.GetButton("Fire1"),         in.GetButton("Fire2")};
}

void ExpectAxes(const Axes& got, const Axes& want, const char* label) {
    SCOPED_TRACE(label);
    EXPECT_NEAR(got.h1, want.h1, 1e-4);
    EXPECT_NEAR(got.v1, want.v1, 1e-4);
    EXPECT_NEAR(got.h2, want.h2, 1e-4);
    EXPECT_NEAR(got.v2, want.v2, 1e-4);
    EXPECT_EQ(got.fire1, want.fire1);
    EXPECT_EQ(got.fire2, want.fire2);
}

// Puts all events into one frame, since the single poll comes after the last of them. An empty
// list just moves on by a frame.
void Send(InputSystem& in, std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events)
        FeedEvent(in, e);
    in.PollInput();
}

}  // namespace

// Each row presses its keys, compares, then releases them and expects everything back at rest.
// Opposite keys add up to 0, and a diagonal reads as 1 on both axes, not scaled down to length 1.
TEST(InputMapping, KeysDriveSticksAndButtons) {
    struct Case {
        const char* label;
        std::vector<SDL_Scancode> keys;
        Axes want;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"W", {SDL_SCANCODE_W}, {0, 1, 0, 0}},
        {"S", {SDL_SCANCODE_S}, {0, -1, 0, 0}},
        {"A and D cancel", {SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0, 0, 0}},
        {"D and W diagonal", {SDL_SCANCODE_D, SDL_SCANCODE_W}, {1, 1, 0, 0}},
        {"arrows are the right stick", {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, {0, 0, -1, 1}},
        {"both sticks", {SDL_SCANCODE_A, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, {-1, 0, 1, -1}},
        {"Space fires", {SDL_SCANCODE_SPACE}, {0, 0, 0, 0, true, false}},
        {"Left Shift is Fire2", {SDL_SCANCODE_LSHIFT}, {0, 0, 0, 0, false, true}},
        {"Right Shift is not", {SDL_SCANCODE_RSHIFT}, {}},
    };
    for (const Case& c : cases) {
        Engine engine;
        InputSystem in(engine);
        for (SDL_Scancode k : c.keys)
            FeedEvent(in, Key(k, true));
        in.PollInput();
        ExpectAxes(Read(in), c.want, c.label);
        for (SDL_Scancode k : c.keys)
            FeedEvent(in, Key(k, false));
        in.PollInput();
        ExpectAxes(Read(in), {}, c.label);
    }
}

// With driving keys on, W and S leave the vertical axis and act as Fire1 and Fire2, so v1 stays 0
// in every row, while D still moves the horizontal axis.
TEST(InputMapping, AtTheWheelWAndSHoldTheThrottleAndTheBrake) {
    struct Case {
        const char* label;
        std::vector<SDL_Scancode> keys;
        Axes want;
    };
    const std::vector<Case> cases = {
        {"W is the throttle", {SDL_SCANCODE_W}, {0, 0, 0, 0, true, false}},
        {"S is the brake", {SDL_SCANCODE_S}, {0, 0, 0, 0, false, true}},
        {"Space and Left Shift still work",
         {SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT},
         {0, 0, 0, 0, true, true}},
        {"A and D steer", {SDL_SCANCODE_D, SDL_SCANCODE_W}, {1, 0, 0, 0, true, false}},
    };
    for (const Case& c : cases) {
        Engine engine;
        InputSystem in(engine);
        in.SetDrivingKeys(true);
        for (SDL_Scancode k : c.keys)
            FeedEvent(in, Key(k, true));
        in.PollInput();
        ExpectAxes(Read(in), c.want, c.label);
    }
    Engine engine;
    InputSystem in(engine);
    in.SetDrivingKeys(true);
    Send(in, {Key(SDL_SCANCODE_W, true)});
    // W sends no further event here. The key is remembered as held, and the mapping in force
    // decides what it does, so the switch turns Fire1 into vertical +1.
    in.SetDrivingKeys(false);  // on foot again, the held key walks
    Send(in, {});
    ExpectAxes(Read(in), {0, 1, 0, 0}, "W on foot");
}

TEST(InputMapping, KeyPressedLastsOneFrameAndIgnoresRepeats) {
    Engine engine;
    InputSystem in(engine);
    Send(in, {Key(SDL_SCANCODE_E, true)});
    EXPECT_TRUE(in.KeyPressed("E"));
    EXPECT_TRUE(in.KeyHeld("E"));
    // The system's key repeat arrives as another key-down, told apart by its flag; counting it
    // would fire an action again and again while the key is held.
    Send(in, {Key(SDL_SCANCODE_E, true, /*repeat=*/true)});
    EXPECT_FALSE(in.KeyPressed("E"));
    EXPECT_TRUE(in.KeyHeld("E"));
    // A tap shorter than a frame is still one press.
    Send(in, {Key(SDL_SCANCODE_E, false), Key(SDL_SCANCODE_ESCAPE, true),
              Key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_FALSE(in.KeyHeld("E"));
    EXPECT_TRUE(in.KeyPressed("Escape"));
    EXPECT_FALSE(in.KeyHeld("Escape"));
    // An unknown key name reads as not pressed instead of failing.
    EXPECT_FALSE(in.KeyPressed("NoSuchKey"));
    Send(in, {Key(SDL_SCANCODE_F11, true)});
    EXPECT_TRUE(in.KeyPressed("F11"));
    EXPECT_FALSE(in.KeyPressed("Escape"));
}

TEST(InputMapping, TwoTouchesAtOnce) {
    Engine engine;
    InputSystem in(engine);
    // Finger positions arrive as fractions of the screen and are scaled by this size: 0.1 * 2000 =
    // 200 and 0.8 * 1000 = 800.
    in.SetScreenSize({2000, 1000});
    // The left thumb goes down first and is the primary pointer.
    Send(in, {Finger(SDL_FINGERDOWN, 7, 0.1f, 0.8f), Finger(SDL_FINGERDOWN, 3, 0.9f, 0.7f)});
    ASSERT_EQ(in.Pointers().size(), 2u);
    // A touch gets its finger id plus one, 7 becoming 8 and 3 becoming 4, which leaves 0 free for
    // the mouse. The list keeps the order in which the fingers went down, not the order of ids.
    EXPECT_EQ(in.Pointers()[0]._id, 8);
    EXPECT_EQ(in.Pointers()[1]._id, 4);
    EXPECT_TRUE(in.Pointers()[0]._began && in.Pointers()[1]._began);
    EXPECT_FLOAT_EQ(in.Pointers()[1]._position.x, 1800);
    EXPECT_FLOAT_EQ(in.Pointers()[1]._position.y, 700);
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_EQ(in.PointerPosition(), Vec2(200, 800));

    Send(in, {Finger(SDL_FINGERMOTION, 7, 0.15f, 0.8f), Finger(SDL_FINGERMOTION, 3, 0.85f, 0.6f)});
    EXPECT_FALSE(in.PointerDown());
    EXPECT_FALSE(in.Pointers()[0]._began);
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 300);
    EXPECT_FLOAT_EQ(in.Pointers()[1]._position.y, 600);

    // The second finger lifting is not the primary pointer's release.
    Send(in, {Finger(SDL_FINGERUP, 3, 0.85f, 0.6f)});
    EXPECT_FALSE(in.PointerUp());
    // A lifted finger stays listed for one more frame, marked as ended, so that readers can see
    // the release; the next poll removes it.
    ASSERT_EQ(in.Pointers().size(), 2u);
    EXPECT_TRUE(in.Pointers()[1]._ended);
    Send(in, {});
    ASSERT_EQ(in.Pointers().size(), 1u);

    Send(in, {Finger(SDL_FINGERUP, 7, 0.2f, 0.8f)});
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_TRUE(in.Pointers()[0]._ended);
    Send(in, {});
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_FALSE(in.PointerUp());
    // The last position, 0.2 * 2000 = 400, is still readable after the last pointer is gone.
    EXPECT_EQ(in.PointerPosition(), Vec2(400, 800));
}

// Only a finger that goes down while there is no primary pointer becomes primary. Were the role
// passed on, a thumb resting on the screen would suddenly count as the pointer when another finger
// lifts.
TEST(InputMapping, PrimaryPointerIsNotHandedOver) {
    Engine engine;
    InputSystem in(engine);
    Send(in, {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
    Send(in, {Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)});
    EXPECT_TRUE(in.PointerUp());
    Send(in, {});
    // The finger still held never went down as the primary pointer; the next one that does is.
    EXPECT_FALSE(in.PointerHeld());
    Send(in, {Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f)});
    EXPECT_TRUE(in.PointerDown());
    // No screen size was set in this test: 0.25 giving 320 here and 0.75 giving 960 below both
    // come from a default width of 1280.
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 320);
    // Lifting and a new finger between two frames: the new one is primary at once.
    Send(in, {Finger(SDL_FINGERUP, 3, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 4, 0.75f, 0.5f)});
    // Release and press belong to different fingers but to the same frame, so both read true and
    // neither may cancel the other.
    EXPECT_TRUE(in.PointerUp());
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 960);
}

TEST(InputMapping, MouseIsPointerZeroAndTouchCopiesAreIgnored) {
    Engine engine;
    InputSystem in(engine);
    // What SDL makes up from the other device must not count twice.
    Send(in, {MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
              MouseButton(true, 10, 10, SDL_BUTTON_RIGHT)});
    // The first two events carry SDL's marks for a mouse click made from a touch and a touch made
    // from a mouse. The third is a real click, but with the right button, which makes no pointer.
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_FALSE(in.PointerDown());

    // Moving the mouse with no button down updates the position without adding a pointer to the
    // list.
    Send(in, {MouseMove(50, 60)});
    EXPECT_TRUE(in.Pointers().empty());
    EXPECT_EQ(in.PointerPosition(), Vec2(50, 60));
    // Pressed and released between two frames: one frame that shows both.
    Send(in, {MouseButton(true, 100, 200), MouseMove(110, 205), MouseButton(false, 120, 210)});
    ASSERT_EQ(in.Pointers().size(), 1u);
    EXPECT_EQ(in.Pointers()[0]._id, 0);
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    // The position is that of the release, the last event of the frame, not that of the press.
    EXPECT_EQ(in.PointerPosition(), Vec2(120, 210));
}

TEST(InputMapping, GamepadSticksTriggersAndButtons) {
    struct Case {
        const char* label;
        std::vector<SDL_Event> events;
        Axes want;
    };
    // SDL sticks run from -32768 to 32767 with down positive, so vertical values change sign. The
    // dead zone is a fifth of the range and the rest is stretched back to 0..1: 19660 is 0.6 of
    // full, and (0.6 - 0.2) / 0.8 = 0.5. The resting value 4000 is about 0.12 and reads as 0. With
    // two pads the larger deflection wins; adding them would give less than 1.
    const std::vector<Case> cases = {
        {"left stick right", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767)}, {1, 0, 0, 0}},
        {"stick up is vertical +1", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, {0, 1, 0, 0}},
        {"rest inside the dead zone",
         {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 4000),
          PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -3000)},
         {}},
        {"right stick down left",
         {PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, -32767),
          PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, 0)},
         {0, 0, -1, 0}},
        {"half way past the dead zone",
         {PadAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, 19660)},
         {0, 0, 0, -0.5f}},
        {"right trigger fires",
         {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)},
         {0, 0, 0, 0, true, false}},
        {"light trigger does not", {PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000)}, {}},
        {"left shoulder is Fire2",
         {PadButton(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         {0, 0, 0, 0, false, true}},
        {"two pads, the stronger wins",
         {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767),
          PadAxis(8, SDL_CONTROLLER_AXIS_LEFTX, -16000)},
         {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        InputSystem in(engine);
        for (const SDL_Event& e : c.events)
            FeedEvent(in, e);
        in.PollInput();
        ExpectAxes(Read(in), c.want, c.label);
        // A pad pulled out mid-game lets go of everything it held.
        Send(in, {PadRemoved(3), PadRemoved(8)});
        // Pad 8 appears in just one row; in the others its removal concerns a pad that held
        // nothing and must change nothing.
        ExpectAxes(Read(in), {}, c.label);
    }

    Engine engine;
    InputSystem in(engine);
    Send(in, {PadButton(1, SDL_CONTROLLER_BUTTON_A, true),
              PadButton(1, SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_TRUE(in.KeyPressed("E"));
    EXPECT_TRUE(in.KeyPressed("Escape"));
    // The keyboard's E going down while the pad holds it is no new press.
    Send(in, {Key(SDL_SCANCODE_E, true)});
    // Presses are counted per key name, not per device: E was already held through the pad's A
    // button, so the keyboard only joins in.
    EXPECT_FALSE(in.KeyPressed("E"));
}

// A pad alone plays everything: each button presses the keys whose rule it follows.
TEST(InputMapping, PadButtonsPressTheKeysTheyStandFor) {
    const struct {
        SDL_GameControllerButton _button;
        std::vector<const char*> _keys;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {"E", "Return"}},
        {SDL_CONTROLLER_BUTTON_B, {"Escape"}},
        {SDL_CONTROLLER_BUTTON_START, {"Escape"}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {"Up"}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {"Down"}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {"Left"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {"Right"}},
        {SDL_CONTROLLER_BUTTON_X, {"R"}},
        {SDL_CONTROLLER_BUTTON_Y, {"M"}},
        {SDL_CONTROLLER_BUTTON_BACK, {}},
    };
    // Each button is checked against this whole list, which also catches a button that presses a
    // key it should not. A key name added to the table above must be added here as well, or it
    // goes unchecked.
    const char* kWatched[] = {"E", "Return", "Escape", "Up", "Down", "Left", "Right", "R", "M"};
    for (const auto& c : cases) {
        Engine engine;
        InputSystem in(engine);
        Send(in, {PadButton(2, c._button, true)});
        for (const char* key : kWatched) {
            const bool wanted = std::find_if(c._keys.begin(), c._keys.end(), [&](const char* k) {
                                    // Compares the characters; comparing the two pointers would
                                    // only compare addresses.
                                    return std::string_view(k) == key;
                                }) != c._keys.end();
            EXPECT_EQ(in.KeyPressed(key), wanted) << int(c._button) << " " << key;
            EXPECT_EQ(in.KeyHeld(key), wanted) << int(c._button) << " " << key;
        }
        Send(in, {PadButton(2, c._button, false)});
        for (const char* key : kWatched)
            EXPECT_FALSE(in.KeyHeld(key)) << int(c._button) << " " << key;
    }
    // B and Start both press Escape: letting go of one while the other holds keeps it held,
    // and pressing the second is no new press.
    Engine engine;
    InputSystem in(engine);
    Send(in, {PadButton(2, SDL_CONTROLLER_BUTTON_B, true)});
    Send(in, {PadButton(2, SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_FALSE(in.KeyPressed("Escape"));
    Send(in, {PadButton(2, SDL_CONTROLLER_BUTTON_B, false)});
    // Escape has to be tracked for each button that holds it: with a single flag, releasing B
    // would let it go while Start is still down.
    EXPECT_TRUE(in.KeyHeld("Escape"));
}

TEST(InputMapping, OnScreenControlsJoinKeyboardAndPad) {
    struct Case {
        const char* label;
        std::vector<SDL_Event> events;
        float control;
        float want;
    };
    // The source pushed furthest from the centre wins, whatever its sign: -1 from the key beats
    // 0.3, while 0.7 beats the stick's -19660, which is -0.5 after the dead zone. Control values
    // are clamped to -1..1, so -3 reads as -1.
    const std::vector<Case> cases = {
        {"control alone", {}, 0.4f, 0.4f},
        {"key beats a smaller control", {Key(SDL_SCANCODE_A, true)}, 0.3f, -1},
        {"control beats a smaller stick",
         {PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, -19660)},
         0.7f,
         0.7f},
        {"out of range is clamped", {}, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        InputSystem in(engine);
        for (const SDL_Event& e : c.events)
            FeedEvent(in, e);
        in.PollInput();
        // Written after the poll and read without another one: a control takes effect in the frame
        // that writes it.
        in.SetControlAxis("Horizontal 1", c.control);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal 1"), c.want);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 1"), 0);
    }

    Engine engine;
    InputSystem in(engine);
    in.PollInput();
    // Two controls on one axis in one frame: the one pushed further wins.
    in.SetControlAxis("Vertical 2", 0.9f);
    in.SetControlAxis("Vertical 2", -0.2f);
    in.SetControlButton("Fire2", true);
    // Within a frame a pressed control wins over a released one, so two controls can share a
    // button in either order.
    in.SetControlButton("Fire2", false);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), 0.9f);
    EXPECT_TRUE(in.GetButton("Fire2"));
    // Written during one frame, it still holds in the next, then lets go.
    in.PollInput();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), 0.9f);
    EXPECT_TRUE(in.GetButton("Fire2"));
    // The first write in a new frame replaces the value carried over, even though -0.2 is smaller
    // than 0.9; size decides only between writes of the same frame. Fire2 is not written again and
    // so ends with the next poll.
    in.SetControlAxis("Vertical 2", -0.2f);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), -0.2f);
    in.PollInput();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), -0.2f);
    EXPECT_FALSE(in.GetButton("Fire2"));
    // A whole frame has passed without a write, so the axis falls back to 0. A control has to
    // write its value every frame for as long as it is held.
    in.PollInput();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), 0);

    // A released control does not hide a key that holds the same button.
    Send(in, {Key(SDL_SCANCODE_SPACE, true)});
    in.SetControlButton("Fire1", false);
    EXPECT_TRUE(in.GetButton("Fire1"));
    // Writing to an unknown axis does nothing, and reading it gives 0.
    in.SetControlAxis("No Such Axis", 1);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("No Such Axis"), 0);
}

TEST(InputMapping, FocusLossReleasesWhatWasHeld) {
    Engine engine;
    InputSystem in(engine);
    Send(in, {Key(SDL_SCANCODE_W, true), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
              MouseButton(true, 5, 5)});
    ASSERT_EQ(in.GetAxisRaw("Vertical 1"), 1);
    // No key-up or finger-up follows once the focus is gone, so the loss itself has to release
    // everything, or the player would keep walking.
    Send(in, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(in.GetAxisRaw("Vertical 1"), 0);
    EXPECT_TRUE(in.PointerUp());
    // Both the finger and the mouse end, not just the primary pointer; they are marked as ended
    // for this frame like any lifted one.
    for (const Pointer& p : in.Pointers())
        EXPECT_TRUE(p._ended);
}

TEST(InputMapping, WindowModePumpsItsSourceWhoseSizeIsTheScreen) {
    struct Source : InputSource {
        int pumps = 0;
        void Pump(InputSystem& in) override {
            ++pumps;
            FeedEvent(in, Key(SDL_SCANCODE_D, true));
        }
        Vec2 ScreenSize() const override { return {2340, 1080}; }
    };
    // Declared outside the block because the input systems are given its address: it must outlive
    // them, and its count carries over to the headless check.
    Source source;
    {
        Engine engine;
        InputSystem in(engine, InputSystem::Mode::Window);
        // Has to lose against the size the source reports once that is set.
        in.SetScreenSize({640, 360});
        in.SetSource(&source);
        EXPECT_EQ(in.ScreenSize(), Vec2(2340, 1080)) << "the window's size, not a copy";
        EXPECT_FLOAT_EQ(in.CanvasScale(), 1.5f);
        // No PollInput here: the engine's frame drives the input system built on it, and pumps the
        // source once before the axes are settled.
        engine.Frame(1.0 / 60);
        EXPECT_EQ(source.pumps, 1);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal 1"), 1) << "what the pump fed shows this frame";
    }
    // Built without a mode, which means headless. The source is set all the same, but polling
    // leaves the count at the 1 reached above.
    Engine engine;
    InputSystem headless(engine);
    headless.SetSource(&source);
    headless.PollInput();
    EXPECT_EQ(source.pumps, 1) << "a headless run listens to no device";
}

TEST(InputMapping, ClosingTheWindowQuitsAndScriptOnlyEventsAreRefused) {
    Engine engine;
    InputSystem in(engine);
    // Filled in by hand and passed straight to Feed, without the conversion from an SDL event.
    InputEvent axis;
    axis._kind = InputEvent::Kind::Axis;
    axis._index = 1000;  // a device may not write the script's slots, let alone past them
    axis._value = 1;
    in.Feed(axis);
    in.PollInput();
    EXPECT_EQ(in.GetAxisRaw("Horizontal 1"), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    FeedEvent(in, quit);
    // Read without a poll in between: a quit request takes effect as soon as it is fed, and is
    // passed on to the engine.
    EXPECT_TRUE(in.QuitRequested());
    EXPECT_TRUE(engine.QuitRequested());
}
