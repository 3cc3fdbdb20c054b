// Opening the progress store: checking the file, moving a broken one aside, falling back to a
// store in memory, and waiting for a file another program has locked.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

#include "platform/store/JournalMode.h"
#include "platform/store/ProgressStoreDatabase.h"

namespace hh {

namespace fs = std::filesystem;
using namespace progress_store;

namespace {

bool IsUnusableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves `from` to `to` without ever replacing a file already at `to`. A hard link followed by
// an unlink cannot overwrite (link fails if the name is taken); a file system without hard
// links falls back to a checked rename.
bool MoveNoReplace(const std::string& from, const std::string& to, bool& nameTaken) {
    nameTaken = false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        nameTaken = true;
        return false;
    }
    if (Exists(to)) {
        nameTaken = true;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a broken database (and the journal files that belong to it) to a name of its own next
// to it, so the player's data is kept for inspection and the game can start a fresh store.
// Returns the new name, or an empty string when the file could not be moved.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = false;
        bool companionTaken = false;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            companionTaken = companionTaken || Exists(candidate + suffix);
        if (companionTaken)
            continue;
        if (!MoveNoReplace(path, candidate, taken)) {
            if (taken)
                continue;
            return {};
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string from = path + suffix;
            if (Exists(from))
                MoveNoReplace(from, candidate + suffix, taken);
        }
        return candidate;
    }
    return {};
}

bool EnsureWritableFolder(const std::string& dir, std::string& reason) {
    if (dir.empty()) {
        reason = "no data folder was given";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        reason = "not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// SQLite's own check of the file; `problem` says what is broken when it is.
int CheckIntegrity(sqlite3* db, std::string& problem) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW)
        return rc;
    if (verdict != "ok") {
        // The check reports across several lines; the log keeps one line per message.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        problem = "integrity check failed: " + verdict;
    }
    return SQLITE_OK;
}

// A table of that name with another layout (not ours, or damaged by hand) would make
// "create or replace" misbehave; it is treated like a broken file.
int CheckLayout(sqlite3* db, std::string& problem) {
    sqlite3_stmt* info = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(progress)", -1, &info, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool keyIsPrimary = false, hasValue = false;
    int columns = 0;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        ++columns;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const std::string column = name ? name : "";
        if (column == "key" && sqlite3_column_int(info, 5) == 1)
            keyIsPrimary = true;
        if (column == "value")
            hasValue = true;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE)
        return rc;
    if (columns != 0 && (!keyIsPrimary || !hasValue || columns != 2))
        problem = "table 'progress' has an unexpected layout";
    return SQLITE_OK;
}

}  // namespace

int ProgressStore::Prepare(Database& db, std::string& reason) {
    int rc = db.Exec(kCreateTable);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db._handle, kReadSql, -1, SQLITE_PREPARE_PERSISTENT, &db._read,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db._handle, kWriteSql, -1, SQLITE_PREPARE_PERSISTENT, &db._write,
                                nullptr);
    for (auto [sql, statement] :
         {std::pair{kBeginSql, &db._begin}, std::pair{kCommitSql, &db._commit},
          std::pair{kRollbackSql, &db._rollback}})
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db._handle, sql, -1, SQLITE_PREPARE_PERSISTENT, statement,
                                    nullptr);
    if (rc != SQLITE_OK)
        reason = Message(db._handle, rc);
    return rc;
}

void ProgressStore::StartInMemory() {
    _db.reset();
    _filePath.clear();
    _waitingToOpen = _locked = false;
    auto db = std::make_unique<Database>();
    std::string reason;
    if (sqlite3_open_v2(":memory:", &db->_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        Prepare(*db, reason) != SQLITE_OK) {
        Log::Error("progress store: cannot create a store in memory: " + reason);
        return;
    }
    _db = std::move(db);
}

void ProgressStore::OpenInMemory() {
    Close();
    StartInMemory();
}

ProgressStore::OpenResult ProgressStore::TryOpenFile(const std::string& path, int waitMs,
                                                     std::string& reason) {
    auto db = std::make_unique<Database>();
    db->_lockWaits = &_lockWaits;
    // Only SQLite's own verdict on the bytes makes a file unusable. A file that cannot be
    // opened now (no file handles left, a journal it cannot reach, a full disk) may be a
    // healthy store: it stays where it is for the next start.
    auto fail = [&](int rc) {
        reason = Message(db->_handle, rc);
        if (IsLockCode(rc))
            return OpenResult::Locked;
        return IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path.c_str(), &db->_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db->_handle, 1);
    // While the file is being checked, closing it must not fold a journal into it: a file that
    // turns out broken is moved aside exactly as it was found.
    sqlite3_db_config(db->_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db->SetLockWait(waitMs);
    if (sqlite3_db_readonly(db->_handle, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }

    // The checks only read: a file that fails them is moved aside exactly as it was.
    std::string problem;
    rc = CheckIntegrity(db->_handle, problem);
    if (rc == SQLITE_OK && problem.empty())
        rc = CheckLayout(db->_handle, problem);
    if (rc != SQLITE_OK)
        return fail(rc);
    if (!problem.empty()) {
        reason = problem;
        return OpenResult::Unusable;
    }

    // A journal with a full sync makes every committed write durable, and a crash mid-write
    // leaves the last committed state intact (JournalMode.h says which journal).
    rc = db->Exec(JournalModeStatement());
    if (rc == SQLITE_OK)
        rc = db->Exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK)
        rc = Prepare(*db, reason);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_db_config(db->_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db->SetLockWait(kBusyTimeoutMs);
    _db = std::move(db);
    _filePath = path;
    return OpenResult::Ok;
}

bool ProgressStore::Open(const std::string& dataDir) {
    Close();
    std::string reason;
    if (!EnsureWritableFolder(dataDir, reason)) {
        Log::Error("progress store: data folder '" + dataDir + "' cannot be written (" + reason +
                   "); progress is kept in memory for this run only");
        StartInMemory();
        return false;
    }
    return OpenFile((fs::path(dataDir) / kFileName).string(), kBusyTimeoutMs);
}

bool ProgressStore::OpenFile(const std::string& path, int waitMs) {
    _db.reset();
    _filePath.clear();
    _waitingToOpen = false;
    std::string reason;
    const OpenResult result = TryOpenFile(path, waitMs, reason);
    if (result == OpenResult::Ok)
        return true;
    if (result == OpenResult::Locked) {
        // Nothing can be read yet; what the run writes is kept until the file can be opened.
        _filePath = path;
        _waitingToOpen = true;
        ReportLock();
        return true;
    }

    if (result == OpenResult::Unusable) {
        const std::string aside = MoveAside(path);
        if (!aside.empty()) {
            std::string freshReason;
            if (TryOpenFile(path, waitMs, freshReason) == OpenResult::Ok) {
                Log::Error("progress store '" + path + "' cannot be used (" + reason +
                           "); it was moved aside to '" + aside + "' and a fresh store started");
                return true;
            }
            Log::Error("progress store '" + path + "' cannot be used (" + reason +
                       "); it was moved aside to '" + aside +
                       "', but a fresh store could not be "
                       "created (" +
                       freshReason + "); progress is kept in memory for this run");
            StartInMemory();
            return false;
        }
        reason += "; it could not be moved aside";
    }
    Log::Error("progress store '" + path + "' cannot be opened (" + reason +
               "); progress is kept in memory for this run only");
    StartInMemory();
    return false;
}

}  // namespace hh
