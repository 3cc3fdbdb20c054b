// The frame clock: scaled and real durations, the cap, fixed steps and time scale 0.
#include "CoreTestSupport.h"

using namespace hh;
using namespace hh::test;

namespace {
// Counts both kinds of update separately, because one frame may hold no fixed step, one, or
// several.
struct StepCounter : Component {
    int _fixed = 0, _updates = 0;
    void FixedUpdate() override { ++_fixed; }
    void Update() override { ++_updates; }
};
}  // namespace

TEST(TimeTest, FixedStepsFollowGameTime) {
    struct Case {
        double frameSeconds;
        float timeScale;
        int frames;
        int expectedFixed;  // 0.02 s steps in all
    };
    // The expected count is game seconds divided by 0.02. At half speed, 60 frames of 1/60 s give
    // 0.5 s and 25 steps. Three stalls capped at 1/3 s give 1 s and 50 steps.
    const Case cases[] = {
        {1.0 / 60, 1, 60, 50},                           // 1 s of 60 Hz frames
        {1.0 / 30, 1, 30, 50},                           // two steps on some frames
        {1.0 / 200, 1, 200, 50},                         // none on most frames
        {1.0 / 60, 0.5f, 60, 25}, {1.0 / 60, 0, 60, 0},  // frozen
        {1.0, 1, 3, 50},                                 // stalls are capped at 1/3 s each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frameSeconds << " s x" << c.frames << " scale " << c.timeScale);
        Engine engine;
        engine.GetTime().SetTimeScale(c.timeScale);
        auto* counter = engine.GetWorld().CreateObject("C")->AddComponent<StepCounter>();
        Frames(engine, c.frames, c.frameSeconds);
        // Summed fractions of a second may fall just short of a step boundary, so one step either
        // way is accepted.
        EXPECT_NEAR(counter->_fixed, c.expectedFixed, 1);
        // Updates run once per frame, even at time scale 0.
        EXPECT_EQ(counter->_updates, c.frames);
        EXPECT_EQ(engine.GetTime().FrameCount(), uint64_t(c.frames));
    }
}

TEST(TimeTest, ScaledAndRealDurations) {
    Engine engine;
    Time& time = engine.GetTime();
    time.SetTimeScale(0.5f);
    engine.Frame(0.1);
    EXPECT_NEAR(time.DeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.1f, 1e-6f);
    time.SetTimeScale(0);
    engine.Frame(0.1);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    // Game time keeps the 0.05 s of the first frame and gains nothing from the frozen one, while
    // real time counts both.
    EXPECT_NEAR(time.GameTime(), 0.05, 1e-6);
    EXPECT_NEAR(time.RealTime(), 0.2, 1e-6);
    time.SetTimeScale(1);
    engine.Frame(5.0);  // a stall
    EXPECT_NEAR(time.UnscaledDeltaTime(), Time::kMaximumDeltaTime, 1e-6f);
    // The scale is 1 again, so the capped real duration and the scaled one are equal.
    EXPECT_NEAR(time.DeltaTime(), Time::kMaximumDeltaTime, 1e-6f);
    time.SetTimeScale(-3);
    EXPECT_EQ(time.TimeScale(), 0.0f) << "a negative scale freezes rather than runs backwards";
    time.SetTargetFrameRate(60);
    EXPECT_EQ(time.TargetFrameRate(), 60);
}

TEST(TimeTest, SceneLoadIsDeferredAndKeepsSurvivors) {
    Engine engine;
    std::vector<std::string> loaded;
    // The loader fills the world and records each name, so the list tells both how often and in
    // which order it ran.
    engine.SetSceneLoader([&](Engine& e, const std::string& name) {
        loaded.push_back(name);
        e.GetWorld().CreateObject("From " + name);
        return name != "Broken";
    });
    ASSERT_TRUE(engine.LoadSceneNow("Main Menu"));
    Object* keeper = engine.GetWorld().CreateObject("Keeper");
    keeper->SetSurvivesSceneLoad(true);
    // Taken as a handle because the object goes away with its scene, and a raw pointer couldn't be
    // checked afterwards.
    Handle<Object> menuObject = engine.GetWorld().Find("From Main Menu");
    ASSERT_TRUE(menuObject);

    engine.LoadScene("Old Farm");
    EXPECT_EQ(engine.ActiveSceneName(), "Main Menu") << "nothing happens before the frame ends";
    EXPECT_TRUE(menuObject);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.ActiveSceneName(), "Old Farm");
    EXPECT_FALSE(menuObject);
    // The same address shows that the survivor was kept in place rather than created anew.
    EXPECT_EQ(engine.GetWorld().Find("Keeper"), keeper);
    EXPECT_NE(engine.GetWorld().Find("From Old Farm"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main Menu", "Old Farm"}));
}
