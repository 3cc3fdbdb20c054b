/*
 * Takes a ragdoll through its modes and states on a rig of eleven bones standing on flat ground.
 * While alive, the bones keep the pose of the animation; Dead and Frozen hand them over to the
 * simulation, and Frozen also takes the bodies out of the world once they come to rest. RigScene
 * links the bones and runs two frames before a test reads Muscles(). Tests address muscles by
 * index, in the order in which RigScene assigns the bones, starting with hips 0, chest 1 and head
 * 2.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

// A standing character rig (bones only, as the animation rig has them) on flat ground.
struct RigScene : PhysicsScene {
    Object* _root = nullptr;
    RagdollController* _ragdoll = nullptr;
    Object* _hips = nullptr;
    Object* _head = nullptr;

    // Bone positions are given in world space even though the bones are nested, so the head starts
    // at height 2 and not at the sum of its parents' heights.
    RigScene() {
        Ground();
        _root = Make("Zombie", Vec3(0, 0, 0));
        _hips = Make("Hips", Vec3(0, 1, 0), _root);
        Object* chest = Make("Chest", Vec3(0, 1.5f, 0), _hips);
        _head = Make("Head", Vec3(0, 2.0f, 0), chest);
        Object* ual = Make("UpperArm.L", Vec3(-0.3f, 1.7f, 0), chest);
        Object* lal = Make("LowerArm.L", Vec3(-0.6f, 1.7f, 0), ual);
        Object* uar = Make("UpperArm.R", Vec3(0.3f, 1.7f, 0), chest);
        Object* lar = Make("LowerArm.R", Vec3(0.6f, 1.7f, 0), uar);
        Object* ull = Make("UpperLeg.L", Vec3(-0.15f, 0.95f, 0), _hips);
        Object* lll = Make("LowerLeg.L", Vec3(-0.15f, 0.5f, 0), ull);
        Object* ulr = Make("UpperLeg.R", Vec3(0.15f, 0.95f, 0), _hips);
        Object* llr = Make("LowerLeg.R", Vec3(0.15f, 0.5f, 0), ulr);
        _ragdoll = With<RagdollController>(_root);
        _ragdoll->_hips = _hips;
        _ragdoll->_chest = chest;
        _ragdoll->_head = _head;
        _ragdoll->_upperArmL = ual;
        _ragdoll->_lowerArmL = lal;
        _ragdoll->_upperArmR = uar;
        _ragdoll->_lowerArmR = lar;
        _ragdoll->_upperLegL = ull;
        _ragdoll->_lowerLegL = lll;
        _ragdoll->_upperLegR = ulr;
        _ragdoll->_lowerLegR = llr;
        Steps(2);
    }
};

TEST(RagdollControllerTest, MusclesHaveBodiesWhoseMassCanBeSet) {
    RigScene s;
    const auto& muscles = s._ragdoll->Muscles();
    ASSERT_EQ(muscles.size(), 11u);
    float total = 0;
    for (const RagdollMuscle& m : muscles) {
        ASSERT_NE(m._body, nullptr);
        total += m._body->Mass();
    }
    // The bone masses are shares of _totalMass; their sum may miss it by up to 5 percent.
    EXPECT_NEAR(total, s._ragdoll->_totalMass, s._ragdoll->_totalMass * 0.05f);
    muscles[0]._body->SetMass(muscles[0]._body->Mass() * 2.25f);
    // The hips carry 0.16 of the total, so 2.25 times that is 0.36 of it.
    EXPECT_NEAR(muscles[0]._body->Mass(), s._ragdoll->_totalMass * 0.16f * 2.25f, 1e-3f);
}

TEST(RagdollControllerTest, AliveBonesFollowTheAnimation) {
    RigScene s;
    // Both modes run one after the other on the same rig, so this also covers switching from
    // Disabled to Kinematic.
    for (RagdollMode mode : {RagdollMode::Disabled, RagdollMode::Kinematic}) {
        s._ragdoll->SetMode(mode);
        s.Seconds(1);
        EXPECT_NEAR(s._head->GetTransform().Position().y, 2.0f, 1e-4f);
        // The head holds its height in both modes, but its body is in the physics world only in
        // Kinematic mode.
        EXPECT_EQ(s._ragdoll->Muscles()[2]._body->IsInWorld(), mode == RagdollMode::Kinematic);
    }
}

TEST(RagdollControllerTest, FrozenFallsRestsAndReturnsToTheAnimation) {
    RigScene s;
    s._ragdoll->SetState(RagdollState::Frozen);
    // Asking for Frozen does not freeze at once. The rig first goes limp, and IsFrozen() turns
    // true when it has come to rest.
    EXPECT_FALSE(s._ragdoll->IsFrozen());
    s.Seconds(0.5f);
    EXPECT_LT(s._head->GetTransform().Position().y, 1.9f);  // limp: it collapses
    float waited = 0;
    // The limit of 10 simulated seconds turns a rig that never settles into a failed assertion
    // instead of an endless loop.
    while (!s._ragdoll->IsFrozen() && waited < 10) {
        s.Steps(1);
        waited += Time::kFixedDeltaTime;
    }
    ASSERT_TRUE(s._ragdoll->IsFrozen());
    EXPECT_LT(s._head->GetTransform().Position().y, 0.8f);  // lying on the ground
    for (const RagdollMuscle& m : s._ragdoll->Muscles())
        EXPECT_FALSE(m._body->IsInWorld());
    const Vec3 lying = s._head->GetTransform().Position();
    s.Seconds(1);
    EXPECT_EQ(s._head->GetTransform().Position(), lying);  // no longer simulated

    // Leaving Frozen takes both calls here: the state back to Alive and the mode to Disabled. Two
    // frames later the head must be back in its standing pose at (0, 2, 0).
    s._ragdoll->SetState(RagdollState::Alive);
    s._ragdoll->SetMode(RagdollMode::Disabled);
    EXPECT_FALSE(s._ragdoll->IsFrozen());
    s.Steps(2);
    EXPECT_NEAR(glm::length(s._head->GetTransform().Position() - Vec3(0, 2, 0)), 0.0f, 1e-4f);
}

TEST(RagdollControllerTest, GoingLimpKeepsTheMotionOfTheAnimatedBones) {
    RigScene s;
    for (int i = 0; i < 10; ++i) {
        s._root->GetTransform().Translate(Vec3(0.1f, 0, 0));  // running at 5 units per second
        s.Steps(1);
    }
    s._ragdoll->SetState(RagdollState::Dead);
    // No step runs after the switch, so this speed can only come from how the bones moved before
    // it: 0.1 per step / 0.02 seconds = 5.
    const Vec3 v = s._ragdoll->Muscles()[0]._body->Velocity();
    EXPECT_NEAR(v.x, 5.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
}

// The character's own capsule on the object above the rig never pushes its kinematic bones.
TEST(RagdollControllerTest, BonesIgnoreTheCharactersOwnBody) {
    RigScene s;
    s._ragdoll->SetMode(RagdollMode::Kinematic);
    s.Steps(1);
    auto* capsule = s.With<CapsuleCollider>(s._root);
    capsule->_center = Vec3(0, 1, 0);
    capsule->_radius = 0.4f;
    auto* body = s.With<PhysicsBody>(s._root);
    // With turning ruled out the capsule cannot tip over, so a shift of the root would point to
    // the bones pushing it.
    body->SetMaxAngularVelocity(0);
    s.Seconds(1);
    EXPECT_NEAR(glm::length(s._root->GetTransform().Position()), 0.0f, 0.01f);
}

// A zombie grown at spawn after its ragdoll was set up still falls apart nowhere.
TEST(RagdollControllerTest, GrownCharacterKeepsItsJointsTogether) {
    RigScene s;
    const auto& muscles = s._ragdoll->Muscles();
    // The scale changes after the rig has been through its first frames, so joint distances taken
    // at the old size would pull the bones together.
    s._root->GetTransform().SetLocalScale(Vec3(1.5f));
    s._ragdoll->SetState(RagdollState::Dead);
    s.Seconds(2);
    auto gap = [&](size_t parent, size_t child) {
        return glm::length(muscles[child]._bone->GetTransform().Position() -
                           muscles[parent]._bone->GetTransform().Position());
    };
    // A joint that holds keeps the distance between its bones. Hips and chest start 1.5 - 1.0 =
    // 0.5 apart, which becomes 0.75 at scale 1.5.
    EXPECT_NEAR(gap(0, 1), 0.5f * 1.5f, 0.05f);                      // hips to chest
    EXPECT_NEAR(gap(1, 2), 0.5f * 1.5f, 0.05f);                      // chest to head
    EXPECT_NEAR(gap(7, 8), 0.45f * 1.5f, 0.05f);                     // knee
    EXPECT_GT(muscles[2]._bone->GetTransform().Position().y, 0.1f);  // the head rests on the ground
}

TEST(RagdollControllerTest, DeadStaysLimpAndDisabledControllerStopsIt) {
    RigScene s;
    s._ragdoll->SetState(RagdollState::Dead);
    s.Seconds(3);
    // Unlike Frozen, Dead keeps simulating after the body has had time to settle, so its bodies
    // stay in the world.
    EXPECT_FALSE(s._ragdoll->IsFrozen());
    EXPECT_TRUE(s._ragdoll->Muscles()[0]._body->IsInWorld());
    s._ragdoll->SetEnabled(false);
    // Disabling takes effect at once, with no frame needed to remove the bodies.
    EXPECT_FALSE(s._ragdoll->Muscles()[0]._body->IsInWorld());
}

}  // namespace
}  // namespace hh::test
