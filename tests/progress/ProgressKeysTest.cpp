/*
 * Checks how progress keys are spelled, how a first start fills the store, and how upgrades and
 * purchases change it, by calling the ProgressKeys functions and then comparing what was stored.
 * The level and price rules run on an in-memory store, while the tests of what survives on disk
 * work in a temporary folder. Two of those disturb the writer on purpose, one by holding the
 * database lock from a second connection and one by killing the writing process. Each then opens a
 * new store and judges by what was left in the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"
#include "support/KilledChild.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::pair<std::string, int64_t>>;

// Every row of the database, in the order the rows were first written.
Rows ReadRows(const std::string& path) {
    Rows rows;
    sqlite3* db = nullptr;
    // Read-only mode keeps SQLite from creating a missing file, so a path without a database gives
    // an empty list.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* all = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM progress ORDER BY rowid", -1, &all, nullptr);
        // A failed prepare, for example when the table does not exist yet, leaves the statement
        // null: the loop is skipped and finalize accepts null.
        while (all && sqlite3_step(all) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                              sqlite3_column_int64(all, 1));
        sqlite3_finalize(all);
    }
    sqlite3_close(db);
    return rows;
}

class ProgressKeysTest : public ::testing::Test {
protected:
    // The error log is shared by the whole process, so errors left by an earlier test would upset
    // the counts made here.
    void SetUp() override { Log::ClearErrors(); }
    test::TempDir _tmp{"hh-keys"};
    // Built from _tmp, so it must stay declared after it. The folder is only named here, not
    // created.
    const fs::path _dir = _tmp / "data";
};

}  // namespace

// The expected texts are written out in full because saved rows are found by them: a changed
// spelling would leave a player's old rows unread.
TEST(ProgressKeysBuildTest, KeysArePrefixDecimalIdAndSuffix) {
    struct Case {
        std::string built;
        const char* expected;
    };
    const Case cases[] = {
        {ProgressKeys::MapResearched(0), "IsMap_0_Researched"},
        {ProgressKeys::MapResearched(2), "IsMap_2_Researched"},
        {ProgressKeys::CarPurchased(0), "Car_0_IsPurchased"},
        {ProgressKeys::CarSpeed(10), "Car_10_Speed"},
        {ProgressKeys::CarFuel(3), "Car_3_Fuel"},
        {ProgressKeys::WeaponPurchased(2), "Weapon_2_IsPurchased"},
        {ProgressKeys::WeaponDamage(100), "Weapon_100_Damage"},
        {ProgressKeys::WeaponAmmo(7), "Weapon_7_Ammo"},
        {ProgressKeys::CarSpeed(std::numeric_limits<int32_t>::max()), "Car_2147483647_Speed"},
        {std::string(ProgressKeys::kIsFirstTime), "IsFirstTime"},
        {std::string(ProgressKeys::kUsedCarID), "UsedCarID"},
        {std::string(ProgressKeys::kUsedWeaponID), "UsedWeaponID"},
        {std::string(ProgressKeys::kMoney), "Money"},
        {std::string(ProgressKeys::kSpares), "Spares"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST_F(ProgressKeysTest, FirstRunWritesTheEightStartingValuesOnceOnly) {
    const std::string path = (_dir / ProgressStore::kFileName).string();
    {
        // This store is gone before ReadRows opens the file through its own connection.
        ProgressStore store;
        ASSERT_TRUE(store.Open(_dir.string()));
        EXPECT_TRUE(ProgressKeys::RunFirstTimeInitialization(store));
    }
    // Compared with the order of writing included. The test later changes entry 6, UsedCarID, by
    // its index.
    const Rows firstRun = {{"IsFirstTime", 1},
                           {"IsMap_0_Researched", 1},
                           {"Car_0_IsPurchased", 1},
                           {"Weapon_0_IsPurchased", 1},
                           {"Weapon_1_IsPurchased", 1},
                           {"Weapon_2_IsPurchased", 1},
                           {"UsedCarID", 0},
                           {"UsedWeaponID", 0}};
    EXPECT_EQ(ReadRows(path), firstRun);

    ProgressStore store;
    ASSERT_TRUE(store.Open(_dir.string()));
    // None of these keys has a row yet, so this also checks that an absent key reads as 0.
    for (const char* key : {"Money", "Spares", "Car_0_Speed", "Car_0_Fuel", "Weapon_0_Damage",
                            "Weapon_0_Ammo", "IsMap_1_Researched", "Weapon_3_IsPurchased"})
        EXPECT_EQ(store.Read(key), 0) << key;

    // Later starts leave every key as the player left it.
    store.Write("UsedCarID", 3);
    store.Write("Money", 250);
    EXPECT_FALSE(ProgressKeys::RunFirstTimeInitialization(store));
    EXPECT_FALSE(ProgressKeys::RunFirstTimeInitialization(store));
    Rows changed = firstRun;
    changed[6].second = 3;
    changed.emplace_back("Money", 250);
    store.Close();
    Rows stored = ReadRows(path);
    // Only the content matters in this comparison, so both lists are sorted and the row order
    // after an overwrite plays no part.
    std::sort(stored.begin(), stored.end());
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(stored, changed);
    EXPECT_TRUE(Log::Errors().empty());
}

// Another program holding the store through the first start: the eight values land together
// or not at all, never key by key, and the next start gives them.
TEST_F(ProgressKeysTest, AFirstStartOnALockedStoreWritesAllOrNoneAndTheNextStartCompletesIt) {
    using namespace std::chrono_literals;
    const std::string path = (_dir / ProgressStore::kFileName).string();
    const struct {
        const char* _name;
        // A function rather than a lock, so that the lock is taken only once the case's database
        // exists. The shared_ptr<void> holds either lock type and still runs the right destructor.
        std::function<std::shared_ptr<void>()> _lock;
    } cases[] = {
        {"held all along",
         [&] { return std::make_shared<test::StoreLock>(path, test::StoreLock::Kind::Write); }},
        {"read and write held all along",
         [&] { return std::make_shared<test::StoreLock>(path, test::StoreLock::Kind::Exclusive); }},
        // Longer than a store would wait, with short gaps a key-by-key write slips into.
        {"taken again and again",
         [&] { return std::make_shared<test::FlappingStoreLock>(path, 2500ms, 50ms); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._name);
        // Rows left by the previous case would make this start look like a later one.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Log::ClearErrors();
        { ProgressStore().Open(_dir.string()); }  // an empty store, as a first start finds it
        {
            ProgressStore store;
            std::shared_ptr<void> other = c._lock();
            std::this_thread::sleep_for(20ms);
            // The result is ignored because the lock is already held at this point; what counts is
            // the state of the file afterwards.
            store.Open(_dir.string());
            const bool wrote = ProgressKeys::RunFirstTimeInitialization(store);
            // Writes 40, 41 and 42 in turn; the last one is what the next start must find.
            for (int i = 0; i < 3; ++i) {
                store.Write(ProgressKeys::kMoney, 40 + i);  // the run plays on and writes more
                std::this_thread::sleep_for(150ms);
            }
            // The lock goes while the store is still alive, so that writes held up until now can
            // reach the file before the store's scope ends.
            other.reset();
            if (!wrote) {
                ASSERT_GE(Log::Errors().size(), 1u);
                // Other errors may be logged beside it, but the failed first run must be reported
                // exactly once.
                EXPECT_EQ(std::count_if(Log::Errors().begin(), Log::Errors().end(),
                                        [](const std::string& e) {
                                            return e.find("first-run progress") !=
                                                   std::string::npos;
                                        }),
                          1);
            }
        }
        Rows rows = ReadRows(path);
        // Money is left out because the run wrote it separately, whether or not the first-run
        // values landed.
        const auto first = std::count_if(rows.begin(), rows.end(), [](const auto& row) {
            return row.first != ProgressKeys::kMoney;
        });
        EXPECT_TRUE(first == 0 || first == 8) << first << " of the eight first-run values";

        ProgressStore next;
        ASSERT_TRUE(next.Open(_dir.string()));
        // With no first-run rows in the file the next start must write them; with all eight
        // present it must decline.
        EXPECT_EQ(ProgressKeys::RunFirstTimeInitialization(next), first == 0);
        for (const std::string& key :
             {std::string(ProgressKeys::kIsFirstTime), ProgressKeys::MapResearched(0),
              ProgressKeys::CarPurchased(0), ProgressKeys::WeaponPurchased(2)})
            EXPECT_EQ(next.Read(key), 1) << key;
        EXPECT_EQ(next.Read(ProgressKeys::kMoney), 42) << "what the run wrote later is saved";
    }
}

TEST_F(ProgressKeysTest, UpgradeRaisesOneLevelAndPaysTheNewLevelInSpares) {
    struct Case {
        int32_t level, spares;
        bool done;
        int32_t levelAfter, sparesAfter;
        // Defaults to the member before it, so a case names it only when the row keeps a raw
        // value: a stored 99 is reported as 5 but stays 99.
        int32_t storedAfter = levelAfter;  // differs from the level reached when out of range
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The price is the level being reached: going from 4 to 5 costs 5, so 10 spares leave 5, while
    // going from 2 to 3 with 2 spares is refused.
    const Case cases[] = {
        {0, 1, true, 1, 0},
        {0, 0, false, 0, 0},
        {2, 3, true, 3, 0},
        {2, 2, false, 2, 2},
        {4, 10, true, 5, 5},
        {5, 100, false, 5, 100},
        // A level edited by hand reads clamped to 0..5: below zero it costs what level 0 does
        // and never pays spares back; above the cap it cannot be raised.
        {-100, 0, false, 0, 0, -100},
        {-100, 1, true, 1, 0},
        {kMin, 5, true, 1, 4},
        {99, 100, false, 5, 100, 99},
        {kMax, kMax, false, 5, kMax, kMax},
    };
    ProgressStore store;
    store.OpenInMemory();
    const std::string key = ProgressKeys::WeaponDamage(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", spares " << c.spares);
        store.Write(key, c.level);
        store.Write(ProgressKeys::kSpares, c.spares);
        // No case expects -1, so a refused upgrade that failed to report the level would show.
        int32_t reached = -1;
        EXPECT_EQ(ProgressKeys::Upgrade(store, key, reached), c.done);
        EXPECT_EQ(reached, c.levelAfter);
        EXPECT_EQ(store.Read(key), c.storedAfter);
        EXPECT_EQ(store.Read(ProgressKeys::kSpares), c.sparesAfter);
    }
}

TEST(ProgressLevelsTest, LevelsMultiplyStrengthAndAmmunitionInWholeSteps) {
    struct Case {
        int32_t level;
        float strength;  // of a base of 10
        int32_t ammo;    // of a base of 10
    };
    // Strength grows by 0.4 of the base per level, and ammunition follows the same factor rounded
    // down: level 3 gives 2.2, so 22 strength but 20 rounds.
    const Case cases[] = {{0, 10.0f, 10}, {1, 14.0f, 10}, {2, 18.0f, 10},
                          {3, 22.0f, 20}, {4, 26.0f, 20}, {5, 30.0f, 30}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ProgressKeys::LevelMultiplied(10.0f, c.level), c.strength) << c.level;
        EXPECT_EQ(ProgressKeys::AmmoForLevel(10, c.level), c.ammo) << c.level;
    }
    // Three times the largest int32_t would overflow, so the result must stop at the maximum.
    EXPECT_EQ(ProgressKeys::AmmoForLevel(std::numeric_limits<int32_t>::max(), 5),
              std::numeric_limits<int32_t>::max());
}

TEST(ProgressPurchaseTest, APurchaseChecksOwnershipAndMoneyAgainAndWritesBothOrNothing) {
    struct Case {
        int32_t owned, money, price;
        bool done;
        int32_t moneyAfter;
    };
    // Money equal to the price is enough and a price of 0 is allowed, but a negative price is
    // refused, as it would pay the buyer.
    const Case cases[] = {
        {0, 1500, 1500, true, 0},
        {0, 1499, 1500, false, 1499},
        {1, 9000, 1500, false, 9000},
        {0, 100, 0, true, 100},
        {0, 100, -5, false, 100},
        // A flag edited by hand reads clamped to 0/1: 2 is owned, -1 is not.
        {2, 9000, 1500, false, 9000},
        {-1, 1500, 1500, true, 0},
    };
    ProgressStore store;
    store.OpenInMemory();
    const std::string flag = ProgressKeys::CarPurchased(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "owned " << c.owned << ", money " << c.money << ", price " << c.price);
        store.Write(flag, c.owned);
        store.Write(ProgressKeys::kMoney, c.money);
        EXPECT_EQ(ProgressKeys::Purchase(store, flag, c.price), c.done);
        // A refusal leaves the raw flag alone, so 2 stays 2, while a purchase over -1 stores 1.
        EXPECT_EQ(store.Read(flag), c.done ? 1 : c.owned);
        EXPECT_EQ(store.Read(ProgressKeys::kMoney), c.moneyAfter);
    }
}

TEST_F(ProgressKeysTest, APurchaseCutShortByAKillNeverGivesAVehicleAwayOrLosesMoney) {
    // The money covers 142857 purchases, so the buyer does not run out before the test has its
    // thirty reports.
    constexpr int32_t kStart = 1000000, kPrice = 7;
    fs::create_directories(_dir);
    // Buys one vehicle after another as fast as it can, reporting each once it returned.
    test::KilledChild buyer([this](const test::KilledChild::Report& report) {
        // Opened inside the child because a SQLite connection must not be carried across a fork;
        // the parent opens its own after the kill.
        ProgressStore store;
        if (!store.Open(_dir.string()))
            return 3;
        store.Write(ProgressKeys::kMoney, kStart);
        for (int32_t i = 0;; ++i) {
            if (!ProgressKeys::Purchase(store, ProgressKeys::CarPurchased(i), kPrice))
                return 5;
            // Sent only after Purchase has returned, so every step the parent hears of must
            // already be safe from the kill.
            report(i);
        }
    });
    ASSERT_TRUE(buyer.Started());
    // Steps count from 0, so the thirtieth report carries 29.
    const int32_t acknowledged = buyer.AwaitReports(30);
    ASSERT_GE(acknowledged, 0) << "the buyer ended before its thirtieth purchase";
    // Kill also waits for the child to end, so no writer is left when the store is opened below.
    ASSERT_TRUE(buyer.Kill()) << "the buyer ended on its own";

    ProgressStore store;
    ASSERT_TRUE(store.Open(_dir.string()));
    int32_t owned = 0;
    while (store.Read(ProgressKeys::CarPurchased(owned)) == 1)
        ++owned;
    // A count against an index: step 29 acknowledged means at least 30 owned. There may be more,
    // since the buyer keeps going until the signal lands.
    EXPECT_GT(owned, acknowledged);
    // The loop stopped at the first car not owned; the one after it must be missing too, or a
    // purchase was lost in between.
    EXPECT_EQ(store.Read(ProgressKeys::CarPurchased(owned + 1)), 0);
    // Flag and payment must have landed together: 30 cars leave 1000000 - 210 = 999790, and one
    // half-finished purchase would put this off by 7.
    EXPECT_EQ(store.Read(ProgressKeys::kMoney), kStart - kPrice * owned);
}
