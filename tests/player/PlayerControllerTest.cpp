// The player on foot: the sticks, walking and sprinting, facing, aiming and the aim cone.
#include <gtest/gtest.h>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "player/PlayerControllerScript.h"

using namespace hh;

namespace {
// Each test runs the loaded Yard scene in a headless engine: it sets walk and aim, calls Frames,
// then reads the body's velocity, the yaw or the animator's parameters. Both sticks keep their
// values between Frames calls until the test changes them.
struct OnFoot : testing::Test {
    // The engine must stay declared first: input and physics are constructed from it, and members
    // are destroyed in reverse order, so it outlives both.
    Engine engine;
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    PlayerControllerScript* player = nullptr;
    Animator* animator = nullptr;
    Vec2 walk{0, 0}, aim{0, 0};

    void SetUp() override {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
        SceneLoader::Install(engine);
        // A failed load ends SetUp here, and the test body is then skipped, so the player lookup
        // below never runs on a missing scene.
        ASSERT_TRUE(engine.LoadSceneNow("Yard"));
        player =
            engine.GetWorld().Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        animator = player->GetObject().GetComponent<Animator>();
        Frames(30);  // land on the ground
    }
    // The axes are written again before every step, so a changed walk or aim counts from the next
    // frame on. Sixty frames are one second of game time at time scale 1.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.SetControlAxis("Horizontal 1", walk.x);
            input.SetControlAxis("Vertical 1", walk.y);
            input.SetControlAxis("Horizontal 2", aim.x);
            input.SetControlAxis("Vertical 2", aim.y);
            engine.Frame(1.0 / 60);
        }
    }
    Vec3 Velocity() const { return player->_rb.Get()->Velocity(); }
    // In degrees about the y axis: 0 looks along +z and 90 along +x. Half a turn may read as 180
    // or -180.
    float Yaw() const { return math::YawOf(player->GetTransform().Forward()); }
    void Face(float yaw) { player->GetTransform().SetRotation(math::AngleAxis(yaw, {0, 1, 0})); }
};
}  // namespace

TEST_F(OnFoot, SetUpAtCreation) {
    EXPECT_EQ(player->_maxAngle, 60);
    EXPECT_EQ(player->_maxAimAngle, 0) << "no aim cone until a weapon is taken";
    EXPECT_EQ(player->_maxHealth, 100);
    // This has to be an assertion that stops the test, because index 2 is read below.
    ASSERT_EQ(player->_missles.size(), 3u);
    Object* bullets = engine.GetWorld().Find("Bullets");
    ASSERT_NE(bullets, nullptr) << "the pool moved to the scene root";
    EXPECT_EQ(player->_missles[2].Get(), bullets->Child(2));
    // With a limit of zero the physics cannot spin the body, which leaves its facing to the
    // script.
    EXPECT_EQ(player->_rb.Get()->MaxAngularVelocity(), 0);
    EXPECT_EQ(player->_cameraObject.Get(), engine.GetWorld().Find("Main Camera"));
    EXPECT_EQ(player->_interactWithVehicleObject.Get(),
              engine.GetWorld().Find("Canvas/InteractWithVehicle"));
}

TEST_F(OnFoot, RunsAtSprintSpeedOrWalksWhileAiming) {
    struct Case {
        Vec2 walk, aim;
        Vec3 velocity;  // horizontal
        bool sprint, aiming;
    };
    // Stick x maps to world x and stick y to world z, whatever way the body faces. Direction
    // counts but deflection does not: {1, 1} gives about 4.24 on each axis, so the total is still
    // 6.
    const Case cases[] = {
        {{1, 0}, {0, 0}, {6, 0, 0}, true, false},
        {{0.05f, 0}, {0, 0}, {6, 0, 0}, true, false},  // a barely deflected stick: full speed
        {{0, -1}, {0, 0}, {0, 0, -6}, true, false},
        {{1, 1}, {0, 0}, {6 / std::sqrt(2.0f), 0, 6 / std::sqrt(2.0f)}, true, false},
        {{1, 0}, {0, 1}, {3, 0, 0}, false, true},  // both sticks: walking speed
        {{0, 0}, {0, 1}, {0, 0, 0}, false, true},
        {{0, 0}, {0, 0}, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "walk " << c.walk.x << "," << c.walk.y << " aim "
                                        << c.aim.x << "," << c.aim.y);
        walk = c.walk;
        aim = c.aim;
        // Nothing is reset between cases, so ten frames must be enough to leave the previous
        // case's speed and flags behind.
        Frames(10);
        const Vec3 v = Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(v.z, c.velocity.z, 0.05f);
        EXPECT_EQ(animator->GetBool("IsSprint"), c.sprint);
        EXPECT_EQ(animator->GetBool("IsAim"), c.aiming);
    }
}

