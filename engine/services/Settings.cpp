/*
 * Stores typed settings by key in an SQLite file, with a copy in an in-memory database. Getters
 * read the memory copy alone; setters write there first, note the key in m_pending and then try to
 * bring the file up to date. If the file is locked, its keys stay pending and are tried again by a
 * later write, flush() or close; if it turns out to be unusable, m_memoryOnly ends the tries until
 * the store is reopened. Public calls on the store take m_mutex, and the methods ending in Locked
 * expect it to be held.
 */
#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kMemory = ":memory:";

// Write-ahead log with synchronous=NORMAL: a commit appends to the log
// without waiting for the disk, and survives the process being killed. A
// folder that takes no new files keeps the file in its old journal mode: it
// is still read, and writes that fail keep their values in memory.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
// The value column has no declared type, so SQLite stores integers, floats and text as they were
// bound instead of converting them.
constexpr const char* kSetup = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value);";
constexpr const char* kMemorySetup = "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value);";
// REPLACE works through the primary key: a second write of a key takes the place of its row.
// Writers bind the key as ?1 and the value as ?2.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)";
constexpr const char* kSelect = "SELECT value FROM data WHERE key = ?1";

// Files SQLite may keep next to the store; they belong to it when it moves.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

struct OpenResult {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string error;
};

// Runs SQLite's quick check; returns the first problem it reports, if any.
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::string problem;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
    } else {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!text || std::string(text) != "ok") problem = text ? text : "no check result";
    }
    sqlite3_finalize(stmt);
    return problem;
}

// Opens path and checks that it is a healthy store we can write.
// A table named data that is not ours (another program's, another layout).
bool foreignTable(sqlite3* db, std::string& why) {
    sqlite3_stmt* probe = nullptr;
    // Preparing the query is enough: SQLite resolves the column names then, so a table without key
    // or value fails here and no row is read.
    bool ours = sqlite3_prepare_v2(db, "SELECT key, value FROM data LIMIT 0", -1, &probe, nullptr) == SQLITE_OK;
    if (!ours) why = std::string("not a settings store (") + sqlite3_errmsg(db) + ")";
    sqlite3_finalize(probe);
    return !ours;
}

bool hasTable(sqlite3* db, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'data'", -1, &stmt,
                              nullptr);
    int rc = code == SQLITE_OK ? sqlite3_step(stmt) : code;
    // A row or the end of the rows is a normal answer; anything else goes out through code, so the
    // caller can tell a failed look-up from a missing table.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) code = rc;
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW;
}

