/*
 * Checks how a label gets its size, first with a simple formula when no text renderer is
 * installed, then from the bitmap an installed renderer delivers. The renderer is a global hook,
 * so every test removes it and resets the director afterwards. The last test also draws a label
 * into a recording renderer to see the texture and colour that reach it.
 */
#include <gtest/gtest.h>

#include "NodeTestKit.h"
#include "engine/core/Label.h"
#include "engine/services/Director.h"

using namespace engine;

namespace {

struct LabelTest : ::testing::Test {
    void TearDown() override {
        setTextRenderer(nullptr);
        Director::instance().reset();
    }
};

struct MetricCase {
    const char* text;
    float size;
    // A zero width or height leaves that side to be measured; a positive one fixes it.
    Size dimensions;
    Size expected;
};

TEST_F(LabelTest, HeadlessSizeFollowsTheSimpleMetric) {
    const MetricCase cases[] = {
        {"20", 50, {}, {2 * 0.55f * 50, 1.2f * 50}},
        {"00:", 50, {}, {3 * 0.55f * 50, 1.2f * 50}},
        {"+1 \n Second", 50, {}, {7 * 0.55f * 50, 2 * 1.2f * 50}},    // longest line " Second"
        {"+3\n \xE7\xA7\x92\xE7\xA7\x92", 40, {}, {3 * 0.55f * 40, 2 * 1.2f * 40}},  // 3 code points, 7 bytes
        {"", 40, {}, {0, 0}},
        {"wrapped text", 30, {200, 0}, {200, 1.2f * 30}},
        {"boxed", 30, {200, 90}, {200, 90}},
    };
    for (const auto& c : cases) {
        RefPtr<Label> l = Label::create(c.text, "Debussy", c.size, c.dimensions, TextHAlign::Center);
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.expected.height) << c.text;
        EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(l->getTexture(), nullptr);
    }
}

TEST_F(LabelTest, NewTextIsMeasuredAgain) {
    RefPtr<Label> l = Label::create("20", "Debussy", 50);
    l->setString("-1\nx");
    EXPECT_EQ(l->getString(), "-1\nx");
    // The longer line "-1" has two characters, so the width is 55; two lines give a height of 120.
    EXPECT_FLOAT_EQ(l->getContentSize().width, 2 * 0.55f * 50);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 2 * 1.2f * 50);
    l->setFontSize(10);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 2 * 1.2f * 10);
}

TEST_F(LabelTest, InstalledTextRendererGivesTextureAndSize) {
    std::vector<TextStyle> seen;
    setTextRenderer([&](const std::string& text, const TextStyle& style, RenderedText& out) {
        seen.push_back(style);
        // Seven pixels per byte: "Game Paused" has 11, so the texture is 77 wide. The simple
        // formula would give another size, so the result shows which source was used.
        out.width = int(text.size()) * 7;
        out.height = 13;
        // Four bytes per pixel, 77 * 13 * 4 = 4004 in all.
        out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
        return true;
    });
    RefPtr<Label> l = Label::create("Game Paused", "Debussy", 50, {}, TextHAlign::Left, TextVAlign::Center);
    EXPECT_EQ(l->getContentSize(), Size(77, 13));
    ASSERT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getTexture()->pixelsWide(), 77);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].font, "Debussy");
    EXPECT_EQ(seen[0].hAlign, TextHAlign::Left);

    nodetest::RecordingRenderer r;
    l->setColor({15, 0, 183});
    l->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, l->getTexture());
    // The label colour has no alpha; the vertex gets 255 from the full opacity.
    EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{15, 0, 183, 255}));
}

}  // namespace
