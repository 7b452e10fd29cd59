// Pictures through SDL_image and text through SDL_ttf.
#include <SDL_ttf.h>

#include <algorithm>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Backend.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Checks picture decoding and text rendering on small inputs with known answers. PNG bytes built
// in memory from a pixel function go through the decoder, called directly and as the engine's
// installed one. Font names and sample texts are then resolved to font files, and strings are
// rendered so that the box size and the columns holding ink can be measured. The log sink, the
// installed decoder, the search paths and the open fonts outlive a single test, so the tests that
// touch them put them back themselves.
Color4B quarters(int x, int y) {
    if (y < 4) return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 128);
    return x < 4 ? Color4B(0, 0, 255, 0) : Color4B(10, 20, 30, 255);
}

TEST(ImageDecoding, PngBytesBecomeStraightRgbaWithTheTopRowFirst) {
    const std::vector<unsigned char> png = sdl_testing::makePng(8, 8, quarters);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(png, w, h, rgba));
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 8);
    // Rows are packed with no padding, so pixel (7, 0) starts at byte 28 and (0, 1) at byte 32.
    // The 8 is the width asserted above.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(std::size_t(y) * 8 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(7, 0), Color4B(0, 255, 0, 128)) << "straight alpha: colour kept at half alpha";
    // Only alpha is checked here: the colour under a fully transparent pixel is left open.
    EXPECT_EQ(at(0, 7).a, 0);
    EXPECT_EQ(at(7, 7), Color4B(10, 20, 30, 255));
}

TEST(ImageDecoding, BrokenBytesFailWithOneLogLine) {
    std::vector<std::string> lines;
    // The sink holds lines by reference, so it has to be removed before this test returns.
    setLogSink([&](const std::string& l, bool) { lines.push_back(l); }, true);
    // The outputs start non-zero and non-empty to show that a failed decode clears them instead of
    // leaving old values behind.
    int w = 1, h = 1;
    std::vector<uint8_t> rgba{1};
    EXPECT_FALSE(decodeImage({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, w, h, rgba));
    EXPECT_FALSE(decodeImage({}, w, h, rgba));
    setLogSink(nullptr);
    // One line for the bytes that are no picture and one for the empty input, which counts as a
    // failure too.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(rgba.empty());
}

TEST(ImageDecoding, InstallingMakesItTheEnginesDecoder) {
    installImageDecoder();
    // Fatal on purpose: without a decoder the call below would have nothing to run.
    ASSERT_TRUE(bool(imageDecoder()));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(imageDecoder()(sdl_testing::makePng(8, 8, quarters), w, h, rgba));
    setImageDecoder({});
}

struct FontCase {
    const char* name;
    const char* file;  // file name under the system font folders
};
// Case variants can share a file, and a folder and extension make no difference:
// "fonts/CHUBBY.ttf" ends up where "CHUBBY" does. The empty name still gets a font.
const FontCase kFontCases[] = {
    {"Debussy", "DejaVuSerif.ttf"},       {"debussy", "DejaVuSerif.ttf"},
    {"Cheeseburger", "DejaVuSans-Bold.ttf"}, {"SFComicScript", "DejaVuSans.ttf"},
    {"impact_3", "DejaVuSans-Bold.ttf"},  {"CHUBBY", "DejaVuSans-Bold.ttf"},
    {"cars", "DejaVuSans-Bold.ttf"},      {"fonts/CHUBBY.ttf", "DejaVuSans-Bold.ttf"},
    {"Arial", "DejaVuSans.ttf"},          {"", "DejaVuSans.ttf"},
};

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
// back.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(Fonts, TheGamesFontNamesMapToInstalledFonts) {
    for (const FontCase& c : kFontCases) {
        // With plain Latin text both lookups must agree; the text only matters once it needs
        // characters the mapped font lacks.
        EXPECT_EQ(baseName(systemFontFor(c.name)), c.file) << c.name;
        EXPECT_EQ(baseName(fontFileFor(c.name, "Play")), c.file) << c.name;
    }
}

TEST(Fonts, JapaneseTextFallsBackToDroidWhileCyrillicStaysWithDejaVu) {
    EXPECT_EQ(baseName(fontFileFor("Debussy", "スタート")), "DroidSansFallbackFull.ttf");
    // Latin letters around the kana don't keep the named font: the whole string moves to the
    // fallback.
    EXPECT_EQ(baseName(fontFileFor("Debussy", "Level 3: ステージ")), "DroidSansFallbackFull.ttf");
    EXPECT_EQ(baseName(fontFileFor("Debussy", "Играть")), "DejaVuSerif.ttf");
    EXPECT_EQ(baseName(fontFileFor("Debussy", "Jugar ¡ñ!")), "DejaVuSerif.ttf");
}

