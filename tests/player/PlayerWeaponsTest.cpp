// The player's weapons in the game's own content: taking a weapon, the rate of fire, the pool
// of projectiles, the fall-back to the melee weapon, rockets and melee blows on loose bodies.
#include "ArmedPlayer.h"

using namespace hh;
using namespace hh::test;

// The world is emptied and loaded again with a bonus at the player's feet. Weapon ids count from 1
// and slots from 0, so id 3 belongs in Slot(2).
TEST_F(Armed, TheStartingMeleeBonusAtTheFeetIsTakenAtOnce) {
    engine.GetWorld().Clear(false);
    Load(Yard(R"(, {"prefab": "BonusBat", "name": "Start Bonus", "position": [0, 0, 0]})"));
    EXPECT_EQ(player->WeaponId(), 3);
    ASSERT_EQ(Slot(2)->ChildCount(), 1u) << "the bat went into the melee slot";
    Object* bat = Slot(2)->Child(0);
    EXPECT_NE(bat->GetComponentInChildren<MeleeScript>(true), nullptr);
    EXPECT_EQ(bat->GetTransform().LocalScale(), Vec3(1)) << "held at its own size";
    EXPECT_TRUE(Slot(2)->ActiveSelf());
    EXPECT_EQ(World().Find("Start Bonus"), nullptr) << "gone 0.1 s after the pickup";
    EXPECT_EQ(player->_weaponPickups, 1) << "two colliders of the player touched it; it gave once";
    EXPECT_EQ(player->_maxAimAngle, 0);
    EXPECT_FALSE(AmmoBarsShown());
}

TEST_F(Armed, TakingAFirearmSetsItsRoundsRateAimAndTheWholePool) {
    Object* rifle = Take(kRifle).Get();
    EXPECT_EQ(player->WeaponId(), 2);
    EXPECT_EQ(rifle->Parent(), Slot(1));
    EXPECT_TRUE(Slot(1)->ActiveSelf());
    EXPECT_FALSE(Slot(2)->ActiveSelf());
    EXPECT_EQ(player->_ammoCount, 10);
    EXPECT_EQ(player->_maxAmmo, 10);
    EXPECT_EQ(player->_shotsTimeGap, 0.5f);
    // A firearm opens the aim cone to its full angle; the melee weapon leaves it at 0.
    EXPECT_EQ(player->_maxAimAngle, player->_maxAngle);
    EXPECT_EQ(player->_aimSolver->AimedPart(), rifle->Find("Sightpin Target"));
    EXPECT_TRUE(AmmoBarsShown());
    EXPECT_EQ(AmmoGauge(), 1);
    // Every bullet in the pool must carry the rifle's numbers, not just the next one, since shots
    // move on through the slots.
    for (size_t i = 0; i < player->_missles.size(); ++i) {
        EXPECT_EQ(Projectile(int(i), "Bullet")->_missleDamage, 20);
        EXPECT_EQ(Projectile(int(i), "Bullet")->_missleForce, 8);
    }
    // The launcher strengthens the rockets and leaves the bullets as they were.
    Take(kLauncher);
    // Each pool slot holds both a bullet and a rocket, and a weapon writes only to the kind it
    // fires.
    EXPECT_EQ(Projectile(0, "Rocket")->_missleDamage, 100);
    EXPECT_EQ(Projectile(0, "Bullet")->_missleDamage, 20);
}

TEST_F(Armed, ReplacingAFirearmDestroysItsModelButNeverTheMeleeWeapons) {
    Object* bat = Model("WeaponBat");
    player->ChangeWeapon({._weaponID = 3, ._weapon = bat});
    // Handles rather than plain pointers, because a handle turns false once its object is
    // destroyed and can still be tested then.
    const Handle<Object> pistol = Take(kPistol);
    const Handle<Object> rifle = Take(kRifle);
    Frames(1);
    EXPECT_FALSE(pistol) << "the pistol's model went";
    EXPECT_TRUE(rifle);
    EXPECT_EQ(bat->Parent(), Slot(2)) << "the melee slot keeps its weapon";
    // A second melee weapon goes beside the first; the first one's hit volume is the one used.
    Object* axe = Model("WeaponAxe");
    // The rifle is in hand at this point, so switching to a melee weapon must destroy it just as
    // switching to another firearm does.
    player->ChangeWeapon({._weaponID = 3, ._weapon = axe});
    Frames(1);
    EXPECT_FALSE(rifle);
    EXPECT_EQ(Slot(2)->ChildCount(), 2u);
    EXPECT_EQ(Slot(2)->Child(0), bat);
}

TEST_F(Armed, TenRoundsGiveTenShotsThenTheMeleeWeaponComesBack) {
    const Handle<Object> rifle = Take(kRifle);
    aim = {0, 1};
    float lastGauge = 1;
    // The aim stays held throughout, so each pass only waits for the next shot; a result above 0
    // means that one came.
    for (int shot = 1; shot <= 10; ++shot) {
        ASSERT_GT(StepsToNextShot(), 0) << "shot " << shot;
        EXPECT_LT(AmmoGauge(), lastGauge);
        lastGauge = AmmoGauge();
    }
    EXPECT_EQ(player->_shotsFired, 10);
    EXPECT_EQ(AmmoGauge(), 0);
    // The fall-back happens with the last shot, before any further frame. The rifle's model is
    // checked one frame later.
    EXPECT_EQ(player->WeaponId(), 3);
    EXPECT_FALSE(AmmoBarsShown());
    Frames(1);
    EXPECT_FALSE(rifle) << "the empty rifle is thrown away";
    EXPECT_TRUE(Slot(2)->ActiveSelf());
    // Two seconds with the aim still held is time for four more rifle shots.
    Frames(120);
    EXPECT_EQ(player->_shotsFired, 10) << "the melee weapon never fires";
}

