// The property-list reader's bounds: a file too deep or too large is refused
// with a reason, never followed down the stack or into memory.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/PropertyList.h"

using namespace engine;

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Opens and closes the given number of arrays inside one plist element; depth 2 gives two arrays,
// one within the other.
std::string nested(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

}  // namespace

// The two cases on either side of kPlistMaxDepth pin the bound exactly. The very deep one must
// also come back as an ordinary error, not exhaust the stack.
TEST(PropertyListTest, NestingIsReadUpToTheBoundAndRefusedPastIt) {
    struct DepthCase {
        int depth;
        bool read;
    };
    const DepthCase kCases[] = {{kPlistMaxDepth, true}, {kPlistMaxDepth + 1, false}, {300000, false}};
    for (const DepthCase& c : kCases) {
        std::string error;
        const auto value = parsePropertyList(bytesOf(nested(c.depth)), error);
        EXPECT_EQ(value.has_value(), c.read) << c.depth;
        if (!c.read) EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
}

TEST(PropertyListTest, TooManyValuesAreRefused) {
    std::string xml = "<plist><array>";
    // The values lie side by side, so the depth bound cannot be what refuses them. One more than
    // the limit is too many whether or not the array itself counts.
    for (std::size_t i = 0; i < kPlistMaxValues + 1; ++i) xml += "<true/>";
    xml += "</array></plist>";
    std::string error;
    EXPECT_FALSE(parsePropertyList(bytesOf(xml), error).has_value());
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

// Guards against bounds so strict that normal input fails, and shows that a real element is read
// as a number.
TEST(PropertyListTest, AnOrdinaryListReadsWhole) {
    std::string error;
    const auto value = parsePropertyList(
        bytesOf("<plist><dict><key>maxParticles</key><real>40</real><key>name</key><string>star</string>"
                "</dict></plist>"),
        error);
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_EQ(value->numberAt("maxParticles"), 40);
    EXPECT_EQ(value->textAt("name"), "star");
}
