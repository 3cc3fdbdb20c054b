#include "platform/store/ProgressStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kReadSql = "SELECT value FROM progress WHERE key = ?1";
constexpr const char* kWriteSql = "INSERT OR REPLACE INTO progress(key, value) VALUES(?1, ?2)";
// A batch takes the write lock at once, so it cannot fail half-way for want of it.
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
constexpr const char* kRollbackSql = "ROLLBACK";
// A game stuck on a locked file would be worse than one slow menu tap.
constexpr int kBusyTimeoutMs = 2000;
// Past this many failed reads or writes in one run, further failures are not logged again.
constexpr int kMaxLoggedFailures = 5;

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty())
        text = sqlite3_errstr(rc);
    return text;
}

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

// An empty view may carry no pointer, which would bind SQL NULL instead of the empty key.
const char* KeyText(std::string_view key) {
    return key.data() ? key.data() : "";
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

}  // namespace

struct ProgressStore::Database {
    sqlite3* _handle = nullptr;
    sqlite3_stmt* _read = nullptr;
    sqlite3_stmt* _write = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    int _failuresLogged = 0;
    int _batchDepth = 0;

    ~Database() {
        // A batch still open when the store closes is committed, as its scope would have.
        if (_batchDepth > 0 && !sqlite3_get_autocommit(_handle))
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
};

ProgressStore::ProgressStore(Engine& engine) : EngineSystem(engine, kKind) {}
ProgressStore::ProgressStore() = default;

ProgressStore& ProgressStore::OfEngine(const Engine& engine, std::unique_ptr<ProgressStore>& spare,
                                       std::string_view user) {
    if (ProgressStore* store = engine.Server<ProgressStore>())
        return *store;
    if (!spare) {
        Log::Error(std::string(user) + " has no progress store: progress lives in memory for this run");
        spare = std::make_unique<ProgressStore>();
        spare->OpenInMemory();
    }
    return *spare;
}
ProgressStore::~ProgressStore() {
    RunReport::RemoveProviders(this);
}

int32_t ProgressStore::Saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

void ProgressStore::Close() {
    _db.reset();
    _filePath.clear();
}

bool ProgressStore::Prepare(Database& db, std::string& reason) {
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
    return rc == SQLITE_OK;
}

void ProgressStore::OpenInMemory() {
    Close();
    auto db = std::make_unique<Database>();
    std::string reason;
    if (sqlite3_open_v2(":memory:", &db->_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        !Prepare(*db, reason)) {
        Log::Error("progress store: cannot create a store in memory: " + reason);
        return;
    }
    _db = std::move(db);
}

ProgressStore::OpenResult ProgressStore::TryOpenFile(const std::string& path, std::string& reason) {
    const bool existed = Exists(path);
    auto db = std::make_unique<Database>();
    auto fail = [&](int rc) {
        reason = Message(db->_handle, rc);
        const bool unusable = IsUnusableCode(rc) || (existed && (rc & 0xff) == SQLITE_CANTOPEN);
        return unusable ? OpenResult::Unusable : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(path.c_str(), &db->_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(db->_handle, 1);
    // While the file is being checked, closing it must not fold a journal into it: a file that
    // turns out broken is moved aside exactly as it was found.
    sqlite3_db_config(db->_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db->_handle, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db->_handle, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }

    // The checks only read: a file that fails them is moved aside exactly as it was.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db->_handle, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW)
        return fail(rc);
    if (verdict != "ok") {
        // The check reports across several lines; the log keeps one line per message.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        reason = "integrity check failed: " + verdict;
        return OpenResult::Unusable;
    }

    // A table of that name with another layout (not ours, or damaged by hand) would make
    // "create or replace" misbehave; it is treated like a broken file.
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db->_handle, "PRAGMA table_info(progress)", -1, &info, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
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
        return fail(rc);
    if (columns != 0 && (!keyIsPrimary || !hasValue || columns != 2)) {
        reason = "table 'progress' has an unexpected layout";
        return OpenResult::Unusable;
    }

    // Write-ahead logging with a full sync makes every committed write durable with a single
    // sync of the log, and a crash mid-write leaves the last committed state intact.
    rc = db->Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = db->Exec("PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK)
        return fail(rc);

    if (!Prepare(*db, reason))
        return OpenResult::Failed;
    sqlite3_db_config(db->_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
        OpenInMemory();
        return false;
    }
    const std::string path = (fs::path(dataDir) / kFileName).string();
    OpenResult result = TryOpenFile(path, reason);
    if (result == OpenResult::Ok)
        return true;

    if (result == OpenResult::Unusable) {
        const std::string aside = MoveAside(path);
        if (!aside.empty()) {
            std::string freshReason;
            if (TryOpenFile(path, freshReason) == OpenResult::Ok) {
                Log::Error("progress store '" + path + "' cannot be used (" + reason +
                           "); it was moved aside to '" + aside + "' and a fresh store started");
                return true;
            }
            Log::Error("progress store '" + path + "' cannot be used (" + reason +
                       "); it was moved aside to '" + aside +
                       "', but a fresh store could not be "
                       "created (" +
                       freshReason + "); progress is kept in memory for this run");
            OpenInMemory();
            return false;
        }
        reason += "; it could not be moved aside";
    }
    Log::Error("progress store '" + path + "' cannot be opened (" + reason +
               "); progress is kept in memory for this run only");
    OpenInMemory();
    return false;
}

int32_t ProgressStore::Read(std::string_view key) {
    if (!_db)
        OpenInMemory();
    if (!_db)
        return 0;
    sqlite3_stmt* read = _db->_read;
    int64_t value = 0;
    sqlite3_bind_text(read, 1, KeyText(key), int(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(read);
    if (rc == SQLITE_ROW) {
        value = sqlite3_column_int64(read, 0);
    } else if (rc != SQLITE_DONE && _db->_failuresLogged++ < kMaxLoggedFailures) {
        Log::Error("progress store '" + _filePath + "': cannot read '" + std::string(key) +
                   "': " + Message(_db->_handle, rc));
    }
    sqlite3_reset(read);
    sqlite3_clear_bindings(read);
    // Values are not validated when read, but one edited by hand past the 32-bit range must not
    // wrap round either.
    return Saturate(value);
}

void ProgressStore::Write(std::string_view key, int64_t value) {
    if (!_db)
        OpenInMemory();
    if (!_db)
        return;
    sqlite3_stmt* write = _db->_write;
    sqlite3_bind_text(write, 1, KeyText(key), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, Saturate(value));
    const int rc = sqlite3_step(write);
    if (rc != SQLITE_DONE && _db->_failuresLogged++ < kMaxLoggedFailures) {
        Log::Error("progress store '" + _filePath + "': cannot write '" + std::string(key) +
                   "': " + Message(_db->_handle, rc));
    }
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
}

void ProgressStore::BeginBatch() {
    if (!_db)
        OpenInMemory();
    if (!_db || _db->_batchDepth++ > 0)
        return;
    const int rc = _db->Run(_db->_begin);
    if (rc != SQLITE_DONE && _db->_failuresLogged++ < kMaxLoggedFailures)
        Log::Error("progress store '" + _filePath +
                   "': cannot start a batch of writes: " + Message(_db->_handle, rc));
}

void ProgressStore::EndBatch() {
    if (!_db || _db->_batchDepth == 0 || --_db->_batchDepth > 0)
        return;
    if (sqlite3_get_autocommit(_db->_handle))
        return;  // the batch never began; its writes went in one by one
    const int rc = _db->Run(_db->_commit);
    if (rc != SQLITE_DONE) {
        if (_db->_failuresLogged++ < kMaxLoggedFailures)
            Log::Error("progress store '" + _filePath +
                       "': a batch of writes was lost: " + Message(_db->_handle, rc));
        _db->Run(_db->_rollback);
    }
}

ProgressStore::Batch::Batch(ProgressStore& store) : _store(store) {
    _store.BeginBatch();
}
ProgressStore::Batch::~Batch() {
    _store.EndBatch();
}

int32_t ProgressStore::Add(std::string_view key, int64_t delta) {
    // The stored value is a 32-bit integer, so clamping the delta first keeps the sum in range.
    const int64_t sum =
        int64_t(Read(key)) + std::clamp<int64_t>(delta, -(int64_t(1) << 33), int64_t(1) << 33);
    const int32_t result = Saturate(sum);
    Write(key, result);
    return result;
}

}  // namespace hh
