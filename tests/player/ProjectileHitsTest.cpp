// Bullets, rockets and melee blows meeting loose bodies and the level: pushes, hit effects,
// the rocket's blast window and the melee weapon's fixed shake on objects.
#include "ArmedPlayer.h"

using namespace hh;
using namespace hh::test;

namespace {
// A crate that floats where it is put, so only hits move it.
std::string Crate(const char* name, Vec3 at, float mass = 12) {
    // The text opens with a comma because it is appended to the yard's list of objects, so several
    // crates can simply be joined with +. The name goes in as it is and must not contain quotes.
    return std::string(R"(, {"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) +
           "," + std::to_string(at.y) + "," + std::to_string(at.z) +
           R"(], "components": [{"type": "PhysicsBody", "_mass": )" + std::to_string(mass) +
           R"(, "_useGravity": false}, {"type": "BoxCollider", "_size": [1, 1, 1]}]})";
}

// Shoots and strikes floating bodies and reads the outcome from their speed, since a body without
// gravity moves only when something pushes it. Each test loads a yard with its own targets, arms
// the player, holds the aim stick for one shot or swings the bat, and then looks at velocities and
// at the effects in the pool slot. The speeds come from force divided by mass, which makes the
// number of pushes countable.
struct Hits : Armed {
    // Replaces the base fixture's set-up with nothing, so each test has to call Load itself before
    // it touches the player or the world.
    void SetUp() override {}
    PhysicsBody* Body(const char* name) { return World().Find(name)->GetComponent<PhysicsBody>(); }
    float Speed(const char* name) { return glm::length(Body(name)->Velocity()); }
};
}  // namespace

TEST_F(Hits, ABulletPushesALooseBodyAlongItsFlightAndStops) {
    Load(Yard(Crate("Target", {0, 1.3f, 8})));
    Take(kRifle);
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    aim = {0, 0};
    Frames(40);
    const Vec3 v = Body("Target")->Velocity();
    // The rifle's force of 8 acts as a single impulse on a mass of 12, giving about 0.67 units per
    // second. A second push would double that and fail.
    EXPECT_NEAR(glm::length(v), 8.0f / 12.0f, 0.1f) << "one push of the bullet's force";
    EXPECT_GT(v.z, 0.9f * glm::length(v)) << "along the shot";
    EXPECT_FALSE(PoolSlot(0)->Find("Bullet")->ActiveSelf());
    EXPECT_TRUE(PoolSlot(0)->Find("BulletHit")->ActiveSelf());
}

TEST_F(Hits, ARocketBlastsEverythingWithinFiveUnitsOnceThenIsSpentAndReadyAgain) {
    // The three crates stand side by side across the line of fire, at 0, 3.5 and 7 units from it,
    // with the blast's reach of 5 falling between the last two.
    Load(Yard(Crate("Struck", {0, 1.3f, 8}) + Crate("Near", {3.5f, 1.3f, 8}) +
              Crate("Far", {7, 1.3f, 8})));
    Take(kLauncher);
    MissleScript* rocket = Projectile(0, "Rocket");
    ASSERT_EQ(rocket->Radius(), MissleScript::kRocketRadius) << "ready as authored";
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    aim = {0, 0};
    int frames = 0;
    // The count is kept for the second wait further down, so both loops share one limit on the
    // rocket's total time.
    while (!rocket->IsExploding() && frames++ < 120)
        Frames(1);
    ASSERT_TRUE(rocket->IsExploding());
    Object* slot = PoolSlot(0);
    EXPECT_TRUE(slot->Find("Explosion")->ActiveSelf());
    EXPECT_FALSE(slot->Find("BloodExplosion")->ActiveSelf()) << "no zombie was struck";
    EXPECT_TRUE(rocket->GetObject().ActiveSelf()) << "it flies on through the blast";
    // Four frames are about 0.07 s, still inside the blast window, and the next four bring it to
    // about 0.13 s, past its end.
    Frames(4);
    const float struck = Speed("Struck"), near = Speed("Near");
    EXPECT_GT(struck, 0.5f);
    EXPECT_GT(near, 0.1f) << "caught by the blast";
    EXPECT_LT(near, struck) << "farther from the centre";
    EXPECT_EQ(Speed("Far"), 0) << "outside the blast";
    Frames(4);  // past the 0.1 s window
    // The radius has to be back at its starting value after the blast, or the next launch from
    // this slot would begin with the wrong size.
    EXPECT_EQ(rocket->Radius(), MissleScript::kRocketRadius);
    EXPECT_TRUE(rocket->_isAllowToDisable) << "spent";
    EXPECT_NEAR(Speed("Near"), near, 1e-4f) << "each body pushed once";
    // A spent rocket's next contact ends it and makes it ready for the next launch.
    while (rocket->GetObject().ActiveSelf() && frames++ < 300)
        Frames(1);
    EXPECT_FALSE(rocket->GetObject().ActiveSelf());
    EXPECT_FALSE(rocket->_isAllowToDisable);
    EXPECT_EQ(rocket->Radius(), MissleScript::kRocketRadius);
}

