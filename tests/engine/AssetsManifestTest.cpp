// The generated placeholder assets: formats readers rely on, and the sizes
// the game relies on (pictures swapped in place, pictures that cover the frame).

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if defined(WHISKERBY_ASSETS_DIR) && defined(WHISKERBY_ASSETGEN)

namespace {

namespace fs = std::filesystem;

// A default entry has an empty kind and zero sizes, which is how listed reports a name that the
// manifest lacks.
struct Listed {
    std::string kind;
    int width = 0;
    int height = 0;
};

std::string trim(const std::string& text)
{
    // The carriage return is in the set so that lines with Windows endings parse the same. A blank
    // line returns early, so the second search below is sure to find a character.
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Reads a manifest the way consumers do: kind, then the name; pictures end
// with width and height.
std::map<std::string, Listed> readManifest(const fs::path& path)
{
    std::map<std::string, Listed> listed;
    // A file that cannot be opened gives no lines and so an empty map; the size check in the first
    // picture test catches that.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto space = line.find(' ');
        Listed entry{line.substr(0, space)};
        std::string name = trim(line.substr(space + 1));
        if (entry.kind == "image") {
            // Sizes are taken from the right because names may hold spaces. For "with space.png 12
            // 7" the last space precedes 7 and the middle one precedes 12, leaving "with
            // space.png" as the name.
            const auto last = name.rfind(' ');
            const auto middle = name.rfind(' ', last - 1);
            entry.width = std::stoi(name.substr(middle + 1, last - middle - 1));
            entry.height = std::stoi(name.substr(last + 1));
            name = trim(name.substr(0, middle));
        }
        // A name listed twice keeps its later entry.
        listed[name] = entry;
    }
    return listed;
}

// A missing file yields an empty vector rather than an error, so callers check the size before
// they index.
std::vector<std::uint8_t> readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers with the high byte first: 00 00 04 00 reads as 1024. The caller must make
// sure that four bytes exist from the given offset.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// WAV fields store the low byte first, so the loop starts at the highest byte and shifts down to
// the lowest. The bytes 22 56 give 0x5622, which is 22050. At most four bytes fit the result.
std::uint32_t littleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | b[at + static_cast<std::size_t>(i)];
    return value;
}

struct PngSize {
    bool valid = false;
    std::uint32_t width = 0, height = 0;
};

// Signature, IHDR first, 8-bit RGBA.
PngSize readPngSize(const fs::path& path)
{
    const auto b = readBytes(path);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 33 bytes are the 8-byte signature plus a whole IHDR chunk of 25, so the fixed offsets
    // below stay in range. The chunk type is at 12, width at 16, height at 20, bit depth at 24 and
    // colour type at 25, where 6 means RGBA.
    if (b.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()) ||
        std::string(b.begin() + 12, b.begin() + 16) != "IHDR" || b[24] != 8 || b[25] != 6)
        return {};
    return {true, bigEndian32(b, 16), bigEndian32(b, 20)};
}

const fs::path kAssets = WHISKERBY_ASSETS_DIR;

// The manifest is read on the first call and then shared by the tests in this process, so later
// changes to the file are not seen.
const std::map<std::string, Listed>& manifest()
{
    static const auto kListed = readManifest(kAssets / "manifest.txt");
    return kListed;
}

Listed listed(const std::string& name)
{
    const auto entry = manifest().find(name);
    return entry == manifest().end() ? Listed{} : entry->second;
}

}  // namespace

TEST(GeneratedAssets, EveryPictureIsAnRgbaPngOfItsListedSize)
{
    // Without a minimum count, an empty manifest would let the loops over it pass without checking
    // a single file.
    ASSERT_GT(manifest().size(), 350u);
    for (const auto& [name, entry] : manifest()) {
        if (entry.kind != "image")
            continue;
        const PngSize png = readPngSize(kAssets / name);
        ASSERT_TRUE(png.valid) << name;
        EXPECT_EQ(png.width, std::uint32_t(entry.width)) << name;
        EXPECT_EQ(png.height, std::uint32_t(entry.height)) << name;
    }
}