TEST(Fonts, ARealFontInTheAssetFoldersWins) {
    sdl_testing::TempDir dir;
    // The sans file is stored under a name that otherwise maps to the serif one, so the result
    // tells which source was used.
    ASSERT_TRUE(sdl_testing::writeFile(dir.file("Debussy.ttf"),
                                       sdl_testing::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    FileUtils::instance().setSearchPaths({dir.path()});
    EXPECT_EQ(fontFileFor("Debussy", "Play"), dir.file("Debussy.ttf"));
    EXPECT_EQ(fontFileFor("Debussy.ttf", "Play"), dir.file("Debussy.ttf"));
    EXPECT_EQ(baseName(fontFileFor("debussy", "Play")), "DejaVuSerif.ttf") << "names are case-sensitive files";
    EXPECT_EQ(baseName(fontFileFor("Debussy", "スタート")), "DroidSansFallbackFull.ttf") << "it has no kana";
    RenderedText out;
    TextStyle style;
    style.font = "Debussy";
    style.size = 20;
    EXPECT_TRUE(renderText("Play", style, out));
    // Fonts and search paths are let go while dir is still alive; it is destroyed at the end of
    // the scope.
    closeFonts();
    FileUtils::instance().reset();
}

struct CjkCase {
    const char* text;
    bool cjk;
};
// Being outside ASCII is not enough: Cyrillic and "¡" stay false. Full-width Latin and Hangul
// count as true, and empty text is false.
const CjkCase kCjkCases[] = {
    {"Play", false}, {"Играть", false}, {"¡Jugar!", false}, {"", false},
    {"ひらがな", true}, {"カタカナ", true}, {"漢字", true}, {"ＡＢＣ", true}, {"한국어", true},
};

TEST(Fonts, CjkDetectionLooksAtEveryCharacter) {
    for (const CjkCase& c : kCjkCases) EXPECT_EQ(hasCjkCharacters(c.text), c.cjk) << c.text;
}

// Columns of out that hold any ink.
std::pair<int, int> inkColumns(const RenderedText& out) {
    // With no ink at all the result is {width, -1}, so first < width means that something was
    // drawn. Alpha must exceed 64 of 255, which keeps faint glyph edges out.
    int first = out.width, last = -1;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (out.rgba[(std::size_t(y) * out.width + x) * 4 + 3] > 64) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

TEST(Text, LatinCyrillicAndJapaneseAllRenderInk) {
    for (const char* text : {"Play", "Играть", "スタート"}) {
        RenderedText out;
        TextStyle style;
        style.font = "Cheeseburger";
        style.size = 24;
        ASSERT_TRUE(renderText(text, style, out)) << text;
        EXPECT_GT(out.width, 20) << text;
        EXPECT_GE(out.height, 24) << text;
        // Four bytes a pixel and no row padding, which the indexing in inkColumns relies on.
        ASSERT_EQ(out.rgba.size(), std::size_t(out.width) * out.height * 4);
        EXPECT_LT(inkColumns(out).first, out.width) << text;
        // The red byte of the top left corner, white whether or not a glyph covers it: alpha alone
        // carries the shape.
        EXPECT_EQ(out.rgba[0], 255) << "white text";
    }
    closeFonts();
}

TEST(Text, LinesStackAndDimensionsWrapAndAlign) {
    TextStyle style;
    style.font = "SFComicScript";
    style.size = 20;
    RenderedText one, two;
    ASSERT_TRUE(renderText("Level", style, one));
    ASSERT_TRUE(renderText("Level\nComplete", style, two));
    EXPECT_EQ(two.height, 2 * one.height);

    // Once dimensions are set, the picture has exactly that size, whatever space the wrapped text
    // takes up.
    style.dimensions = {300, 100};
    RenderedText wrapped;
    ASSERT_TRUE(renderText("one two three four five six seven eight", style, wrapped));
    EXPECT_EQ(wrapped.width, 300);
    EXPECT_EQ(wrapped.height, 100);

    // "Hi" is far narrower than 200 pixels, so its ink can touch only the side it is aligned to:
    // from before column 10, or to beyond column 190.
    style.dimensions = {200, 40};
    RenderedText left, right;
    style.hAlign = TextHAlign::Left;
    ASSERT_TRUE(renderText("Hi", style, left));
    style.hAlign = TextHAlign::Right;
    ASSERT_TRUE(renderText("Hi", style, right));
    EXPECT_LT(inkColumns(left).first, 10);
    EXPECT_GT(inkColumns(right).second, 190);
    closeFonts();
}

TEST(Text, AnEmptyStringIsAnEmptyBoxOfOneLine) {
    TextStyle style;
    style.font = "CHUBBY";
    style.size = 16;
    RenderedText out;
    ASSERT_TRUE(renderText("", style, out));
    // Empty text is a success with no width, yet it keeps a line's height.
    EXPECT_EQ(out.width, 0);
    EXPECT_GT(out.height, 0);
    closeFonts();
}

}  // namespace