// Opens path and checks that it is a healthy store of ours that we can
// write; nothing in the file changes before those checks pass.
OpenResult tryOpen(const std::string& path) {
    OpenResult r;
    r.code = sqlite3_open_v2(path.c_str(), &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (r.code == SQLITE_OK) sqlite3_busy_timeout(r.db, Settings::kBusyWaitMs * 20);  // opening may wait longer
    bool existing = false;
    if (r.code == SQLITE_OK) existing = hasTable(r.db, r.code);
    if (r.code != SQLITE_OK) {
        r.error = r.db ? sqlite3_errmsg(r.db) : sqlite3_errstr(r.code);
    } else if (existing && foreignTable(r.db, r.error)) {
        r.code = SQLITE_CORRUPT;
    } else if (std::string problem = quickCheck(r.db); !problem.empty()) {
        r.code = SQLITE_CORRUPT;
        r.error = problem;
    } else if (sqlite3_db_readonly(r.db, "main") == 1) {
        // SQLite may open a write-protected file read-only although writing was asked for, so a
        // successful open does not prove that the file can be written.
        r.code = SQLITE_READONLY;
        r.error = "read-only";
    } else if (sqlite3_exec(r.db, kJournal, nullptr, nullptr, nullptr),
               (r.code = sqlite3_exec(r.db, kSetup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        r.error = sqlite3_errmsg(r.db);
    }
    if (r.code != SQLITE_OK) {
        sqlite3_close(r.db);
        r.db = nullptr;
    } else {
        sqlite3_busy_timeout(r.db, Settings::kBusyWaitMs);
    }
    return r;
}

// A write the file will never take (as opposed to a busy one).
bool isUnwritable(int code) {
    // The low byte holds the primary code and extended codes add detail above it: 1032 & 0xff is
    // 8, SQLITE_READONLY.
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_PERM;
}

// A store another process holds locked is fine, only busy: leave it alone.
bool isBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Renames the store and its companions to the first free "<name>.corrupt<N>".
bool moveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string suffix = ".corrupt" + std::to_string(n);
        if (exists(path + suffix)) continue;
        std::error_code ec;
        fs::rename(path, path + suffix, ec);
        if (ec) {
            log("SETTINGS: cannot move '%s' aside (%s)", path.c_str(), ec.message().c_str());
            return false;
        }
        // The side files go too, under the same suffix, so that a new store at path does not meet
        // the old one's log. Failures here are ignored; the move of the main file alone decides
        // the result.
        for (const char* companion : kCompanions) {
            std::string from = path + companion;
            if (exists(from)) fs::rename(from, from + suffix, ec);
        }
        log("SETTINGS: moved '%s' aside to '%s'", path.c_str(), (path + suffix).c_str());
        return true;
    }
    log("SETTINGS: cannot move '%s' aside (no free name)", path.c_str());
    return false;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::~Settings() { closeLocked(); }

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int value = defaultValue;
    // The lambda runs only when a non-null value is stored, so otherwise defaultValue stands.
    // SQLite converts other types: a stored text 12 reads as 12, and text that is no number reads
    // as 0, not as the default.
    readLocked(key, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0); });
    return value;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(key, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool value = defaultValue;
    readLocked(key, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0) != 0; });
    return value;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(key, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    float value = defaultValue;
    readLocked(key, [&](sqlite3_stmt* s) { value = static_cast<float>(sqlite3_column_double(s, 0)); });
    return value;
}

