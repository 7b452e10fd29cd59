/*
 * Exercises a key-value settings store kept in SQLite: defaults, conversions, threads, broken
 * files, a folder without write access, a killed writer and a locked database. The store is one
 * process-wide object that opens its file on first use, so the fixture closes it around each test
 * and points the writable folder at a fresh temp folder. Tests of persistence write, then reopen
 * the same path and read again, because reads before a reopen are answered from memory and prove
 * nothing about the file. Counted log lines show which way an open or a write went.
 */
#include "engine/services/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "ServiceTestSupport.h"
#include "engine/services/FileUtils.h"

using engine::FileUtils;
using engine::Settings;
using enginetest::LogCapture;
using enginetest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Settings and FileUtils outlive a test, so their state has to be put back by hand. m_folder is
// built before SetUp and destroyed after TearDown, which means the store is closed by the time its
// folder is deleted.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left open would keep serving its old path; once closed, the next use opens one
        // in the folder set below.
        Settings::instance().close();
        FileUtils::instance().setWritablePath(m_folder.path());
    }
    void TearDown() override {
        Settings::instance().close();
        FileUtils::instance().reset();
    }
    // Where the store lands when it is opened by first use; HelloSettings checks this against
    // path().
    std::string storePath() const { return m_folder.file("settings.sqlite"); }

    TempFolder m_folder;
};

// Returns the bytes unchanged, or an empty string if the file cannot be opened.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content of an existing file. The parent folder must exist, as the stream does
// not create it.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

TEST_F(SettingsTest, HelloSettings) {
    Settings& settings = Settings::instance();

    // The first use opens "settings.sqlite" in the writable folder; a key
    // never written reads as its default.
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Score"), 0);

    // Write, flush, and the value is on disk for the next launch.
    settings.setIntegerForKey("L3_Earn_Score", 215);
    settings.flush();
    // Reopening drops the copy in memory, so the value read next has to come from the file.
    settings.reopenForTests(storePath());
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Score"), 215);
    EXPECT_EQ(settings.path(), storePath());
}

