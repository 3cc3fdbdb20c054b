#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "localization/LocalizationManager.h"
#include "menu/MenuManagerScript.h"
#include "menu/ProgressKeys.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/assets/Assets.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The packaged "Main Menu" scene over a fresh data folder whose store the test can seed.
class MenuStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();  // the real menu scene names every kind of component
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        Paths::SetDataDir(_data.string());
        ASSERT_TRUE(_store.Open(_data.string()));
        ReportProgress(_store);  // as the app does
        Log::ClearErrors();
        SceneLoader::Install(_engine);
    }
    void TearDown() override { _store.Close(); }
    MenuManagerScript* Menu() { return _engine.GetWorld().FindComponent<MenuManagerScript>(); }

    test::TempDir _tmp{"hh-menu"};
    const fs::path _data = _tmp / "data";
    Engine _engine;
    ProgressStore _store{_engine};
};

}  // namespace

TEST_F(MenuStartTest, MenuSceneStartsWithTextsFirstRunProgressAndDisplays) {
    ProgressStore& store = _store;
    store.Write("Money", 1234567);
    store.Write("Spares", 42);
    ASSERT_TRUE(_engine.LoadSceneNow("Main Menu"));

    EXPECT_EQ(_engine.GetTime().TargetFrameRate(), 60);
    LocalizationManager* localization = LocalizationManager::instance;
    ASSERT_NE(localization, nullptr);
    EXPECT_EQ(ReadBytes(_data / "db"),
              ReadBytes(fs::path(HH_TEST_ASSETS_DIR) / "EN_LocalizationFile.json"));

    MenuManagerScript* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->_currentMenu, MenuManagerScript::Menus::Main);
    EXPECT_TRUE(menu->_isAllowToClick);
    EXPECT_EQ(menu->_levelObject.Get(), _engine.GetWorld().Find("Level"));
    EXPECT_EQ(menu->_canvasObject.Get(), _engine.GetWorld().Find("Canvas"));
    EXPECT_EQ(menu->_moneyText, "1,234,567");
    EXPECT_EQ(menu->_sparesText, "42");
    ASSERT_EQ(menu->_labelTexts.size(), 6u);
    for (const auto& label : menu->_labelTexts) {
        EXPECT_NE(label._text, LocalizationManager::MissingText()) << label._path;
        EXPECT_EQ(label._text, localization->GetLocalizedValue(label._key)) << label._path;
    }
    // Each map's name is both its scene and a key of the table.
    ASSERT_FALSE(menu->_mapsNames.empty());
    EXPECT_EQ(menu->_mapsNames.size(), menu->_mapsPrices.size());
    for (const std::string& map : menu->_mapsNames)
        EXPECT_EQ(localization->GetLocalizedValue(map), map);

    for (const char* key : {"IsFirstTime", "IsMap_0_Researched", "Car_0_IsPurchased",
                            "Weapon_0_IsPurchased", "Weapon_1_IsPurchased", "Weapon_2_IsPurchased"})
        EXPECT_EQ(store.Read(key), 1) << key;
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];

    nlohmann::json report;
    RunReport::Fill(report);
    EXPECT_EQ(report["money"], 1234567);
    EXPECT_EQ(report["spares"], 42);
}

TEST_F(MenuStartTest, SecondVisitReloadsTheTableAndKeepsProgress) {
    ASSERT_TRUE(_engine.LoadSceneNow("Main Menu"));
    LocalizationManager* first = LocalizationManager::instance;
    _store.Write(ProgressKeys::kUsedCarID, 3);
    first->localizedText.clear();  // only a reload can bring the texts back

    _engine.LoadScene("Main Menu");
    _engine.Frame(1.0 / 60);
    _engine.Frame(1.0 / 60);
    EXPECT_EQ(LocalizationManager::instance, first);
    std::vector<LocalizationManager*> managers;
    _engine.GetWorld().FindComponents(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_EQ(first->GetLocalizedValue("Back"), "Back");
    EXPECT_EQ(_store.Read(ProgressKeys::kUsedCarID), 3);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(MenuStartTest, MenuWithoutTheTableOrTheRoomSaysSoAndCarriesOn) {
    ASSERT_TRUE(SceneLoader::LoadSceneText(
        _engine, R"({"objects": [{"name": "M", "components": [{"type": "MenuManagerScript"}]}]})",
        "bare menu"));
    MenuManagerScript* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Log::Errors().size(), 3u);  // no Level, no Canvas, no table
    for (const auto& label : menu->_labelTexts)
        EXPECT_EQ(label._text, LocalizationManager::MissingText());
    EXPECT_EQ(_store.Read(ProgressKeys::kIsFirstTime), 1);
    EXPECT_EQ(menu->_moneyText, "0");
}