TEST(GeneratedAssets, EverySoundIsAShortMono16BitWavWhateverItsEnding)
{
    for (const auto& [name, entry] : manifest()) {
        if (entry.kind != "sound")
            continue;
        const auto b = readBytes(kAssets / name);
        // The canonical WAV header is 44 bytes long, and the reads below reach up to offset 43.
        // The assertion ends the test before a shorter file could be indexed past its end.
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
        EXPECT_EQ(littleEndian(b, 20, 2), 1u) << name;      // PCM
        EXPECT_EQ(littleEndian(b, 22, 2), 1u) << name;      // mono
        EXPECT_EQ(littleEndian(b, 24, 4), 22050u) << name;  // Hz
        EXPECT_EQ(littleEndian(b, 34, 2), 16u) << name;     // bits
        // Offset 40 holds the data size in bytes, and a mono 16-bit sample takes two. For example,
        // 17640 bytes are 8820 samples, or 0.4 s. The limits leave a millisecond of slack for
        // lengths rounded to whole samples: 3307 samples last just under 0.15 s.
        const double seconds = littleEndian(b, 40, 4) / 2.0 / 22050.0;
        EXPECT_GE(seconds, 0.149) << name;
        EXPECT_LE(seconds, 0.401) << name;
    }
}

TEST(GeneratedAssets, EveryParticleListIsAShortBurstWithItsTextureEmbedded)
{
    const char* const kKeys[] = {"maxParticles", "duration", "particleLifespan", "angleVariance", "speed",
                                 "gravityx", "gravityy", "startParticleSize", "finishParticleSize",
                                 "startColorRed", "startColorAlpha", "finishColorAlpha", "emitterType",
                                 "blendFuncSource", "blendFuncDestination", "textureFileName", "textureImageData"};
    for (const auto& [name, entry] : manifest()) {
        if (entry.kind != "plist")
            continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kAssets / name).c_str())) << name;
        std::map<std::string, std::string> values;
        // A plist dict lists keys and values as alternating siblings, so the node after a key is
        // its value. If the dict is absent the loop does not run, and the key checks below fail
        // instead.
        for (auto key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const char* key : kKeys)
            EXPECT_EQ(values.count(key), 1u) << name << " lacks " << key;
        EXPECT_GT(std::stod(values["duration"]), 0.0) << name;
        EXPECT_LE(std::stod(values["duration"]), 0.5) << name;
        // Only the first four characters are compared; the embedded picture is not unpacked here.
        EXPECT_EQ(values["textureImageData"].substr(0, 4), "H4sI") << name;  // base64 of a gzip header
    }
}

TEST(GeneratedAssets, PicturesSwappedInPlaceShareOneSize)
{
    // Each group is swapped into one sprite (its texture rectangle is kept) or
    // plays as one animation, so its pictures must share a size.
    const std::vector<std::vector<std::string>> kGroups = {
        {"Main_Title.png", "title_Spanish.png", "title_Russian.png", "title_Japnese.png"},
        {"Sound_on.png", "Sound_off.png"},
        {"Helmet1.png", "Helmet2.png", "Helmet3.png"},
        {"mouse_lip_normal.png", "mouse_lip_happy.png", "mouse_lip_sad.png", "gray_mouse_lip_normal.png",
         "Eat_lip1.png", "Eat_lip2.png", "Eat_lip3.png", "Eat_lip4.png", "Eat_lip5.png"},
        {"mouse_body.png", "gray_mouse_body.png"},
        {"mouse_ear_L.png", "mouse_ear_R.png", "gray_mouseear_L_1.png", "gray_mouseear_L_2.png",
         "gray_mouseear_R_1.png", "gray_mouseear_R_2.png"},
        {"mouse_eyeball_L.png", "mouse_eyeball_R.png", "gray_mouse_eyeball_L.png", "gray_mouse_eyeball_R.png"},
        {"L3_Splatter_Blue.png", "L3_Splatter_Green.png", "L3_Splatter_Red.png", "L3_Splatter_Purpl.png"},
        {"L5_Candy_1.png", "L5_Candy_5.png", "L5_Candy_7.png"},
        {"L5_Right.png", "L5_wrong.png"},
        {"L8_Food_1.png", "L8_Food_4.png", "L8_Food_7.png"},
        {"L13_Candy_1.png", "L13_Candy_3.png", "L13_Candy_5.png"},
        {"L13_Paddle_1.png", "L13_Paddle_8.png"},
        {"Lv16_pump_1.png", "Lv16_Pump_2.png"},
        {"Main_Brush_1.png", "Main_Brush_12.png"},
        {"L7_Box_1.png", "L7_Box_4.png", "L7_Box_Intersect.png"},
        {"L11_win_Red.png", "L11_win_Blue.png", "L11_draw_Draw.png", "L11_win_Red_ipohne5.png"},
    };
    for (const auto& group : kGroups) {
        const Listed first = listed(group.front());
        // Names that are absent from the manifest would all compare as 0 by 0 and seem to agree,
        // so the kind has to be checked as well as the size.
        ASSERT_EQ(first.kind, "image") << group.front();
        for (const auto& name : group) {
            const Listed other = listed(name);
            EXPECT_EQ(other.kind, "image") << name;
            EXPECT_EQ(other.width, first.width) << name << " vs " << group.front();
            EXPECT_EQ(other.height, first.height) << name << " vs " << group.front();
        }
    }
}

