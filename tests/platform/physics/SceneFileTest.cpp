#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/assets/Assets.h"

namespace hh::test {
namespace {

// The components as a scene file names them: a car, a trigger on it and a ragdoll.
TEST(PhysicsSceneFileTest, LoadsADrivableCarAndARagdoll) {
    RegisterPhysicsComponents();
    Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
    SceneLoader::ForgetPrefabs();
    Log::ClearErrors();
    PhysicsScene s;
    SceneLoader::Install(s._engine);
    ASSERT_TRUE(s._engine.LoadSceneNow("ProvingGround"))
        << (Log::Errors().empty() ? "" : Log::Errors().back());
    World& w = s.GetWorld();
    auto* vehicle = w.Find("Car")->GetComponent<VehicleController>();
    auto* ragdoll = w.Find("Zombie")->GetComponent<RagdollController>();
    ASSERT_TRUE(vehicle && ragdoll);
    EXPECT_EQ(vehicle->_wheelRearRight.Get(), w.Find("Car/Wheel RR"));
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Disabled);
    EXPECT_EQ(ragdoll->Muscles().size(), 5u);

    s.Seconds(1);
    vehicle->SetActive(true);
    vehicle->SetInput(0, 1, 0);
    ragdoll->SetState(RagdollState::Frozen);
    s.Seconds(3);
    EXPECT_GT(vehicle->Speed(), 10.0f);
    EXPECT_LT(vehicle->FuelAmount(), 50.0f);
    RaycastHit hit;
    ASSERT_TRUE(s._physics.Raycast(Vec3(0, 10, -100), Vec3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit._collider->Tag(), "Spawnable");
    for (int i = 0; i < 500 && !ragdoll->IsFrozen(); ++i)
        s.Steps(1);
    EXPECT_TRUE(ragdoll->IsFrozen());
    EXPECT_GE(w.Find("Zombie/Hips/Chest/Head")->GetComponent<CollisionPainter>()->PaintCount(), 1);
}

}  // namespace
}  // namespace hh::test
