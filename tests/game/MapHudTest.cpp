// What the map's HUD tells the player as a game goes on: the round corner's figures and the
// "+5" over each kill, the red edge when hurt, the white flash of a struck zombie, and the
// word when a firearm runs dry.
#include <nlohmann/json.hpp>

#include "HordeScene.h"
#include "game/RoundHudScript.h"
#include "localization/LocalizationManager.h"
#include "platform/input/InputScript.h"
#include "presentation/HudFeedbackScript.h"

using namespace hh;
using hh::test::HordeTest;

namespace {
// Plays kills, blows and shots on the small map and compares the HUD's texts with the state of the
// game behind them. RoundHudScript answers for the round corner and the kill popups,
// HudFeedbackScript for the red edge and the ammo message. SetUp places the camera and lets the
// pool fill before a test stands zombies up or kills them. Kills go through the zombie's own
// TakeDamage, so the game does its own counting, and a frame must pass before the corner is
// compared with the manager's figures.
struct MapHud : HordeTest {
    RoundHudScript* hud = nullptr;
    HudFeedbackScript* feedback = nullptr;
    void SetUp() override {
        Load();
        // The follow camera of a map, looking down at the yard: popups stand where it sees.
        Object* eye = engine.GetWorld().CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 20, -15});
        // Pitched down 50 degrees from a height of 20, the view meets the ground about 17 units
        // ahead, near z = 2, close to where the tests stand their zombies.
        eye->GetTransform().SetRotation(glm::quat(glm::radians(Vec3(50, 0, 0))));
        eye->AddComponent<Camera>()->_orthographic = true;
        Seconds(0.2);  // the pool is filled
        hud = RoundHudScript::Instance(engine);
        feedback = HudFeedbackScript::Instance(engine);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(feedback, nullptr);
    }
    void Kill(ZombieControllerScript& zombie) {
        // Damage equal to the health left kills whatever health Stand gave, and no count is
        // written by hand.
        zombie.TakeDamage(Hit{._damage = zombie._health, ._force = Vec3(0, 0, 1)});
    }
    const Text* CanvasText(const char* path) {
        Object* o = engine.GetWorld().Find(std::string("Canvas/") + path);
        return o ? o->GetComponent<Text>() : nullptr;
    }
    std::string Shown(const char* path) {
        const Text* t = CanvasText(path);
        // A missing node turns into a text no check expects, so the comparison fails with a
        // readable value instead of following a null pointer.
        return t ? t->GetText() : "(missing)";
    }
    // Counts the popups active right now, as finished ones are switched off. PopupsShown on the
    // HUD is a running total instead: after two kills have faded, this gives 0 and that gives 2.
    int PopupsInTheAir() {
        Object* popups = engine.GetWorld().Find("Canvas/Kill Popups");
        int live = 0;
        for (size_t i = 0; i < popups->ChildCount(); ++i)
            live += popups->Child(i)->ActiveSelf();
        return live;
    }
    void ExpectCornerMatchesTheRound() {
        // Works the figures out afresh from the manager: the quota less this round's kills, and 5
        // for each kill of the whole game, by weapon or by car. The report and the visible texts
        // must both agree with them.
        const int left =
            manager->Rounds()._zombieToKillCount - manager->Rounds()._currentRoundZombiesKilled;
        const int64_t money = 5 * int64_t(manager->Tally()._killedZombiesByWeaponsCount +
                                          manager->Tally()._killedZombiesByCarCount);
        const nlohmann::json report = hud->Report();
        EXPECT_EQ(report["round"], manager->Rounds()._currentRound);
        EXPECT_EQ(report["zombiesLeft"], left);
        EXPECT_EQ(report["gameMoney"], money);
        EXPECT_EQ(Shown("Round Info/Round"), LocalizationManager::Localize("Round") + " " +
                                                 std::to_string(manager->Rounds()._currentRound));
        EXPECT_EQ(Shown("Round Info/Zombies Left"), std::to_string(left));
        EXPECT_EQ(Shown("Round Info/Game Money"), std::to_string(money));
        EXPECT_EQ(report["texts"]["gameMoney"], Shown("Round Info/Game Money"));
    }
};
}  // namespace