TEST(GeneratedAssets, PicturesThatCoverTheFrameAreFrameSized)
{
    const char* const kFrame[] = {"splash_kivora_landscape.png", "Main_ipad.png", "Lv_new_ipad.png",
                                  "Lc_ipad_bg.jpg", "Hint_Black.png", "Lv16_Bg_ipad.jpg", "L11_win_Red.png",
                                  "L4_Background1.jpg", "L7_Bg.jpg", "L9_bg.jpg", "L10_IPad.jpg"};
    for (const char* name : kFrame) {
        // An unlisted name comes back as 0 by 0 and fails both checks, so no separate test for its
        // presence is needed.
        const Listed entry = listed(name);
        EXPECT_EQ(entry.width, 1024) << name;
        EXPECT_EQ(entry.height, 768) << name;
    }
}

TEST(GeneratedAssets, TowerBlocksMeetTheGroundMarkersOnTheFirstDrop)
{
    // The first floor falls to y 250 and is tested against markers at y 150:
    // block and marker heights must add up to at least 200 units, and blocks
    // stand 110 units apart.
    const Listed block = listed("L7_Box_1.png");
    const Listed marker = listed("L7_Box_Intersect.png");
    // The gap between the two heights is 250 - 150 = 100. When both boxes are centred on their
    // points, half of each height has to bridge it, so the full heights must sum to 200.
    EXPECT_GE(block.height + marker.height, 200);
    EXPECT_GE(block.width, 110);
}

TEST(AssetGenerator, SkipsBadLinesAndWritesTheRest)
{
    // The process id keeps test runs going on at the same time out of each other's folder;
    // leftovers under the same name are removed first.
    const fs::path folder = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner block closes the stream, so the whole sample is on disk before the generator
        // opens it.
        std::ofstream sample(folder / "manifest");
        sample << "# sample\n\n"
                  "image with space.png 12 7\n"
                  "image too_small.png 0 5\n"
                  "picture wrong_kind.png 4 4\n"
                  "sound hey buck up .m4a\n"
                  "image ../escape.png 4 4\n"
                  "image with space.png 3 3\n"
                  "font SomeFont\n"
                  "plist burst.plist\n";
    }
    const fs::path out = folder / "out";
    // Paths are quoted because they may contain spaces, and the error stream goes to a file so
    // that the messages can be read afterwards.
    const std::string command = std::string("\"") + WHISKERBY_ASSETGEN + "\" \"" + (folder / "manifest").string() +
                                "\" \"" + out.string() + "\" 2> \"" + (folder / "log").string() + "\"";
    // Skipped lines are not a failure: the generator must still exit with 0.
    ASSERT_EQ(std::system(command.c_str()), 0);

    const PngSize png = readPngSize(out / "with space.png");
    EXPECT_TRUE(png.valid);
    // A size of 12 by 7, not 3 by 3, shows that the generator keeps the first of two entries with
    // one name.
    EXPECT_EQ(png.width, 12u);
    EXPECT_EQ(png.height, 7u);
    EXPECT_TRUE(fs::exists(out / "hey buck up .m4a"));
    EXPECT_TRUE(fs::exists(out / "burst.plist"));
    EXPECT_TRUE(fs::exists(out / "manifest.txt"));
    EXPECT_FALSE(fs::exists(out / "too_small.png"));
    EXPECT_FALSE(fs::exists(out / "wrong_kind.png"));
    // Joined to the output folder, "../escape.png" would land here, one level above it.
    EXPECT_FALSE(fs::exists(folder / "escape.png"));

    std::ifstream log(folder / "log");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    for (const char* line : {"line 4 skipped", "line 5 skipped", "line 7 skipped", "line 8 skipped"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    fs::remove_all(folder);
}

#else

// Compiled when either asset macro is undefined, so that the test report shows a skip instead of
// silently lacking these tests.
TEST(GeneratedAssets, NeedsTheAssetsTarget)
{
    GTEST_SKIP() << "engine_tests is not linked to whiskerby_assets";
}

#endif
