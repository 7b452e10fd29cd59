#include "engine/services/Settings.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "settings.sqlite";
constexpr const char* kMemory = ":memory:";

// Rollback journal plus synchronous=FULL: a commit is on disk when it returns.
constexpr const char* kSetup =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value);";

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
OpenResult tryOpen(const std::string& path) {
    OpenResult r;
    r.code = sqlite3_open_v2(path.c_str(), &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (r.code == SQLITE_OK) {
        sqlite3_busy_timeout(r.db, 2000);
        r.code = sqlite3_exec(r.db, kSetup, nullptr, nullptr, nullptr);
    }
    if (r.code != SQLITE_OK) {
        r.error = r.db ? sqlite3_errmsg(r.db) : sqlite3_errstr(r.code);
    } else if (std::string problem = quickCheck(r.db); !problem.empty()) {
        r.code = SQLITE_CORRUPT;
        r.error = problem;
    } else if (sqlite3_db_readonly(r.db, "main") == 1) {
        r.code = SQLITE_READONLY;
        r.error = "read-only";
    }
    if (r.code != SQLITE_OK) {
        sqlite3_close(r.db);
        r.db = nullptr;
    }
    return r;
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
    // Writes commit as they are made; holding the lock is the barrier.
    std::lock_guard<std::mutex> lock(m_mutex);
}

bool Settings::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    return openLocked(path.empty() ? FileUtils::instance().getWritablePath() + kFileName : path);
}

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
    if (!m_db) openLocked(FileUtils::instance().getWritablePath() + kFileName);
    return m_db != nullptr;
}

bool Settings::openLocked(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    bool existed = exists(path);
    if (!existed) log("SETTINGS: no store at '%s', starting an empty one", path.c_str());
    OpenResult r = tryOpen(path);
    if (!r.db && existed && !isBusy(r.code)) {
        log("SETTINGS: cannot use store '%s' (%s), replacing it", path.c_str(), r.error.c_str());
        if (moveAside(path)) r = tryOpen(path);
    }
    bool onDisk = r.db != nullptr;
    if (!onDisk) {
        log("SETTINGS: cannot open '%s' (%s), keeping settings in memory for this run", path.c_str(),
            r.error.c_str());
        r = tryOpen(kMemory);
    }
    m_db = r.db;
    m_path = onDisk ? path : kMemory;
    if (!m_db) return false;

    if (sqlite3_prepare_v2(m_db, "SELECT value FROM data WHERE key = ?1", -1, &m_select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &m_upsert,
                           nullptr) != SQLITE_OK) {
        log("SETTINGS: cannot prepare statements (%s)", sqlite3_errmsg(m_db));
        closeLocked();
        return false;
    }
    return onDisk;
}

void Settings::closeLocked() {
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_close(m_db);
    m_select = nullptr;
    m_upsert = nullptr;
    m_db = nullptr;
    m_path.clear();
}

bool Settings::readLocked(const std::string& key, const std::function<void(sqlite3_stmt*)>& read) {
    if (!ensureOpenLocked()) return false;
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_select);
    bool found = rc == SQLITE_ROW && sqlite3_column_type(m_select, 0) != SQLITE_NULL;
    if (found) read(m_select);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log("SETTINGS: cannot read '%s' (%s)", key.c_str(), sqlite3_errmsg(m_db));
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

void Settings::writeLocked(const std::string& key, const std::function<int(sqlite3_stmt*)>& bind) {
    if (!ensureOpenLocked()) return;
    int rc = sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = bind(m_upsert);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_upsert);
    if (rc != SQLITE_DONE) log("SETTINGS: cannot write '%s' (%s)", key.c_str(), sqlite3_errmsg(m_db));
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
}

}  // namespace engine
