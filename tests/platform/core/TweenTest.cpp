// The value-animation service: durations and speeds, easing, loops, relative moves, stopping by
// target or id, real time, counters and the camera shake.
#include "CoreTestSupport.h"

using namespace hh;
using namespace hh::test;

namespace {
struct Tweens : testing::Test {
    Engine engine;
    TweenService& tweens = engine.Tweens();
    Object* o = engine.GetWorld().CreateObject("O");
    Vec3 Pos() const { return o->GetTransform().Position(); }
    void Run(double seconds, double frame = 0.01) {
        for (int i = 0, n = int(seconds / frame + 0.5); i < n; ++i)
            engine.Frame(frame);
    }
};
}  // namespace

TEST_F(Tweens, MoveByDurationWithEasing) {
    struct Case {
        Ease ease;
        float atHalf;  // progress at half time
    };
    const Case cases[] = {{Ease::Linear, 0.5f},
                          {Ease::OutQuad, 0.75f},
                          {Ease::InQuad, 0.25f},
                          {Ease::InOutQuad, 0.5f}};
    for (const Case& c : cases) {
        o->GetTransform().SetPosition({0, 0, 0});
        tweens.Move(*o, {10, 0, 0}, 1).SetEase(c.ease);
        Run(0.5);
        EXPECT_NEAR(Pos().x, 10 * c.atHalf, 0.05f) << int(c.ease);
        Run(0.6);
        EXPECT_NEAR(Pos().x, 10, 1e-4f);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
    // The default ease is out-quad.
    o->GetTransform().SetPosition({0, 0, 0});
    tweens.Move(*o, {10, 0, 0}, 1);
    Run(0.5);
    EXPECT_NEAR(Pos().x, 7.5f, 0.05f);
}

TEST_F(Tweens, SpeedBasedRelativeAndDelay) {
    o->GetTransform().SetPosition({1, 0, 0});
    bool done = false;
    // 4 units at 2 units per second: 2 s.
    tweens.Move(*o, {4, 0, 0}, 2)
        .SetRelative()
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { done = true; });
    Run(0.5);
    EXPECT_NEAR(Pos().x, 1, 1e-4f) << "still waiting out its delay";
    Run(1.0);
    EXPECT_NEAR(Pos().x, 3, 0.05f);
    EXPECT_FALSE(done);
    Run(1.05);
    EXPECT_NEAR(Pos().x, 5, 1e-4f);
    EXPECT_TRUE(done);

    // A relative turn about the own axis adds to the current rotation.
    o->GetTransform().SetRotation(math::FromEuler({0, 30, 0}));
    tweens.Turn(*o, {0, 1, 0}, 90, 0.5f);
    Run(0.6);
    EXPECT_NEAR(math::YawOf(o->GetTransform().Forward()), 120, 0.01f);
}

TEST_F(Tweens, LoopsOfTheThreeKinds) {
    struct Case {
        LoopType type;
        int count;
        float after25;  // x after 2.5 cycles of a 0..1 linear move (1 s per cycle)
        float atEnd;    // x once all cycles have run (endless: not checked)
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 1},
        {LoopType::Yoyo, 3, 0.5f, 1},  // forward, back, forward
        {LoopType::Yoyo, 2, 0.0f, 0},  // ends where it started
        {LoopType::Incremental, 3, 2.5f, 3},
        {LoopType::Yoyo, -1, 0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " count " << c.count);
        tweens.KillAll();
        o->GetTransform().SetPosition({0, 0, 0});
        tweens.Move(*o, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(c.count, c.type);
        Run(2.5);
        if (c.count == 2) {
            EXPECT_EQ(tweens.ActiveCount(), 0u);
            EXPECT_NEAR(Pos().x, c.atEnd, 1e-3f);
            continue;
        }
        EXPECT_NEAR(Pos().x, c.after25, 0.02f);
        Run(1.0);
        if (c.count > 0) {
            EXPECT_NEAR(Pos().x, c.atEnd, 1e-3f);
            EXPECT_EQ(tweens.ActiveCount(), 0u);
        } else {
            EXPECT_EQ(tweens.ActiveCount(), 1u) << "endless";
        }
    }
}

TEST_F(Tweens, StopByTargetOrIdWhereItStandsOrAtItsEnd) {
    Object* other = engine.GetWorld().CreateObject("Other");
    Object* idOwner = engine.GetWorld().CreateObject("Panel");
    int completions = 0;
    tweens.Move(*o, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    tweens.Move(*other, {10, 0, 0}, 1)
        .SetEase(Ease::Linear)
        .SetId(idOwner->RegistryId())
        .OnComplete([&] { ++completions; });
    Run(0.3);
    EXPECT_EQ(tweens.Kill(*o), 1);
    EXPECT_NEAR(Pos().x, 3, 0.05f) << "stopped where it stands";
    EXPECT_EQ(completions, 0) << "no callback without completing";
    EXPECT_EQ(tweens.Kill(*idOwner, true), 1) << "found by its id";
    EXPECT_NEAR(other->GetTransform().Position().x, 10, 1e-4f) << "jumped to its end";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Kill(*idOwner, true), 0);
    Run(1.0);
    EXPECT_NEAR(Pos().x, 3, 0.05f);
}

