#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"

// A player's first visit with money in the bank, played by taps alone: the store ends with the
// new flags and levels, paid for exactly, and the run ends in the map it started.
TEST(MenuRun, TapsResearchAMapBuyAndUpgradeAVehicleAndStartTheMap) {
    const hh::test::TempDir dir("hh-menu-run");
    const std::string data = (dir / "data").string();
    hh::ProgressStore store;
    ASSERT_TRUE(store.Open(data));
    store.Write("Money", 100000);
    store.Write("Spares", 50);
    store.Close();

    const std::string report = (dir / "report.json").string();
    const std::string script =
        std::string(HH_TEST_FIXTURES_DIR) + "/menu_research_buy_upgrade_play.txt";
    const std::vector<std::string> args = {
        "hordehunt",        "--headless", "--scene",  "Main Menu", "--assets",
        HH_TEST_ASSETS_DIR, "--data-dir", data,       "--frames",  "720",
        "--replay",         script,       "--report", report};
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    ASSERT_EQ(hh::RunApp(int(argv.size()), argv.data()), 0);

    nlohmann::json json;
    std::ifstream(report) >> json;
    EXPECT_EQ(json["scene"], "Gas Station");
    EXPECT_TRUE(json["errors"].empty()) << json["errors"].dump();
    ASSERT_TRUE(store.Open(data));
    EXPECT_EQ(store.Read("IsMap_1_Researched"), 1);
    EXPECT_EQ(store.Read("Car_1_IsPurchased"), 1);
    EXPECT_EQ(store.Read("UsedCarID"), 1);
    EXPECT_EQ(store.Read("Car_1_Speed"), 2);
    EXPECT_EQ(store.Read("Car_1_Fuel"), 0);
    EXPECT_EQ(store.Read("Money"), 100000 - 800 - 1200);  // the map's and the vehicle's prices
    EXPECT_EQ(store.Read("Spares"), 50 - 1 - 2);
}
