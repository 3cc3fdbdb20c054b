// The drops of a map: which bonuses may drop, the starting weapon at the player's feet, the
// drops themselves (when, where, how many, how strong) and the count of those lying about.
#include <limits>

#include "HordeScene.h"
#include "game/BonusControllerScript.h"
#include "player/MeleeScript.h"
#include "progress/ProgressKeys.h"

using namespace hh;
using hh::test::HordeSceneOptions;
using hh::test::HordeTest;

namespace {
// Loads the horde scene with a chosen progress store and chosen wait times, lets the game manager
// drop bonuses and checks the results. The store and waits go in through Load, so tests with
// several cases tear the scene down and load it again for each one. Tests that count drops first
// send the player away, since a pickup would change both the bonuses lying about and the manager's
// count. That count stands at -1 once the starting weapon has been taken, so it stays one below
// the number of drops.
struct Drops : HordeTest {
    // Bonuses lying in the level and not taken, the player's own starting one aside.
    std::vector<BonusControllerScript*> Lying() {
        std::vector<BonusControllerScript*> all, lying;
        engine.GetWorld().FindComponents(all);
        // A bonus already taken remains in the world for a moment, so it is left out here.
        for (BonusControllerScript* b : all)
            if (!b->IsTaken())
                lying.push_back(b);
        return lying;
    }
    // Names are kept in the manager's own order, and the test compares that order too.
    std::vector<std::string> Eligible() {
        std::vector<std::string> names;
        for (const Handle<Object>& t : manager->Bonuses()._activeBonusesTemplates)
            names.push_back(t->Name());
        return names;
    }
    // Keeps the player far from every drop: the spawn disc is around the origin.
    void SendPlayerAway() {
        // A kinematic body is not moved by gravity or contacts, so the player stays where it is
        // put.
        player->_rb->SetKinematic(true);
        player->GetTransform().SetPosition({200, 0, 200});
    }
};
using Store = std::vector<std::pair<std::string, int>>;
}  // namespace

TEST_F(Drops, OnlyBoughtWeaponsAndTheLastTwoAreEligible) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        Store store;
        std::vector<std::string> eligible;
    };
    // The numbers are the store's weapon ids: 1 is the pistol, 3 the rifle and 6 the rocket
    // launcher. Flags of -1 and 0 leave a weapon out, while 1, 2 and the largest int let it in.
    // Health and fuel come last whatever the store holds.
    const Case cases[] = {
        {{}, {"BonusHealth", "BonusFuel"}},
        {{{ProgressKeys::WeaponPurchased(1), 1},
          {ProgressKeys::WeaponPurchased(3), -1},  // read as not bought, as the armoury does
          {ProgressKeys::WeaponPurchased(4), 0},
          {ProgressKeys::WeaponPurchased(6), 1}},
         {"BonusPistol", "BonusRocketLauncher", "BonusHealth", "BonusFuel"}},
        // A flag past 1 is bought, as the armoury reads it.
        {{{ProgressKeys::WeaponPurchased(3), 2}, {ProgressKeys::WeaponPurchased(6), kMax}},
         {"BonusRifle", "BonusRocketLauncher", "BonusHealth", "BonusFuel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eligible.size());
        TearDown();
        HordeSceneOptions o;
        o._store = c.store;
        Load(o);
        EXPECT_EQ(Eligible(), c.eligible);
    }
}

// The store and the hand number weapons differently: the axe is 5 in the store but is held as
// weapon 3, the number shared by the melee weapons, in the hand's child 2.
TEST_F(Drops, TheStartingMeleeWeaponIsTakenAtOnceWithItsDamageLevel) {
    HordeSceneOptions o;
    o._store = {{std::string(ProgressKeys::kUsedWeaponID), 5},  // the axe
                {ProgressKeys::WeaponDamage(5), 5}};
    Load(o);
    Frames(2);
    EXPECT_EQ(player->WeaponId(), 3);
    EXPECT_EQ(player->_weaponPickups, 1);
    Object* meleeSlot = player->_weaponHand->Child(2);
    ASSERT_EQ(meleeSlot->ChildCount(), 1u);
    const MeleeScript* axe = meleeSlot->GetComponentInChildren<MeleeScript>(true);
    // Comparing with the prefab's own damage keeps the test right when the axe is rebalanced.
    const MeleeScript* authored = SceneLoader::FindPrefab(engine.GetWorld(), "WeaponAxe")
                                      ->GetComponentInChildren<MeleeScript>(true);
    EXPECT_FLOAT_EQ(axe->_meleeDamage, 3 * authored->_meleeDamage) << "level 5 triples it";
    EXPECT_EQ(manager->Bonuses().BonusesLying(), 0);
    // The pickup took one off a count that the starting drop had never raised, so 0 - 1 = -1.
    EXPECT_EQ(manager->Bonuses()._currentBonusesSpawned, -1)
        << "its pickup was counted, its drop not";
}

TEST_F(Drops, DropsComeWithinTheWaitBoundsOnSpawnableGroundUpToSixAtOnce) {
    HordeSceneOptions o;
    o._minBonusWait = 1;
    o._maxBonusWait = 2;
    o._store = {{ProgressKeys::WeaponPurchased(1), 1}};
    Load(o);
    Frames(2);
    SendPlayerAway();
    std::vector<double> times;
    size_t lying = 0;
    // Thirty seconds are far more than six drops need at 2 s each, so the rest of the time shows
    // that no seventh comes.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        const size_t now = Lying().size();
        // Only a rise is recorded. Waits are at least a second long, so two drops cannot share a
        // frame and be noted as one.
        if (now > lying)
            times.push_back(GameTime());
        lying = now;
    }
    ASSERT_EQ(times.size(), 6u) << "drops go on while at most five counted ones lie about";
    // The count starts at -1, so the sixth drop brings it to 5, and there the drops stop.
    EXPECT_EQ(manager->Bonuses()._currentBonusesSpawned, 5);
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, 1 - 1e-3);
        // Two frames are allowed on top of the longest wait, since drops are only noticed at whole
        // frames.
        EXPECT_LE(gap, 2 + 2.0 / 60) << "drop " << i;
    }
    for (BonusControllerScript* b : Lying()) {
        const Vec3 p = b->GetTransform().Position();
        EXPECT_LE(glm::length(Vec2(p.x, p.z)), 12.001f) << "inside the spawn disc";
        // The ground is looked up at height 0, not at the bonus's own height, which changes as it
        // bobs.
        EXPECT_EQ(manager->Rounds().GetRaycastTag(Vec3(p.x, 0, p.z)), "Spawnable");
        EXPECT_LE(p.y, BonusControllerScript::kBobHeight + 1e-3f);
        EXPECT_FALSE(b->GetObject().CompareTag("Melee"));
    }
}

