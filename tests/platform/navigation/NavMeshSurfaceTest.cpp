/*
 * Loads small JSON scenes by name and checks what goes into the baked navigation mesh, when the
 * bake happens and how path queries answer when there is no mesh. The fixture's loader looks each
 * name up in its map of scene texts. A test loads a scene, usually runs one frame, then queries
 * between two points and inspects the shared path.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"

using namespace hh;

namespace {

// Ground 40 x 40 with its top at y = 0, and a wall turned to run along z from -6 to 6.
const char* kWalledYard = R"({"objects": [
  {"name": "Level", "children": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "NavMeshBox", "_size": [40, 1, 40], "_walkable": true}]},
    {"name": "Wall", "position": [0, 1, 0], "rotation": [0, 90, 0],
     "components": [{"type": "NavMeshBox", "_size": [12, 2, 1]}]},
    {"name": "Open Gate", "active": false, "position": [-4, 1, 0],
     "components": [{"type": "NavMeshBox", "_size": [1, 2, 40]}]},
    {"name": "Ghost Wall", "position": [4, 1, 0],
     "components": [{"type": "NavMeshBox", "enabled": false, "_size": [1, 2, 40]}]}
  ]},
  {"name": "Navigation", "components": [{"type": "NavMeshSurface", "_agentRadius": 0.6}]}
]})";

const char* kEmptyField = R"({"objects": [
  {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]}
]})";

const char* kNoNavigation = R"({"objects": [{"name": "Nothing"}]})";

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavigationComponents();
        // The error log outlives a single test, and the tests that count errors need it to start
        // empty.
        Log::ClearErrors();
        _engine.SetSceneLoader([this](Engine& e, const std::string& name) {
            return SceneLoader::LoadSceneText(e, _scenes.at(name), name + ".json");
        });
    }
    bool Load(const std::string& name) { return _engine.LoadSceneNow(name); }

    std::map<std::string, std::string> _scenes{
        {"Walled Yard", kWalledYard}, {"Empty Field", kEmptyField}, {"Nothing", kNoNavigation}};
    // Declared after the scene map so that it is destroyed first: its loader reads that map
    // through the captured fixture.
    Engine _engine;
    NavPath _path;
};

// Stands in for the level's colliders: ground handed over from outside the scene.
struct FloorSource : NavGeometrySource {
    void CollectNavGeometry(World&, NavGeometry& out) const override {
        out.AddBox(Mat4(1), Vec3(0, -0.5f, 0), Vec3(20, 1, 20), true);
    }
};

}  // namespace

TEST_F(NavMeshSurfaceTest, BakesTheSceneBoxesBeforeTheFirstFrame) {
    ASSERT_TRUE(Load("Walled Yard"));
    _engine.Frame(1.0 / 60);
    NavMeshSurface* surface = NavMeshSurface::Active(_engine);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->IsBaked()) << surface->BakeError();
    EXPECT_EQ(surface->Mesh()->Settings()._agentRadius, 0.6f);

    // The turned wall blocks the straight line; the inactive and disabled boxes block nothing.
    ASSERT_TRUE(CalculateNavPath(_engine, Vec3(-8, 0, 1), Vec3(8, 0, -1), _path));
    // Open Gate and Ghost Wall each run the full 40 units of the ground along z, so either one, if
    // baked, would cut start from goal and no complete path could exist.
    EXPECT_EQ(_path.Status(), NavPathStatus::Complete);
    // With fewer than three corners the loop below would have no inner corner to check and would
    // pass without testing anything.
    ASSERT_GE(_path.CornerCount(), 3);
    for (int i = 1; i + 1 < _path.CornerCount(); ++i) {
        // The wall ends at z = ±6 and is 1 thick in x. With a 0.6 agent radius the turns belong
        // near |z| = 6.6 and |x| = 1.1, inside both bounds.
        EXPECT_GT(std::abs(_path.Corner(i).z), 6.0f);
        EXPECT_LT(std::abs(_path.Corner(i).x), 2.0f);
    }

    nlohmann::json report;
    _engine.Report().Fill(report);
    EXPECT_EQ(report["navigation"]["baked"], true);
    EXPECT_GT(report["navigation"]["polygons"].get<int>(), 0);
}

TEST_F(NavMeshSurfaceTest, QueryBeforeTheSurfaceStartsBakesAtOnce) {
    ASSERT_TRUE(Load("Walled Yard"));
    // No frame has run since the load, so the query itself has to bring about the bake.
    EXPECT_TRUE(CalculateNavPath(_engine, Vec3(-8, 0, 1), Vec3(8, 0, -1), _path));
    EXPECT_GE(_path.CornerCount(), 3);
}

TEST_F(NavMeshSurfaceTest, SceneWithoutGroundLogsOnceAndFailsEveryQuery) {
    ASSERT_TRUE(Load("Empty Field"));
    _engine.Frame(1.0 / 60);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CalculateNavPath(_engine, Vec3(0), Vec3(1, 0, 0), _path));
        EXPECT_EQ(_path.Status(), NavPathStatus::Failed);
    }
    // One frame and three failed queries must leave a single entry; the assert also guards the
    // index below.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Navigation"), std::string::npos) << Log::Errors()[0];
}

TEST_F(NavMeshSurfaceTest, NextSceneWithoutSurfaceHasNoPaths) {
    ASSERT_TRUE(Load("Walled Yard"));
    _engine.Frame(1.0 / 60);
    ASSERT_TRUE(CalculateNavPath(_engine, Vec3(-8, 0, 1), Vec3(8, 0, -1), _path));
    ASSERT_TRUE(Load("Nothing"));
    EXPECT_EQ(NavMeshSurface::Active(_engine), nullptr);
    EXPECT_FALSE(CalculateNavPath(_engine, Vec3(-8, 0, 1), Vec3(8, 0, -1), _path));
    // The path still held corners from the first scene, so zero shows that a failed query clears
    // it.
    EXPECT_EQ(_path.CornerCount(), 0);
}

TEST_F(NavMeshSurfaceTest, RegisteredSourcesJoinTheBake) {
    FloorSource floor;
    // Registered before the load so that the source is there whenever the bake runs.
    NavGeometrySource::Register(_engine, &floor);
    ASSERT_TRUE(Load("Empty Field"));
    _engine.Frame(1.0 / 60);
    // The engine outlives this local source and was given its address, so it is withdrawn before
    // the test ends. The query after it relies on the mesh already baked.
    NavGeometrySource::Unregister(_engine, &floor);
    EXPECT_TRUE(CalculateNavPath(_engine, Vec3(-5, 0, 0), Vec3(5, 0, 0), _path));
    EXPECT_TRUE(Log::Errors().empty());
}
