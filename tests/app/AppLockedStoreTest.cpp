// The game started while another program holds its progress store: the menu does not wait
// for the lock on every write, the first-run values are not half-written, and the next start
// gives them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppRun.h"
#include "platform/store/Store.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace {

struct RunResult : hh::test::CapturedRun {
    nlohmann::json _report;
};

RunResult RunMenu(const std::string& dataDir) {
    const hh::test::TempDir dir("hh-locked-run");
    const std::string report = (dir / "report.json").string();
    RunResult run;
    static_cast<hh::test::CapturedRun&>(run) = hh::test::RunCapturing(
        {"hordehunt", "--headless", "--scene", "Main Menu", "--assets", HH_TEST_ASSETS_DIR,
         "--data-dir", dataDir, "--frames", "2", "--report", report});
    std::ifstream(report) >> run._report;
    return run;
}

int StoredKeys(const std::string& path) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM progress", -1, &rows, nullptr);
        if (rows && sqlite3_step(rows) == SQLITE_ROW)
            count = sqlite3_column_int(rows, 0);
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return count;
}

TEST(AppLockedStore, TheMenuStartsAtOnceWritesNoHalfFirstRunAndTheNextStartCompletesIt) {
    const struct {
        const char* _name;
        hh::test::StoreLock::Kind _kind;
    } cases[] = {
        {"a long write transaction", hh::test::StoreLock::Kind::Write},
        {"an exclusive lock", hh::test::StoreLock::Kind::Exclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._name);
        const hh::test::TempDir dir("hh-locked-store");
        const std::string data = (dir / "data").string();
        const std::string path = (dir / "data" / hh::ProgressStore::kFileName).string();
        { hh::ProgressStore().Open(data); }  // a fresh install's empty store
        RunResult locked;
        {
            hh::test::StoreLock other(path, c._kind);
            locked = RunMenu(data);
            EXPECT_EQ(locked._status, 0) << locked._stderr;
            EXPECT_NE(locked._stderr.find("first-run progress"), std::string::npos)
                << locked._stderr;
            EXPECT_LE(std::count(locked._stderr.begin(), locked._stderr.end(), '\n'), 2)
                << locked._stderr;
        }
        EXPECT_EQ(StoredKeys(path), 0);
        const RunResult next = RunMenu(data);
        EXPECT_EQ(next._status, 0);
        EXPECT_EQ(next._stderr, "");
        EXPECT_EQ(StoredKeys(path), 8);
        // The first try waits a moment for the lock and nothing after it does; every write
        // used to wait in turn, 18 s in all.
        EXPECT_EQ(locked._report.at("store").at("lockWaits"), 1) << locked._report.dump();
        EXPECT_EQ(next._report.at("store").at("lockWaits"), 0);
    }
}

}  // namespace