TEST_F(SettingsTest, KeysNeverWrittenReadAsTheirDefaults) {
    // The capture must start before the first read, because that read opens the store and logs the
    // line counted below.
    LogCapture logs;
    Settings& settings = Settings::instance();
    EXPECT_EQ(settings.getIntegerForKey("L1_Earn_Cheeze"), 0);
    EXPECT_EQ(settings.getIntegerForKey("L1_Earn_Cheeze", 7), 7);
    EXPECT_FALSE(settings.getBoolForKey("isAdColonyAdAvailable"));
    EXPECT_TRUE(settings.getBoolForKey("isAdColonyAdAvailable", true));
    EXPECT_EQ(settings.getFloatForKey("volume"), 0.f);
    EXPECT_EQ(settings.getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(settings.getStringForKey("name"), "");
    EXPECT_EQ(settings.getStringForKey("name", "mouse"), "mouse");
    // Eight reads give one line: the open happens once, and a missing key is not logged as a
    // missing store.
    EXPECT_EQ(logs.count("SETTINGS: no store at"), 1);
    // Reading alone is enough to create the file.
    EXPECT_TRUE(fs::exists(storePath()));
}

TEST_F(SettingsTest, EveryTypeSurvivesAReopen) {
    Settings& settings = Settings::instance();
    settings.setIntegerForKey("max", INT_MAX);
    settings.setIntegerForKey("min", INT_MIN);
    settings.setBoolForKey("yes", true);
    settings.setBoolForKey("no", false);
    // A third has no exact binary form, so the exact comparison after the reopen fails if any bit
    // of the float is lost, for example by storing rounded text.
    settings.setFloatForKey("third", 1.f / 3.f);
    settings.setStringForKey("text", "Пи\xE2\x80\x94ピカ");
    settings.setIntegerForKey("rewritten", 1);
    settings.setIntegerForKey("rewritten", 2);
    settings.flush();

    ASSERT_TRUE(settings.reopenForTests(storePath()));
    EXPECT_EQ(settings.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(settings.getIntegerForKey("min"), INT_MIN);
    EXPECT_TRUE(settings.getBoolForKey("yes"));
    // The default is the opposite of the stored value; a lost key would read as true and fail
    // here.
    EXPECT_FALSE(settings.getBoolForKey("no", true));
    EXPECT_EQ(settings.getFloatForKey("third"), 1.f / 3.f);
    EXPECT_EQ(settings.getStringForKey("text"), "Пи\xE2\x80\x94ピカ");
    EXPECT_EQ(settings.getIntegerForKey("rewritten"), 2);
}

TEST_F(SettingsTest, ReadingAnotherTypeConvertsTheStoredValue) {
    Settings& settings = Settings::instance();
    settings.setIntegerForKey("number", 5);
    settings.setStringForKey("word", "cheese");
    EXPECT_EQ(settings.getStringForKey("number"), "5");
    EXPECT_EQ(settings.getFloatForKey("number"), 5.f);
    EXPECT_TRUE(settings.getBoolForKey("number"));
    // The default 9 stands in for a missing key, not for a value that does not convert. "cheese"
    // has no leading digits, so it converts to 0, as SQLite casts it.
    EXPECT_EQ(settings.getIntegerForKey("word", 9), 0);
}

TEST_F(SettingsTest, WritesFromAnotherThreadAreKept) {
    // The Java side's callbacks write from their own thread while the game
    // reads and writes on the render thread.
    Settings& settings = Settings::instance();
    std::thread java([&] {
        // The last round has i = 49, and 49 % 2 is 1, so the value left behind is false.
        for (int i = 0; i < 50; ++i) settings.setBoolForKey("isAdColonyAdAvailable", i % 2 == 0);
        settings.flush();
    });
    // The two threads write different keys, so the expected values do not depend on how their
    // writes interleave.
    for (int i = 0; i < 50; ++i) settings.setIntegerForKey("L" + std::to_string(i) + "_Earn_Score", i);
    // Joining first ensures that the flush below comes after the last write of both threads.
    java.join();
    settings.flush();

    settings.reopenForTests(storePath());
    EXPECT_FALSE(settings.getBoolForKey("isAdColonyAdAvailable", true));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(settings.getIntegerForKey("L" + std::to_string(i) + "_Earn_Score"), i);
}

// One way to spoil a store. breakIt gets a path in an empty folder and must leave something there
// that cannot be used as a store; what names the case in failure messages.
struct BrokenStoreCase {
    const char* what;
    std::function<void(const std::string& path)> breakIt;
};

// Writes a healthy store with enough rows to fill several pages, then
// overwrites its second page.
void damageSecondPage(const std::string& path) {
    Settings::instance().open(path);
    // 300 values of 40 bytes come to 12,000 bytes, more than two pages of 4096, so the second page
    // is in use.
    for (int i = 0; i < 300; ++i) Settings::instance().setStringForKey("key" + std::to_string(i), std::string(40, 'x'));
    // The store is closed before its bytes are changed, so no open connection works on the file
    // meanwhile.
    Settings::instance().close();
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would truncate it.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    // With pages of 4096 bytes the second one starts here. The first page, which holds the SQLite
    // header, stays intact, so a look at the header does not reveal the damage.
    f.seekp(4096);
    f << std::string(4096, '\xff');
}

// Runs SQL on the file through a connection of its own.
void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates a missing file, which the case with another layout relies on.
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The last case is a sound SQLite database whose table lacks the key and value columns, so it is
// the layout that has to give it away, not a read error.
const BrokenStoreCase kBrokenStores[] = {
    {"garbage bytes", [](const std::string& p) { writeAll(p, std::string(8192, '\xa5')); }},
    {"a short text", [](const std::string& p) { writeAll(p, "cheese!"); }},
    {"a damaged page", damageSecondPage},
    {"a folder in its place", [](const std::string& p) { fs::create_directory(p); }},
    {"a store of another layout", [](const std::string& p) { execSql(p, "CREATE TABLE data(name, score);"); }},
};

TEST_F(SettingsTest, BrokenStoreIsMovedAsideAndReplacedByAnEmptyOne) {
    for (const BrokenStoreCase& c : kBrokenStores) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so the file moved aside is named .corrupt1 every time.
        TempFolder folder;
        const std::string path = folder.file("settings.sqlite");
        c.breakIt(path);
        // Noted before the reopen, which puts a regular file at this path even where a folder
        // stood.
        const bool wasFile = fs::is_regular_file(path);
        const std::string before = wasFile ? readAll(path) : std::string();

        // Starts after breakIt, so lines logged while the damaged store was being built are not
        // counted.
        LogCapture logs;
        EXPECT_TRUE(Settings::instance().reopenForTests(path));
        // The damaged page case did write key1, so the default shows that no old rows are carried
        // over.
        EXPECT_EQ(Settings::instance().getIntegerForKey("key1", -1), -1);
        EXPECT_EQ(logs.count("SETTINGS: cannot use store"), 1);
        EXPECT_EQ(logs.count("SETTINGS: moved"), 1);
        ASSERT_TRUE(fs::exists(path + ".corrupt1"));
        if (wasFile) EXPECT_EQ(readAll(path + ".corrupt1"), before);

        // The new store works and keeps what it is given.
        Settings::instance().setIntegerForKey("after", 3);
        EXPECT_TRUE(Settings::instance().reopenForTests(path));
        EXPECT_EQ(Settings::instance().getIntegerForKey("after"), 3);
        // Closes the store before folder goes out of scope and deletes it.
        Settings::instance().close();
    }
}

TEST_F(SettingsTest, SecondBrokenStoreDoesNotOverwriteTheFirst) {
    const std::string path = storePath();
    writeAll(path, "first");
    Settings::instance().reopenForTests(path);
    // The first reopen left a working store open at this path; it is closed before its file is
    // overwritten.
    Settings::instance().close();
    writeAll(path, "second");
    LogCapture logs;
    Settings::instance().reopenForTests(path);

    EXPECT_EQ(readAll(path + ".corrupt1"), "first");
    EXPECT_EQ(readAll(path + ".corrupt2"), "second");
}

TEST_F(SettingsTest, UnwritableFolderKeepsSettingsInMemory) {
    // Root ignores permission bits, so the folder would not be locked for it.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string locked = m_folder.file("locked");
    fs::create_directory(locked);
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    chmod(locked.c_str(), 0500);
    LogCapture logs;

    // The result false means that nothing will be kept on disk; the settings still work, as the
    // next lines check.
    EXPECT_FALSE(Settings::instance().reopenForTests(locked + "/settings.sqlite"));
    EXPECT_EQ(Settings::instance().path(), ":memory:");
    Settings::instance().setIntegerForKey("kept", 4);
    EXPECT_EQ(Settings::instance().getIntegerForKey("kept"), 4);
    EXPECT_EQ(logs.count("in memory"), 1);
    // Gives write access back, so the cleanup can delete whatever the folder holds.
    chmod(locked.c_str(), 0700);
}

// A writer killed at any moment leaves a readable store that holds at least
// every value it reported as flushed.
TEST_F(SettingsTest, KilledWriterLeavesEveryFlushedValue) {
    constexpr int kReportsBeforeKill = 100;
    const std::string path = storePath();
    Settings::instance().close();  // no SQLite handle may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the child kept a read end itself, it would block on a full pipe instead of failing
        // once the parent is gone.
        close(fds[0]);
        Settings& settings = Settings::instance();
        settings.open(path);
        for (int i = 1;; ++i) {
            settings.setIntegerForKey("counter", i);
            settings.flush();
            // The report follows the flush, so each number in the pipe stands for a flushed value.
            // An int is far below the size a pipe writes in one piece, so no report arrives half.
            // _exit skips the exit handlers inherited from the test runner.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
    }

    // The second read loop ends when every write end is closed; with this one open it would wait
    // for ever after the child's death.
    close(fds[1]);
    int reported = 0;
    int value = 0;
    while (reported < kReportsBeforeKill && read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    kill(child, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;  // reports still in the pipe
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells the kill apart from a child that ended by itself through _exit(1).
    EXPECT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, kReportsBeforeKill);

    LogCapture logs;
    EXPECT_TRUE(Settings::instance().reopenForTests(path));
    EXPECT_EQ(logs.count("SETTINGS:"), 0) << "the store should open cleanly";
    const int stored = Settings::instance().getIntegerForKey("counter");
    // If 140 was the last report, the file holds 140 or 141: the child cannot set 142 before it
    // has reported 141.
    EXPECT_GE(stored, reported);
    EXPECT_LE(stored, reported + 1);  // one more may have committed before its report
}

// Another copy of the game holds the store: reads and writes go on from
// memory, one line says so, and the values reach the file once it is free.
TEST_F(SettingsTest, AStoreLockedByAnotherProcessKeepsValuesInMemoryUntilItIsFree) {
    Settings& settings = Settings::instance();
    settings.setIntegerForKey("L3_Earn_Score", 40);
    settings.flush();

    // A second connection in this process stands in for the other copy, since SQLite locks
    // connections against each other.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, whereas a plain BEGIN would wait for the first statement
    // that needs it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture logs;
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Score"), 40);
    settings.setIntegerForKey("L3_Earn_Score", 90);
    settings.setIntegerForKey("L3_Earn_Cheeze", 2);
    settings.flush();
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Score"), 90) << "the newest value is served";
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Cheeze"), 2);
    EXPECT_EQ(settings.pendingWrites(), 2u);
    EXPECT_EQ(logs.count("is busy"), 1) << "one line, not one per write";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    settings.flush();
    EXPECT_EQ(settings.pendingWrites(), 2u) << "no new try within the pause after a busy one";
    // With no pause the next flush tries at once, which spares the test a real wait.
    settings.setRetryInterval(std::chrono::milliseconds(0));
    settings.flush();
    EXPECT_EQ(settings.pendingWrites(), 0u);
    EXPECT_EQ(logs.count("written again"), 1);
    // The interval belongs to the shared object and would otherwise carry over into later tests.
    settings.setRetryInterval(Settings::kRetryAfter);
    // Shows that the values reached the file and are not just served from memory.
    ASSERT_TRUE(settings.reopenForTests(storePath()));
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Score"), 90);
    EXPECT_EQ(settings.getIntegerForKey("L3_Earn_Cheeze"), 2);
}

// Reads never reach the file: a second copy writing the store changes
// nothing this copy serves until it reopens.
TEST_F(SettingsTest, ValuesAreServedFromTheCopyLoadedAtOpen) {
    Settings& settings = Settings::instance();
    settings.setIntegerForKey("a", 1);
    settings.setStringForKey("b", "07");
    // Changes the row behind the open store's back. For the 5 to survive the reopen below, the
    // earlier write of 1 must already be in the file.
    execSql(storePath(), "INSERT OR REPLACE INTO data(key, value) VALUES('a', 5)");
    EXPECT_EQ(settings.getIntegerForKey("a"), 1);
    EXPECT_EQ(settings.getIntegerForKey("b"), 7) << "conversions stay SQLite's";
    ASSERT_TRUE(settings.reopenForTests(storePath()));
    EXPECT_EQ(settings.getIntegerForKey("a"), 5);
    // The same value reads as 7 through the integer getter, yet its text keeps the leading zero.
    EXPECT_EQ(settings.getStringForKey("b"), "07");
}
