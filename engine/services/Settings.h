// The game's key-value store, kept in SQLite so it survives the process.
//
// The store lives in "settings.sqlite" in FileUtils' writable folder and is
// opened on first use (or explicitly with open()).
//
// Values are served from memory: every value is loaded when the store opens
// and kept in an in-memory copy, so a read never waits for the disk or for
// another process. A set call changes the copy at once, then commits to the
// file.
//
// Durability: the file is in write-ahead-log mode with synchronous=NORMAL: a
// commit is an append to the log, so a set call costs well under a frame and
// a committed value survives the process being killed at any moment (only an
// operating-system crash can lose the last commits). flush() retries what
// could not be written yet.
//
// Failures never throw: a missing file starts an empty store (logged); a
// corrupt, unreadable or read-only file, or one whose table is not ours, is
// logged, renamed aside to "<file>.corrupt<N>" (the first N from 1 not taken,
// so nothing is overwritten) and replaced by an empty store. A store another
// process holds locked is waited for briefly, logged once, and written later
// (at the next set or flush, at most once a second); the values stay in
// memory meanwhile. When no file can be used or written at all (say the
// folder is not writable) the values live in memory for the rest of the run,
// with one log line. Reads of absent keys give the default.
//
// Values keep their type. Reading a key with another type converts the way
// SQLite does (an integer reads as its text, a text that is no number reads
// as 0).
//
// Thread safety: every function may be called from any thread (the Java
// side's callbacks write settings from their own thread).
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Settings {
public:
    /// The one store.
    static Settings& instance();
    ~Settings();

    /// The integer under key, or defaultValue (0) when absent.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// Stores value under key (durable on return).
    void setIntegerForKey(const std::string& key, int value);
    /// The boolean under key, or defaultValue (false) when absent.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    /// The float under key, or defaultValue (0) when absent.
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    void setFloatForKey(const std::string& key, float value);
    /// The text under key, or defaultValue (empty) when absent.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    void setStringForKey(const std::string& key, const std::string& value);

    /// Tries once more, waiting at most kBusyWaitMs, to commit what earlier
    /// writes could not (a locked store), unless a try failed less than the
    /// retry interval ago; returns at once when everything is committed. A
    /// committed value survives a killed process.
    void flush();
    /// Keys whose last value is only in memory so far (locked or unwritable store).
    std::size_t pendingWrites() const;
    /// How long one write waits for a store another process holds (ms).
    static constexpr int kBusyWaitMs = 10;
    /// Least time between two tries at a store that was busy (default 1 s).
    static constexpr std::chrono::milliseconds kRetryAfter{1000};
    void setRetryInterval(std::chrono::milliseconds interval);

    /// Closes any open store and opens the one at path (an empty path means
    /// the default file in the writable folder). Returns true when the file
    /// is in use, false when the store fell back to memory.
    bool open(const std::string& path);
    /// Closes the store; the next use opens the default file again.
    void close();
    /// close() then open(path): for tests that simulate a restart.
    bool reopenForTests(const std::string& path);

    /// The file in use, ":memory:" after a fallback, empty when closed.
    std::string path() const;

private:
    Settings() = default;

    bool ensureOpenLocked();
    bool openLocked(const std::string& path);
    void closeLocked();
    bool openMemoryLocked();
    bool attachLocked(sqlite3* db);
    void loadFromDiskLocked();
    bool readLocked(const std::string& key, const std::function<void(sqlite3_stmt*)>& read);
    void writeLocked(const std::string& key, const std::function<int(sqlite3_stmt*)>& bind);
    /// Copies the memory value of each pending key to the file; false when
    /// the file refused (busy or unwritable).
    bool commitPendingLocked(bool force);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;        // the file; nullptr when only memory is left
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3* m_mem = nullptr;       // every value, served to reads
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_memUpsert = nullptr;
    sqlite3_stmt* m_memSelect = nullptr;  // a key's value, to copy to the file
    std::string m_path;
    std::set<std::string> m_pending;  // keys written to memory, not yet to the file
    std::chrono::steady_clock::time_point m_retryAt{};
    std::chrono::milliseconds m_retryInterval = kRetryAfter;
    bool m_busyLogged = false;
    std::string m_busyPath;           // a store that was busy at open, tried again later
    bool m_memoryOnly = false;        // the file cannot be written: stop trying
};

}  // namespace engine
