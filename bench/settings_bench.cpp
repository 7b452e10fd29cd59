// A level's completion writes its best score and its cheeses and flushes
// each: how long is that frame? Ours (values in memory, a write-ahead log),
// plain SQLite doing the same two writes in autocommit with synchronous=FULL
// and a rollback journal (the durable-on-return way), and ours while another
// connection holds the store locked. Each reports the mean and the longest
// completion (max_ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string freshFolder(const char* name) {
    // Beside the build, on the same disk as a player's data folder would be.
    const std::string folder = fs::current_path().string() + "/bench-settings-" + name + "-" + std::to_string(getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

template <class Completion>
void measure(benchmark::State& state, Completion complete) {
    double longest = 0;
    int level = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        complete(++level);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        longest = std::max(longest, ms);
    }
    state.counters["max_ms"] = longest;
}

void BM_CompletionWrites(benchmark::State& state) {
    setLogSink([](const std::string&, bool) {}, true);
    const std::string folder = freshFolder("ours");
    FileUtils::instance().setWritablePath(folder);
    Settings& s = Settings::instance();
    s.open("");
    measure(state, [&](int n) {
        s.setIntegerForKey("L3_Earn_Score", n);
        s.flush();
        s.setIntegerForKey("L3_Earn_Cheeze", n % 6);
        s.flush();
    });
    s.close();
    fs::remove_all(folder);
    setLogSink(nullptr);
}

void BM_CompletionWritesPlainSqliteFullSync(benchmark::State& state) {
    const std::string folder = freshFolder("plain");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/settings.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                 "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &upsert, nullptr);
    auto write = [&](const char* key, int value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    measure(state, [&](int n) {
        write("L3_Earn_Score", n);
        write("L3_Earn_Cheeze", n % 6);
    });
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    fs::remove_all(folder);
}

void BM_CompletionWritesUnderAnotherProcesssLock(benchmark::State& state) {
    setLogSink([](const std::string&, bool) {}, true);
    const std::string folder = freshFolder("locked");
    FileUtils::instance().setWritablePath(folder);
    Settings& s = Settings::instance();
    s.open("");
    s.setIntegerForKey("L3_Earn_Score", 0);
    sqlite3* other = nullptr;
    sqlite3_open((folder + "/settings.sqlite").c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    measure(state, [&](int n) {
        s.setIntegerForKey("L3_Earn_Score", n);
        s.flush();
        s.setIntegerForKey("L3_Earn_Cheeze", n % 6);
        s.flush();
        benchmark::DoNotOptimize(s.getIntegerForKey("L3_Earn_Score"));
    });
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.close();
    fs::remove_all(folder);
    setLogSink(nullptr);
}

}  // namespace

BENCHMARK(BM_CompletionWrites)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CompletionWritesPlainSqliteFullSync)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CompletionWritesUnderAnotherProcesssLock)->Unit(benchmark::kMillisecond)->Iterations(200);
