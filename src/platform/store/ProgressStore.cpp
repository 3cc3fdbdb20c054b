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
// How long a read or write waits for another program's lock before the store stops waiting
// and keeps its writes for later: short enough that a locked file never holds up the first
// frame by much, long enough to ride out another game's own quick write.
constexpr int kBusyTimeoutMs = 250;
// At the end of a run, saving what was kept is worth a longer wait.
constexpr int kCloseWaitMs = 1000;
// Past this many failed reads or writes in one run, further failures are not logged again.
constexpr int kMaxLoggedFailures = 5;

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty())
        text = sqlite3_errstr(rc);
    return text;
}

bool IsLockCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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
    bool ShouldLog() { return _failuresLogged++ < kMaxLoggedFailures; }
};

namespace {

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
    Close();
}

int32_t ProgressStore::Saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

bool ProgressStore::FinishSaving() {
    // A batch left open ends as its scope would have.
    if (_batchDepth > 0) {
        _batchDepth = 1;
        EndBatch();
    }
    if (_kept.Empty() || SaveKept(kCloseWaitMs))
        return true;
    if (!_lossReported) {
        _lossReported = true;
        Log::Error("progress store '" + _filePath + "': " + std::to_string(_kept.Size()) +
                   " changed values of this run could not be saved (" +
                   (_locked || _waitingToOpen ? std::string("another program kept it locked")
                                              : std::string("it could not be written")) +
                   ")");
    }
    return false;
}

void ProgressStore::Close() {
    // Once a loss has been named, closing does not wait for the lock again.
    if (_lossReported)
        SaveKept();
    else
        FinishSaving();
    _db.reset();
    _filePath.clear();
    _kept.Clear();
    _batchWrites.Clear();
    _batchDepth = 0;
    _batchHeld = _batchFailed = false;
    _locked = _lockReported = _lossReported = _waitingToOpen = false;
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
    const bool existed = Exists(path);
    auto db = std::make_unique<Database>();
    auto fail = [&](int rc) {
        reason = Message(db->_handle, rc);
        if (IsLockCode(rc))
            return OpenResult::Locked;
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
    sqlite3_busy_timeout(db->_handle, waitMs);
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

    // Write-ahead logging with a full sync makes every committed write durable with a single
    // sync of the log, and a crash mid-write leaves the last committed state intact. It also
    // lets the game read while another program writes.
    rc = db->Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK)
        rc = db->Exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK)
        rc = Prepare(*db, reason);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_db_config(db->_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db->_handle, kBusyTimeoutMs);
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

bool ProgressStore::EnsureDatabase() {
    if (!_db && !_waitingToOpen)
        StartInMemory();
    return _db != nullptr;
}

void ProgressStore::EnterLocked() {
    if (_locked || !_db)
        return;
    // From here on nothing waits for the other program: the first frame must not.
    _locked = true;
    sqlite3_busy_timeout(_db->_handle, 0);
}

void ProgressStore::ReportLock() {
    if (_lockReported)
        return;
    _lockReported = true;
    Log::Error("progress store '" + _filePath +
               "' is locked by another program; the game plays on with what it could read and "
               "saves its changes when the lock is free");
}

