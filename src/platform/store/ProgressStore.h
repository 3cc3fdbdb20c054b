#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"
#include "platform/store/KeptWrites.h"

namespace hh {

// The player's progress: a persistent store of 32-bit integers by key, held in an SQLite
// database "progress.db" in the writable data folder. A key never written reads as 0. Every
// write is on disk when it returns, so a crash or a killed process loses nothing.
//
// A database that SQLite's own check finds corrupt is moved aside (never deleted) and a fresh
// one started. One that merely cannot be opened now (no file handles left, a journal that
// cannot be reached, a full disk) stays where it is for the next start, and like a data folder
// that cannot be written it leaves the game playing on with a store in memory. Either way one
// error line says what happened and the game carries on.
//
// Another program holding the file's lock costs the game a short wait at most: past it, reads
// give what the file lets them, writes are kept in memory (read back as written) and saved
// together once the lock is free, the store says so in one line, and what is still kept when
// the store closes is named as lost.
//
// The game's store is its engine's server (`GetEngine().Server<ProgressStore>()`): the app
// makes it with the engine and opens it on the data folder at start-up; until then it is an
// empty store in memory. A store made without an engine serves none (tools, the store's tests).
class ProgressStore : public EngineSystem {
public:
    static constexpr ServerKind kKind = ServerKind::Store;
    static constexpr const char* kFileName = "progress.db";

    explicit ProgressStore(Engine& engine);
    ProgressStore();
    ~ProgressStore() override;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Opens (or creates) `dataDir`/progress.db; true when the store is backed by that file
    // (perhaps once another program lets go of it). False means the store is in memory for this
    // run (the reason has been logged).
    bool Open(const std::string& dataDir);
    // An empty store that lives only as long as this run (tests, or no usable data folder).
    void OpenInMemory();
    // Saves what is kept (FinishSaving) and closes the file.
    void Close();

    // Tries to open a file that was locked at start-up and to save the kept writes, waiting up
    // to `waitMs` for the lock; true when the file is open and nothing is left kept. The app
    // calls it now and then; every write outside a batch tries too.
    bool SaveKept(int waitMs = 0);
    // The end of a run: saves what is kept, waiting up to a second for the lock; what still
    // cannot be saved is named in one error line as lost. True when nothing is lost.
    bool FinishSaving();
    // How many keys have writes kept in memory, waiting for the lock.
    size_t KeptCount() const { return _kept.Size(); }
    // How many times a read or write has waited for another program's lock since the store
    // was made: once the file is found locked, the run stops waiting for it.
    int LockWaits() const { return _lockWaits; }

    // The integer under `key`, 0 when the key was never written.
    int32_t Read(std::string_view key);
    // Creates or replaces `key`. Values beyond the 32-bit range are clamped to its limits, so a
    // huge total never wraps round to a negative number.
    void Write(std::string_view key, int64_t value);
    // Adds `delta` to the stored value, clamping the sum to the 32-bit range; returns it.
    int32_t Add(std::string_view key, int64_t delta);
    // Forgets every key at once (the player's "reset progress"), so the store reads as a fresh
    // install. All or nothing: false, with nothing changed and one error line, when the store
    // cannot be written now (another program holds it).
    bool EraseAll();

    // Makes the writes done while it lives reach the disk together or not at all, so a run cut
    // short between two related writes never leaves half of them. A batch inside a batch joins
    // the outer one. A batch that cannot lock the file keeps its writes, to be saved together
    // later; one whose writes must land now or never asks Holds() before writing.
    class Batch {
    public:
        explicit Batch(ProgressStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // True when the batch has the store to itself: what it reads is what is stored and its
        // writes land when it ends.
        bool Holds() const;

    private:
        ProgressStore& _store;
    };

    static int32_t Saturate(int64_t value);

    // `engine`'s store. An engine that runs none (a scene set up without the app) gets `spare`,
    // made in memory on first use with one error line naming `user`, so play goes on and only
    // this run's progress is kept.
    static ProgressStore& OfEngine(const Engine& engine, std::unique_ptr<ProgressStore>& spare,
                                   std::string_view user);

    bool IsPersistent() const { return !_filePath.empty(); }
    // The database file; empty while the store is in memory.
    const std::string& FilePath() const { return _filePath; }

private:
    struct Database;
    enum class OpenResult { Ok, Locked, Unusable, Failed };
    OpenResult TryOpenFile(const std::string& path, int waitMs, std::string& reason);
    bool OpenFile(const std::string& path, int waitMs);
    static int Prepare(Database& db, std::string& reason);
    void StartInMemory();
    bool EnsureDatabase();
    bool ReadStored(std::string_view key, int64_t& value);
    bool WriteStored(std::string_view key, int32_t value);
    bool ApplyKept();
    bool MustKeep() const;
    bool InHeldBatch() const { return _batchDepth > 0 && _batchHeld; }
    void Keep(std::string_view key, int64_t value, bool isAddition);
    void EnterLocked();
    void ReportLock();
    void BeginBatch();
    void EndBatch();

    std::unique_ptr<Database> _db;
    std::string _filePath;
    KeptWrites _kept;
    KeptWrites _batchWrites;  // what the held batch wrote, kept again should its commit fail
    int _batchDepth = 0;
    bool _batchHeld = false;
    bool _batchFailed = false;
    bool _locked = false;        // another program has the file: no more waiting for it
    bool _lockReported = false;  // the one line about it is out
    bool _lossReported = false;
    bool _waitingToOpen = false;  // the file could not even be checked yet
    int _lockWaits = 0;
};

}  // namespace hh
