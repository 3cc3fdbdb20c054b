/*
 * Checks the text input script from both ends: parsed text played back through an InputSystem, and
 * live events recorded to a file and played back again. Where live input is used, events are fed
 * first, then PollInput turns them into one frame, and then the state is read. A replay is stepped
 * by the same PollInput calls, so the n-th poll after loading shows frame n of the script, counted
 * from 0. The parser tests need no engine and look at the events or at the error text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/TempDir.h"

using namespace hh;
using namespace hh::test;

namespace {

// A parse failure is reported without stopping the test, so the caller carries on with whatever
// the script holds and the parser's message stands in the output.
InputScript ParseOk(const std::string& text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text, "test.txt", script, error)) << error;
    return script;
}

// Everything game code can read in one frame, to compare a run with its replay.
struct Frame {
    // Filled by Snapshot in a fixed order of names, so two frames compare element by element
    // without storing the names.
    std::vector<float> axes;
    std::vector<bool> buttons;
    std::vector<bool> keys;
    std::vector<Pointer> pointers;
    // Left without initial values; Snapshot sets all three before it returns the frame.
    bool down, up, held;
    Vec2 position;
};

// Samples a fixed set of names. Input that reaches none of these axes, buttons, keys or pointers
// goes unnoticed when a run is compared with its replay, so a new kind of event in the recording
// test may need its name added here.
Frame Snapshot(const InputSystem& in) {
    Frame f;
    for (const char* a : {"Horizontal 1", "Vertical 1", "Horizontal 2", "Vertical 2"})
        f.axes.push_back(in.GetAxisRaw(a));
    for (const char* b : {"Fire1", "Fire2"})
        f.buttons.push_back(in.GetButton(b));
    for (const char* k : {"W", "E", "Escape", "Space"}) {
        // Each key takes two places, pressed and then held: W fills 0 and 1, E fills 2 and 3.
        f.keys.push_back(in.KeyPressed(k));
        f.keys.push_back(in.KeyHeld(k));
    }
    f.pointers = in.Pointers();
    f.down = in.PointerDown();
    f.up = in.PointerUp();
    f.held = in.PointerHeld();
    f.position = in.PointerPosition();
    return f;
}

}  // namespace

// The script lists frame 2 before frame 1 and mixes the kinds, so the result must depend on the
// frame numbers and not on the order of lines. Axes keep their last value until another line
// changes them: "Vertical 2" is set in frame 0 and stays at -1 to the end.
TEST(InputScript, ReplayDrivesAxesKeysAndPointersByFrame) {
    Engine engine;
    InputSystem in(engine);
    // With the factor 1080 / 720 = 1.5, the script's 100 600 is read back as 150 900, and 120 580
    // as 180 870.
    in.SetScreenSize({1920, 1080});  // script positions scale by 1080 / 720
    in.Replay(ParseOk(R"(# both sticks, then a tap
0 axis Horizontal 1 0.5
0 axis "Vertical 2" -1
2 axis Horizontal 1 0   # let go
1 key E down
1 button Fire1 down
3 key E up
3 button Fire1 up
2 pointer down 100 600
2 touch 1 down 1000 500
3 pointer move 120 580
4 pointer up 120 580
4 touch 1 up 1000 500
)"));
    struct Expect {
        float h1, v2;
        bool fire1, pressedE, heldE, pointerDown, pointerUp;
        size_t pointers;
        Vec2 position;
    };
    // One row for each poll. A press shows as pressed for one frame and as held until released: E
    // goes down in frame 1 and is up in frame 3. Fingers lifted in frame 4 are still listed in
    // that frame and gone in frame 5, while the pointer's position stays where it was last seen.
    const std::vector<Expect> frames = {
        {0.5f, -1, false, false, false, false, false, 0, {0, 0}},
        {0.5f, -1, true, true, true, false, false, 0, {0, 0}},
        {0, -1, true, false, true, true, false, 2, {150, 900}},
        {0, -1, false, false, false, false, false, 2, {180, 870}},
        {0, -1, false, false, false, false, true, 2, {180, 870}},
        {0, -1, false, false, false, false, false, 0, {180, 870}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The player's own input is not listened to while a script plays.
        FeedEvent(in, Key(SDL_SCANCODE_D, true));
        in.PollInput();
        const Expect& e = frames[i];
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal 1"), e.h1);
        EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical 2"), e.v2);
        EXPECT_EQ(in.GetButton("Fire1"), e.fire1);
        EXPECT_EQ(in.KeyPressed("E"), e.pressedE);
        EXPECT_EQ(in.KeyHeld("E"), e.heldE);
        EXPECT_EQ(in.PointerDown(), e.pointerDown);
        EXPECT_EQ(in.PointerUp(), e.pointerUp);
        EXPECT_EQ(in.Pointers().size(), e.pointers);
        EXPECT_EQ(in.PointerPosition(), e.position);
    }
    // The last event belongs to frame 4 and six frames have been polled, so the script has run out
    // by now.
    EXPECT_TRUE(in.ReplayFinished());
}

// A bare name may contain spaces, and a run of them counts as one: "Horizontal   2" must find the
// same axis as the quoted "Horizontal 2". The last words of the line are the value or state, and
// what stands between them and the kind is the name.
TEST(InputScript, NamesMayBeBareOrQuoted) {
    const InputScript bare = ParseOk("5 axis Horizontal   2 -0.25\n7 key Left Shift down\n");
    const InputScript quoted =
        ParseOk("5 axis \"Horizontal 2\" -0.25\n7 key \"Left Shift\" down\n");
    ASSERT_EQ(bare.Events().size(), 2u);
    ASSERT_EQ(quoted.Events().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(bare.Events()[i]._index, quoted.Events()[i]._index);
        EXPECT_EQ(bare.Events()[i]._frame, quoted.Events()[i]._frame);
    }
    // Source lines are counted from 1, so the second event carries 2.
    EXPECT_EQ(bare.Events()[1]._line, 2);
}

// Every case must fail with an error that starts with file and line, and must leave the script
// empty, even where earlier lines were good.
TEST(InputScript, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"0 axis Horizontal 1 0.5\n\n# fine so far\nten axis Vertical 1 1\n", 4,
         "not a whole number"},
        {"-1 key E down\n", 1, "not a whole number"},
        {"0\n", 1, "expected 'FRAME KIND"},
        {"0 jump\n", 1, "unknown event kind 'jump'"},
        {"0 \"axis\" Fire1 down\n", 1, "unknown event kind"},
        {"0 axis Horizontal1 0.5\n", 1, "unknown axis 'Horizontal1'"},
        {"0 axis Horizontal 1\n", 1, "unknown axis 'Horizontal'"},
        {"0 axis Vertical 1 fast\n", 1, "is not a number"},
        {"0 axis Vertical 1 1.5\n", 1, "outside -1..1"},
        {"0 axis Vertical 1 nan\n", 1, "is not a number"},
        {"0 button Fire3 down\n", 1, "unknown button 'Fire3'"},
        {"0 button Fire1 pressed\n", 1, "expected 'down' or 'up'"},
        {"0 key Hyper down\n", 1, "unknown key 'Hyper'"},
        {"0 key \"Left Shift down\n", 1, "quoted name is not closed"},
        {"0 pointer down 10\n", 1, "expected 'FRAME pointer"},
        {"0 pointer press 10 10\n", 1, "expected down, move or up"},
        {"0 pointer down 10 x\n", 1, "not two numbers"},
        {"0 touch 11 down 1 1\n", 1, "touch number '11'"},
        {"0 pointer down 1 1\n1 pointer down 2 2\n", 2, "already down"},
        {"0 touch 2 down 1 1\n3 touch 2 up 1 1\n2 touch 3 move 5 5\n", 3,
         "touch 3 moves while not down"},
        {"4 pointer up 1 1\n", 1, "lifts while not down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "bad.txt", script, error));
        // A result of 0 from rfind with start position 0 means that the message begins with this
        // prefix.
        EXPECT_EQ(error.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(script.Events().empty());
    }

    const TempDir tmp("hh-input");
    Engine engine;
    InputSystem in(engine);
    std::string error;
    // A file that cannot be opened must give a reason and must not put the system into replay.
    EXPECT_FALSE(in.LoadReplay((tmp / "missing.txt").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(in.Replaying());
}

// Records a run of live events, then plays the file into a fresh InputSystem and expects the same
// readable state in each frame.
TEST(InputScript, RecordingReplaysToTheSameFrames) {
    const TempDir tmp("hh-input");
    const std::string path = (tmp / "recorded.txt").string();
    // Each inner list is what arrives between two polls. Frame 4 presses and releases E within one
    // frame and frame 5 does the same with the mouse, so the recording must keep both halves of
    // such a tap. The empty first and last frames check that idle time is kept too.
    std::vector<std::vector<SDL_Event>> live = {
        {},
        {Key(SDL_SCANCODE_W, true), Finger(SDL_FINGERDOWN, 40, 0.1f, 0.8f)},
        {Finger(SDL_FINGERDOWN, 41, 0.9f, 0.7f), Finger(SDL_FINGERMOTION, 40, 0.12f, 0.75f)},
        {PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 26000),
         PadAxis(2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32000)},
        {Key(SDL_SCANCODE_E, true), Key(SDL_SCANCODE_E, false),
         Finger(SDL_FINGERUP, 40, 0.12f, 0.75f)},
        {MouseButton(true, 300, 200), MouseButton(false, 300, 200), Key(SDL_SCANCODE_W, false)},
        {Finger(SDL_FINGERMOTION, 41, 0.8f, 0.7f), PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 0)},
        {Finger(SDL_FINGERDOWN, 42, 0.3f, 0.3f), PadButton(2, SDL_CONTROLLER_BUTTON_START, true)},
        {Finger(SDL_FINGERUP, 41, 0.8f, 0.7f), Finger(SDL_FINGERUP, 42, 0.3f, 0.3f)},
        {Finger(SDL_FINGERDOWN, 43, 0.6f, 0.6f)},
        // One thumb lifts as the other lands: two fingers in the frame, not one that jumps.
        {Finger(SDL_FINGERUP, 43, 0.6f, 0.6f), Finger(SDL_FINGERDOWN, 44, 0.2f, 0.2f)},
        {Finger(SDL_FINGERMOTION, 44, 0.25f, 0.2f)},
        {Finger(SDL_FINGERUP, 44, 0.25f, 0.2f)},
        {},
    };
    std::vector<Frame> recorded;
    {
        // This scope destroys the recording InputSystem before the file is opened for reading
        // below.
        Engine engine;
        InputSystem in(engine);
        in.SetScreenSize({1560, 720});
        in.PollInput();  // recording starts mid-run: its frame 0 is the next frame
        std::string error;
        ASSERT_TRUE(in.StartRecording(path, error)) << error;
        for (const auto& frame : live) {
            for (const SDL_Event& e : frame)
                FeedEvent(in, e);
            in.PollInput();
            recorded.push_back(Snapshot(in));
        }
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Attaches the recorded script to each failure reported from here on.
    SCOPED_TRACE(text.str());

    Engine engine;
    InputSystem in(engine);
    in.SetScreenSize({1560, 720});
    std::string error;
    ASSERT_TRUE(in.LoadReplay(path, error)) << error;
    for (size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // No events are fed in this loop, so all that Snapshot sees comes from the file.
        in.PollInput();
        // Pointers are compared by their place in the list, so the replay must also keep their
        // order.
        const Frame got = Snapshot(in), want = recorded[i];
        EXPECT_EQ(got.axes, want.axes);
        EXPECT_EQ(got.buttons, want.buttons);
        EXPECT_EQ(got.keys, want.keys);
        EXPECT_EQ(got.down, want.down);
        EXPECT_EQ(got.up, want.up);
        EXPECT_EQ(got.held, want.held);
        // Positions may differ by a thousandth after their trip through text, while axes, buttons
        // and keys must match exactly.
        EXPECT_NEAR(got.position.x, want.position.x, 1e-3);
        EXPECT_NEAR(got.position.y, want.position.y, 1e-3);
        // Stops the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(got.pointers.size(), want.pointers.size());
        for (size_t p = 0; p < got.pointers.size(); ++p) {
            EXPECT_EQ(got.pointers[p]._began, want.pointers[p]._began);
            EXPECT_EQ(got.pointers[p]._ended, want.pointers[p]._ended);
            EXPECT_NEAR(got.pointers[p]._position.x, want.pointers[p]._position.x, 1e-3);
            EXPECT_NEAR(got.pointers[p]._position.y, want.pointers[p]._position.y, 1e-3);
        }
    }
}
