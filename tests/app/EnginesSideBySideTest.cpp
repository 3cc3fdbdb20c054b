// Two engines in one process, each playing a map of its own: everything a scene registers
// (the navigation surface and the sources of its bake, the run report's sections, what its
// buttons call, its input, its HUD) stays with the engine that loaded it, and one engine going
// leaves the other playing.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RegisterComponents.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/Ui.h"
#include "presentation/CanvasControllerScript.h"
#include "support/DataFolder.h"
#include "support/MapServers.h"

using namespace hh;

namespace {

// A map's servers, with what this test reads of them.
struct MapRig : test::MapServers {
    nlohmann::json Report() const {
        nlohmann::json report;
        engine.Report().Fill(report);
        return report;
    }
    GameManagerScript* Manager() { return GameManagerScript::Instance(engine); }
};

// Ground handed to one engine's bakes from outside its scenes, counting how often it is asked.
struct CountedGround : NavGeometrySource {
    void CollectNavGeometry(World&, NavGeometry& out) const override {
        ++_asked;
        out.AddBox(Mat4(1), Vec3(500, -0.5f, 500), Vec3(4, 1, 4), true);
    }
    mutable int _asked = 0;
};

}  // namespace

TEST(EnginesSideBySide, TwoMapsPlayInOneProcessAndNothingOfOneReachesTheOther) {
    test::DataFolder data{"hh-side-by-side"};
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    RegisterAllComponents();
    Log::ClearErrors();
    auto farm = std::make_unique<MapRig>();
    auto city = std::make_unique<MapRig>();
    CountedGround extra;
    NavGeometrySource::Register(farm->engine, &extra);
    ASSERT_TRUE(farm->Load("Old Farm"));
    ASSERT_TRUE(city->Load("Night City"));
    farm->Frames(120);
    city->Frames(60);

    // Each engine asks its own surface, baked from its own sources.
    NavMeshSurface* farmNav = NavMeshSurface::Active(farm->engine);
    NavMeshSurface* cityNav = NavMeshSurface::Active(city->engine);
    ASSERT_NE(farmNav, nullptr);
    ASSERT_NE(cityNav, nullptr);
    EXPECT_EQ(&farmNav->GetWorld(), &farm->engine.GetWorld());
    EXPECT_EQ(&cityNav->GetWorld(), &city->engine.GetWorld());
    ASSERT_TRUE(farmNav->IsBaked() && cityNav->IsBaked());
    EXPECT_EQ(extra._asked, 1) << "the farm's bake only";

    // Each report holds its own engine's sections.
    nlohmann::json farmReport = farm->Report();
    nlohmann::json cityReport = city->Report();
    EXPECT_EQ(farmReport.at("input").at("framesPolled"), 120);
    EXPECT_EQ(cityReport.at("input").at("framesPolled"), 60);
    EXPECT_EQ(farmReport.at("navigation").at("polygons"), farmNav->Mesh()->PolygonCount());
    EXPECT_EQ(cityReport.at("navigation").at("polygons"), cityNav->Mesh()->PolygonCount());
    for (const char* section : {"game", "zombies", "player", "canvas", "audio", "ads"}) {
        EXPECT_TRUE(farmReport.contains(section)) << section;
        EXPECT_TRUE(cityReport.contains(section)) << section;
    }

    // Each HUD is its own scene's, and a button calls the components of its own scene.
    ASSERT_NE(CanvasControllerScript::Instance(farm->engine), nullptr);
    EXPECT_EQ(&CanvasControllerScript::Instance(farm->engine)->GetWorld(),
              &farm->engine.GetWorld());
    EXPECT_EQ(&CanvasControllerScript::Instance(city->engine)->GetWorld(),
              &city->engine.GetWorld());
    Object* pause = farm->engine.GetWorld().Find("Canvas/Pause Section/Pause Button");
    ASSERT_NE(pause, nullptr);
    pause->GetComponent<Button>()->Press();
    // Each round tells its own game manager what happens.
    ASSERT_NE(farm->Manager(), nullptr);
    ASSERT_NE(city->Manager(), nullptr);
    EXPECT_EQ(&farm->Manager()->GetWorld(), &farm->engine.GetWorld());
    EXPECT_EQ(&city->Manager()->GetWorld(), &city->engine.GetWorld());
    EXPECT_EQ(farm->Manager()->State(), GameManagerScript::GameState::Paused);
    EXPECT_NE(city->Manager()->State(), GameManagerScript::GameState::Paused);
    EXPECT_EQ(farm->engine.GetTime().TimeScale(), 0);
    EXPECT_EQ(city->engine.GetTime().TimeScale(), 1);

    // The city goes; the farm plays on and reports only itself.
    city.reset();
    farm->Frames(30);
    farmReport = farm->Report();
    EXPECT_EQ(farmReport.at("input").at("framesPolled"), 150);
    EXPECT_EQ(farmReport.at("game").at("state"), "paused");
    EXPECT_EQ(NavMeshSurface::Active(farm->engine), farmNav);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
}
