// The game's key-value store, kept in SQLite so it survives the process.
//
// The store lives in "settings.sqlite" in FileUtils' writable folder and is
// opened on first use (or explicitly with open()).
//
// Durability: every set call is its own SQLite transaction in autocommit,
// with a rollback journal and synchronous=FULL, so a value is on disk when
// the set call returns; flush() then only waits for writes other threads
// have in progress. A crash or kill at any moment leaves the last completed
// write readable.
//
// Failures never throw: a missing file starts an empty store (logged); a
// corrupt, unreadable or read-only file is logged, renamed aside to
// "<file>.corrupt<N>" (the first N from 1 not taken, so nothing is
// overwritten) and replaced by an empty store. When no file can be used at
// all (say the folder is not writable) the store lives in memory for the
// rest of the run. Reads of absent keys give the default.
//
// Values keep their type. Reading a key with another type converts the way
// SQLite does (an integer reads as its text, a text that is no number reads
// as 0).
//
// Thread safety: every function may be called from any thread (the Java
// side's callbacks write settings from their own thread).
#pragma once

#include <functional>
#include <mutex>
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

    /// Returns once every write made so far, on any thread, is on disk.
    void flush();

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
    bool readLocked(const std::string& key, const std::function<void(sqlite3_stmt*)>& read);
    void writeLocked(const std::string& key, const std::function<int(sqlite3_stmt*)>& bind);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::string m_path;
};

}  // namespace engine
