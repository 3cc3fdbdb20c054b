#include "platform/store/ProgressStore.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStoreDatabase.h"

namespace hh {

using namespace progress_store;

namespace {

// An empty view may carry no pointer, which would bind SQL NULL instead of the empty key.
const char* KeyText(std::string_view key) {
    return key.data() ? key.data() : "";
}

}  // namespace

ProgressStore::ProgressStore(Engine& engine) : EngineSystem(engine, kKind) {}
ProgressStore::ProgressStore() = default;

ProgressStore& ProgressStore::OfEngine(const Engine& engine, std::unique_ptr<ProgressStore>& spare,
                                       std::string_view user) {
    if (ProgressStore* store = engine.Server<ProgressStore>())
        return *store;
    if (!spare) {
        Log::Error(std::string(user) +
                   " has no progress store: progress lives in memory for this run");
        spare = std::make_unique<ProgressStore>();
        spare->OpenInMemory();
    }
    return *spare;
}
ProgressStore::~ProgressStore() {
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
    _db->SetLockWait(0);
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

bool ProgressStore::EraseAll() {
    bool erased = false;
    {
        Batch batch(*this);
        if (batch.Holds()) {
            // What was kept joined the batch and is erased with the rest.
            char* message = nullptr;
            erased = sqlite3_exec(_db->_handle, "DELETE FROM progress", nullptr, nullptr,
                                  &message) == SQLITE_OK;
            if (!erased) {
                Log::Error("progress store '" + _filePath + "': cannot reset the progress: " +
                           (message ? message : "unknown error"));
                _batchFailed = true;
            }
            sqlite3_free(message);
            _batchWrites.Clear();
        }
    }
    if (!erased) {
        if (!_batchFailed)
            Log::Error("progress store '" + _filePath +
                       "': cannot reset the progress now: another program holds the store");
        return false;
    }
    // The batch's commit may still have failed (and said so): what the file holds decides.
    int rows = -1;
    sqlite3_exec(
        _db->_handle, "SELECT COUNT(*) FROM progress",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &rows, nullptr);
    return rows == 0 && _kept.Empty();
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
    db.SetLockWait(waitMs);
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
    db.SetLockWait(_locked ? 0 : kBusyTimeoutMs);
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
        db.SetLockWait(kBusyTimeoutMs);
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
