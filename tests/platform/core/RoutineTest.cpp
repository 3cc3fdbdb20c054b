// Timed routines: each kind of wait, when they resume within the frame, and how they stop.
#include "CoreTestSupport.h"

using namespace hh;
using namespace hh::test;

namespace {
struct Waiter : Component {
    std::vector<std::string> _log;
    int _frames = 0;
    void Update() override { ++_frames; }
    // The number is how many updates this component has had, so "game@60" means logged after its
    // 60th update.
    void Mark(const std::string& s) { _log.push_back(s + "@" + std::to_string(_frames)); }

    Routine GameSeconds(float s) {
        Mark("begin");
        co_await WaitForSeconds{s};
        Mark("game");
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        Mark("real");
    }
    Routine NextFrames(int n) {
        for (int i = 0; i < n; ++i)
            co_await WaitForNextFrame{};
        Mark("frames");
    }
    // The list belongs to the caller and must outlive the routine, which writes to it after
    // resuming.
    Routine EndOfFrame(std::vector<std::string>* order) {
        co_await WaitForEndOfFrame{};
        order->push_back("end of frame");
    }
    // The inner wait runs as a routine of its own and is followed through its handle, so the log
    // reads begin, game, outer.
    Routine Outer(float inner) {
        RoutineHandle h = StartRoutine(GameSeconds(inner));
        co_await WaitForRoutine{h};
        Mark("outer");
    }
};

struct LateLogger : Component {
    // Must be set before the first frame, since LateUpdate uses it unchecked.
    std::vector<std::string>* _order = nullptr;
    void LateUpdate() override { _order->push_back("late update"); }
};
}  // namespace

TEST(RoutineTest, RunsAtOnceToItsFirstWait) {
    Engine engine;
    auto* w = engine.GetWorld().CreateObject("W")->AddComponent<Waiter>();
    RoutineHandle h = w->StartRoutine(w->GameSeconds(1));
    // No frame has run yet, so "begin@0" was logged inside StartRoutine itself.
    EXPECT_EQ(w->_log, (std::vector<std::string>{"begin@0"}));
    EXPECT_TRUE(engine.Routines().IsRunning(h));
}

TEST(RoutineTest, WaitsInGameTimeRealTimeAndFrames) {
    Engine engine;
    engine.GetTime().SetTimeScale(0.5f);
    auto* w = engine.GetWorld().CreateObject("W")->AddComponent<Waiter>();
    w->StartRoutine(w->GameSeconds(0.5f));  // 1 s of real frames at half speed
    w->StartRoutine(w->RealSeconds(0.5f));
    w->StartRoutine(w->NextFrames(3));
    // At 60 frames a second, 0.5 s of real time is 30 frames, and 0.5 s of game time at half speed
    // is 60. The last ten frames are slack.
    Frames(engine, 70, 1.0 / 60);
    // Updates come before routines resume in a frame, so "@N" counts the frames so far.
    const std::vector<std::string> expected = {"begin@0", "frames@3", "real@30", "game@60"};
    EXPECT_EQ(w->_log, expected);
}

TEST(RoutineTest, TimeScaleZeroFreezesGameWaitsOnly) {
    Engine engine;
    engine.GetTime().SetTimeScale(0);
    auto* w = engine.GetWorld().CreateObject("W")->AddComponent<Waiter>();
    w->StartRoutine(w->GameSeconds(0.1f));
    // 0.09 s is 5.4 frames, so it ends clearly on the sixth and rounding can't move it to a
    // neighbour.
    w->StartRoutine(w->RealSeconds(0.09f));
    Frames(engine, 60, 1.0 / 60);
    EXPECT_EQ(w->_log, (std::vector<std::string>{"begin@0", "real@6"}));
    engine.GetTime().SetTimeScale(1);
    Frames(engine, 6, 1.0 / 60);
    // The 60 frozen frames add nothing to the game wait. Its 0.1 s then takes six more frames,
    // which gives 66.
    EXPECT_EQ(w->_log.back(), "game@66");
}

TEST(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    Engine engine;
    std::vector<std::string> order;
    Object* o = engine.GetWorld().CreateObject("W");
    auto* w = o->AddComponent<Waiter>();
    o->AddComponent<LateLogger>()->_order = &order;
    w->StartRoutine(w->EndOfFrame(&order));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"late update", "end of frame"}));
}

TEST(RoutineTest, WaitsForAnotherRoutine) {
    Engine engine;
    auto* w = engine.GetWorld().CreateObject("W")->AddComponent<Waiter>();
    w->StartRoutine(w->Outer(0.1f));
    Frames(engine, 12, 0.01);
    ASSERT_EQ(w->_log.size(), 3u);
    EXPECT_EQ(w->_log[1].rfind("game@", 0), 0u);
    // Cutting the five characters of "game@" leaves the frame number, so the two entries are
    // compared without fixing the exact frame.
    EXPECT_EQ(w->_log[2], "outer@" + w->_log[1].substr(5))
        << "the waiter resumes in the same frame";
}

TEST(RoutineTest, StoppedByHandleByOwnerAndByDeactivation) {
    Engine engine;
    Object* o = engine.GetWorld().CreateObject("W");
    auto* w = o->AddComponent<Waiter>();

    RoutineHandle byHandle = w->StartRoutine(w->GameSeconds(0.05f));
    w->StopRoutine(byHandle);
    EXPECT_FALSE(engine.Routines().IsRunning(byHandle));
    w->StopRoutine(byHandle);  // stopping twice is harmless

    RoutineHandle all = w->StartRoutine(w->GameSeconds(0.05f));
    w->StopAllRoutines();
    EXPECT_FALSE(engine.Routines().IsRunning(all));

    RoutineHandle onDeactivate = w->StartRoutine(w->GameSeconds(0.05f));
    o->SetActive(false);
    EXPECT_FALSE(engine.Routines().IsRunning(onDeactivate));
    // Activating the object again must not revive the routine stopped above.
    o->SetActive(true);
    // A 0.05 s wait lasts about three frames, so a routine that survived its stop would have
    // logged "game" by now.
    Frames(engine, 10, 1.0 / 60);
    // Searching backwards from position 0 is a test for the prefix.
    for (const std::string& entry : w->_log)
        EXPECT_EQ(entry.rfind("begin", 0), 0u) << entry;

    // A destroyed owner's routine never resumes into freed memory.
    RoutineHandle onDestroy = w->StartRoutine(w->GameSeconds(0.05f));
    engine.GetWorld().Destroy(o);
    Frames(engine, 10, 1.0 / 60);
    // The owner and its component are gone here, so the check goes through the handle and leaves
    // their pointers alone.
    EXPECT_FALSE(engine.Routines().IsRunning(onDestroy));
}
