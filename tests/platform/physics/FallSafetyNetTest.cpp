// A body that leaves the level and falls far below it is put back on the nearest walkable
// point with one warning line, rather than falling for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PhysicsTestScene.h"

using namespace hh;
using hh::test::PhysicsScene;

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(FallSafetyNet, ABodyFallenOffTheLevelIsPutBackOnTheNearestWalkablePoint) {
    PhysicsScene scene;
    Object* ground = scene.Ground(10);  // x and z from -5 to 5
    ground->GetComponent<MeshCollider>()->_isWalkable = true;
    // A bare solid that is not walkable does not count as the level's floor.
    Object* ledge = scene.Make("Ledge", Vec3(0, -20, 0));
    scene.With<BoxCollider>(ledge)->_size = Vec3(1, 1, 1);

    Object* walker = scene.Make("Walker", Vec3(20, 1, 3));
    scene.With<SphereCollider>(walker)->_radius = 0.4f;
    scene.With<PhysicsBody>(walker);
    // A body under another body (a limb of a ragdoll) follows its owner and is left alone.
    Object* limb = scene.Make("Limb", Vec3(30, 1, 0), walker);
    scene.With<SphereCollider>(limb)->_radius = 0.2f;
    scene.With<PhysicsBody>(limb);

    ::testing::internal::CaptureStderr();
    scene.Seconds(4);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "fell below the level"), 1u) << err;
    EXPECT_NE(err.find("'Walker'"), std::string::npos) << err;

    const Vec3 at = walker->GetTransform().Position();
    EXPECT_NEAR(at.x, 4, 1e-3) << "the nearest point a step inside the edge";
    EXPECT_NEAR(at.z, 3, 1e-3);
    EXPECT_NEAR(at.y, 0.4, 0.1) << "standing on the ground again";
    EXPECT_NEAR(walker->GetComponent<PhysicsBody>()->Velocity().y, 0, 0.1);
}

TEST(FallSafetyNet, WithoutAWalkableSurfaceNothingIsMoved) {
    PhysicsScene scene;
    Object* faller = scene.Make("Faller", Vec3(0, 0, 0));
    scene.With<SphereCollider>(faller)->_radius = 0.4f;
    scene.With<PhysicsBody>(faller);
    ::testing::internal::CaptureStderr();
    scene.Seconds(4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_LT(faller->GetTransform().Position().y, -50);
}

}  // namespace
