/*
 * Loads physics components from scene text and checks both the working result and the refusals.
 * The first test drives a car and drops a ragdoll from a scene in the fixtures folder; the others
 * build tiny scenes in memory, each with one value under test. Component types must be registered
 * before a scene that names them is loaded, so each test does this itself and can run alone.
 * Errors are collected in a log shared by all scenes, which is why it is cleared before each load.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/assets/Assets.h"

namespace hh::test {
namespace {

// The components as a scene file names them: a car, a trigger on it and a ragdoll.
TEST(PhysicsSceneFileTest, LoadsADrivableCarAndARagdoll) {
    RegisterPhysicsComponents();
    Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
    Log::ClearErrors();
    PhysicsScene s;
    SceneLoader::Install(s._engine);
    ASSERT_TRUE(s._engine.LoadSceneNow("ProvingGround"))
        << (Log::Errors().empty() ? "" : Log::Errors().back());
    World& w = s.GetWorld();
    auto* vehicle = w.Find("Car")->GetComponent<VehicleController>();
    auto* ragdoll = w.Find("Zombie")->GetComponent<RagdollController>();
    ASSERT_TRUE(vehicle && ragdoll);
    // The scene file's wheel reference must resolve to the very object found by its path.
    EXPECT_EQ(vehicle->_wheelRearRight.Get(), w.Find("Car/Wheel RR"));
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Disabled);
    // A rig need not have the full set of bones; this one has five muscles.
    EXPECT_EQ(ragdoll->Muscles().size(), 5u);

    s.Seconds(1);
    vehicle->SetActive(true);
    vehicle->SetInput(0, 1, 0);
    ragdoll->SetState(RagdollState::Frozen);
    s.Seconds(3);
    EXPECT_GT(vehicle->Speed(), 10.0f);
    EXPECT_LT(vehicle->FuelAmount(), 50.0f);
    RaycastHit hit;
    // Probes the ground at z = -100 from a height of 10, with enough length to reach it.
    ASSERT_TRUE(s._physics.Raycast(Vec3(0, 10, -100), Vec3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit._collider->Tag(), "Spawnable");
    // Allows up to 500 more steps, which is 10 seconds, for the ragdoll to come to rest.
    for (int i = 0; i < 500 && !ragdoll->IsFrozen(); ++i)
        s.Steps(1);
    EXPECT_TRUE(ragdoll->IsFrozen());
    // The painter on the head must have left at least one mark during the fall.
    EXPECT_GE(w.Find("Zombie/Hips/Chest/Head")->GetComponent<CollisionPainter>()->PaintCount(), 1);
}

// Enumerations are written by name; a number or an unknown name is an error naming the object.
// Sizes, radii and masses below zero mean nothing: the scene is refused, naming the field.
TEST(PhysicsSceneFileTest, NegativeSizesRadiiAndMassesAreContentErrors) {
    RegisterPhysicsComponents();
    // Each row pairs a component holding one negative value with the part of the message that
    // names its type and field.
    const struct {
        const char* _component;
        const char* _field;
    } cases[] = {
        {R"({"type": "BoxCollider", "_size": [1, 1, -1]})", "BoxCollider: field '_size'"},
        {R"({"type": "SphereCollider", "_radius": -0.5})", "SphereCollider: field '_radius'"},
        {R"({"type": "CapsuleCollider", "_height": -2})", "CapsuleCollider: field '_height'"},
        {R"({"type": "MeshCollider", "_size": [-4, 0, 4]})", "MeshCollider: field '_size'"},
        {R"({"type": "PhysicsBody", "_mass": -70})", "PhysicsBody: field '_mass'"},
    };
    for (const auto& c : cases) {
        PhysicsScene s;
        Log::ClearErrors();
        // The component is wrapped in a single object called Crate, so the message should read
        // "crate.json: Crate: BoxCollider: field '_size'" for the first row.
        const std::string text = std::string(R"({"objects": [{"name": "Crate", "components": [)") +
                                 c._component + "]}]}";
        EXPECT_FALSE(SceneLoader::LoadSceneText(s._engine, text, "crate.json")) << c._component;
        // One bad value gives exactly one error, so the search below cannot match some other
        // complaint.
        ASSERT_EQ(Log::Errors().size(), 1u) << c._component;
        EXPECT_NE(Log::Errors()[0].find(std::string("crate.json: Crate: ") + c._field),
                  std::string::npos)
            << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find("must not be negative"), std::string::npos)
            << Log::Errors()[0];
        // A refused scene leaves nothing behind: the object holding the bad component must not
        // stay in the world.
        EXPECT_TRUE(s.GetWorld().Roots().empty());
    }
}

TEST(PhysicsSceneFileTest, EnumerationsAreReadByName) {
    RegisterPhysicsComponents();
    struct Case {
        const char* value;
        bool loads;
    };
    // The values go into the JSON unchanged, so the inner quotes decide between a name and a
    // number. "Sphere" is a proper string but not one of the accepted names.
    const Case cases[] = {
        {"\"Plane\"", true}, {"\"Box\"", true}, {"1", false}, {"\"Sphere\"", false}, {"77", false}};
    for (const Case& c : cases) {
        Log::ClearErrors();
        PhysicsScene s;
        const std::string text = std::string(R"({"objects": [{"name": "Floor", "components": [
            {"type": "MeshCollider", "_primitive": )") +
                                 c.value + "}]}]}";
        EXPECT_EQ(SceneLoader::LoadSceneText(s._engine, text, "Floor.json"), c.loads) << c.value;
        if (!c.loads) {
            ASSERT_EQ(Log::Errors().size(), 1u);
            EXPECT_NE(Log::Errors()[0].find("Floor.json"), std::string::npos);
            // The message lists the accepted names, so whoever wrote the scene can correct it from
            // the error alone.
            EXPECT_NE(Log::Errors()[0].find("Triangles, Plane, Box"), std::string::npos)
                << Log::Errors()[0];
        }
    }
}

}  // namespace
}  // namespace hh::test