TEST_F(Armed, AFirearmTakenWithoutRoundsFallsBackAtOnce) {
    // The second argument gives the pistol no rounds, so both the count and the maximum behind the
    // gauge are zero.
    const Handle<Object> pistol = Take(kPistol, 0);
    EXPECT_EQ(player->WeaponId(), 3);
    EXPECT_EQ(AmmoGauge(), 0) << "no division by zero rounds";
    EXPECT_FALSE(AmmoBarsShown());
    aim = {0, 1};
    Frames(60);
    EXPECT_EQ(player->_shotsFired, 0);
    EXPECT_FALSE(pistol);
}

TEST_F(Armed, TheFirstShotComesATenthAfterThePushThenEveryGapInWholeSteps) {
    Take(kRifle);  // 0.5 s between shots
    aim = {0, 1};
    const int first = StepsToNextShot();
    // Counted in fixed steps of 0.02 s: 0.1 s is 5 steps and the rifle's 0.5 s is 25. The upper
    // bounds leave room for a step more where the countdown does not end exactly on one.
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 7) << "about 0.1 s";
    for (int i = 0; i < 3; ++i) {
        const int gap = StepsToNextShot();
        EXPECT_GE(gap, 25);
        EXPECT_LE(gap, 26) << "0.5 s counted down a step at a time";
    }
}

TEST_F(Armed, ALongGapKeepsRunningOutWhileTheStickIsReleased) {
    struct Case {
        int releasedFrames;  // after a rocket with a 2 s gap
        float expectSeconds, tolerance;
    };
    // After 60 frames one of the two seconds is left to wait. After 180 frames the gap is long
    // over and only the short delay before a first shot remains.
    const Case cases[] = {{60, 1.0f, 0.1f}, {180, 0.1f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedFrames);
        Take(kLauncher);
        aim = {0, 1};
        ASSERT_GT(StepsToNextShot(), 0);
        aim = {0, 0};
        Frames(c.releasedFrames);
        aim = {0, 1};
        const double start = engine.GetTime().GameTime();
        ASSERT_GT(StepsToNextShot(), 0);
        EXPECT_NEAR(engine.GetTime().GameTime() - start, c.expectSeconds, c.tolerance);
        aim = {0, 0};
        // More than three seconds of rest outlasts the 2 s gap, so the next case does not inherit
        // a wait from this one.
        Frames(200);
    }
}

TEST_F(Armed, AShotgunShotTakesFiveConsecutiveSlotsAndWrapsToTheFirst) {
    const int pool = int(player->_missles.size());
    ASSERT_GE(pool, 5);
    // Starting two slots before the end forces the wrap: in a pool of 10 the pellets take 8, 9, 0,
    // 1 and 2, and the next shot would start at 3.
    player->_currentMissleID = pool - 2;
    Take(kShotgun);
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    EXPECT_EQ(player->_shotsFired, 5);
    EXPECT_EQ(player->_currentMissleID, 3);
    const int used[] = {pool - 2, pool - 1, 0, 1, 2};
    for (int s : used)
        EXPECT_TRUE(PoolSlot(s)->Find("Bullet")->ActiveInHierarchy()) << "slot " << s;
    EXPECT_FALSE(PoolSlot(3)->ActiveSelf());
    // The pellets fan out by the running offsets -2, -1, 1, 4 and 8 at 20 units, so the
    // spread opens to the right of the aim.
    Frames(20);
    std::vector<float> x;
    for (int s : used)
        x.push_back(PoolSlot(s)->Find("Bullet")->GetTransform().Position().x);
    for (size_t i = 1; i < x.size(); ++i)
        EXPECT_GT(x[i], x[i - 1]);
    // The offsets 1, 4 and 8 are 3 and then 4 apart, so the last gap must be the wider one.
    EXPECT_GT(x[4] - x[3], x[3] - x[2]);
    EXPECT_EQ(player->_ammoCount, 7);
}

TEST_F(Armed, ABulletThatHitsGoesButItsSlotShowsTheHitUntilTheFlightEnds) {
    Take(kPistol);
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    // Releasing the stick keeps further shots from being fired while this bullet is followed.
    aim = {0, 0};
    Object* slot = PoolSlot(0);
    Object* bullet = slot->Find("Bullet");
    // Aimed at the ground 50 units ahead, the bullet meets it a little before the end.
    int frames = 0;
    // The frame limit turns a bullet that never lands into a failed assertion instead of an
    // endless loop.
    while (bullet->ActiveSelf() && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(bullet->ActiveSelf());
    // The bullet and its slot are switched off separately: the effect is a child of the slot and
    // would vanish with it.
    EXPECT_TRUE(slot->ActiveSelf()) << "the flight still runs";
    Object* hit = slot->Find("BulletHit");
    EXPECT_TRUE(hit->ActiveSelf());
    EXPECT_NEAR(hit->GetTransform().Position().y, 0.3f, 0.15f) << "where the bullet met the ground";
    // One more second covers what is left of the flight.
    Frames(60);
    EXPECT_FALSE(slot->ActiveSelf()) << "the flight's end hides the slot and its effect";
}