TEST_F(MapHud, TheRoundCornerShowsTheRoundsOwnFiguresAndAPopupRisesFromEachKill) {
    EXPECT_EQ(Shown("Round Info/Zombies Label"), LocalizationManager::Localize("HudZombiesLeft"))
        << "from the table, by key";
    ExpectCornerMatchesTheRound();
    EXPECT_EQ(Shown("Round Info/Zombies Left"), "4");

    ZombieControllerScript* first = Stand(0, {0, 0, 4});
    ZombieControllerScript* second = Stand(1, {3, 0, 4});
    Seconds(2.3);  // out of the ground
    // Stand keeps its zombies out of the round's count, so the live count is set by hand to match
    // the two about to die.
    manager->Rounds()._currentLiveZombies = 2;
    Kill(*first);
    Frames(1);
    ExpectCornerMatchesTheRound();
    EXPECT_EQ(Shown("Round Info/Game Money"), "5");
    EXPECT_EQ(hud->PopupsShown(), 1);
    ASSERT_EQ(PopupsInTheAir(), 1);
    const Text* popup = CanvasText("Kill Popups/Popup 0");
    EXPECT_EQ(popup->GetText(), "+" + std::to_string(GameManagerScript::kMoneyPerKill));
    const RectTransform* rect = popup->GetObject().GetComponent<RectTransform>();
    // Read one frame after the kill, as the height the later position is compared with.
    const float startY = rect->_anchoredPosition.y;
    Seconds(0.8);
    EXPECT_GT(rect->_anchoredPosition.y, startY) << "it rises";
    EXPECT_LT(popup->Alpha(), 1) << "and fades";

    // A vehicle kill pays the same money and raises its own popup.
    second->_isHittedByCar = true;
    // The car flag has to be set before the killing hit, since it decides which of the two kill
    // totals grows.
    Kill(*second);
    Frames(1);
    ExpectCornerMatchesTheRound();
    EXPECT_EQ(manager->Tally()._killedZombiesByCarCount, 1);
    EXPECT_EQ(Shown("Round Info/Game Money"), "10");
    EXPECT_EQ(PopupsInTheAir(), 2);
    // The first popup is now about 1.13 seconds old and gone, while the second has lived only
    // about 0.32 seconds. One more second takes the second past its end too.
    Seconds(0.3);
    EXPECT_EQ(PopupsInTheAir(), 1) << "the first is gone, the second still rising";
    Seconds(1);
    EXPECT_EQ(PopupsInTheAir(), 0) << "each lasts about a second";
    EXPECT_EQ(hud->PopupsShown(), 2) << "a body lying there raises no second one";

    // The next round: its number, its own quota; the money of the game stays.
    manager->NextRound();
    Frames(1);
    ExpectCornerMatchesTheRound();
    EXPECT_EQ(Shown("Round Info/Round"), LocalizationManager::Localize("Round") + " 2");
    EXPECT_EQ(Shown("Round Info/Zombies Left"), "8");
    EXPECT_EQ(Shown("Round Info/Game Money"), "10");
}

TEST_F(MapHud, BlowsRedTheScreenEdgesByTheirWeightAndStruckZombiesFlash) {
    EXPECT_EQ(feedback->FlashAlpha(), 0);
    player->TakeDamage(5);
    // Read without stepping a frame: the blow itself raises the flash, and waiting would let it
    // fade.
    const float light = feedback->FlashAlpha();
    EXPECT_GT(light, 0);
    Seconds(0.6);
    EXPECT_EQ(feedback->FlashAlpha(), 0) << "a short flash";
    EXPECT_FALSE(engine.GetWorld().Find("Canvas/Damage Flash")->ActiveSelf());
    player->TakeDamage(40);
    EXPECT_GT(feedback->FlashAlpha(), light) << "a heavier blow flashes stronger";
    // The heavy flash must run out first, or the immortal blow below would be measured against
    // what is left of it.
    Seconds(0.6);
    player->_isImmortal = true;
    player->TakeDamage(40);
    EXPECT_EQ(feedback->FlashAlpha(), 0) << "a blow that does nothing shows nothing";

    // With 100 health the hit of 10 leaves the zombie alive, so the first flash belongs to a wound
    // and not to a death.
    ZombieControllerScript* zombie = Stand(0, {0, 0, 6}, 100);
    Seconds(2.3);
    SkinnedMeshRenderer* body = zombie->_bodyRenderer.Get();
    ASSERT_NE(body, nullptr);
    // Taken before the hit, because the flash changes this same material colour and must give it
    // back afterwards.
    const Color skin = body->Parts().front()->_material._color;
    zombie->TakeDamage(Hit{._damage = 10});
    EXPECT_EQ(body->Flash(), 1);
    EXPECT_NE(body->Parts().front()->_material._color, skin);
    Seconds(0.3);
    EXPECT_EQ(body->Flash(), 0);
    EXPECT_EQ(body->Parts().front()->_material._color, skin) << "back to its own skin";
    Kill(*zombie);
    EXPECT_EQ(body->Flash(), 1) << "the killing hit flashes too";
    Seconds(0.3);
    EXPECT_EQ(body->Flash(), 0) << "and fades on the falling body";
}

TEST_F(MapHud, AFirearmThatRunsDrySaysSoAndTheMeleeWeaponIsOutAtOnce) {
    EXPECT_FALSE(feedback->NoAmmoShown());
    Object* rifle =
        engine.GetWorld().Instantiate(*SceneLoader::FindPrefab(engine.GetWorld(), "WeaponRifle"));
    player->ChangeWeapon({._weaponID = 2,
                          ._bulletsDamage = 20,
                          ._bulletsForce = 8,
                          ._shotGaps = 0.2f,
                          ._ammoCount = 2,
                          ._weapon = rifle});
    InputScript hold;
    std::string error;
    // Holding the axis keeps the player firing, so both rounds are spent without further input.
    ASSERT_TRUE(InputScript::Parse("0 axis Vertical 2 1\n", "test", hold, error)) << error;
    input.Replay(std::move(hold));
    // Leaves on the very frame the second and last round is fired, so the checks below see the
    // message and the weapon change in that same step.
    while (player->_shotsFired < 2)
        Frames(1);
    EXPECT_TRUE(feedback->NoAmmoShown());
    EXPECT_EQ(Shown("No Ammo Text"), LocalizationManager::Localize("NoAmmo"));
    EXPECT_EQ(player->WeaponId(), 3);
    // Slots in the hand are counted from 0, so weapon 3 sits in child 2.
    Object* meleeSlot = player->_weaponHand->Child(2);
    EXPECT_TRUE(meleeSlot->ActiveSelf()) << "in the hands in the same step";
    // An active slot could still be empty, so the weapon inside it is checked as well.
    EXPECT_GT(meleeSlot->ChildCount(), 0u) << "with the weapon the game started with";
    Seconds(2);
    EXPECT_FALSE(feedback->NoAmmoShown()) << "a short message";
}
