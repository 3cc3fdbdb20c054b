/*
 * Runs whole characters and checks what their clips do over time: when attack events fire, how
 * limbs move, which state the parameters select and how one state fades into the next. Tests build
 * a rig, add an animator with a named controller, set parameters and then step either the engine
 * or the animator directly. Timing matters throughout, because a zombie climbs out for 1.9 s
 * before it does anything else, so tests of its later states must first run past that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestRig.h"

using namespace hh;

namespace {
constexpr double kFrame = 1.0 / 60;

// Notes the game time of each blow. No test code registers it as a listener: being a component on
// the animator's object is enough.
struct BlowCounter : Component, AnimationEventListener {
    std::vector<double> _times;
    void OnAnimationEvent(std::string_view name) override {
        if (name == "Attack")
            _times.push_back(GetEngine().GetTime().GameTime());
    }
};

// The angle in degrees of the rotation that leads from a to b, 0 when they are equal. Normalising
// takes out the rounding of the product before the angle is read from it.
float AngleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}
}  // namespace

TEST(AnimatorClips, ZombieBlowFiresOncePerCycleAtItsMomentAtAnyPlaybackSpeed) {
    // Climb 1.9 s, then attack cycles of 1.1 s with the blow at half the cycle.
    for (float speed : {1.0f, 2.0f, 0.8f}) {
        SCOPED_TRACE(speed);
        Engine engine;
        Object* z = test::BuildRig(engine.GetWorld(), "Zombie");
        Animator* animator = test::AddAnimator(*z, "Zombie");
        auto* counter = z->AddComponent<BlowCounter>();
        int callbacks = 0;
        // The comparison adds 1 or 0, so other events leave the count alone. The callback and the
        // listener component must both hear each blow.
        animator->SetEventCallback([&](std::string_view name) { callbacks += name == "Attack"; });
        animator->SetSpeed(speed);
        animator->SetBool("IsAttacking", true);
        // Dividing by the speed plays the same 8 s of animation each time, so the expected count
        // does not change with speed.
        const double seconds = 8 / speed;
        test::RunFrames(engine, int(std::ceil(seconds / kFrame)));
        const double first = (1.9 + 0.55) / speed;
        const double cycle = 1.1 / speed;
        // At speed 1 the first blow is at 2.45 s and (8 - 2.45) / 1.1 = 5.05, which gives 5
        // further blows and 6 in total. The last one falls at 7.95 s, inside the run.
        const int expected = int(std::floor((seconds - first) / cycle)) + 1;
        ASSERT_EQ(int(counter->_times.size()), expected);
        EXPECT_EQ(callbacks, expected);
        for (int i = 0; i < expected; ++i)
            EXPECT_NEAR(counter->_times[i], first + i * cycle, 1.5 * kFrame) << "blow " << i;
    }
}

TEST(AnimatorClips, EventsCountEveryCycleAFrameSpansAndStopWithTheState) {
    Engine engine;
    Object* z = test::BuildRig(engine.GetWorld(), "Zombie");
    Animator* animator = test::AddAnimator(*z, "Zombie");
    int blows = 0;
    animator->SetEventCallback([&](std::string_view) { ++blows; });
    animator->SetBool("IsAttacking", true);
    test::RunFrames(engine, 2, 1.0);  // frames are capped at 1/3 s by the clock
    // Two capped frames give 0.67 s, and 1.2 s more make 1.87 s, just short of the 1.9 s climb.
    animator->Advance(1.2f);          // still climbing
    EXPECT_EQ(blows, 0);
    animator->SetSpeed(4);
    // 1.1 s at speed 4 is 4.4 s of animation. The climb takes the first 0.03 s, and the remaining
    // 4.37 s hold the blows at 0.55, 1.65, 2.75 and 3.85 s; the next would come at 4.95 s.
    animator->Advance(1.1f);  // the end of the climb and four attack cycles in one step
    EXPECT_EQ(blows, 4);
    animator->SetBool("IsAttacking", false);
    // 8 s of animation at this speed, so an attack that kept cycling would add several blows.
    animator->Advance(2);
    EXPECT_EQ(blows, 4);
    // A new activation climbs out again before any blow.
    z->SetActive(false);
    z->SetActive(true);
    animator->SetBool("IsAttacking", true);
    EXPECT_EQ(animator->CurrentStateName(), "ClimbOut");
    // Back to normal speed, so that the 1.8 s below stay inside the climb; at speed 4 they would
    // run far into the attack.
    animator->SetSpeed(1);
    animator->Advance(1.8f);
    EXPECT_EQ(blows, 4);
}

TEST(AnimatorClips, RunMovesTheLegsInOppositionWithCounterSwingingArmsAndBobbingHips) {
    Engine engine;
    Object* r = test::BuildRig(engine.GetWorld(), "Runner");
    test::AddAnimator(*r, "Runner");
    // The extremes start outside the range of the rig's movement, so the first sample replaces
    // them.
    float minHips = 10, maxHips = -10, maxLegSpread = 0;
    int opposed = 0, armsCounter = 0, samples = 0;
    for (int i = 0; i < 60; ++i) {
        test::RunFrames(engine, 1);
        // Knees and elbows show the swing of the upper limbs, whatever the joints below do.
        const float footL = test::LocalPoint(*r, "Hips/UpperLeg.L/LowerLeg.L").z;
        const float footR = test::LocalPoint(*r, "Hips/UpperLeg.R/LowerLeg.R").z;
        const float handL = test::LocalPoint(*r, "Hips/Chest/UpperArm.L/LowerArm.L").z;
        const float hips = test::LocalPoint(*r, "Hips").y;
        minHips = std::min(minHips, hips);
        maxHips = std::max(maxHips, hips);
        maxLegSpread = std::max(maxLegSpread, std::abs(footL - footR));
        // Frames where the legs pass each other are left out, because the signs say little when
        // both are close to zero.
        if (std::abs(footL - footR) > 0.08f) {
            ++samples;
            opposed += (footL > 0) != (footR > 0);
            // The left hand goes back while the left foot goes forward, and the other way.
            armsCounter += (handL > 0) != (footL > 0);
        }
    }
    EXPECT_GT(maxLegSpread, 0.4f);
    // Without enough samples the two shares below could be met by next to nothing.
    EXPECT_GT(samples, 20);
    EXPECT_GE(opposed, samples * 9 / 10);
    EXPECT_GE(armsCounter, samples * 8 / 10);
    EXPECT_GT(maxHips - minHips, 0.04f);
}

TEST(AnimatorClips, StrafingSwingsTheLegsSideways) {
    Engine engine;
    Object* p = test::BuildRig(engine.GetWorld(), "Player");
    Animator* animator = test::AddAnimator(*p, "Player");
    float sideways = 0, forwards = 0;
    for (int i = 0; i < 120; ++i) {
        // Damping advances only by the time passed to each call, so the value has to be set again
        // on each frame.
        animator->SetFloat("Horizontal", 1, 0.1f, float(kFrame));
        test::RunFrames(engine, 1);
        // The first second is ten damping times of 0.1 s, which lets the parameter settle before
        // the swing is measured.
        if (i < 60)
            continue;
        const Vec3 foot = test::LocalPoint(*p, "Hips/UpperLeg.L/LowerLeg.L/Foot.L");
        // Measured from x = -0.1, on the left leg's own side, and not from the middle of the body.
        sideways = std::max(sideways, std::abs(foot.x + 0.1f));
        forwards = std::max(forwards, std::abs(foot.z));
    }
    EXPECT_GT(sideways, 0.15f);
    EXPECT_GT(sideways, forwards);
}

TEST(AnimatorClips, ControllersPickTheirStatesFromTheParameters) {
    struct Case {
        const char* controller;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Animator&);
        int layer;
        const char* expected;
    };
    // Rows that leave WeaponID alone run with its default, 3, the melee weapon. That is why the
    // "Melee" row only sets the flag, while the row with weapon 1 and the same flag expects
    // "Hold".
    const Case cases[] = {
        {"Player", [](Animator&) {}, 1, "Free"},
        {"Player", [](Animator& a) { a.SetBool("IsSprint", true); }, 0, "Sprint"},
        {"Player", [](Animator& a) { a.SetBool("IsMeleeAttacking", true); }, 1, "Melee"},
        {"Player", [](Animator& a) { a.SetInteger("WeaponID", 2); }, 1, "Hold"},
        {"Player",
         [](Animator& a) {
             a.SetInteger("WeaponID", 4);
             a.SetBool("IsAim", true);
         },
         1, "AimLauncher"},
        {"Player",
         [](Animator& a) {
             a.SetInteger("WeaponID", 5);
             a.SetBool("IsAim", true);
         },
         1, "AimRifle"},
        // The melee flag counts only with the melee weapon in hand.
        {"Player",
         [](Animator& a) {
             a.SetInteger("WeaponID", 1);
             a.SetBool("IsMeleeAttacking", true);
         },
         1, "Hold"},
        {"Zombie", [](Animator& a) { a.SetBool("IsMoving", true); }, 0, "Walk"},
        {"Zombie",
         [](Animator& a) {
             a.SetBool("IsMoving", true);
             a.SetInteger("ZombieID", 1);
         },
         0, "Run"},
        {"Zombie",
         [](Animator& a) {
             a.SetBool("IsMoving", true);
             a.SetBool("IsAttacking", true);
         },
         0, "Attack"},
        {"Zombie", [](Animator&) {}, 0, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Engine engine;
        Object* o = test::BuildRig(engine.GetWorld(), "C");
        Animator* a = test::AddAnimator(*o, c.controller);
        c.set(*a);
        test::RunFrames(engine, 150);  // past a zombie's climb
        EXPECT_EQ(a->CurrentStateName(c.layer), c.expected);
    }
}

TEST(AnimatorClips, BystanderPlaysAnActionOnAOneFramePulseAndReturnsToRest) {
    Engine engine;
    Object* b = test::BuildRig(engine.GetWorld(), "Bystander");
    Animator* a = test::AddAnimator(*b, "Bystander");
    test::RunFrames(engine, 10);
    // 9 lies outside the run of 1 to 5 and must still play an action that ends.
    for (int action : {1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(action);
        a->SetInteger("npcAction", action);
        test::RunFrames(engine, 1);
        // Clearing the parameter must not cut the action short: it is still playing 60 frames
        // later, and is over after 301 frames in total, about 5 s.
        a->SetInteger("npcAction", 0);
        EXPECT_NE(a->CurrentStateName(), "Rest");
        test::RunFrames(engine, 60);
        EXPECT_NE(a->CurrentStateName(), "Rest");
        test::RunFrames(engine, 4 * 60);
        EXPECT_EQ(a->CurrentStateName(), "Rest");
    }
}

TEST(AnimatorClips, StateChangesBlendInsteadOfSnapping) {
    struct Case {
        const char* controller;
        void (*change)(Animator&);
    };
    const Case cases[] = {
        {"Zombie", [](Animator& a) { a.SetBool("IsAttacking", true); }},
        {"Zombie", [](Animator& a) { a.SetBool("IsMoving", true); }},
        {"Player", [](Animator& a) { a.SetBool("IsSprint", true); }},
        {"Player",
         [](Animator& a) {
             a.SetInteger("WeaponID", 2);
             a.SetBool("IsAim", true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        Engine engine;
        Object* o = test::BuildRig(engine.GetWorld(), "C");
        Animator* a = test::AddAnimator(*o, c.controller);
        // 2.5 s let the zombie finish its climb, so that the arm is measured from a settled state.
        test::RunFrames(engine, 150);
        Object* arm = o->Find("Hips/Chest/UpperArm.R");
        const Quat before = arm->GetTransform().Rotation();
        c.change(*a);
        Quat last = before;
        float largestStep = 0;
        // Counts the frames that end with either layer still fading. The loop gives up at 60, so a
        // fade that never finished could not hang the test.
        int fadeFrames = 0;
        // A snap would put the whole change into one frame; a blend spreads it over the fade.
        do {
            // The frame runs before the transition is tested, giving the animator a chance to act
            // on the changed parameters first.
            test::RunFrames(engine, 1);
            const Quat now = arm->GetTransform().Rotation();
            largestStep = std::max(largestStep, AngleBetween(last, now));
            last = now;
        } while (a->IsInTransition(0) || a->IsInTransition(1) ? ++fadeFrames < 60 : false);
        const float change = AngleBetween(before, last);
        // The arm has to turn far enough for the share below to mean something.
        EXPECT_GT(change, 20.0f);
        EXPECT_GE(fadeFrames, 5);
        // For a turn of 40 degrees no single frame may contribute 14 or more.
        EXPECT_LT(largestStep, 0.35f * change);
    }
}
