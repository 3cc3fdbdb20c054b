// The map HUD's signals drawn in a real window on Old Farm: a blow reddens the screen's edges,
// a rifle fired dry says so above the player, a kill raises its "+5", and the round corner
// stands in the top right. Set HH_SHOT_DIR to keep the picture (hud-signals.png).
#include <gtest/gtest.h>

#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "game/RoundHudScript.h"
#include "platform/input/InputScript.h"
#include "player/PlayerControllerScript.h"
#include "presentation/HudFeedbackScript.h"
#include "progress/ProgressKeys.h"
#include "support/WindowedScene.h"

using namespace hh;

TEST(HudSignalsScreenshot, ARedEdgeNoAmmoAndAKillPopupShowOverTheFarm) {
    std::string why;
    const std::unique_ptr<test::WindowedScene> open = test::WindowedScene::Open(1280, 720, why);
    if (!open)
        GTEST_SKIP() << "screenshot test skipped: " << why;
    test::WindowedScene& scene = *open;
    ProgressKeys::RunFirstTimeInitialization(scene.Store());
    ASSERT_TRUE(scene.Load("Old Farm"));
    GameManagerScript* manager = GameManagerScript::Instance(scene.GetEngine());
    ASSERT_NE(manager, nullptr);
    Object* playerObject = scene.GetWorld().Find("Player Root/Player");
    PlayerControllerScript* player = playerObject->GetComponent<PlayerControllerScript>();
    for (int i = 0; i < 60 * 6; ++i)  // round 1's first zombies are out
        scene.Frame(false);

    // A kill where the camera sees it.
    ZombieControllerScript* victim = nullptr;
    for (const Handle<Object>& h : manager->Rounds()._zombies)
        if (Object* pooled = h.Get(); pooled && pooled->ActiveSelf())
            if (auto* z = pooled->Find("Zombie")->GetComponent<ZombieControllerScript>();
                z && z->IsAlive())
                victim = z;
    ASSERT_NE(victim, nullptr);
    victim->GetObject().Parent()->GetTransform().SetPosition(
        playerObject->GetTransform().Position() + Vec3(3, 0, 2));
    victim->GetTransform().SetPosition(playerObject->GetTransform().Position() + Vec3(3, 0, 2));
    scene.Frame(false);
    victim->TakeDamage(Hit{._damage = victim->_health, ._force = Vec3(0, 0, 1)});

    // A rifle with one round, fired dry.
    Object* rifle =
        scene.GetWorld().Instantiate(*SceneLoader::FindPrefab(scene.GetWorld(), "WeaponRifle"));
    player->ChangeWeapon({._weaponID = 2,
                          ._bulletsDamage = 20,
                          ._bulletsForce = 8,
                          ._shotGaps = 0.2f,
                          ._ammoCount = 1,
                          ._weapon = rifle});
    InputScript hold;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("0 axis Horizontal 2 1\n", "aim", hold, error)) << error;
    scene.Input().Replay(std::move(hold));
    for (int i = 0; i < 30 && player->_shotsFired < 1; ++i)
        scene.Frame(false);
    ASSERT_EQ(player->_shotsFired, 1);
    player->TakeDamage(30);
    scene.Frame(true);

    EXPECT_TRUE(HudFeedbackScript::Instance(scene.GetEngine())->NoAmmoShown());
    EXPECT_GT(HudFeedbackScript::Instance(scene.GetEngine())->FlashAlpha(), 0.5f);
    EXPECT_EQ(RoundHudScript::Instance(scene.GetEngine())->PopupsShown(), 1);
    int width = 0, height = 0;
    const std::vector<uint8_t>& pixels = scene.Pixels(width, height);
    ASSERT_EQ(width, 1280);
    // The glow: the left and right borders at mid height are strongly red, the middle is not.
    auto red = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        return int(p[0]) - (int(p[1]) + int(p[2])) / 2;
    };
    EXPECT_GT(red(2, 360), 90) << "the left edge glows red";
    EXPECT_GT(red(1277, 360), 90) << "and the right";
    EXPECT_LT(red(640, 500), red(2, 360) - 40) << "the middle stays clear";
    scene.KeepPicture("hud-signals.png");
}