// Equal wait bounds fix the interval, so the number of draws in 3 s is known: five, at half a
// second and a frame each. A draw that picks the bat uses up its interval without leaving a bonus.
TEST_F(Drops, AMeleeTemplateDrawnDropsNothing) {
    HordeSceneOptions o;
    o._minBonusWait = 0.5f;
    o._maxBonusWait = 0.5f;
    // The bat is bought: one draw in three is a melee weapon.
    o._store = {{ProgressKeys::WeaponPurchased(0), 1}};
    Load(o);
    Frames(2);
    SendPlayerAway();
    Seconds(3);  // five intervals of half a second and a frame
    const auto lying = Lying();
    EXPECT_LT(lying.size(), 5u) << "some intervals drew the bat and dropped nothing";
    // The added 1 makes up for the starting weapon's pickup: three bonuses lying give a count of
    // 2. A drawn bat that was counted would break this.
    EXPECT_EQ(int(lying.size()), manager->Bonuses()._currentBonusesSpawned + 1)
        << "only drops counted";
    for (const BonusControllerScript* b : lying)
        EXPECT_NE(b->_weaponID, 3) << "a melee bonus dropped";
}

TEST_F(Drops, ADroppedWeaponIsStrengthenedByItsOwnLevels) {
    struct Case {
        int ammoLevel, damageLevel;
        float ammoTimes, damageTimes;
    };
    // Levels edited by hand read clamped to 0..5: no overflow, no negative strength.
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    // The factors fit 1 + 0.4 * level, with the ammo factor cut to a whole number: level 2 gives
    // 1.8 for damage but 1 for ammo, level 3 gives 2 for ammo, and level 5 gives 3 for both.
    // Levels below 0 count as 0 and those above 5 as 5.
    const Case cases[] = {{2, 0, 1, 1},       {3, 0, 2, 1},        {5, 5, 3, 3},
                          {0, 2, 1, 1.8f},    {kMax, -100, 3, 1},  {kMin, kMax, 1, 3},
                          {6, 2147483, 3, 3}, {-1, -2147483, 1, 1}};
    const BonusControllerScript* authored = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ammo " << c.ammoLevel << " damage " << c.damageLevel);
        TearDown();
        HordeSceneOptions o;
        o._minBonusWait = 0.2f;
        o._maxBonusWait = 0.2f;
        // The rifle (weapon 3) is the only firearm; the starting bat's levels stay at 0.
        o._store = {{ProgressKeys::WeaponPurchased(3), 1},
                    {ProgressKeys::WeaponAmmo(3), c.ammoLevel},
                    {ProgressKeys::WeaponDamage(3), c.damageLevel},
                    {ProgressKeys::WeaponAmmo(0), 5},
                    {ProgressKeys::WeaponDamage(0), 5}};
        Load(o);
        // Looked up again after each load, because the prefab is found through the world of the
        // current scene.
        authored = SceneLoader::FindPrefab(engine.GetWorld(), "BonusRifle")
                       ->GetComponent<BonusControllerScript>();
        Frames(2);
        SendPlayerAway();
        const BonusControllerScript* rifle = nullptr;
        // What drops is left to chance, so the test waits up to ten seconds for a rifle and stops
        // as soon as one lies there.
        for (int frame = 0; frame < 60 * 10 && !rifle; ++frame) {
            Frames(1);
            for (const BonusControllerScript* b : Lying())
                if (b->_weaponID == 2)
                    rifle = b;
        }
        ASSERT_NE(rifle, nullptr);
        // Weapon 0 has both levels at 5 in the store, so a rifle strengthened by another weapon's
        // levels would show three times its values in the rows that expect 1.
        EXPECT_EQ(rifle->_ammoCount, int(c.ammoTimes) * authored->_ammoCount);
        EXPECT_FLOAT_EQ(rifle->_bulletsDamage, c.damageTimes * authored->_bulletsDamage);
    }
}
