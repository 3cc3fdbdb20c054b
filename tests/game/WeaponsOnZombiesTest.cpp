// The player's weapons against the game's own zombies: bullets, a rocket's blast and melee
// blows go through the zombie's damage step, and every kill is counted by what dealt it.
#include "HordeScene.h"
#include "platform/input/InputScript.h"
#include "player/MissleScript.h"

using namespace hh;
using hh::test::HordeTest;

namespace {
// Every test starts from a loaded map whose zombie pool has had time to fill, because Stand puts
// up zombies by pool index and a player with no weapon of the test's choosing.
struct OnZombies : HordeTest {
    void SetUp() override {
        Load();
        Seconds(0.2);  // the pool is filled
    }
    // Parses and replays one input script. The ASSERT returns from this helper alone, so a script
    // that does not parse marks the test as failed while the test body goes on.
    void Hold(const char* script) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(script, "test", s, error)) << error;
        input.Replay(std::move(s));
    }
    // The prefab lookup is dereferenced at once, so the name has to be one the loaded world knows;
    // call it after Load.
    Object* Model(const char* prefab) {
        return engine.GetWorld().Instantiate(*SceneLoader::FindPrefab(engine.GetWorld(), prefab));
    }
    int KillsBy(ZombieControllerScript::HitCause cause) { return manager->Tally().KillsBy(cause); }
};
using Cause = ZombieControllerScript::HitCause;
}  // namespace

TEST_F(OnZombies, ABulletHurtsOnceAlongItsFlightAndAKillCountsAsABullet) {
    ZombieControllerScript* tough = Stand(0, {0, 0, 7}, 1000);
    Seconds(2.3);  // out of the ground
    player->ChangeWeapon({._weaponID = 1,
                          ._bulletsDamage = 30,
                          ._bulletsForce = 6,
                          ._shotGaps = 0.3f,
                          ._ammoCount = 2,
                          ._weapon = Model("WeaponPistol")});
    Hold("0 axis Vertical 2 1\n");
    // Waiting on the shot counter rather than a fixed time lets the stick go right after the first
    // shot, which keeps the second of the two rounds for the kill below.
    while (player->_shotsFired < 1)
        Frames(1);
    Hold("0 axis Vertical 2 0\n");
    Seconds(0.5);
    // 1000 - 30 = 970. A bullet that hurt again on a later frame of its flight would leave 940 or
    // less.
    EXPECT_FLOAT_EQ(tough->_health, 970) << "one hit of the bullet's damage";
    Object* slot = player->_missles[0].Get();
    EXPECT_TRUE(slot->Find("BloodHit")->ActiveSelf());
    EXPECT_FALSE(slot->Find("Bullet")->ActiveSelf());

    // 20 is below the bullet's 30 damage, so the one round left is enough to kill.
    tough->_health = 20;
    Hold("0 axis Vertical 2 1\n");
    while (player->_shotsFired < 2)
        Frames(1);
    Seconds(0.5);
    EXPECT_FALSE(tough->IsAlive());
    EXPECT_EQ(KillsBy(Cause::Bullet), 1);
    EXPECT_EQ(tough->_killedBy, Cause::Bullet);
    EXPECT_GT(glm::length(tough->_missleForce), 0) << "the body is thrown along the shot";
    EXPECT_EQ(player->WeaponId(), 3) << "two rounds, two shots";
}

TEST_F(OnZombies, ARocketsBlastHurtsEveryZombieWithinFiveUnitsOnce) {
    // Measured from the struck zombie as placed, near stands sqrt(9 + 1) = 3.2 units away, dying
    // about 2.5 and far sqrt(64 + 1) = 8.1, so a radius of five takes in the first two and leaves
    // out the last. Only dying has less health (50) than the rocket's 100 damage.
    ZombieControllerScript* struck = Stand(0, {0, 0, 8}, 1000);
    ZombieControllerScript* near = Stand(1, {3, 0, 9}, 1000);
    ZombieControllerScript* far = Stand(2, {8, 0, 9}, 1000);
    ZombieControllerScript* dying = Stand(3, {-2.5f, 0, 8.5f}, 50);
    Seconds(2.3);
    player->ChangeWeapon({._weaponID = 4,
                          ._bulletsDamage = 100,
                          ._bulletsForce = 120,
                          ._shotGaps = 2,
                          ._ammoCount = 3,
                          ._weapon = Model("WeaponRocketLauncher")});
    Hold("0 axis Vertical 2 1\n");
    while (player->_shotsFired < 1)
        Frames(1);
    Hold("0 axis Vertical 2 0\n");
    Seconds(0.8);
    EXPECT_FLOAT_EQ(struck->_health, 900);
    EXPECT_FLOAT_EQ(near->_health, 900) << "caught by the blast, once";
    EXPECT_FLOAT_EQ(far->_health, 1000) << "beyond the blast";
    EXPECT_FALSE(dying->IsAlive());
    EXPECT_EQ(dying->_killedBy, Cause::Rocket);
    // The kill may send more zombies, which the blast or the spent rocket can catch as well:
    // every rocket kill is counted, each once.
    int rocketKills = 0;
    // ZombieAt can give null for an entry, so each pointer is tested before it is read. The tally
    // has to match the number of dead zombies that name the rocket as their killer.
    for (size_t i = 0; i < manager->Rounds()._zombies.size(); ++i)
        if (ZombieControllerScript* z = ZombieAt(i); z && !z->IsAlive())
            rocketKills += z->_killedBy == Cause::Rocket ? 1 : 0;
    EXPECT_EQ(KillsBy(Cause::Rocket), rocketKills);
    EXPECT_EQ(KillsBy(Cause::Bullet) + KillsBy(Cause::Melee), 0);
    EXPECT_FALSE(struck->_bodyRenderer->Visible()) << "the struck body is torn apart";
    EXPECT_TRUE(near->_bodyRenderer->Visible());
    Object* slot = player->_missles[0].Get();
    // The missile may already have been put away after its explosion, so an inactive slot passes
    // as well.
    EXPECT_TRUE(slot->Find("Explosion")->ActiveSelf() || !slot->ActiveSelf());
}

TEST_F(OnZombies, HoldingTheStickSwingsTheMeleeWeaponIntoAZombie) {
    // The stick is held before the bat arrives, as at the start of a map.
    Hold("0 axis Vertical 2 1\n");
    Frames(2);
    player->ChangeWeapon({._weaponID = 3, ._weapon = Model("WeaponBat")});
    ZombieControllerScript* zombie = Stand(0, {0, 0, 1.6f}, 30);
    Seconds(3.5);
    EXPECT_FALSE(zombie->IsAlive());
    EXPECT_EQ(KillsBy(Cause::Melee), 1);
    // A melee kill shows up twice: under its own cause and in the total for weapons.
    EXPECT_EQ(manager->Tally()._killedZombiesByWeaponsCount, 1);
}
