/*
 * Checks the two components that adjust a pose on top of the clips: one turns the chest until a
 * chosen part points at a target, the other kicks a part up and back and lets it recover. Targets,
 * weights and shots are set first, then frames are run, and only then are transforms read, because
 * the adjustment is applied during the frame. The recoil tests cover a part the animator poses as
 * well as one it never touches, since these have to return to rest under different conditions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestRig.h"

using namespace hh;

namespace {
// Rounding can push the dot product of unit vectors slightly past 1, where acos returns NaN, hence
// the clamp. Neither vector may have zero length.
float AngleDeg(Vec3 a, Vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A player rig with a gun's sight held out in front of the right shoulder.
struct Shooter {
    Engine engine;
    Object* root;
    Animator* animator;
    AimSolver* solver;
    Object* sight;
    explicit Shooter(float rootYaw = 0) {
        root = test::BuildRig(engine.GetWorld(), "Player");
        root->GetTransform().SetLocalEulerAngles({0, rootYaw, 0});
        // Hung on the chest, so turning the chest carries the sight along. It sits off the chest's
        // centre, so pointing the chest at the target is not the same as pointing the sight at it.
        sight = engine.GetWorld().CreateObject("Sightpin Target", root->Find("Hips/Chest"));
        sight->GetTransform().SetLocalPosition({0.25f, 0.2f, 0.6f});
        animator = test::AddAnimator(*root, "Player");
        animator->SetInteger("WeaponID", 2);
        animator->SetBool("IsAim", true);
        solver = root->AddComponent<AimSolver>();
        // No fade, so the solver has its full effect at once. The fading test sets its own time.
        solver->_fadeTime = 0;
        solver->SetAimedPart(sight);
    }
    Vec3 Chest() const { return root->Find("Hips/Chest")->GetTransform().Forward(); }
};
}  // namespace

TEST(AimSolver, TurnsTheUpperBodySoTheAimedPartLooksAtTheTarget) {
    struct Case {
        float rootYaw;
        Vec3 target;
        float expectedChestYaw;  // relative to the character's facing; NAN: not checked
        bool onTarget;
    };
    // The limit is relative to the root. A target at (5, -8) lies about 148 degrees to the right
    // and is held at 80. With the root at 90, a target straight along +Z is 90 degrees to the left
    // and is held at -80, while (8, 3) is only about 21 degrees to the left and can be reached.
    const Case cases[] = {
        {0, {6, 1.5f, 3}, NAN, true},    // to the right
        {0, {-4, 1.2f, 4}, NAN, true},   // ahead on the left
        {0, {3, 4, 3}, NAN, true},       // up high
        {0, {5, 1.4f, -8}, 80, false},   // behind on the right: held at the limit
        {90, {0, 1.4f, 8}, -80, false},  // the limit follows the character's facing
        {90, {8, 1.4f, 3}, NAN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rootYaw << " -> " << c.target.x << "," << c.target.z);
        Shooter s(c.rootYaw);
        s.solver->SetTarget(c.target);
        test::RunFrames(s.engine, 20);
        const Transform& sight = s.sight->GetTransform();
        // Measured from the sight's own position, since it is the sight's line that must meet the
        // target.
        const float error = AngleDeg(sight.Forward(), c.target - sight.Position());
        if (c.onTarget) {
            EXPECT_LT(error, 1.5f);
        }
        // Taking out the root's rotation leaves the turn relative to the character: a chest facing
        // world yaw 10 on a root at 90 reads -80.
        const Vec3 local = glm::inverse(s.root->GetTransform().Rotation()) * s.Chest();
        // NaN is not equal even to itself, so the marker can only be recognised with isnan.
        if (!std::isnan(c.expectedChestYaw)) {
            EXPECT_NEAR(math::YawOf(local), c.expectedChestYaw, 3.0f);
        }
        // The legs keep their clip pose: the feet stay either side of the hips.
        EXPECT_LT(test::LocalPoint(*s.root, "Hips/UpperLeg.L/LowerLeg.L/Foot.L").x, 0);
        EXPECT_GT(test::LocalPoint(*s.root, "Hips/UpperLeg.R/LowerLeg.R/Foot.R").x, 0);
    }
}

TEST(AimSolver, APartTheChestDoesNotCarryFallsBackToTheChest) {
    Shooter s;
    // A child of the root and not of the chest, so no turn of the chest could ever aim it.
    Object* loose = s.engine.GetWorld().CreateObject("Loose", s.root);
    s.solver->SetAimedPart(loose);
    s.solver->SetTarget({5, 1.35f, 5});
    test::RunFrames(s.engine, 5);
    const Transform& chest = s.root->Find("Hips/Chest")->GetTransform();
    EXPECT_LT(AngleDeg(chest.Forward(), s.solver->Target() - chest.Position()), 1.0f);
}

TEST(AimSolver, DisablingFadesTheTurnOutAndEnablingFadesItIn) {
    Shooter s;
    // 0.2 s is 12 frames: six of them take the weight from 1 to 0.5, and a single frame of fading
    // in brings it to 1/12.
    s.solver->_fadeTime = 0.2f;
    s.solver->SetTarget({6, 1.5f, 0});
    test::RunFrames(s.engine, 30);
    EXPECT_GT(math::YawOf(s.Chest()), 60);
    s.solver->SetEnabled(false);
    test::RunFrames(s.engine, 6);  // half the fade
    EXPECT_NEAR(s.solver->AppliedWeight(), 0.5f, 0.02f);
    EXPECT_GT(math::YawOf(s.Chest()), 15);
    // More than the six frames the fade still needs, so the weight must be exactly 0 and not just
    // small.
    test::RunFrames(s.engine, 20);
    EXPECT_EQ(s.solver->AppliedWeight(), 0);
    EXPECT_LT(std::abs(math::YawOf(s.Chest())), 10);
    s.solver->SetEnabled(true);
    test::RunFrames(s.engine, 1);
    EXPECT_NEAR(s.solver->AppliedWeight(), 1.0f / 12, 0.01f);
}

TEST(Recoil, KicksThePartUpAndBackThenRecovers) {
    for (float magnitude : {1.0f, 2.5f}) {
        SCOPED_TRACE(magnitude);
        // Two identical characters; only one of them fires.
        Engine engine;
        Object* a = test::BuildRig(engine.GetWorld(), "A");
        Object* b = test::BuildRig(engine.GetWorld(), "B");
        test::AddAnimator(*a, "Player");
        test::AddAnimator(*b, "Player");
        auto* recoil = a->AddComponent<Recoil>();
        test::RunFrames(engine, 10);
        // The arcsine of the forward vector's height is its elevation. Subtracting the twin's
        // elevation cancels the movement of the clip, so only the recoil is left. Both have to
        // live in one engine to stay in step.
        const auto pitchUp = [&] {
            const Vec3 fa = a->Find("Hips/Chest")->GetTransform().Forward();
            const Vec3 fb = b->Find("Hips/Chest")->GetTransform().Forward();
            return glm::degrees(std::asin(fa.y) - std::asin(fb.y));
        };
        EXPECT_NEAR(pitchUp(), 0, 1e-3f);
        recoil->Fire(magnitude);
        float peak = 0;
        for (int i = 0; i < 12; ++i) {
            test::RunFrames(engine, 1);
            peak = std::max(peak, pitchUp());
        }
        // The peak is sampled once per frame and can miss the true top, so the tolerance grows
        // with the shot: 0.6 degrees at magnitude 1 and 1.5 at 2.5.
        EXPECT_NEAR(peak, recoil->_kickAngle * magnitude, 0.6f * magnitude);
        test::RunFrames(engine, 40);
        EXPECT_NEAR(pitchUp(), 0, 0.05f);
    }
}

TEST(Recoil, APartNoAnimatorPosesReturnsExactlyToItsPlace) {
    Engine engine;
    Object* gun = engine.GetWorld().CreateObject("Gun");
    gun->GetTransform().SetLocalPosition({1, 2, 3});
    gun->GetTransform().SetLocalEulerAngles({0, 30, 0});
    const Quat rotation = gun->GetTransform().LocalRotation();
    auto* recoil = gun->AddComponent<Recoil>();
    // No animator rewrites this object's pose, so the recoil has to take back its own offset.
    recoil->_part = gun;
    for (int shot = 0; shot < 5; ++shot) {
        recoil->Fire(1);
        // Only 4 frames between shots, so the kicks pile up and the upper limit comes into play.
        test::RunFrames(engine, 4);
    }
    EXPECT_GT(recoil->KickAngle(), 1);
    EXPECT_LE(recoil->KickAngle(), recoil->_maxAngle);
    // Backwards along the gun's own forward axis, which points 30 degrees to the right.
    const Vec3 moved = gun->GetTransform().LocalPosition() - Vec3(1, 2, 3);
    // The rotation saved before the first shot gives the forward axis, as the present one is
    // tilted by the kick. A negative dot product means the gun moved backwards.
    EXPECT_LT(glm::dot(moved, rotation * Vec3(0, 0, 1)), -0.01f);
    test::RunFrames(engine, 120);
    EXPECT_EQ(recoil->KickAngle(), 0);
    EXPECT_NEAR(glm::length(gun->GetTransform().LocalPosition() - Vec3(1, 2, 3)), 0, 1e-5f);
    // Two unit quaternions with a dot product of 1 are the same rotation.
    EXPECT_NEAR(glm::dot(gun->GetTransform().LocalRotation(), rotation), 1, 1e-5f);
}

TEST(Recoil, ShotAfterShotOnAnAnimatedChestNeverDriftsItAway) {
    // The animator rewrites the chest's rotation every frame but not its position.
    Engine engine;
    Object* a = test::BuildRig(engine.GetWorld(), "A");
    test::AddAnimator(*a, "Player");
    auto* recoil = a->AddComponent<Recoil>();
    test::RunFrames(engine, 10);
    Transform& chest = a->Find("Hips/Chest")->GetTransform();
    const Vec3 rest = chest.LocalPosition();
    // Small leftovers would add up here: 1 % of the kick distance left behind per shot would come
    // to twice that distance after 200 shots, beyond the 1.5 allowed below.
    for (int shot = 0; shot < 200; ++shot) {
        recoil->Fire(1);
        test::RunFrames(engine, 6);
        ASSERT_LT(glm::distance(chest.LocalPosition(), rest), recoil->_kickBack * 1.5f)
            << "shot " << shot;
    }
    test::RunFrames(engine, 120);
    EXPECT_NEAR(glm::distance(chest.LocalPosition(), rest), 0, 1e-5f);
}
