/*
 * Checks how bodies answer impulses, explosions, collisions, a paused clock and moves made through
 * their transform. FloatingBody removes gravity and fixes the mass at 2, so expected speeds are
 * simply impulse divided by mass. The remaining tests build their own small scenes, run a known
 * number of fixed steps and compare positions and velocities. One step lasts 0.02 seconds, which
 * is what turns per-step movement into speed.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

// A free-floating box body of mass 2, out of gravity's reach.
struct FloatingBody : PhysicsScene {
    Object* _object = Make("Crate", Vec3(0, 5, 0));
    PhysicsBody* _body = nullptr;
    FloatingBody() {
        With<BoxCollider>(_object);
        _body = With<PhysicsBody>(_object);
        _body->_mass = 2;
        _body->SetUseGravity(false);
        // One frame runs with the mass and gravity settings in place before a test touches the
        // body.
        Steps(1);
    }
};

TEST(PhysicsBodyTest, ImpulseChangesMomentum) {
    FloatingBody s;
    s._body->AddImpulse(Vec3(4, 0, -2));
    // Velocity is read without a step in between, so the impulse has to show at once: 4 / 2 = 2
    // along x and -2 / 2 = -1 along z.
    EXPECT_NEAR(s._body->Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(s._body->Velocity().z, -1.0f, 1e-4f);
    s.Seconds(1);
    EXPECT_NEAR(s._object->GetTransform().Position().x, 2.0f, 0.05f);
}

TEST(PhysicsBodyTest, ExplosionFallsOffLinearlyToTheRadius) {
    struct Case {
        float _distance;
        float _radius;
        float _expectedSpeed;  // force 10 on mass 2
    };
    // Expected speed is 10 / 2 * (1 - distance / radius), and zero from the radius outwards. At
    // distance 4 of 5 that is 5 * 0.2 = 1. A radius of 0 means no falloff, so even 50 units away
    // the body gets the full 5.
    const Case cases[] = {
        {0.0f, 5, 5.0f}, {2.5f, 5, 2.5f}, {4.0f, 5, 1.0f},
        {5.0f, 5, 0.0f}, {7.0f, 5, 0.0f}, {50.0f, 0, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c._distance << " radius " << c._radius);
        FloatingBody s;
        // The centre lies on the -x side of the body, so the push must point towards +x.
        const Vec3 centre = s._body->WorldCenterOfMass() - Vec3(c._distance, 0, 0);
        s._body->AddExplosionImpulse(10, centre, c._radius);
        EXPECT_NEAR(glm::length(s._body->Velocity()), c._expectedSpeed, 1e-3f);
        // At distance 0 there is no direction away from the centre, so that case checks the speed
        // alone.
        if (c._expectedSpeed > 0 && c._distance > 0) {
            EXPECT_GT(s._body->Velocity().x, 0);
        }
    }
}

TEST(PhysicsBodyTest, ZeroMaximumAngularVelocityNeverSpins) {
    // The limit of 7 is the control case: it proves that the same push does turn the body when
    // spinning is allowed.
    for (float maxAngular : {7.0f, 0.0f}) {
        SCOPED_TRACE(maxAngular);
        FloatingBody s;
        s._body->SetMaxAngularVelocity(maxAngular);
        const Quat before = s._object->GetTransform().Rotation();
        // Pushing along z at a point half a unit to the side gives both a turn about y and a speed
        // of 2 / 2 = 1.
        s._body->AddImpulseAtPosition(Vec3(0, 0, 2),
                                      s._body->WorldCenterOfMass() + Vec3(0.5f, 0, 0));
        s.Seconds(0.5f);
        const float turned =
            glm::angle(glm::inverse(before) * s._object->GetTransform().Rotation());
        if (maxAngular == 0) {
            EXPECT_NEAR(turned, 0.0f, 1e-4f);
        } else {
            EXPECT_GT(turned, 0.1f);
        }
        EXPECT_GT(s._body->Velocity().z, 0.9f);  // the push itself still moves it
    }
}

TEST(PhysicsBodyTest, KinematicBodyIsNotPushedByCollisions) {
    PhysicsScene s;
    Object* post = s.Make("Post", Vec3(0, 1, 0));
    s.With<BoxCollider>(post);
    auto* postBody = s.With<PhysicsBody>(post);
    postBody->SetKinematic(true);
    Object* ball = s.Make("Ball", Vec3(-3, 1, 0));
    s.With<SphereCollider>(ball);
    auto* ballBody = s.With<PhysicsBody>(ball);
    ballBody->SetUseGravity(false);
    // A heavy, fast ball would visibly shift the post if the post took part in the collision as an
    // ordinary body.
    ballBody->_mass = 50;
    s.Steps(1);
    ballBody->SetVelocity(Vec3(20, 0, 0));
    s.Seconds(1);
    EXPECT_NEAR(glm::length(post->GetTransform().Position() - Vec3(0, 1, 0)), 0.0f, 1e-5f);
    // Unhindered, the ball would travel 20 units in this second and end near x = 17.
    EXPECT_LT(ball->GetTransform().Position().x, 0.0f);  // bounced off instead of passing
}

TEST(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    PhysicsScene s;
    s.Ground();
    Object* pusher = s.Make("Pusher", Vec3(-3, 0.5f, 0));
    s.With<BoxCollider>(pusher);
    auto* pusherBody = s.With<PhysicsBody>(pusher);
    pusherBody->SetKinematic(true);
    Object* crate = s.Make("Crate", Vec3(0, 0.5f, 0));
    s.With<BoxCollider>(crate);
    s.With<PhysicsBody>(crate)->_mass = 5;
    s.Seconds(0.5f);
    for (int i = 0; i < 100; ++i) {  // 4 units per second for 2 seconds
        pusher->GetTransform().Translate(Vec3(0.08f, 0, 0));
        s.Steps(1);
    }
    // The velocity is derived from the transform's movement: 0.08 per step / 0.02 seconds = 4.
    EXPECT_NEAR(pusherBody->Velocity().x, 4.0f, 0.01f);
    // The pusher's centre goes from -3 to 5, so a crate pushed ahead of it must end well beyond
    // its start at 0.
    EXPECT_GT(crate->GetTransform().Position().x, 4.0f);
    EXPECT_NEAR(pusher->GetTransform().Position().x, 5.0f, 1e-3f);
}

TEST(PhysicsBodyTest, FallsOntoGroundAndStandsStillAtTimeScaleZero) {
    PhysicsScene s;
    s.Ground();
    Object* ball = s.Make("Ball", Vec3(0, 5, 0));
    s.With<SphereCollider>(ball)->_radius = 0.5f;
    s.With<PhysicsBody>(ball);
    s.Seconds(0.5f);
    const float falling = ball->GetTransform().Position().y;
    EXPECT_LT(falling, 4.0f);
    s._engine.GetTime().SetTimeScale(0);
    // Frames still run at time scale zero but must take no physics steps, which is why the height
    // below can be compared exactly.
    const int steps = s._physics.StepCount();
    s.Seconds(1);
    EXPECT_EQ(s._physics.StepCount(), steps);
    EXPECT_EQ(ball->GetTransform().Position().y, falling);
    s._engine.GetTime().SetTimeScale(1);
    s.Seconds(3);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(PhysicsBodyTest, TransformMovedByTheGameTeleportsTheBody) {
    PhysicsScene s;
    Object* o = s.Make("Zombie", Vec3(0, 0, 0));
    s.With<CapsuleCollider>(o)->_center = Vec3(0, 1, 0);
    auto* body = s.With<PhysicsBody>(o);
    body->SetUseGravity(false);
    s.Steps(2);
    o->GetTransform().SetPosition(Vec3(10, 0, 3));
    // Set after the move with no frame in between, so the teleport must not wipe the velocity. One
    // second at speed 1 then takes z from 3 to 4.
    body->SetVelocity(Vec3(0, 0, 1));
    s.Seconds(1);
    EXPECT_NEAR(o->GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(o->GetTransform().Position().z, 4.0f, 0.05f);
    // The capsule's centre is 1 above the object's origin, and the centre of mass keeps that
    // offset after the teleport.
    EXPECT_NEAR(body->WorldCenterOfMass().y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace hh::test
