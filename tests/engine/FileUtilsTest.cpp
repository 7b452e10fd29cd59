/*
 * Checks how file names are resolved through the search folders, how files are read and where the
 * writable folder lies. The tests write small files into temporary folders, point the shared
 * FileUtils at them and compare what it finds. Because that one instance keeps its settings
 * between calls, the fixture resets it after each test, and the order in which folders are added
 * decides the results.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ServiceTestSupport.h"

using engine::FileUtils;
using enginetest::LogCapture;
using enginetest::TempFolder;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The instance is shared by all the tests, so folders set by one would otherwise still be
    // searched in the next.
    void TearDown() override { FileUtils::instance().reset(); }

    // Writes text to folder/name, creating folders on the way.
    static std::string put(const std::string& folder, const std::string& name, const std::string& text) {
        // The name may hold folders of its own, such as "fonts/Debussy.ttf", and opening a stream
        // does not create them.
        fs::path p = fs::path(folder) / name;
        fs::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    TempFolder m_real;       // a real asset folder, searched first
    TempFolder m_generated;  // the placeholders
};

// The marker for a missing file differs from the empty string that an empty file gives.
std::string asText(const std::optional<std::vector<unsigned char>>& data) {
    return data ? std::string(data->begin(), data->end()) : "<none>";
}

}  // namespace

TEST_F(FileUtilsTest, HelloFileUtils) {
    put(m_generated.path(), "BGM.mp3", "tone");
    FileUtils& files = FileUtils::instance();

    // Assets are looked up by name through the search folders.
    files.addSearchPath(m_generated.path());
    EXPECT_TRUE(files.isFileExist("BGM.mp3"));
    EXPECT_EQ(files.fullPathForFilename("BGM.mp3"), m_generated.file("BGM.mp3"));
    EXPECT_EQ(asText(files.getFileData("BGM.mp3")), "tone");
}

// Sound_on.png lies in both folders and must come from the first one, while Sound_off.png lies
// only in the second and must still be found.
TEST_F(FileUtilsTest, EarlierSearchFoldersWin) {
    put(m_real.path(), "Sound_on.png", "real");
    put(m_generated.path(), "Sound_on.png", "placeholder");
    put(m_generated.path(), "Sound_off.png", "placeholder");
    put(m_generated.path(), "fonts/Debussy.ttf", "font");
    FileUtils& files = FileUtils::instance();
    files.setSearchPaths({m_real.path(), m_generated.path()});

    struct Case { const char* name; std::string resolved; };
    const Case kCases[] = {
        {"Sound_on.png", m_real.file("Sound_on.png")},
        {"Sound_off.png", m_generated.file("Sound_off.png")},
        {"fonts/Debussy.ttf", m_generated.file("fonts/Debussy.ttf")},
        {"nowhere.png", "nowhere.png"},  // unresolved names come back as given
        {"fonts", "fonts"},              // folders are not files
    };
    for (const Case& c : kCases) EXPECT_EQ(files.fullPathForFilename(c.name), c.resolved) << c.name;
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{m_real.path(), m_generated.path()}));
}

// The third call neither lists the folder twice nor moves it to the end, so its priority stays the
// same.
TEST_F(FileUtilsTest, AddingAListedFolderAgainChangesNothing) {
    FileUtils& files = FileUtils::instance();
    files.addSearchPath(m_real.path());
    files.addSearchPath(m_generated.path());
    files.addSearchPath(m_real.path());
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{m_real.path(), m_generated.path()}));
}

// At first only the inner folder is searched, so outside.txt can be reached just by its absolute
// name, and "../inner/x.txt" has to climb out of the search folder and back in.
TEST_F(FileUtilsTest, OddNamesNeverCrash) {
    const std::string outside = put(m_real.path(), "outside.txt", "out");
    put(m_generated.path(), "inner/x.txt", "x");
    FileUtils& files = FileUtils::instance();
    files.addSearchPath(m_generated.path() + "/inner");
    LogCapture logs;

    EXPECT_EQ(asText(files.getFileData(outside)), "out");  // absolute names are taken as they are
    EXPECT_EQ(asText(files.getFileData("../inner/x.txt")), "x");
    EXPECT_FALSE(files.isFileExist(""));
    EXPECT_FALSE(files.getFileData("").has_value());
    EXPECT_FALSE(files.getFileData("missing.png").has_value());
    // One for the empty name and one for the missing file. The existence check and the two
    // successful reads log no such line.
    EXPECT_EQ(logs.count("FILEUTILS: cannot read"), 2);
    put(m_generated.path(), "empty.bin", "");
    files.addSearchPath(m_generated.path());
    // An empty file is a value with no bytes, not a missing value. ASSERT stops the test here if
    // there is none, before the next line dereferences it.
    ASSERT_TRUE(files.getFileData("empty.bin").has_value());
    EXPECT_TRUE(files.getFileData("empty.bin")->empty());
}

// Two nested folders are missing at first, and both must exist afterwards. The path comes back
// with a closing slash that was not given.
TEST_F(FileUtilsTest, WritableFolderIsCreatedOnDemand) {
    FileUtils& files = FileUtils::instance();
    const std::string dataDir = m_real.file("data/dir");
    files.setWritablePath(dataDir);
    EXPECT_EQ(files.getWritablePath(), dataDir + "/");
    EXPECT_TRUE(fs::is_directory(dataDir));
}

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsTheEnvironment) {
    // A null xdg means the variable is unset and "" means it is set but empty; both must fall back
    // to home. Other values are folders below the temporary base.
    struct Case { const char* xdg; const char* home; std::string expected; };
    const std::string base = m_real.path();
    const Case kCases[] = {
        {"xdg", "home", base + "/xdg/whiskerby/"},
        {nullptr, "home", base + "/home/.local/share/whiskerby/"},
        {"", "home", base + "/home/.local/share/whiskerby/"},
    };
    // Copied into strings, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    // The checks in this loop are EXPECTs, which carry on after a failure. An ASSERT would return
    // early and leave the changed environment to later tests.
    for (const Case& c : kCases) {
        if (c.xdg) setenv("XDG_DATA_HOME", (*c.xdg ? base + "/" + c.xdg : std::string()).c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", (base + "/" + c.home).c_str(), 1);
        EXPECT_EQ(FileUtils::instance().getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    // A variable that was unset or empty before the test ends up unset.
    savedXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}
