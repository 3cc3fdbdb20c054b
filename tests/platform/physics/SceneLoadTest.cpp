// A scene plays the same whatever the physics world went through before it was loaded.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

// "Pile": crates dropped onto each other, so the order their contacts are solved in shows in
// where they come to rest. "Heap" is a larger scene of its own, played before it.
bool BuildScene(PhysicsScene& s, const std::string& name) {
    s.Ground();
    const int count = name == "Heap" ? 40 : 14;
    for (int i = 0; i < count; ++i) {
        const float x = float(i % 3) * 0.7f + float(i) * 0.013f;
        const float z = float((i / 3) % 2) * 0.6f - float(i) * 0.007f;
        Object* crate = s.Make("Crate", Vec3(x, 0.6f + float(i) * 0.9f, z));
        crate->GetTransform().SetRotation(math::AngleAxis(float(i) * 17.0f, {0, 1, 0}));
        s.With<BoxCollider>(crate);
        s.With<PhysicsBody>(crate)->_mass = 1.0f + float(i % 4);
    }
    return true;
}

std::vector<Vec3> PlayPile(PhysicsScene& s) {
    EXPECT_TRUE(s._engine.LoadSceneNow("Pile"));
    s.Seconds(4);
    std::vector<Vec3> rest;
    for (const auto& root : s.GetWorld().Roots())
        rest.push_back(root->GetTransform().Position());
    return rest;
}

TEST(PhysicsSceneLoad, AScenePlaysTheSameWhateverCameBeforeIt) {
    // A world that played a larger scene first, with rays cast between its frames (as the
    // bot looks at the menu), and a world that plays the pile first.
    PhysicsScene before;
    before._engine.SetSceneLoader(
        [&](Engine&, const std::string& name) { return BuildScene(before, name); });
    ASSERT_TRUE(before._engine.LoadSceneNow("Heap"));
    RaycastHit hit;
    for (int i = 0; i < 150; ++i) {
        before.Steps(1);
        before._physics.Raycast({float(i % 5) - 2, 10, 0.3f}, {0, -1, 0}, 20, hit);
    }
    PhysicsScene fresh;
    fresh._engine.SetSceneLoader(
        [&](Engine&, const std::string& name) { return BuildScene(fresh, name); });
    const std::vector<Vec3> first = PlayPile(fresh);
    const std::vector<Vec3> afterHeap = PlayPile(before);
    const std::vector<Vec3> again = PlayPile(fresh);
    ASSERT_EQ(first.size(), afterHeap.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exactly the same floats: a replay must not drift apart.
        EXPECT_EQ(afterHeap[i], first[i]) << i;
        EXPECT_EQ(again[i], first[i]) << i;
    }
}

}  // namespace
}  // namespace hh::test