bool ProgressStore::ReadStored(std::string_view key, int64_t& value) {
    sqlite3_stmt* read = _db->_read;
    sqlite3_bind_text(read, 1, KeyText(key), int(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(read);
    value = rc == SQLITE_ROW ? sqlite3_column_int64(read, 0) : 0;
    sqlite3_reset(read);
    sqlite3_clear_bindings(read);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    if (IsLockCode(rc)) {
        EnterLocked();
        ReportLock();
    } else if (_db->ShouldLog()) {
        Log::Error("progress store '" + _filePath + "': cannot read '" + std::string(key) +
                   "': " + Message(_db->_handle, rc));
    }
    return false;
}

bool ProgressStore::WriteStored(std::string_view key, int32_t value) {
    sqlite3_stmt* write = _db->_write;
    sqlite3_bind_text(write, 1, KeyText(key), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, value);
    const int rc = sqlite3_step(write);
    if (rc != SQLITE_DONE) {
        if (IsLockCode(rc))
            EnterLocked();
        else if (_db->ShouldLog())
            Log::Error("progress store '" + _filePath + "': cannot write '" + std::string(key) +
                       "': " + Message(_db->_handle, rc) + "; it is kept to be saved later");
    }
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    return rc == SQLITE_DONE;
}

bool ProgressStore::MustKeep() const {
    // Once something is kept, later writes join it rather than land before it.
    return _waitingToOpen || _locked || !_kept.Empty() || (_batchDepth > 0 && !_batchHeld);
}

void ProgressStore::Keep(std::string_view key, int64_t value, bool isAddition) {
    if (isAddition)
        _kept.Add(key, value);
    else
        _kept.Set(key, Saturate(value));
    if (_locked || _waitingToOpen)
        ReportLock();
}

bool ProgressStore::ApplyKept() {
    for (const KeptWrites::Entry& entry : _kept.Entries()) {
        int64_t stored = 0;
        if (entry._isAddition && !ReadStored(entry._key, stored))
            return false;
        if (!WriteStored(entry._key, entry.Over(Saturate(stored))))
            return false;
    }
    return true;
}

int32_t ProgressStore::Read(std::string_view key) {
    // Inside a held batch the kept writes are in the transaction already.
    const KeptWrites::Entry* kept = InHeldBatch() ? nullptr : _kept.Find(key);
    if (kept && !kept->_isAddition)
        return Saturate(kept->_value);
    int64_t stored = 0;
    if (EnsureDatabase())
        ReadStored(key, stored);
    // Values are not validated when read, but one edited by hand past the 32-bit range must not
    // wrap round either.
    return kept ? kept->Over(Saturate(stored)) : Saturate(stored);
}

void ProgressStore::Write(std::string_view key, int64_t value) {
    const int32_t saturated = Saturate(value);
    if (InHeldBatch()) {
        if (!WriteStored(key, saturated))
            _batchFailed = true;
        _batchWrites.Set(key, saturated);
        return;
    }
    if (!MustKeep() && EnsureDatabase() && WriteStored(key, saturated))
        return;
    if (!_db && !_waitingToOpen)
        return;  // not even a store in memory (already logged)
    Keep(key, saturated, false);
    if (_batchDepth == 0)
        SaveKept();
}

int32_t ProgressStore::Add(std::string_view key, int64_t delta) {
    // The stored value is a 32-bit integer, so clamping the delta first keeps the sum in range.
    delta = std::clamp(delta, -KeptWrites::kMaxAddition, KeptWrites::kMaxAddition);
    if (InHeldBatch()) {
        const int32_t sum = Saturate(int64_t(Read(key)) + delta);
        Write(key, sum);
        return sum;
    }
    if (!MustKeep() && EnsureDatabase()) {
        int64_t stored = 0;
        if (ReadStored(key, stored)) {
            const int32_t sum = Saturate(int64_t(Saturate(stored)) + delta);
            if (WriteStored(key, sum))
                return sum;
        }
    }
    if (!_db && !_waitingToOpen)
        return 0;
    // Kept as an addition: whatever the file holds once it can be written, this adds to it.
    Keep(key, delta, true);
    if (_batchDepth == 0)
        SaveKept();
    return Read(key);
}

bool ProgressStore::SaveKept(int waitMs) {
    if (_kept.Empty() && !_waitingToOpen)
        return true;
    if (_batchDepth > 0)
        return false;  // a batch's writes and what was kept land together when it ends
    if (_waitingToOpen) {
        // Once the file can be opened, the rest of the run reads what it holds.
        const std::string path = _filePath;
        OpenFile(path, waitMs);
        if (_waitingToOpen)
            return false;
    }
    if (_kept.Empty())
        return true;
    if (!EnsureDatabase())
        return false;
    Database& db = *_db;
    sqlite3_busy_timeout(db._handle, waitMs);
    const int rc = db.Run(db._begin);
    bool saved = rc == SQLITE_DONE && ApplyKept() && db.Run(db._commit) == SQLITE_DONE;
    if (!saved && db.InTransaction())
        db.Run(db._rollback);
    if (IsLockCode(rc))
        _locked = true;
    if (saved) {
        _kept.Clear();
        if (_locked || _lockReported)
            Log::Info("progress store '" + _filePath +
                      "': the lock is free again and the changes kept meanwhile are saved");
        _locked = false;
    }
    sqlite3_busy_timeout(db._handle, _locked ? 0 : kBusyTimeoutMs);
    return saved;
}

void ProgressStore::BeginBatch() {
    if (_batchDepth++ > 0)
        return;
    _batchHeld = _batchFailed = false;
    _batchWrites.Clear();
    if (!EnsureDatabase())
        return;
    Database& db = *_db;
    const int rc = db.Run(db._begin);
    if (rc != SQLITE_DONE) {
        // Its writes are kept and saved together later.
        if (IsLockCode(rc))
            EnterLocked();
        else if (db.ShouldLog())
            Log::Error("progress store '" + _filePath +
                       "': cannot start a batch of writes: " + Message(db._handle, rc));
        return;
    }
    // What was kept joins the batch, so it lands with it, before it.
    if (!ApplyKept()) {
        db.Run(db._rollback);
        return;
    }
    _batchHeld = true;
    if (_locked) {
        _locked = false;
        sqlite3_busy_timeout(db._handle, kBusyTimeoutMs);
    }
}

void ProgressStore::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0)
        return;
    if (!_batchHeld) {
        SaveKept();  // the lock may be free already
        return;
    }
    _batchHeld = false;
    Database& db = *_db;
    const int rc = _batchFailed ? SQLITE_ERROR : db.Run(db._commit);
    if (rc == SQLITE_DONE) {
        _kept.Clear();
        return;
    }
    if (db.InTransaction())
        db.Run(db._rollback);
    if (!_batchFailed && db.ShouldLog())
        Log::Error("progress store '" + _filePath + "': a batch of writes could not be saved (" +
                   Message(db._handle, rc) + "); it is kept to be saved later");
    if (IsLockCode(rc))
        EnterLocked();
    _kept.Merge(_batchWrites);
    _batchWrites.Clear();
}

bool ProgressStore::Batch::Holds() const {
    return _store.InHeldBatch();
}

ProgressStore::Batch::Batch(ProgressStore& store) : _store(store) {
    _store.BeginBatch();
}
ProgressStore::Batch::~Batch() {
    _store.EndBatch();
}

}  // namespace hh