TEST_F(Hits, AProjectilePassesThroughItsIgnoredTag) {
    // The box hovers in the line of fire and carries the player's tag, which the projectile has to
    // ignore. It has no gravity, so its speed stays exactly 0 unless it is hit.
    Load(Yard(R"(, {"name": "Ghost", "tag": "Player", "position": [0, 1.3, 6],
                   "components": [{"type": "PhysicsBody", "_useGravity": false},
                                  {"type": "BoxCollider", "_size": [2, 2, 2]}]})"));
    Take(kPistol);
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    aim = {0, 0};
    Frames(30);
    EXPECT_EQ(glm::length(World().Find("Ghost")->GetComponent<PhysicsBody>()->Velocity()), 0);
    EXPECT_TRUE(PoolSlot(0)->Find("Bullet")->ActiveSelf()) << "still flying";
}

// A pick-up volume (a bonus lying on the ground) in the line of fire is not something to hit:
// the bullet pushes the crate behind it, the rocket blows up at the crate.
TEST_F(Hits, ProjectilesPassThroughAPickUpVolume) {
    const std::string pickUp = R"(, {"name": "Pick-up", "position": [0, 1.3, 4],
                   "components": [{"type": "SphereCollider", "_isTrigger": true,
                                   "_radius": 1.5}]})";
    for (const bool rifle : {true, false}) {
        SCOPED_TRACE(rifle ? "rifle" : "rocket launcher");
        TearDown();
        Load(Yard(pickUp + Crate("Target", {0, 1.3f, 8})));
        Take(rifle ? kRifle : kLauncher);
        aim = {0, 1};
        ASSERT_GT(StepsToNextShot(), 0);
        aim = {0, 0};
        Frames(40);
        EXPECT_GT(Speed("Target"), 0.1f) << "the crate behind the pick-up is hit";
        const char* effect = rifle ? "BulletHit" : "Explosion";
        EXPECT_GT(PoolSlot(0)->Find(effect)->GetTransform().Position().z, 6.5f)
            << "the hit is at the crate, not at the pick-up";
    }
}

// A rocket whose flight ended inside its blast window (its slot switched off) is ready again
// at its next launch, not a dud with the blast's radius.
TEST_F(Hits, ARocketCutOffInItsBlastIsReadyAtItsNextLaunch) {
    Load(Yard(Crate("Struck", {0, 1.3f, 8})));
    Take(kLauncher);
    MissleScript* rocket = Projectile(0, "Rocket");
    aim = {0, 1};
    ASSERT_GT(StepsToNextShot(), 0);
    aim = {0, 0};
    for (int frames = 0; !rocket->IsExploding() && frames < 120; ++frames)
        Frames(1);
    ASSERT_TRUE(rocket->IsExploding());
    PoolSlot(0)->SetActive(false);  // as the flight's end does
    Frames(10);
    PoolSlot(0)->SetActive(true);
    rocket->GetObject().SetActive(true);
    EXPECT_EQ(rocket->Radius(), MissleScript::kRocketRadius);
    EXPECT_FALSE(rocket->_isAllowToDisable);
}

TEST_F(Hits, AMeleeBlowPushesABodyOncePerEntryAndShakesTheCameraAFixedAmount) {
    Load(Yard());
    Object* bat = Model("WeaponBat");
    MeleeScript* blade = bat->GetComponentInChildren<MeleeScript>(true);
    blade->_cameraShakeStrenght = 5;  // zombies only: an object always gets 0.25
    player->ChangeWeapon({._weaponID = 3, ._weapon = bat});
    Frames(2);
    // A heavy floating crate right on the blade, so that one blow barely moves it.
    const Vec3 at = blade->GetTransform().Position();
    Object* crate = World().CreateObject("Crate");
    crate->GetTransform().SetPosition(at);
    PhysicsBody* body = crate->AddComponent<PhysicsBody>();
    body->_mass = 1000;
    body->_useGravity = false;
    // A trigger, so it is not shoved out of the player's own colliders.
    BoxCollider* box = crate->AddComponent<BoxCollider>();
    box->_size = Vec3(0.4f);
    box->SetTrigger(true);
    Object* camera = World().Find("Main Camera");
    const Vec3 cameraAt = camera->GetTransform().Position();
    Frames(3);
    EXPECT_EQ(glm::length(body->Velocity()), 0) << "the hit volume is off until swinging";

    const float perBlow = blade->_meleeForce / body->_mass;
    player->EnableMeleeAttack();
    float shake = 0;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        shake = std::max(shake, glm::distance(camera->GetTransform().Position(), cameraAt));
    }
    EXPECT_NEAR(glm::length(body->Velocity()), perBlow, perBlow * 0.05f);
    EXPECT_GT(shake, 0);
    EXPECT_LE(shake, MeleeScript::kObjectShakeStrength * 1.001f);
    Frames(10);
    EXPECT_NEAR(glm::length(body->Velocity()), perBlow, perBlow * 0.05f) << "still inside: once";

    player->DisableMeleeAttack();
    Frames(2);
    player->EnableMeleeAttack();
    Frames(2);
    EXPECT_NEAR(glm::length(body->Velocity()), 2 * perBlow, perBlow * 0.1f) << "a new entry";
}
