// The pooled zombie: its stats and their scaling, the climb out of the ground, the hunt, its
// blows, the contacts that run it over or hurt it, and its death back into the pool.
#include "../game/HordeScene.h"

using namespace hh;
using hh::test::HordeTest;

namespace {
// Drives one pooled zombie through its life by calling its script directly and stepping game time.
// Each test sends it out of the pool through Send, or through Hunting when the climb should
// already be over, then sets up a contact, a blow or a hit and checks stats, state, tally and
// timing. The zombie object carries the script, while its parent is the pool slot whose active
// flag tells whether it is in use. Setup waits for the pool to fill before taking zombie 0, so
// nothing may touch it earlier. Expected values assume the stat multiplier 1 that Send applies,
// except in the scaling test.
struct Zombie : HordeTest {
    ZombieControllerScript* zombie = nullptr;
    Object* pooled = nullptr;

    void SetUp() override {
        Load();
        Seconds(0.2);  // the pool is filled and every zombie is free
        zombie = ZombieAt(0);
        ASSERT_NE(zombie, nullptr);
        pooled = zombie->GetObject().Parent();
        manager->Rounds()._zombieToKillCount = 1000;  // kills in these tests never end the round
    }
    // Sends zombie 0 at `at` as spawning does, with the stat multiplier 1.
    void Send(const Vec3& at = {0, 0, 6}) {
        // Place and stats are set while the slot is still inactive, because switching it on is
        // what starts the climb.
        pooled->GetTransform().SetPosition(at);
        zombie->GetTransform().SetPosition(at);
        zombie->MuliplyZombieParams(1);
        pooled->SetActive(true);
        // This helper goes around the spawner, so the live count is raised by hand to match the
        // zombie now in the level.
        manager->Rounds()._currentLiveZombies += 1;
    }
    void Hunting(const Vec3& at = {0, 0, 6}) {
        Send(at);
        // The climb ends 2.1 s after activation, so 2.2 s leaves the zombie just past it, with its
        // colliders on and its speed set.
        Seconds(2.2);
    }
    Vec3 Position() { return zombie->GetTransform().Position(); }
    // The slot is tested, not the zombie: a dead body still sinking keeps its slot active and is
    // not free yet.
    bool Free() { return !pooled->ActiveSelf(); }
    // Game seconds until the zombie is back in the pool (at most `limit`).
    double SecondsUntilFree(double limit) {
        // The flag is not put back, so the player stays immortal for the rest of the test.
        player->_isImmortal = true;  // the horde sent meanwhile must not end the game
        const double start = GameTime();
        // The limit is turned into frames at 60 a second. When it runs out the elapsed time is
        // returned all the same, so a zombie that never comes back shows up as a value near the
        // limit and fails the caller's range check.
        for (int frame = 0; !Free() && frame < int(limit * 60); ++frame)
            Frames(1);
        return GameTime() - start;
    }
    // Tests hand this collider straight to OnTriggerEnter, so no real collision has to be
    // arranged.
    Collider* VehicleCollider() {
        return player->_vehicleController->GetObject().GetComponent<Collider>();
    }
};
}  // namespace

