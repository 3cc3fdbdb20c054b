#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "TestRig.h"

using namespace hh;

TEST(AnimatorParameters, DampedSetterFollowsAFirstOrderLag) {
    struct Case {
        float start, target, dampTime, deltaTime, expected;
    };
    const Case cases[] = {
        {0, 1, 0.1f, 0.1f, 1 - std::exp(-1.0f)},    // one time constant: 63 %
        {2, 0, 0.2f, 0.05f, 2 * std::exp(-0.25f)},  // on the way back down
        {0, -1, 0.1f, 1.0f / 60, -(1 - std::exp(-1.0f / 6))},
        {0.5f, 1, 0, 0.016f, 1},   // no damping: straight to the value
        {0.5f, 1, 0.1f, 0, 0.5f},  // a paused frame moves nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start << " -> " << c.target << " over " << c.deltaTime);
        AnimatorParameters p;
        const AnimatorParamDecl decl[] = {
            {AnimatorParam("Horizontal"), AnimatorParamType::Float, c.start}};
        p.Declare(decl);
        EXPECT_TRUE(p.SetFloat(AnimatorParam("Horizontal"), c.target, c.dampTime, c.deltaTime));
        EXPECT_NEAR(p.GetFloat(AnimatorParam("Horizontal")), c.expected, 1e-5f);
    }
}

TEST(AnimatorParameters, DampingDoesNotDependOnHowTimeIsCutIntoFrames) {
    Engine engine;
    Object* a = test::BuildRig(engine.GetWorld(), "A");
    Animator* animator = test::AddAnimator(*a, "Player");
    animator->SetFloat("Vertical", 1, 0.1f, 0.1f);
    const float oneFrame = animator->GetFloat("Vertical");
    animator->SetFloat("Vertical", 0);
    for (int i = 0; i < 10; ++i)
        animator->SetFloat("Vertical", 1, 0.1f, 0.01f);
    EXPECT_NEAR(animator->GetFloat("Vertical"), oneFrame, 1e-5f);
    // Many frames settle on the target.
    for (int i = 0; i < 120; ++i)
        animator->SetFloat("Vertical", 1, 0.1f, 1.0f / 60);
    EXPECT_NEAR(animator->GetFloat("Vertical"), 1, 1e-4f);
}

TEST(AnimatorParameters, NamesTypesAndDefaults) {
    Engine engine;
    Object* a = test::BuildRig(engine.GetWorld(), "A");
    Animator* player = test::AddAnimator(*a, "Player");
    // Before the first weapon is taken the player holds the melee weapon.
    EXPECT_EQ(player->GetInteger("WeaponID"), 3);
    EXPECT_TRUE(player->SetInteger("WeaponID", 5));
    EXPECT_EQ(player->GetInteger(AnimatorParam("WeaponID")), 5);
    // An unknown name or the wrong type changes nothing.
    EXPECT_FALSE(player->SetFloat("Speed", 2));
    EXPECT_FALSE(player->SetBool("WeaponID", true));
    EXPECT_FALSE(player->SetTrigger("IsAim"));
    EXPECT_FALSE(player->SetFloat("Horizontal", std::nanf("")));
    EXPECT_EQ(player->GetInteger("WeaponID"), 5);
    EXPECT_EQ(player->GetFloat("Speed"), 0);
    EXPECT_EQ(player->GetFloat("Horizontal"), 0);
    // Another controller brings its own table.
    player->SetController(AnimatorController::Find("Zombie"));
    EXPECT_FALSE(player->SetInteger("WeaponID", 1));
    EXPECT_TRUE(player->SetInteger("ZombieID", 2));
}

TEST(AnimatorParameters, ATriggerIsConsumedOnceByTheClipsThatReadIt) {
    Engine engine;
    Object* a = test::BuildRig(engine.GetWorld(), "A");
    Animator* player = test::AddAnimator(*a, "Player");
    test::RunFrames(engine, 30);
    const auto armDrop = [&] {
        // The weapon-change motion drops the arms: the hand falls behind the shoulder.
        return test::LocalPoint(*a, "Hips/Chest/UpperArm.R/LowerArm.R/Hand.R").z;
    };
    const float still = armDrop();
    // Set twice in one frame: one motion, and the trigger is gone once the clips read it.
    EXPECT_TRUE(player->SetTrigger("ChangeWeapon"));
    EXPECT_TRUE(player->SetTrigger("ChangeWeapon"));
    EXPECT_TRUE(player->IsTriggerSet(AnimatorParam("ChangeWeapon")));
    test::RunFrames(engine, 1);
    EXPECT_FALSE(player->IsTriggerSet(AnimatorParam("ChangeWeapon")));
    float lowest = still;
    int framesMoving = 0;
    for (int i = 0; i < 90; ++i) {
        test::RunFrames(engine, 1);
        const float z = armDrop();
        lowest = std::min(lowest, z);
        if (std::abs(z - still) > 0.02f)
            ++framesMoving;
    }
    EXPECT_LT(lowest, still - 0.05f);
    // One motion of 0.45 s, not two back to back.
    EXPECT_GT(framesMoving, 10);
    EXPECT_LT(framesMoving, 27);
    EXPECT_NEAR(armDrop(), still, 0.02f);
}

TEST(AnimatorParameters, ControllerNamesInFiles) {
    test::RegisterCharacterControllers();
    FieldReadContext ctx;
    const AnimatorController* c = nullptr;
    FieldTraits<const AnimatorController*>::Read(nlohmann::json("Bystander"), c, ctx);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), "Bystander");
    try {
        FieldTraits<const AnimatorController*>::Read(nlohmann::json("Dragon"), c, ctx);
        ADD_FAILURE() << "an unknown name is an error";
    } catch (const ContentError& e) {
        // The error lists what the registered folders offer.
        EXPECT_NE(std::string(e.what()).find("'Dragon'"), std::string::npos) << e.what();
        for (const char* name : {"Player", "Zombie", "Bystander", "Runner"})
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_THROW(FieldTraits<const AnimatorController*>::Read(nlohmann::json(3), c, ctx),
                 ContentError);
}
