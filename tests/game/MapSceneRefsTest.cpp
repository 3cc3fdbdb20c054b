// A map whose HUD lost a node the game drives does not load: one error names the scene file,
// the object whose component needs the node and the node's path, instead of a panel that
// silently stays dead in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "support/DataFolder.h"
#include "support/MapServers.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

// The shipped assets, linked file by file into a folder of the test's own, with the map HUD
// prefab written out again with one node renamed.
class RenamedHudAssets {
public:
    RenamedHudAssets(const std::string& nodePath, const std::string& newName) {
        const fs::path shipped = HH_TEST_ASSETS_DIR;
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "prefabs")
                fs::create_directory_symlink(entry.path(), _dir / entry.path().filename());
        fs::create_directory(_dir / "prefabs");
        for (const auto& entry : fs::directory_iterator(shipped / "prefabs"))
            if (entry.path().filename() != "MapHud.json")
                fs::create_symlink(entry.path(), _dir / "prefabs" / entry.path().filename());
        nlohmann::json hud = nlohmann::json::parse(std::ifstream(shipped / "prefabs/MapHud.json"));
        if (!nodePath.empty())
            Rename(hud["root"], nodePath, newName);
        std::ofstream(_dir / "prefabs/MapHud.json") << hud.dump(1);
    }
    std::string Dir() const { return _dir.String(); }

private:
    static void Rename(nlohmann::json& entry, const std::string& path, const std::string& name) {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (nlohmann::json& child : entry["children"])
            if (child.value("name", "") == first) {
                if (slash == std::string::npos)
                    child["name"] = name;
                else
                    Rename(child, path.substr(slash + 1), name);
                return;
            }
        FAIL() << "the shipped HUD has no " << path;
    }
    test::TempDir _dir{"hh-hud"};
};

struct MapSceneRefs : testing::Test {
    void SetUp() override {
        RegisterAllComponents();
        Log::ClearErrors();
    }
    void TearDown() override { Paths::SetAssetsDir(HH_TEST_ASSETS_DIR); }
};

}  // namespace

TEST_F(MapSceneRefs, ARenamedHudNodeFailsTheMapWithOneErrorNamingFileObjectAndPath) {
    struct Case {
        const char* map;
        const char* node;
        const char* renamed;
    };
    const Case cases[] = {
        {"Old Farm", "Ads Panel/Timer", "Clock"},
        {"Gas Station", "RoundEnd Panel/Kill Info/Car Kills", "Car Kill Count"},
        {"Night City", "Pause Section/Pause Window/Forfeit/Amount", "Sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const RenamedHudAssets assets(c.node, c.renamed);
        Paths::SetAssetsDir(assets.Dir());
        test::MapServers map;  // a fresh world each time: a world keeps the prefabs it read
        Log::ClearErrors();
        EXPECT_FALSE(SceneLoader::LoadScene(map.engine, c.map));
        EXPECT_TRUE(map.engine.GetWorld().Roots().empty()) << "nothing of the map is loaded";
        ASSERT_EQ(Log::Errors().size(), 1u);
        const std::string file = assets.Dir() + "/scenes/" + c.map + ".json";
        EXPECT_EQ(Log::Errors()[0], file +
                                        ": Game Manager: GameManagerScript: no object at path "
                                        "'Canvas/" +
                                        std::string(c.node) + "'");
    }

    // The same linked assets without the rename: the map loads and its game starts cleanly.
    const RenamedHudAssets assets("", "");
    const test::DataFolder data("hh-hud-data");
    Paths::SetAssetsDir(assets.Dir());
    test::MapServers map;
    Log::ClearErrors();
    EXPECT_TRUE(map.Load("Old Farm"));
    map.Frames(1);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}