TEST_F(OnFoot, TurnsSmoothlyTowardsTheStickOnlyWhenNotAiming) {
    Face(0);
    walk = {1, 0};
    // One frame tells smoothing from snapping: on the way from 0 to 90 the yaw must have started
    // to move but still be far from the goal.
    Frames(1);
    const float first = Yaw();
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 30) << "smoothed, not snapped";
    Frames(60);
    EXPECT_NEAR(Yaw(), 90, 0.5f);

    // With the aim stick held the facing smoothing does not run.
    Face(0);
    // Walking still points along +x, so any turn towards the movement would show as a positive
    // yaw. The aim matches the current facing and asks for no turn itself, even with the cone at
    // 0.
    aim = {0, 1};
    walk = {1, 0};
    Frames(10);
    EXPECT_NEAR(Yaw(), 0, 0.5f) << "aiming straight ahead, inside the cone";
}

TEST_F(OnFoot, TheAimConeTurnsTheBodyOnlyByTheExcess) {
    player->_maxAimAngle = 60;  // as a firearm sets it
    struct Case {
        float aimYaw;   // stick direction relative to the body
        float bodyYaw;  // where the body ends
    };
    // The body turns just far enough to bring the aim back to the cone's edge: 100 - 60 = 40 and
    // 170 - 60 = 110. Exactly 60 is still inside.
    const Case cases[] = {{50, 0}, {-50, 0}, {100, 40}, {-100, -40}, {60, 0}, {170, 110}};
    for (const Case& c : cases) {
        // At yaw 0 the stick's world direction equals its angle relative to the body, so each case
        // has to start from here.
        Face(0);
        const float r = glm::radians(c.aimYaw);
        // Sine goes to x and cosine to y because yaw 0 is +z.
        aim = {std::sin(r), std::cos(r)};
        // A single frame is enough because this turn is not smoothed.
        Frames(1);
        EXPECT_NEAR(Yaw(), c.bodyYaw, 0.05f) << "aim " << c.aimYaw;
    }
}

TEST_F(OnFoot, WithoutAConeTheBodyFacesTheAimAtOnce) {
    ASSERT_EQ(player->_maxAimAngle, 0);
    Face(0);
    aim = {1, 0};
    Frames(1);
    EXPECT_NEAR(Yaw(), 90, 0.05f);
    aim = {0, -1};
    Frames(1);
    // Straight back can come out as either sign of 180, hence the absolute value.
    EXPECT_NEAR(std::abs(Yaw()), 180, 0.05f);
}

TEST_F(OnFoot, AllowToMoveClearsHeldSticksAndDeadPlayersStandStill) {
    walk = {1, 0};
    Frames(5);
    player->AllowToMove(false);
    // Checked before another frame runs: the call itself clears the stored input, although the
    // test still holds the stick.
    EXPECT_EQ(player->_walkInput, Vec2(0, 0));
    Frames(5);
    EXPECT_NEAR(Velocity().x, 0, 1e-3f) << "the sticks are not read";
    player->AllowToMove(true);
    EXPECT_EQ(player->_walkInput, Vec2(0, 0)) << "gone until read again next frame";
    Frames(1);
    EXPECT_EQ(player->_walkInput, Vec2(1, 0));

    // Both sticks now ask for something new, a walk along +z and a turn to -90, so a dead player
    // that still obeyed would show it in z or in the yaw.
    player->_health = 0;
    const Vec3 at = player->GetTransform().Position();
    const float yaw = Yaw();
    walk = {0, 1};
    aim = {-1, 0};
    Frames(30);
    EXPECT_NEAR(player->GetTransform().Position().z, at.z, 0.2f);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
}

// While the game is frozen (pause, tally, death offer) the sticks' axes are not read, whatever
// feeds them: the aim keys neither turn the player nor switch the melee hit volume on.
TEST_F(OnFoot, AFrozenGameReadsNoSticks) {
    Face(0);
    // Frames still steps the engine by 1/60 s; only the game's time stands still.
    engine.GetTime().SetTimeScale(0);
    aim = {1, 0};
    walk = {0, 1};
    Frames(10);
    EXPECT_NEAR(Yaw(), 0, 0.05f);
    EXPECT_FALSE(player->_isMeleeAttackEnabled);
    EXPECT_EQ(player->_aimInput, Vec3(0, 0, 0));
    engine.GetTime().SetTimeScale(1);
    Frames(1);
    EXPECT_NEAR(Yaw(), 90, 0.05f) << "read again once the game runs";
    EXPECT_TRUE(player->_isMeleeAttackEnabled);
}

TEST_F(OnFoot, AnimationValuesDampTowardsTheLocalMove) {
    Face(90);  // facing +x: moving along world +z is moving to the character's left
    walk = {0, 1};
    aim = {1, 0};  // aiming keeps the facing put
    player->_maxAimAngle = 60;
    Frames(1);
    const float h1 = animator->GetFloat("Horizontal");
    EXPECT_LT(h1, 0);
    EXPECT_GT(h1, -0.3f) << "damped over 0.1 s, not set at once";
    // One second is ten times the damping time, so the value has settled.
    Frames(60);
    EXPECT_NEAR(animator->GetFloat("Horizontal"), -1, 0.01f);
    EXPECT_NEAR(animator->GetFloat("Vertical"), 0, 0.01f);
    walk = {0, 0};
    aim = {0, 0};
    Frames(60);
    EXPECT_NEAR(animator->GetFloat("Horizontal"), 0, 0.01f);
}