void Settings::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(key, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string value = defaultValue;
    readLocked(key, [&](sqlite3_stmt* s) {
        // Order matters: sqlite3_column_text() may convert the value to UTF-8, and the byte count
        // must be that of the converted text. Passing the length keeps zero bytes inside a string.
        const unsigned char* text = sqlite3_column_text(s, 0);
        value.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return value;
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(key, [&](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void Settings::flush() {
    // Within the pause after a busy try nothing waits on the file: a frame
    // that writes and flushes under another process's lock stays short.
    std::lock_guard<std::mutex> lock(m_mutex);
    commitPendingLocked(false);
}

void Settings::setRetryInterval(std::chrono::milliseconds interval) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_retryInterval = interval;
    // Clears the pause too, so the next write or flush tries the file at once.
    m_retryAt = {};
}

std::size_t Settings::pendingWrites() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

bool Settings::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Closing first gives pending values of the old store a last chance; they are not carried over
    // to the new one.
    closeLocked();
    return openLocked(path.empty() ? FileUtils::instance().getWritablePath() + kFileName : path);
}

// Not final: the next get or set opens the default path again, even if open() had chosen another
// one.
void Settings::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

bool Settings::reopenForTests(const std::string& path) { return open(path); }

std::string Settings::path() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

bool Settings::ensureOpenLocked() {
    // m_mem marks the store as open. The result of openLocked() is not used, since false there can
    // also mean that values are kept in memory only.
    if (!m_mem) openLocked(FileUtils::instance().getWritablePath() + kFileName);
    return m_mem != nullptr;
}

// On failure, whatever was created stays in the members, and openLocked() has closeLocked() free
// it. The two identical selects serve different users: m_select answers the getters, m_memSelect
// feeds commitPendingLocked().
bool Settings::openMemoryLocked() {
    if (sqlite3_open_v2(kMemory, &m_mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_mem, kMemorySetup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_mem, kSelect, -1, &m_select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_mem, kSelect, -1, &m_memSelect, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_mem, kUpsert, -1, &m_memUpsert, nullptr) != SQLITE_OK) {
        log("SETTINGS: cannot start the in-memory store (%s)", m_mem ? sqlite3_errmsg(m_mem) : "no memory");
        return false;
    }
    return true;
}

bool Settings::openLocked(const std::string& path) {
    if (!openMemoryLocked()) {
        closeLocked();
        return false;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    const std::string shown = escapeForLog(path);
    // Must be asked before tryOpen(), which creates a missing file.
    bool existed = exists(path);
    if (!existed) log("SETTINGS: no store at '%s', starting an empty one", shown.c_str());
    OpenResult r = tryOpen(path);
    // Only a file that was there and failed for a reason other than a lock is replaced. If it
    // cannot be moved, r keeps the first failure and the memory-only branch further down takes
    // over.
    if (!r.db && existed && !isBusy(r.code)) {
        log("SETTINGS: cannot use store '%s' (%s), replacing it", shown.c_str(), r.error.c_str());
        if (moveAside(path)) r = tryOpen(path);
    }
    if (!r.db && isBusy(r.code)) {
        // Another copy of the game holds it: try again at a later write.
        log("SETTINGS: store '%s' is busy (%s); keeping values in memory until it can be opened", shown.c_str(),
            r.error.c_str());
        m_busyLogged = true;
        // A filled m_busyPath with no m_db is the waiting state: commitPendingLocked() opens this
        // path once m_retryAt has passed, and until then setters collect keys in m_pending.
        m_busyPath = path;
        m_retryAt = std::chrono::steady_clock::now() + m_retryInterval;
        m_path = kMemory;
        return false;
    }
    m_path = r.db ? path : kMemory;
    if (!r.db) {
        log("SETTINGS: cannot open '%s' (%s), keeping settings in memory for this run", shown.c_str(),
            r.error.c_str());
        m_memoryOnly = true;
        return false;
    }
    return attachLocked(r.db);
}

// Takes over db: it is closed here on failure, otherwise by closeLocked().
bool Settings::attachLocked(sqlite3* db) {
    m_db = db;
    if (sqlite3_prepare_v2(m_db, kUpsert, -1, &m_upsert, nullptr) != SQLITE_OK) {
        log("SETTINGS: cannot prepare statements (%s)", sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        m_path = kMemory;
        m_memoryOnly = true;
        return false;
    }
    loadFromDiskLocked();
    return true;
}

// Every stored value into the memory copy, types kept.
void Settings::loadFromDiskLocked() {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM data", -1, &all, nullptr) != SQLITE_OK) {
        log("SETTINGS: cannot read '%s' (%s)", escapeForLog(m_path).c_str(), sqlite3_errmsg(m_db));
        return;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        // A value written while the file was out of reach is newer.
        const unsigned char* key = sqlite3_column_text(all, 0);
        // For instance, if 5 was set for a key during the lock and the file still holds 3, the 3
        // is skipped and the 5 later overwrites it.
        if (key && m_pending.count(reinterpret_cast<const char*>(key))) continue;
        sqlite3_bind_value(m_memUpsert, 1, sqlite3_column_value(all, 0));
        sqlite3_bind_value(m_memUpsert, 2, sqlite3_column_value(all, 1));
        sqlite3_step(m_memUpsert);
        sqlite3_reset(m_memUpsert);
        sqlite3_clear_bindings(m_memUpsert);
    }
    if (rc != SQLITE_DONE)
        log("SETTINGS: cannot read all of '%s' (%s)", escapeForLog(m_path).c_str(), sqlite3_errmsg(m_db));
    sqlite3_finalize(all);
}

void Settings::closeLocked() {
    // A last try at what a lock held back, waiting a little longer.
    if ((m_db || !m_busyPath.empty()) && !m_pending.empty()) {
        if (m_db) sqlite3_busy_timeout(m_db, 500);
        commitPendingLocked(true);
    }
    if (!m_pending.empty())
        log("SETTINGS: %zu value(s) could not be stored in '%s'", m_pending.size(), escapeForLog(m_path).c_str());
    // Statements go before their connections, because sqlite3_close() refuses to close one that
    // still has any. Both calls accept null, so this also works on a store that is half open or
    // not open at all.
    for (sqlite3_stmt* s : {m_upsert, m_select, m_memSelect, m_memUpsert}) sqlite3_finalize(s);
    sqlite3_close(m_db);
    sqlite3_close(m_mem);
    m_upsert = m_select = m_memSelect = m_memUpsert = nullptr;
    m_db = m_mem = nullptr;
    m_path.clear();
    m_pending.clear();
    m_retryAt = {};
    m_busyLogged = false;
    m_busyPath.clear();
    m_memoryOnly = false;
}

bool Settings::readLocked(const std::string& key, const std::function<void(sqlite3_stmt*)>& read) {
    if (!ensureOpenLocked()) return false;
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_select);
    // A stored NULL counts as missing, so the caller's default applies.
    bool found = rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) != SQLITE_NULL;
    if (found) read(m_select);
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

// Memory first, then the file: if the in-memory write fails, the key does not become pending and
// the file keeps its old value. bind sets parameter 2 and returns SQLite's code; an error there
// stops the chain before the step.
void Settings::writeLocked(const std::string& key, const std::function<int(sqlite3_stmt*)>& bind) {
    if (!ensureOpenLocked()) return;
    int rc = sqlite3_bind_text(m_memUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = bind(m_memUpsert);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_memUpsert);
    sqlite3_reset(m_memUpsert);
    sqlite3_clear_bindings(m_memUpsert);
    if (rc != SQLITE_DONE) {
        log("SETTINGS: cannot keep '%s' (%s)", escapeForLog(key).c_str(), sqlite3_errmsg(m_mem));
        return;
    }
    if (m_memoryOnly) return;
    m_pending.insert(key);  // also while the file is out of reach: written once it opens
    commitPendingLocked(false);
}

// Brings the file up to date with the keys in m_pending; true means that no key is waiting. force
// skips the pause after a failed try.
bool Settings::commitPendingLocked(bool force) {
    if (!m_db && !m_busyPath.empty() && (force || std::chrono::steady_clock::now() >= m_retryAt)) {
        OpenResult r = tryOpen(m_busyPath);
        if (r.db) {
            m_path = m_busyPath;
            m_busyPath.clear();
            // attachLocked() loads the file into memory but skips pending keys, so the loop
            // further down still finds the newer values.
            attachLocked(r.db);
        } else {
            m_retryAt = std::chrono::steady_clock::now() + m_retryInterval;
        }
    }
    if (!m_db || m_pending.empty()) return m_pending.empty();
    if (!force && std::chrono::steady_clock::now() < m_retryAt) return false;
    while (!m_pending.empty()) {
        // Only the key is queued; its value is read from memory now. A key set to 1, 2 and 3
        // during a lock is therefore written as 3. The reference is valid only until the key is
        // erased.
        const std::string& key = *m_pending.begin();
        sqlite3_bind_text(m_memSelect, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(m_memSelect);
        if (rc == SQLITE_ROW) {
            sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            // Has to come before m_memSelect is reset, since the row's value is valid only until
            // then.
            sqlite3_bind_value(m_upsert, 2, sqlite3_column_value(m_memSelect, 0));
            rc = sqlite3_step(m_upsert);
            sqlite3_reset(m_upsert);
            sqlite3_clear_bindings(m_upsert);
        } else {
            rc = SQLITE_DONE;  // nothing in memory: nothing to write
        }
        sqlite3_reset(m_memSelect);
        sqlite3_clear_bindings(m_memSelect);
        if (rc == SQLITE_DONE) {
            // A write commits by itself, so a later failure does not undo it: with three keys and
            // a failure on the second, two stay pending.
            m_pending.erase(m_pending.begin());
            continue;
        }
        const std::string shown = escapeForLog(m_path);
        if (isUnwritable(rc)) {
            log("SETTINGS: cannot write to '%s' (%s), keeping settings in memory for this run", shown.c_str(),
                sqlite3_errmsg(m_db));
            // The file stays attached but is not written again until the store is reopened; the
            // values remain readable from m_mem.
            m_memoryOnly = true;
            m_pending.clear();
            return false;
        }
        // Busy (another process holds the store) or a passing failure: later.
        if (!m_busyLogged) {
            log("SETTINGS: store '%s' is busy (%s); keeping values in memory until it can be written",
                shown.c_str(), sqlite3_errmsg(m_db));
            m_busyLogged = true;
        }
        m_retryAt = std::chrono::steady_clock::now() + m_retryInterval;
        return false;
    }
    if (m_busyLogged) log("SETTINGS: store '%s' written again", escapeForLog(m_path).c_str());
    m_busyLogged = false;
    return true;
}

}  // namespace engine
