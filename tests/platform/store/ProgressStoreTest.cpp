/*
 * Tests ProgressStore, which keeps 32-bit numbers under string keys in an SQLite file, mostly
 * against real files in a folder made for each test. The cases cover plain use, killed writers,
 * broken files, files that cannot be opened for now, batches and files locked by another program.
 * Most follow one path: prepare the file, open a store and use it, then open a second store to see
 * what reached the disk. The process-wide error log is part of what is checked, so its count has
 * to start from zero in each test and table row.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "support/FileBytes.h"
#include "support/KilledChild.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

namespace {

// Stored values are held to this range, although writes and additions take 64-bit numbers.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A fresh, empty folder per test, removed afterwards.
class ProgressStoreTest : public ::testing::Test {
protected:
    // The log outlives a single test, and many tests expect an exact number of errors.
    void SetUp() override { Log::ClearErrors(); }
    // Empties the folder for the next case of a table.
    void ClearDir() const {
        // Takes the entries and leaves the folder, so _dir stays valid. remove_all also copes with
        // an entry that is itself a folder.
        for (const auto& entry : fs::directory_iterator(_dir))
            fs::remove_all(entry.path());
    }
    std::string Dir() const { return _dir.string(); }
    std::string DbPath() const { return (_dir / ProgressStore::kFileName).string(); }

    // Lists the databases that were moved aside. Their -wal and -shm companions are skipped, so
    // one broken store counts once however many files it had. The order is whatever the directory
    // gives.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("progress.db.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    // Must be declared before _dir, which is initialised from it.
    test::TempDir _tmp{"hh-store"};
    const fs::path _dir = _tmp.Path();
};

// Builds a real database with enough rows to span several pages, then closes it cleanly.
void MakeDatabase(const std::string& dir, int rows) {
    ProgressStore store;
    ASSERT_TRUE(store.Open(dir));
    // Row i holds the value i, so a test can tell whether a given row survived; the long keys help
    // fill pages.
    for (int i = 0; i < rows; ++i)
        store.Write("Key_" + std::to_string(i) + "_Padding_Padding", i);
}

}  // namespace

TEST_F(ProgressStoreTest, MissingKeyReadsZeroAndWritesCreateOrReplace) {
    ProgressStore store;
    ASSERT_TRUE(store.Open(Dir()));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), DbPath());
    EXPECT_EQ(store.Read("Money"), 0);
    store.Write("Money", 250);
    store.Write("Spares", -7);
    EXPECT_EQ(store.Read("Money"), 250);
    store.Write("Money", 40);
    EXPECT_EQ(store.Read("Money"), 40);
    EXPECT_EQ(store.Read("Spares"), -7);
    EXPECT_EQ(store.Read("money"), 0) << "keys are case-sensitive";
    store.Close();

    // Survives a restart, and the file holds exactly one row per key.
    ProgressStore reopened;
    ASSERT_TRUE(reopened.Open(Dir()));
    EXPECT_EQ(reopened.Read("Money"), 40);
    EXPECT_EQ(reopened.Read("Spares"), -7);
    reopened.Close();
    // Counts the rows through SQLite itself, since the store's own reads could not reveal a
    // duplicate. Money was written twice and two spellings were read without being found, yet two
    // rows are expected: Money and Spares.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM progress", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 2);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(ProgressStoreTest, ValuesSaturateAtThe32BitLimits) {
    ProgressStore store;
    store.OpenInMemory();
    struct Case {
        int64_t written;
        int32_t read;
    };
    // Saturating differs from cutting off the upper bits: 1 << 40 has nothing in its low 32 bits
    // and would turn into 0, where kMax is expected. The limits themselves must pass through
    // unchanged.
    for (const Case& c : {Case{int64_t(kMax) + 1, kMax}, Case{int64_t(1) << 40, kMax},
                          Case{int64_t(kMin) - 1, kMin}, Case{kMax, kMax}, Case{kMin, kMin},
                          Case{std::numeric_limits<int64_t>::max(), kMax}}) {
        store.Write("V", c.written);
        EXPECT_EQ(store.Read("V"), c.read) << c.written;
    }

    store.Write("Money", kMax - 10);
    EXPECT_EQ(store.Add("Money", 100), kMax) << "a huge money total must not turn negative";
    EXPECT_EQ(store.Read("Money"), kMax);
    store.Write("Money", kMin + 5);
    // This sum lies below the 64-bit range as well, so clamping after a plain 64-bit addition
    // would come too late.
    EXPECT_EQ(store.Add("Money", std::numeric_limits<int64_t>::min()), kMin);
    store.Write("Spares", 10);
    EXPECT_EQ(store.Add("Spares", -3), 7);
    // A key that was never written counts from 0.
    EXPECT_EQ(store.Add("Never", 5), 5);
    EXPECT_EQ(store.Read("Spares"), 7);
}

TEST_F(ProgressStoreTest, WritesSurviveAProcessKilledRightAfterThem) {
    // Writes as fast as it can and reports each write once it has returned.
    test::KilledChild writer([this](const test::KilledChild::Report& report) {
        ProgressStore store;
        if (!store.Open(Dir()))
            return 3;
        // Money is overwritten in every round while each Key_i is new, so afterwards Money shows
        // how far the writer got and the keys show whether a write in between is missing.
        for (int32_t i = 1;; ++i) {
            store.Write("Money", i);
            store.Write("Key_" + std::to_string(i), i);
            // Sent after both writes have returned, so a reported number promises that both are on
            // disk.
            report(i);
        }
    });
    ASSERT_TRUE(writer.Started());
    const int32_t acknowledged = writer.AwaitReports(20);
    ASSERT_GT(acknowledged, 0) << "the writer ended before its twentieth write";
    ASSERT_TRUE(writer.Kill()) << "the writer ended on its own";

    ProgressStore store;
    ASSERT_TRUE(store.Open(Dir()));
    EXPECT_TRUE(AsideFiles().empty()) << "a killed writer must leave a usable database";
    // The child keeps writing between the last report counted here and the kill, so Money may be
    // ahead: with 20 acknowledged, 23 is fine and 19 is a loss.
    EXPECT_GE(store.Read("Money"), acknowledged);
    for (int32_t i = 1; i <= acknowledged; ++i)
        ASSERT_EQ(store.Read("Key_" + std::to_string(i)), i) << "acknowledged write lost";
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(ProgressStoreTest, BrokenDatabaseIsMovedAsideByteForByteAndAFreshStoreStarts) {
    // Each make leaves one unusable file at path; those that need a real database first build it
    // in dir.
    struct Case {
        const char* name;
        void (*make)(const std::string& dir, const std::string& path);
    };
    const Case cases[] = {
        {"text instead of a database",
         [](const std::string&, const std::string& path) {
             WriteBytes(path, std::string(5000, 'x') + "not a database");
         }},
        {"header smashed",
         [](const std::string& dir, const std::string& path) {
             MakeDatabase(dir, 10);
             std::string bytes = ReadBytes(path);
             // The first 16 bytes of an SQLite file are its signature; everything after them stays
             // intact.
             for (size_t i = 0; i < 16; ++i)
                 bytes[i] = char(0xA5);
             WriteBytes(path, bytes);
         }},
        {"pages smashed",
         [](const std::string& dir, const std::string& path) {
             MakeDatabase(dir, 400);
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 4096u * 3);
             // Starts past the first 4096 bytes, so the signature and header still look right and
             // the damage has to be noticed further in. The size check above makes sure there is
             // enough file left to damage.
             for (size_t i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = char(i * 31);
             WriteBytes(path, bytes);
         }},
        {"truncated",
         [](const std::string& dir, const std::string& path) {
             MakeDatabase(dir, 400);
             const std::string bytes = ReadBytes(path);
             // The extra 100 bytes make the cut fall inside a page: 20480 bytes, for example,
             // become 10340.
             WriteBytes(path, bytes.substr(0, bytes.size() / 2 + 100));
         }},
        {"foreign table layout",
         [](const std::string&, const std::string& path) {
             // This is a sound SQLite file with a table of the right name, so nothing but its
             // columns shows that the store cannot use it.
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE progress(name TEXT, amount REAL)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDir();
        Log::ClearErrors();
        c.make(Dir(), DbPath());
        // Has to be read before Open, which moves the file away and puts a new one under the same
        // path.
        const std::string original = ReadBytes(DbPath());

        ProgressStore store;
        // Recovery counts as success: the new store is on disk, not in memory.
        EXPECT_TRUE(store.Open(Dir()));
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(DbPath()), std::string::npos) << Log::Errors()[0];

        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original)
            << "the broken file must be kept byte for byte";
        // The one error line must name both the path that was broken and the place where the file
        // now lies, so that it can be found again.
        EXPECT_NE(Log::Errors()[0].find(aside[0].string()), std::string::npos);

        EXPECT_EQ(store.Read("Key_1_Padding_Padding"), 0);
        store.Write("Money", 9);
        store.Close();
        // Opening once more shows that the replacement is a usable file and that the new value
        // reached it.
        ProgressStore reopened;
        EXPECT_TRUE(reopened.Open(Dir()));
        EXPECT_EQ(reopened.Read("Money"), 9);
    }
}

// A healthy store that merely cannot be opened now is not a broken one: it stays where it is,
// the run plays on with progress in memory, and the next start opens it again.
TEST_F(ProgressStoreTest, AHealthyStoreThatCannotBeOpenedNowIsKeptWhereItIs) {
    struct Case {
        const char* name;
        // Puts the obstacle at the journal's path; null in the row whose obstacle is set up in the
        // child process instead.
        void (*block)(const fs::path& wal);
        bool inChild;  // the obstacle is a limit of the process, set in a child of its own
    };
    const Case cases[] = {
        {"a folder in the journal's place", [](const fs::path& wal) { fs::create_directory(wal); },
         false},
        {"the journal linked to a full disk",
         [](const fs::path& wal) { fs::create_symlink("/dev/full", wal); }, false},
        {"too few file handles", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDir();
        Log::ClearErrors();
        MakeDatabase(Dir(), 20);
        {
            ProgressStore before;
            ASSERT_TRUE(before.Open(Dir()));
            before.Write("Money", 50);
        }
        // Taken after the store above has closed, so it holds Money at 50 and can be compared byte
        // for byte at the end.
        const std::string original = ReadBytes(DbPath());
        const fs::path wal = DbPath() + "-wal";
        // A clean close removes the journal, and its path must be free for the obstacle.
        // symlink_status looks at a link itself, not at what it points to.
        ASSERT_FALSE(fs::exists(fs::symlink_status(wal)));
        // What the run sees: in memory, one error line, and what it writes reads back.
        auto play = [&] {
            // Gives its verdict as one bool instead of using expectations, because a failure
            // recorded in the forked child would not reach the parent's test run.
            ProgressStore store;
            const bool persistent = store.Open(Dir());
            store.Write("Money", 7);
            const bool readsBack = store.Read("Money") == 7;
            store.Close();
            return !persistent && readsBack && Log::Errors().size() == 1 &&
                   Log::Errors()[0].find(DbPath()) != std::string::npos;
        };
        if (c.inChild) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // One more file handle: the database opens, its journal cannot.
                const int free = ::dup(0);
                ::close(free);
                // The limit is one above the highest number allowed. dup returned the lowest free
                // number, so if that is 5, a limit of 6 leaves exactly handle 5 to open. It can
                // only bind the child, which ends with _exit so that it does not run the parent's
                // cleanup.
                const rlimit limit{rlim_t(free + 1), rlim_t(free + 1)};
                ::setrlimit(RLIMIT_NOFILE, &limit);
                ::_exit(play() ? 0 : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // WIFEXITED comes first because the exit code means something only if the child was
            // not ended by a signal.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            c.block(wal);
            EXPECT_TRUE(play()) << (Log::Errors().empty() ? "" : Log::Errors()[0]);
            // Removes the folder or the link itself, not the link's target, so the next start
            // finds the path free.
            fs::remove(wal);
        }
        EXPECT_TRUE(AsideFiles().empty()) << "a healthy store was moved aside";
        // The 7 written during the blocked run stayed in memory, so the file is unchanged and the
        // next store reads 50.
        EXPECT_EQ(ReadBytes(DbPath()), original);
        ProgressStore next;
        EXPECT_TRUE(next.Open(Dir()));
        EXPECT_EQ(next.Read("Money"), 50);
        EXPECT_EQ(next.Read("Key_19_Padding_Padding"), 19);
    }
}

TEST_F(ProgressStoreTest, ASecondBrokenFileNeverOverwritesTheFirstOneMovedAside) {
    const std::string first = "first broken file";
    const std::string second = "second broken file, different";
    WriteBytes(DbPath(), first + std::string(1000, '1'));
    {
        // The inner scope ends this store before the second broken file is written to the same
        // path.
        ProgressStore store;
        store.Open(Dir());
    }
    WriteBytes(DbPath(), second + std::string(1000, '2'));
    {
        ProgressStore store;
        store.Open(Dir());
    }
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Directory order is not fixed, so the contents are sorted; "first" comes before "second".
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], first + std::string(1000, '1'));
    EXPECT_EQ(contents[1], second + std::string(1000, '2'));
}

TEST_F(ProgressStoreTest, EmptyFileIsAnEmptyStoreNotABrokenOne) {
    // SQLite takes a file of no bytes for a new database, so there is nothing to move aside or to
    // report.
    WriteBytes(DbPath(), "");
    ProgressStore store;
    EXPECT_TRUE(store.Open(Dir()));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(Log::Errors().empty());
    store.Write("IsFirstTime", 1);
    EXPECT_EQ(store.Read("IsFirstTime"), 1);
}

TEST_F(ProgressStoreTest, UnwritableDataFolderPlaysOnInMemory) {
    // A folder below a plain file can never be created, whoever runs the test.
    WriteBytes(_dir / "plain-file", "x");
    const std::string blocked = (_dir / "plain-file" / "data").string();
    ProgressStore store;
    EXPECT_FALSE(store.Open(blocked));
    EXPECT_FALSE(store.IsPersistent());
    // One line, naming the folder that was asked for.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find(blocked), std::string::npos) << Log::Errors()[0];
    EXPECT_EQ(store.Read("Money"), 0);
    store.Write("Money", 12);
    EXPECT_EQ(store.Read("Money"), 12);
    EXPECT_EQ(Log::Errors().size(), 1u) << "in-memory play logs nothing more";

    if (::geteuid() != 0) {
        // Permission bits only bind ordinary users.
        const fs::path readOnly = _dir / "read-only";
        fs::create_directories(readOnly);
        // Read and execute allow the folder to be listed and entered, but no file can be created
        // in it.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        Log::ClearErrors();
        ProgressStore other;
        EXPECT_FALSE(other.Open(readOnly.string()));
        EXPECT_EQ(Log::Errors().size(), 1u);
        other.Write("Money", 3);
        EXPECT_EQ(other.Read("Money"), 3);
        // Gives the write permission back so that the folder can be cleaned up after the test.
        fs::permissions(readOnly, fs::perms::owner_all);
    }
}

TEST_F(ProgressStoreTest, StoreUsedBeforeOpeningIsAnEmptyStoreInMemory) {
    ProgressStore store;
    // Without any call to Open, reads and writes must work, and since nothing has failed the log
    // stays empty.
    EXPECT_EQ(store.Read("UsedCarID"), 0);
    store.Write("UsedCarID", 2);
    EXPECT_EQ(store.Read("UsedCarID"), 2);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(ProgressStoreTest, BatchLandsWholeOrNotAtAll) {
    {
        ProgressStore store;
        ASSERT_TRUE(store.Open(Dir()));
        // Declared after the store and therefore destroyed before it, so the batch ends while the
        // store is still open.
        ProgressStore::Batch batch(store);
        store.Write("Car_1_Speed", 3);
        {
            // A batch inside a batch: after the inner one ends, its write must still be readable
            // and the outer one must still be able to finish.
            ProgressStore::Batch inner(store);
            store.Write("Spares", 4);
        }
        EXPECT_EQ(store.Read("Spares"), 4) << "a batch reads its own writes";
    }
    ProgressStore reopened;
    ASSERT_TRUE(reopened.Open(Dir()));
    EXPECT_EQ(reopened.Read("Car_1_Speed"), 3);
    EXPECT_EQ(reopened.Read("Spares"), 4);
    reopened.Close();

    // A process killed inside a batch, after some of its writes, leaves none of them.
    test::KilledChild writer([this](const test::KilledChild::Report& report) {
        ProgressStore store;
        if (!store.Open(Dir()))
            return 3;
        ProgressStore::Batch batch(store);
        store.Write("IsFirstTime", 1);
        store.Write("Car_1_Speed", 4);
        // Reports from inside the batch, so the parent kills the child when both writes are made
        // but the batch has not ended.
        report(1);
        // pause returns after a handled signal; the loop keeps the batch open until the kill.
        for (;;)
            ::pause();
    });
    ASSERT_EQ(writer.AwaitReports(1), 1) << "the writer ended inside its batch";
    ASSERT_TRUE(writer.Kill());

    ProgressStore after;
    ASSERT_TRUE(after.Open(Dir()));
    EXPECT_EQ(after.Read("IsFirstTime"), 0);
    // The value from the finished batch, 3, and not the 4 from the one that was cut off.
    EXPECT_EQ(after.Read("Car_1_Speed"), 3);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(ProgressStoreTest, EmptyKeyIsAKeyLikeAnyOther) {
    ProgressStore store;
    ASSERT_TRUE(store.Open(Dir()));
    store.Write(std::string_view(), 5);
    // Replaces the value written just before, so both spellings of the key must lead to the same
    // row.
    store.Write("", 6);
    EXPECT_EQ(store.Read(std::string_view()), 6);
    EXPECT_EQ(store.Read("Money"), 0);
}

// Another program holding the file costs a short wait at most; reads give what the file lets
// them, writes are kept and read back, batches stay whole, and once the lock is free it all
// lands, additions on top of what the other program wrote meanwhile.
TEST_F(ProgressStoreTest, ALockedFileCostsAShortWaitAndItsWritesLandWhenItIsFree) {
    const struct {
        const char* _name;
        test::StoreLock::Kind _kind;
        bool _readable;  // whether the game can read while the other program holds the file
    } cases[] = {
        {"a long write transaction", test::StoreLock::Kind::Write, true},
        {"an exclusive lock", test::StoreLock::Kind::Exclusive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._name);
        ClearDir();
        Log::ClearErrors();
        {
            ProgressStore before;
            ASSERT_TRUE(before.Open(Dir()));
            before.Write("Money", 50);
            before.Write("Spares", 3);
        }
        // Held by pointer so that the lock can be given up in the middle of the case.
        auto other = std::make_unique<test::StoreLock>(DbPath(), c._kind);
        // The other program's change happens under its lock, so the store cannot see 1003 until
        // that lock is gone.
        other->Exec("INSERT OR REPLACE INTO progress VALUES('Spares', 1003)");

        ProgressStore store;
        EXPECT_TRUE(store.Open(Dir()));
        EXPECT_EQ(store.Read("Money"), c._readable ? 50 : 0);
        // Add returns what the run can know: 50 + 10 where the file can be read, otherwise 0 + 10.
        EXPECT_EQ(store.Add("Money", 10), c._readable ? 60 : 10);
        store.Write("UsedCarID", 2);
        for (int i = 0; i < 8; ++i)
            store.Write("Key_" + std::to_string(i), i);
        {
            ProgressStore::Batch batch(store);
            // The batch could not get the file, yet its writes are accepted and kept with the
            // others.
            EXPECT_FALSE(batch.Holds());
            store.Write("Car_2_IsPurchased", 1);
            store.Add("Money", -5);
            store.Add("Spares", -1);
        }
        EXPECT_EQ(store.LockWaits(), 1) << "only the first try waits for the lock";
        EXPECT_EQ(store.Read("UsedCarID"), 2);
        EXPECT_EQ(store.Read("Money"), c._readable ? 55 : 5);
        // Counts keys, not calls: Money, UsedCarID, Spares, Car_2_IsPurchased and eight Key_
        // entries make 12, although Money was changed twice.
        EXPECT_EQ(store.KeptCount(), 12u);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("is locked by another program"), std::string::npos)
            << Log::Errors()[0];
        // Trying again while the lock is held fails without losing anything; the same values land
        // after the release below.
        EXPECT_FALSE(store.SaveKept());

        other.reset();
        EXPECT_TRUE(store.SaveKept());
        EXPECT_EQ(store.KeptCount(), 0u);
        EXPECT_EQ(store.Read("Spares"), 1002) << "the run reads the file once it is free";
        store.Close();
        ProgressStore after;
        ASSERT_TRUE(after.Open(Dir()));
        // 50 + 10 - 5 in both cases, even where the run itself could read no more than 5.
        // Additions must therefore be kept as differences: saving the run's own total would put 5
        // over the 50. Spares works the same way, 1003 - 1.
        EXPECT_EQ(after.Read("Money"), 55);
        EXPECT_EQ(after.Read("Spares"), 1002) << "an addition lands on the other program's value";
        EXPECT_EQ(after.Read("UsedCarID"), 2);
        EXPECT_EQ(after.Read("Car_2_IsPurchased"), 1);
        EXPECT_EQ(after.Read("Key_7"), 7);
        // Still the single line from the first failed try; neither the retry that failed nor the
        // one that succeeded adds another.
        EXPECT_EQ(Log::Errors().size(), 1u) << Log::Errors().back();
        EXPECT_TRUE(AsideFiles().empty()) << "a locked file is not a broken one";
    }
}

TEST_F(ProgressStoreTest, WritesStillKeptWhenTheRunEndsAreNamedAsLostAndTheFileIsKept) {
    {
        ProgressStore before;
        ASSERT_TRUE(before.Open(Dir()));
        before.Write("Money", 50);
    }
    // Declared outside the block below, so it outlives the store and the kept values never get
    // their chance.
    test::StoreLock other(DbPath(), test::StoreLock::Kind::Write);
    {
        ProgressStore store;
        ASSERT_TRUE(store.Open(Dir()));
        store.Add("Money", 25);
        store.Write("UsedCarID", 1);
        EXPECT_FALSE(store.FinishSaving());
        EXPECT_EQ(store.Read("Money"), 75) << "the run still reads what it wrote";
    }
    // Checked after the store is gone, so its destruction must not report the loss a second time.
    // The first line comes from running into the lock, the second counts the changed keys, Money
    // and UsedCarID.
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_NE(Log::Errors()[1].find("2 changed values of this run could not be saved"),
              std::string::npos)
        << Log::Errors()[1];
    other.Release();
    ProgressStore after;
    ASSERT_TRUE(after.Open(Dir()));
    // The file still has its earlier value: the 25 was lost as announced, and nothing was written
    // in part.
    EXPECT_EQ(after.Read("Money"), 50);
    EXPECT_EQ(after.Read("UsedCarID"), 0);
}