// Goes through the multipliers 1, 1.5, 2 and 1 again on the same zombie. If each call scaled the
// previous result, the third would give 62.5 * 1.5 * 2 = 187.5 health instead of 125, and the last
// would not fall back to 62.5.
TEST_F(Zombie, ScalingAlwaysStartsFromTheBaseStats) {
    EXPECT_EQ(zombie->_maxHealth, 50);
    EXPECT_EQ(zombie->_maxSpeed, 3);
    EXPECT_FALSE(zombie->_isFirstTime);
    const std::vector<RagdollMuscle>& muscles = zombie->_ragdollController->Muscles();
    // The two lists are parallel: the mass loop below uses one index for both, so a difference in
    // size has to stop the test here.
    ASSERT_EQ(muscles.size(), zombie->_maxMusclesWeight.size());
    ASSERT_EQ(muscles.size(), 11u);
    struct Case {
        float m, health, speed, damage, force;
    };
    // Multiplier 1 does not mean the maxima checked above: health is 62.5 against 50, speed 1.5
    // against 3. The other rows are the first one times m, such as 700 * 1.5 = 1050 for the force.
    const Case cases[] = {{1, 62.5f, 1.5f, 20, 700},
                          {1.5f, 93.75f, 2.25f, 30, 1050},
                          {2, 125, 3, 40, 1400},
                          {1, 62.5f, 1.5f, 20, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        zombie->MuliplyZombieParams(c.m);
        EXPECT_FLOAT_EQ(zombie->_health, c.health);
        EXPECT_FLOAT_EQ(zombie->_speed, c.speed);
        EXPECT_FLOAT_EQ(zombie->_attackDamage, c.damage);
        EXPECT_FLOAT_EQ(zombie->_attackForce, c.force);
        EXPECT_EQ(zombie->GetTransform().LocalScale(), Vec3(c.m));
        // The weights stay as stored and the mass is worked out from them, so a muscle of weight 2
        // would have mass 3 at m = 1 and 6 at m = 2.
        for (size_t i = 0; i < muscles.size(); ++i)
            EXPECT_FLOAT_EQ(muscles[i]._body->Mass(), 1.5f * c.m * zombie->_maxMusclesWeight[i]);
    }
}

// Follows the climb by the clock, with checks at 0.05, 0.15, 2.0 and 2.15 s after activation, on
// either side of the moments when the body appears and when the hunt begins. The body and
// colliders start switched off, so finding them on later proves that the climb restored them.
TEST_F(Zombie, ClimbsOutForTwoSecondsThenHuntsAtItsPlaybackSpeed) {
    zombie->_bodyRenderer->SetVisible(false);  // as a burst body was left
    for (const Handle<Collider>& c : zombie->_colliders)
        c->SetEnabled(false);  // as a death left them
    Send();
    // The playback speed may lie anywhere from 0.8 to 1.2, so it is read here and used below to
    // work out the expected walking speed.
    const float playback = zombie->_animationController->Speed();
    EXPECT_GE(playback, 0.8f);
    EXPECT_LE(playback, 1.2f);
    EXPECT_EQ(zombie->State(), ZombieControllerScript::LifeState::Climbing);
    EXPECT_EQ(zombie->_speed, 0);
    Seconds(0.05);
    EXPECT_FALSE(zombie->_bodyRenderer->Visible());
    Seconds(0.1);
    EXPECT_TRUE(zombie->_bodyRenderer->Visible()) << "shown 0.1 s into the climb";
    Seconds(1.85);
    EXPECT_EQ(zombie->_speed, 0) << "still climbing at 2.0 s";
    EXPECT_FALSE(zombie->_colliders[0]->Enabled());
    Seconds(0.15);
    // Walking speed follows the animation's pace: 1.5 * 0.8 = 1.2 for the slowest zombie and 1.5 *
    // 1.2 = 1.8 for the quickest.
    EXPECT_FLOAT_EQ(zombie->_speed, 1.5f * playback);
    for (const Handle<Collider>& c : zombie->_colliders)
        EXPECT_TRUE(c->Enabled());
    for (const Handle<CollisionPainter>& p : zombie->_bloodPainters)
        EXPECT_TRUE(p->Enabled());
    EXPECT_EQ(zombie->State(), ZombieControllerScript::LifeState::Hunting);
}

TEST_F(Zombie, HuntsThePlayerAlongThePathAndStrikesWhenItArrives) {
    Hunting({0, 0, 6});
    const float start = glm::distance(Position(), player->GetTransform().Position());
    Seconds(1);
    const float later = glm::distance(Position(), player->GetTransform().Position());
    // Even the slowest zombie walks 1.2 units in this second, so a gain of more than 1 holds for
    // any playback speed.
    EXPECT_LT(later, start - 1) << "it walks at its speed towards the player";
    EXPECT_LT(zombie->GetTransform().Forward().z, -0.9f) << "and faces where it goes";
    EXPECT_TRUE(zombie->_animationController->GetBool("IsMoving"));
    // Long enough to arrive whatever the pace: at 1.2 units a second, six seconds cover 7.2 units.
    Seconds(6);
    EXPECT_EQ(zombie->State(), ZombieControllerScript::LifeState::Attacking);
    EXPECT_LT(player->_health, 100) << "a blow has landed";
    // Only the size of the blows is checked, not their number, since the walking pace decides how
    // many have landed by now.
    EXPECT_EQ(std::fmod(100 - player->_health, 20.0f), 0) << "each blow takes the damage, 20";
}

// Calls Attack by hand and follows the player's health: 100 - 20 = 80 on foot, 80 - 10 = 70 in the
// vehicle, 70 - 20 = 50 on foot again.
TEST_F(Zombie, BlowsHurtThePlayerOnFootFullyAndInTheVehicleByHalf) {
    Hunting({0, 0, 3});
    // The attacking flag and zero speed are set by hand, as a zombie in mid attack has them, so
    // that the far blow below has something to undo.
    zombie->_isAttacking = true;
    zombie->_speed = 0;
    zombie->Attack();
    EXPECT_EQ(player->_health, 80);
    EXPECT_TRUE(zombie->_isAttacking);
    player->_isInVehicle = true;
    PhysicsBody* car = player->_vehicleController->Body();
    ASSERT_NE(car, nullptr);
    // With the car brought to rest first, any speed it has after the blow comes from the shove.
    car->SetVelocity(Vec3(0));
    zombie->Attack();
    EXPECT_EQ(player->_health, 70);
    EXPECT_GT(glm::length(car->Velocity()), 0) << "the vehicle is shoved";
    // A blow landing with the player more than 10 units away still hurts and ends the attack.
    player->_isInVehicle = false;
    zombie->GetTransform().SetPosition({0, 0, 12});
    zombie->Attack();
    EXPECT_EQ(player->_health, 50);
    EXPECT_FALSE(zombie->_isAttacking);
    // Ending the attack also replaces the zero speed set above, so the zombie can walk after the
    // player again.
    EXPECT_EQ(zombie->_speed, zombie->_maxSpeed);
}

// Runs the same zombie into the vehicle at three speeds. At 5 it attacks, at 25 it is killed with
// the hit sound and its body stays visible, and at 26 it bursts, with the blood effect in place of
// the sound. The last two rows hold the limit for bursting between 25 and 26.
TEST_F(Zombie, VehicleContactsByTheVehiclesSpeed) {
    struct Case {
        float speed;
        bool killed, burst, carHit;
    };
    const Case cases[] = {
        {5, false, false, false}, {25, true, false, true}, {26, true, true, false}};
    Object* origin = engine.GetWorld().Find("Level/Car Origin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Hunting({6, 0, -3.5f});  // beside the vehicle, which waits at its origin
        player->_isInVehicle = true;
        // Must follow the flag above: the zombie takes note of the player being in the vehicle
        // when it picks its way point.
        zombie->GenerateWayPoint();  // sees the player in the vehicle
        PhysicsBody* car = player->_vehicleController->Body();
        car->SetVelocity(player->_vehicleController->GetTransform().Forward() * c.speed);
        ASSERT_NEAR(player->_vehicleController->Speed(), c.speed, 1e-4);
        // The tally runs on through all cases, so each one compares against the count just before
        // its contact.
        const int carKills = manager->Tally()._killedZombiesByCarCount;
        zombie->OnTriggerEnter(*VehicleCollider());
        EXPECT_EQ(!zombie->IsAlive(), c.killed);
        EXPECT_EQ(manager->Tally()._killedZombiesByCarCount - carKills, c.killed ? 1 : 0);
        EXPECT_EQ(zombie->_bodyRenderer->Visible(), !c.burst);
        auto* burst = origin->Find("BloodExplosion");
        EXPECT_EQ(burst->GetComponent<ParticleEffect>()->IsPlaying(), c.burst);
        if (c.burst) {
            // The effect is moved to the zombie before it plays, 1.5 units above the zombie's own
            // position.
            EXPECT_LT(
                glm::distance(burst->GetTransform().Position(), Position() + Vec3(0, 1.5f, 0)),
                1e-3f);
        }
        EXPECT_EQ(origin->Find("CarHitSound")->GetComponent<SoundSource>()->IsPlaying(), c.carHit);
        if (!c.killed) {
            EXPECT_TRUE(zombie->_isAttacking) << "a slow vehicle is attacked";
        }
        // From here on the scene is put back for the next case. The burst effect is stopped so
        // that it cannot still be playing when the next row expects none.
        player->_isInVehicle = false;
        car->SetVelocity(Vec3(0));
        burst->GetComponent<ParticleEffect>()->Stop();
        if (c.killed)
            SecondsUntilFree(20);
        // The zombie that survived the slow vehicle is still out, so its slot is switched off by
        // hand; the next Hunting must start from an inactive slot.
        pooled->SetActive(false);
        zombie->_bodyRenderer->SetVisible(true);
        Frames(1);
    }
}

// Feeds the contact handler a tagged crate, first moving and then still, and after that an object
// without a tag. At speed 12 the crate takes 2 * 12 = 24 off the 62.5 health, which leaves the
// zombie alive for the later steps.
TEST_F(Zombie, FastObjectsHurtByTwiceTheirSpeedAndStillOnesAreAttacked) {
    Hunting({0, 0, 4});
    std::unique_ptr<Object> made = engine.GetWorld().CreateDetached("Crate");
    made->SetTag("Other");
    made->GetTransform().SetPosition({3, 1, 4});
    auto* body = made->AddComponent<PhysicsBody>();
    auto* box = made->AddComponent<BoxCollider>();
    // Without gravity the crate gains no speed of its own, so the damage depends only on the
    // velocity set below.
    body->_useGravity = false;
    // Ownership passes to the world here. The body and box pointers stay usable because the object
    // itself lives on.
    engine.GetWorld().Attach(std::move(made));
    Frames(2);  // in the world after the next physics step
    body->SetVelocity({12, 0, 0});
    const float health = zombie->_health;
    zombie->OnTriggerEnter(*box);
    EXPECT_FLOAT_EQ(zombie->_health, health - 24);
    EXPECT_FALSE(zombie->_isAttacking);
    body->SetVelocity({0, 0, 0});
    zombie->OnTriggerEnter(*box);
    EXPECT_TRUE(zombie->_isAttacking);
    EXPECT_EQ(zombie->_speed, 0);
    zombie->OnTriggerExit(*box);
    EXPECT_TRUE(zombie->_isAttacking) << "leaving an Other object changes nothing";
    Object* stranger = engine.GetWorld().CreateObject("Stranger");
    auto* sphere = stranger->AddComponent<SphereCollider>();
    // Cleared by hand, since the crate left the attack running and a flag still set would hide
    // whether the stranger started one.
    zombie->_isAttacking = false;
    zombie->OnTriggerEnter(*sphere);
    EXPECT_FALSE(zombie->_isAttacking) << "untagged contacts are ignored";
}

// Kills with a shot that carries force and follows the body to its return. The second, equal hit
// must change nothing, because a dead zombie may be reported only once.
TEST_F(Zombie, AShotKillThrowsTheBodyWhichLiesSinksAndFreesItsSlot) {
    Hunting({0, 0, 6});
    const int kills = manager->Tally()._killedZombiesByWeaponsCount;
    zombie->TakeDamage(Hit{._damage = 1000, ._force = Vec3(0, 0, 400)});
    zombie->TakeDamage(Hit{._damage = 1000, ._force = Vec3(0, 0, 400)});  // a second pellet
    EXPECT_EQ(manager->Tally()._killedZombiesByWeaponsCount - kills, 1) << "one death, one report";
    EXPECT_EQ(zombie->State(), ZombieControllerScript::LifeState::Dead);
    // The state reads Frozen straight after the hit, yet the chest is still moving 0.2 s later, so
    // this state does not mean that the body lies at rest.
    EXPECT_EQ(zombie->_ragdollController->State(), RagdollState::Frozen);
    EXPECT_FALSE(zombie->_colliders[0]->Enabled());
    Seconds(0.2);
    EXPECT_GT(zombie->_chestBody->Velocity().z, 1) << "thrown along the shot";
    // The 0.2 s already spent watching the throw is added, so the time counts from the death.
    const double freeAfter = SecondsUntilFree(30) + 0.2;
    // Thrown, at rest when the ragdoll says so (within its settle limit), 3 s more, 5 s of sinking.
    EXPECT_GT(freeAfter, 8.1);
    EXPECT_LT(freeAfter, 8.1 + zombie->_ragdollController->_maxSettleTime + 0.2);
    // The ragdoll must be back in its living state with its physics disabled, or the next zombie
    // from this slot would start as a corpse.
    EXPECT_EQ(zombie->_ragdollController->State(), RagdollState::Alive);
    EXPECT_EQ(zombie->_ragdollController->Mode(), RagdollMode::Disabled);
    EXPECT_EQ(manager->Rounds().Counts()._returned, 1);
}

TEST_F(Zombie, ABodyBurstByTheVehicleIsNotThrownAndIsFreeEightSecondsLater) {
    Hunting({0, 0, 4});
    player->_isInVehicle = true;
    zombie->GenerateWayPoint();
    player->_vehicleController->Body()->SetVelocity(
        player->_vehicleController->GetTransform().Forward() * 30.0f);
    zombie->OnTriggerEnter(*VehicleCollider());
    EXPECT_FALSE(zombie->_bodyRenderer->Visible());
    EXPECT_EQ(zombie->_ragdollController->State(), RagdollState::Alive) << "no ragdoll";
    // With no ragdoll to wait for, only the 3 s of lying and 5 s of sinking remain.
    EXPECT_NEAR(SecondsUntilFree(20), 8, 0.05);
    // The same slot is used again with the body still hidden, which checks that the climb and not
    // the return to the pool shows it.
    Send();
    Seconds(0.05);
    EXPECT_FALSE(zombie->_bodyRenderer->Visible());
    Seconds(0.1);
    EXPECT_TRUE(zombie->_bodyRenderer->Visible()) << "visible again 0.1 s into its next climb";
}

TEST_F(Zombie, KilledWhileClimbingItStaysDeadAndIsRemovedOnSchedule) {
    Send();
    Seconds(0.5);
    zombie->TakeDamage(Hit{._damage = 1000});
    EXPECT_FALSE(zombie->_colliders[0]->Enabled());
    Seconds(1.7);  // the climb ends 2.1 s after activation
    // At 2.2 s the end of the climb has run: it switches the colliders and painters on for a dead
    // zombie too, but must not bring it back to life.
    EXPECT_TRUE(zombie->_colliders[0]->Enabled());
    EXPECT_TRUE(zombie->_bloodPainters[1]->Enabled());
    EXPECT_FALSE(zombie->IsAlive());
    // The 1.7 s since the death are added back, so the climb ending in between must not have
    // delayed the removal.
    EXPECT_NEAR(SecondsUntilFree(20) + 1.7, 8, 0.05) << "no force: it lies 3 s and sinks 5 s";
}

TEST_F(Zombie, ABlastKillThrowsTheBodyAwayFromTheBlast) {
    Hunting({0, 0, 6});
    // The blast lies 1.5 units to the +x side, so a body thrown away from it must move towards -x,
    // as checked below.
    const Vec3 blast = Position() + Vec3(1.5f, 0.5f, 0);
    zombie->TakeDamage(Hit{._damage = 1000,
                           ._isExplosion = true,
                           ._explosionForce = 900,
                           ._explosionPosition = blast});
    EXPECT_TRUE(zombie->_isExplosion);
    EXPECT_EQ(zombie->_explosionPosition, blast);
    Seconds(0.2);
    EXPECT_LT(zombie->_chestBody->Velocity().x, -1) << "thrown away from the blast";
}

TEST_F(Zombie, ARagdollThatNeverComesToRestStillReturnsAfterTenSeconds) {
    Hunting({0, 0, 6});
    // Has to come before the kill, so that the wait for a resting body can end only through its
    // time limit.
    zombie->_ragdollController->SetEnabled(false);  // it can never report frozen now
    zombie->TakeDamage(Hit{._damage = 1000, ._force = Vec3(0, 0, 400)});
    ASSERT_FALSE(zombie->_ragdollController->IsFrozen());
    const double freeAfter = SecondsUntilFree(30);
    // The wait runs its full length here, between the first 0.1 s and the usual 8 s of lying and
    // sinking.
    EXPECT_NEAR(freeAfter, 0.1 + ZombieControllerScript::kMaxRagdollWait + 8, 0.1);
    zombie->_ragdollController->SetEnabled(true);
}
