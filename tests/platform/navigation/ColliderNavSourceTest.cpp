#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

using namespace hh;

namespace {
// A walkable floor collider, a static wall across the middle, a trigger and a pushable crate
// that must not count as walls, all baked from the colliders alone.
const char* kYard = R"({"objects": [
  {"name": "Floor", "tag": "Spawnable",
   "components": [{"type": "MeshCollider", "_primitive": "Plane", "_size": [30, 0, 30], "_isWalkable": true}]},
  {"name": "Wall", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "_size": [20, 2, 1]}]},
  {"name": "Trigger Zone", "position": [12, 1, 0],
   "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [6, 2, 1]}]},
  {"name": "Crate", "position": [-12, 0.5, 0],
   "components": [{"type": "PhysicsBody", "_mass": 5}, {"type": "BoxCollider", "_size": [6, 1, 1]}]},
  {"name": "Navigation", "components": [{"type": "NavMeshSurface", "_agentRadius": 0.5}]}
]})";
}  // namespace

TEST(ColliderNavSource, StaticCollidersAreGroundAndWallsOfTheBake) {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    Engine engine;
    PhysicsWorld physics(engine);
    ASSERT_TRUE(SceneLoader::LoadSceneText(engine, kYard, "Yard.json"));
    engine.Frame(1.0 / 60);

    NavPath path;
    ASSERT_TRUE(CalculateNavPath(engine, {0, 0, -5}, {0, 0, 5}, path));
    ASSERT_EQ(path.Status(), NavPathStatus::Complete);
    // The wall spans x in -10..10: the path must go round one of its ends.
    float widest = 0;
    for (const Vec3& corner : path.Corners())
        widest = std::max(widest, std::abs(corner.x));
    EXPECT_GT(widest, 10.0f);
    // Round the end where the trigger and the crate stand: neither blocks the way.
    EXPECT_LT(widest, 11.5f);
    EXPECT_LT(path.Length(),
              2 * std::hypot(10.5f, 4.0f) + 2.5f);  // round the wall's end, no further
}
