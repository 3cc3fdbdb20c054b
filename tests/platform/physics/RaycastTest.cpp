/*
 * Casts rays at a row of colliders and at tagged ground, and checks which collider is reported and
 * with what point, normal and distance. Rays pass through triggers and through a solid they start
 * in. No frame runs between building a scene and casting, so new colliders must be found straight
 * away.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

// Along +x: a trigger at 2, a box (on a body) from 4.5 to 5.5, a wall from 9.5 to 10.5.
struct RayScene : PhysicsScene {
    Object* _trigger = Make("Trigger", Vec3(2, 0, 0));
    Object* _crate = Make("Crate", Vec3(5, 0, 0));
    Object* _wall = Make("Wall", Vec3(10, 0, 0));
    PhysicsBody* _crateBody = nullptr;
    RayScene() {
        auto* t = With<SphereCollider>(_trigger);
        t->_radius = 0.5f;
        t->SetTrigger(true);
        With<BoxCollider>(_crate);
        _crateBody = With<PhysicsBody>(_crate);
        _crateBody->SetKinematic(true);
        With<BoxCollider>(_wall);
    }
};

TEST(RaycastTest, FirstSolidColliderWithPointNormalAndDistance) {
    RayScene s;
    RaycastHit hit;
    // The direction has length 2 on purpose. Distance is still measured in world units: 4.5 to the
    // near face of the crate, not 2.25.
    ASSERT_TRUE(s._physics.Raycast(Vec3(0, 0, 0), Vec3(2, 0, 0), 20, hit));
    EXPECT_EQ(&hit._collider->GetObject(), s._crate);
    EXPECT_EQ(hit.Body(), s._crateBody);
    EXPECT_NEAR(hit._distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit._point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit._normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit._collider->Tag(), "Untagged");
}

TEST(RaycastTest, LengthAndStartInsideDecideWhatIsHit) {
    struct Case {
        const char* _name;
        Vec3 _origin;
        float _length;
        const char* _expected;  // null: no hit
    };
    // The crate's near face is at 4.5, so a length of 4 falls short. A ray that starts inside a
    // solid goes on to the next one, and from inside the wall there is nothing further to hit.
    const Case cases[] = {
        {"too short to reach the crate", {0, 0, 0}, 4.0f, nullptr},
        {"starts inside the trigger", {2, 0, 0}, 20, "Crate"},
        {"starts inside the crate", {5, 0, 0}, 20, "Wall"},
        {"starts inside the wall", {10, 0, 0}, 20, nullptr},
        {"passes beside everything", {0, 3, 0}, 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        RayScene s;
        RaycastHit hit;
        const bool found = s._physics.Raycast(c._origin, Vec3(1, 0, 0), c._length, hit);
        // The assertion ends the test on a mismatch, so the hit is read only when one was expected
        // and found.
        ASSERT_EQ(found, c._expected != nullptr);
        if (found) {
            EXPECT_EQ(hit._collider->GetObject().Name(), c._expected);
        }
    }
}

TEST(RaycastTest, DownwardRayFindsGroundTag) {
    PhysicsScene s;
    Object* ground = s.Ground();
    ground->SetTag("Spawnable");
    RaycastHit hit;
    ASSERT_TRUE(s._physics.Raycast(Ray{Vec3(3, 10, 4), Vec3(0, -1, 0)}, 20, hit));
    EXPECT_EQ(hit._collider->Tag(), "Spawnable");
    EXPECT_NEAR(hit._point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit._normal.y, 1.0f, 1e-3f);
    // Deactivating the ground hides it from the very next ray, without a frame in between.
    ground->SetActive(false);
    EXPECT_FALSE(s._physics.Raycast(Vec3(3, 10, 4), Vec3(0, -1, 0), 20, hit));
}

}  // namespace
}  // namespace hh::test
