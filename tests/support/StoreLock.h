#pragma once

// Another program holding the progress store's lock, played by a second connection to the
// file: SQLite's locks hold between connections of one process as between processes.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace hh::test {

class StoreLock {
public:
    enum class Kind {
        Write,      // a long write transaction: others may still read the file
        Exclusive,  // exclusive locking mode: others can neither read nor write it
    };

    StoreLock(const std::string& path, Kind kind) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        sqlite3_busy_timeout(_db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        if (kind == Kind::Exclusive)
            Exec("PRAGMA locking_mode=EXCLUSIVE");
        Take();
    }
    ~StoreLock() {
        Release();
        sqlite3_close_v2(_db);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Runs `sql` on the other program's connection; throws when it fails.
    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    void Take() {
        Exec("CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        Exec("BEGIN EXCLUSIVE");
        // A write makes the lock real at once in either mode.
        Exec("CREATE TABLE IF NOT EXISTS other_program(x)");
    }
    // Commits what the other program wrote and lets go of the file.
    void Release() {
        if (!sqlite3_get_autocommit(_db))
            Exec("COMMIT");
        // An exclusive connection keeps its lock until it is told to stop and touches the file.
        Exec("PRAGMA locking_mode=NORMAL");
        Exec("SELECT count(*) FROM sqlite_master");
    }

private:
    sqlite3* _db = nullptr;
};

// A program that writes in long transactions: takes the write lock for `hold`, lets go for
// `gap`, and again, until the helper goes.
class FlappingStoreLock {
public:
    FlappingStoreLock(const std::string& path, std::chrono::milliseconds hold,
                      std::chrono::milliseconds gap)
        : _lock(path, StoreLock::Kind::Write) {
        _thread = std::thread([this, hold, gap] {
            std::unique_lock<std::mutex> guard(_mutex);
            while (!_wake.wait_for(guard, hold, [this] { return _stop; })) {
                _lock.Release();
                if (_wake.wait_for(guard, gap, [this] { return _stop; }))
                    break;
                _lock.Take();
            }
        });
    }
    ~FlappingStoreLock() {
        {
            std::lock_guard<std::mutex> guard(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }

private:
    StoreLock _lock;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace hh::test
