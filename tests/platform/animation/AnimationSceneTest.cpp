/*
 * Loads a character from scene text and checks that its animation components come up configured
 * and linked to each other. Component types and controllers are registered and the loader is
 * installed before the text is read, since the text refers to them by name. A second load with an
 * unknown controller has to fail with a message that leads back to the field.
 */
#include <gtest/gtest.h>

#include "TestRig.h"
#include "platform/animation/Animation.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {
const char* kRig = R"({"name": "Hips", "position": [0, 0.95, 0], "children": [
    {"name": "Chest", "position": [0, 0.2, 0], "children": [
        {"name": "Head", "position": [0, 0.35, 0]},
        {"name": "UpperArm.R", "position": [0.22, 0.28, 0], "children": [
            {"name": "LowerArm.R", "position": [0, -0.28, 0], "children": [
                {"name": "Gun", "position": [0, -0.26, 0.2]}]}]}]},
    {"name": "UpperLeg.L", "position": [-0.1, -0.05, 0]}]})";
}  // namespace

TEST(AnimationScene, ComponentsLoadFromSceneFiles) {
    RegisterAnimationComponents();
    test::RegisterCharacterControllers();
    Engine engine;
    SceneLoader::Install(engine);
    // The rig is spliced in as Player's child, so paths to its parts begin with Player/Hips.
    const std::string scene = std::string(R"({"objects": [{"name": "Player", "children": [)") +
                              kRig +
                              R"(], "components": [
        {"type": "Animator", "_controller": "Zombie", "_speed": 1.5},
        {"type": "AimSolver", "_aimedPart": "Player/Hips/Chest/UpperArm.R/LowerArm.R/Gun",
         "_maxYaw": 70},
        {"type": "Recoil", "_kickAngle": 3}]}]})";
    ASSERT_TRUE(SceneLoader::LoadSceneText(engine, scene, "anim.json"));
    Object* player = engine.GetWorld().Find("Player");
    auto* animator = player->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller()->Name(), "Zombie");
    EXPECT_EQ(animator->Speed(), 1.5f);
    // Seven objects hang below Player but only six count as bones.
    EXPECT_EQ(animator->Rig().BoneCount(), 6);
    EXPECT_TRUE(animator->SetInteger("ZombieID", 1));
    auto* solver = player->GetComponent<AimSolver>();
    // The path starts at Player although the solver sits on Player itself, so it is resolved from
    // the world and not from its owner.
    EXPECT_EQ(solver->AimedPart(),
              engine.GetWorld().Find("Player/Hips/Chest/UpperArm.R/LowerArm.R/Gun"));
    // The scene text never names the animator for the solver, which finds it by itself.
    EXPECT_EQ(solver->DrivingAnimator(), animator);
    EXPECT_EQ(player->GetComponent<Recoil>()->_kickAngle, 3);
    // The climb starts with the hips below the ground.
    engine.Frame(1.0 / 60);
    // The file puts the hips at 0.95, so a height below 0.2 shows that one frame was enough for
    // the clip to pose them.
    EXPECT_LT(engine.GetWorld().Find("Player/Hips")->GetTransform().LocalPosition().y, 0.2f);

    // Emptied first so that the last error read below belongs to this load.
    Log::ClearErrors();
    EXPECT_FALSE(SceneLoader::LoadSceneText(
        engine,
        R"({"objects": [{"name": "Npc", "components": [{"type": "Animator", "_controller": "Dragon"}]}]})",
        "bad.json"));
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find(
                  "Npc: Animator: field '_controller': no animator controller named 'Dragon'"),
              std::string::npos)
        << Log::Errors().back();
}
