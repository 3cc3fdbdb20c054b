#pragma once

// What the progress store's two halves share: the open database and how its failures read.
// Not part of the store's public header: nothing outside platform/store includes it.
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "platform/store/ProgressStore.h"

namespace hh {

namespace progress_store {

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
inline constexpr const char* kReadSql = "SELECT value FROM progress WHERE key = ?1";
inline constexpr const char* kWriteSql =
    "INSERT OR REPLACE INTO progress(key, value) VALUES(?1, ?2)";
// A batch takes the write lock at once, so it cannot fail half-way for want of it.
inline constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
inline constexpr const char* kCommitSql = "COMMIT";
inline constexpr const char* kRollbackSql = "ROLLBACK";
// How long a read or write waits for another program's lock before the store stops waiting
// and keeps its writes for later: short enough that a locked file never holds up the first
// frame by much, long enough to ride out another game's own quick write.
inline constexpr int kBusyTimeoutMs = 250;
// At the end of a run, saving what was kept is worth a longer wait.
inline constexpr int kCloseWaitMs = 1000;
// Past this many failed reads or writes in one run, further failures are not logged again.
inline constexpr int kMaxLoggedFailures = 5;

inline std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty())
        text = sqlite3_errstr(rc);
    return text;
}

inline bool IsLockCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace progress_store

struct ProgressStore::Database {
    sqlite3* _handle = nullptr;
    sqlite3_stmt* _read = nullptr;
    sqlite3_stmt* _write = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    int _failuresLogged = 0;
    int _waitMs = 0;
    int* _lockWaits = nullptr;  // the store's count of waits for another program's lock

    // How long a statement that finds the file locked waits for it before giving up.
    void SetLockWait(int ms) {
        _waitMs = ms;
        sqlite3_busy_handler(_handle, ms > 0 ? &WaitForLock : nullptr, this);
    }

    ~Database() {
        // A batch still open when the store closes is committed, as its scope would have.
        if (_handle && !sqlite3_get_autocommit(_handle))
            Run(_commit);
        sqlite3_finalize(_read);
        sqlite3_finalize(_write);
        sqlite3_finalize(_begin);
        sqlite3_finalize(_commit);
        sqlite3_finalize(_rollback);
        sqlite3_close_v2(_handle);
    }
    // Runs a statement that returns no rows we need.
    int Exec(const char* sql) { return sqlite3_exec(_handle, sql, nullptr, nullptr, nullptr); }
    int Run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc;
    }
    bool InTransaction() const { return !sqlite3_get_autocommit(_handle); }
    // Past the first few failures in one run, further ones are not logged again.
    bool ShouldLog() { return _failuresLogged++ < progress_store::kMaxLoggedFailures; }

private:
    static constexpr int kLockPollMs = 10;
    // Called by SQLite while the lock is taken, `tries` times so far for this statement.
    static int WaitForLock(void* self, int tries) {
        auto& db = *static_cast<Database*>(self);
        const int waited = tries * kLockPollMs;
        if (waited >= db._waitMs)
            return 0;
        if (tries == 0 && db._lockWaits)
            ++*db._lockWaits;
        sqlite3_sleep(std::min(kLockPollMs, db._waitMs - waited));
        return 1;
    }
};

}  // namespace hh