// An animation's own id and the ids of objects (of this world or another with the same slot
// numbers) are keys apart: stopping one never stops the other's animations.
TEST_F(Tweens, OwnIdsAndObjectIdsNeverStopEachOther) {
    const HandleRegistry::Id own = TweenService::OwnId(o->RegistryId()._index);
    tweens.Move(*o, {10, 0, 0}, 1).SetEase(Ease::Linear);
    Object* panel = engine.GetWorld().CreateObject("Panel");
    tweens.Move(*panel, {10, 0, 0}, 1).SetId(own);
    Engine elsewhere;
    const Object* twin = elsewhere.GetWorld().CreateObject("O");
    ASSERT_EQ(twin->RegistryId()._index, o->RegistryId()._index);
    ASSERT_EQ(twin->RegistryId()._generation, o->RegistryId()._generation);
    EXPECT_EQ(tweens.Kill(twin->RegistryId()), 0) << "another world's object";
    EXPECT_FALSE(tweens.IsTweening(twin->RegistryId()));
    EXPECT_EQ(tweens.Kill(own), 1) << "the panel's animation, by its own id";
    EXPECT_TRUE(tweens.IsTweening(o->RegistryId()));
    EXPECT_EQ(tweens.Kill(*o), 1);
}

TEST_F(Tweens, RealTimeSwitchAndDestroyedTargets) {
    engine.GetTime().SetTimeScale(0);
    tweens.Move(*o, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    tweens.SetDefaultIgnoreTimeScale(true);
    Object* panel = engine.GetWorld().CreateObject("Panel");
    tweens.Move(*panel, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Run(0.6);
    EXPECT_NEAR(Pos().x, 0, 1e-5f) << "game-time animation is frozen";
    EXPECT_NEAR(panel->GetTransform().Position().x, 1, 1e-4f)
        << "created after the switch: real time";

    // A target destroyed mid-way ends its animation silently.
    Object* doomed = engine.GetWorld().CreateObject("Doomed");
    bool called = false;
    tweens.Move(*doomed, {5, 0, 0}, 1).OnComplete([&] { called = true; });
    engine.GetWorld().Destroy(doomed);
    Run(1.2);
    EXPECT_FALSE(called);
}

TEST_F(Tweens, IntegerCounterAndShake) {
    std::vector<int> shown;
    tweens.To(o->RegistryId(), 0, 100, 1, [&](float v) { shown.push_back(int(std::lround(v))); })
        .SetEase(Ease::Linear);
    Run(1.1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    engine.GetRandom().Seed(3);
    o->GetTransform().SetLocalPosition({2, 0, 2});
    tweens.ShakePosition(*o, 0.5f, {1, 0, 1}, 10, 90, /*snapping*/ true, /*fadeOut*/ true);
    float farthest = 0;
    bool moved = false;
    for (int i = 0; i < 25; ++i) {
        engine.Frame(0.01);
        const Vec3 p = o->GetTransform().LocalPosition();
        farthest = std::max(farthest, glm::length(p - Vec3(2, 0, 2)));
        moved |= p != Vec3(2, 0, 2);
        EXPECT_EQ(p.x, std::round(p.x)) << "snapped to whole units";
        EXPECT_EQ(p.y, 0.0f) << "no strength on y";
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(farthest, std::sqrt(2.0f) + 1e-4f) << "within its strength";
    Run(0.4);
    ExpectVecNear(o->GetTransform().LocalPosition(), {2, 0, 2});
}

// Setters and completion callbacks start and stop animations while the service is running
// one; the running one must neither be moved nor freed under them.
TEST_F(Tweens, SettersMayStartManyAnimations) {
    for (const bool stopAtEnd : {false, true}) {
        Object* other = engine.GetWorld().CreateObject("Other");
        int calls = 0, started = 0, finished = 0;
        // Captures by reference only, so the function lives inside the animation's own slot.
        tweens.To(o->RegistryId(), 0, 1, 0.05f, [&](float) {
            if (calls++ == 0)
                for (int i = 0; i < 64; ++i, ++started)
                    tweens.To(other->RegistryId(), 0, 1, 0.02f, [&](float) {}).OnComplete([&] {
                        ++finished;
                    });
            ++calls;  // reads a capture after the animations were created
        });
        if (stopAtEnd)
            EXPECT_EQ(tweens.Kill(*o, true), 1) << "the ones the setter started are not stopped";
        else
            engine.Frame(0.01);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(tweens.ActiveCount(), size_t(started) + (stopAtEnd ? 0 : 1));
        Run(0.1);
        EXPECT_EQ(finished, 64) << stopAtEnd;
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(Tweens, SetterMayStopItsOwnAnimationAndStartAnother) {
    for (const bool stopAtEnd : {false, true}) {
        const std::string tag(48, 's');  // too big to live inside the function: owned on the heap
        std::vector<std::string> seen;
        bool firstDone = false;
        tweens
            .To(o->RegistryId(), 0, 1, 1,
                [&, tag](float) {
                    if (!seen.empty())
                        return;
                    EXPECT_EQ(tweens.Kill(*o), 1);
                    seen.push_back(tag);  // the setter still owns its captures after stopping
                    // A zero-length replacement, likely in the freed slot: it runs its own course.
                    tweens.To(o->RegistryId(), 0, 1, 0, [&](float) { seen.push_back("set"); })
                        .OnComplete([&] { seen.push_back("done"); });
                })
            .OnComplete([&] { firstDone = true; });
        if (stopAtEnd)
            EXPECT_EQ(tweens.Kill(*o, true), 1);
        else
            engine.Frame(0.01);
        EXPECT_EQ(seen, std::vector<std::string>{tag}) << "the replacement waits a frame";
        engine.Frame(0.01);
        EXPECT_EQ(seen, (std::vector<std::string>{tag, "set", "done"})) << stopAtEnd;
        EXPECT_FALSE(firstDone) << "stopped where it stood";
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}
