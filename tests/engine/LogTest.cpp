// The log: one function for every line; outside text in a line is cut to a
// bound and its control bytes escaped, so a hostile value can neither flood
// the log nor rewrite the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

using namespace engine;

TEST(LogTest, OutsideTextIsCutAndItsControlBytesEscaped) {
    struct EscapeCase {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const EscapeCase kCases[] = {
        {"https://x/collect", 200, "https://x/collect"},
        {"a\r\nb\x1b[2Jc\\", 200, "a\\r\\nb\\x1B[2Jc\\\\"},
        {"caf\xc3\xa9", 200, "caf\\xC3\\xA9"},
        {std::string(1 << 20, 'U'), 4, "UUUU... (1048576 bytes)"},
        {std::string("a\0b", 3), 200, "a\\x00b"},
    };
    for (const EscapeCase& c : kCases) EXPECT_EQ(escapeForLog(c.text, c.limit), c.shown);
    const char body[] = {'o', 'k', '\n', 'x'};
    EXPECT_EQ(escapeBytesForLog(body, 4, 3), "ok\\n... (4 bytes)") << "bytes read in place, never past size";
}

TEST(LogTest, AnOverlongLineIsCutWithItsLengthNoted) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line, bool) { lines.push_back(line); }, true);
    const std::string token(10 << 20, 't');  // a 10 MB token in a line
    log("SCRIPT: bad token %s", token.c_str());
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].size(), kMaxLogLine + 40);
    EXPECT_NE(lines[0].find("bytes)"), std::string::npos);
}
