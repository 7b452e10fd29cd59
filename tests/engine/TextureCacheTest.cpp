/*
 * Writes small picture files into a temporary folder and asks the TextureCache singleton for them,
 * checking the size, key, pixels and sharing of the textures that come back. Without a decoder a
 * texture has just the size from the picture's header; an installed decoder adds pixels. Files
 * that cannot be loaded give a cached placeholder and one log line. Cache, decoder, search paths
 * and director are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "NodeTestKit.h"
#include "engine/core/Backend.h"
#include "engine/base/Codec.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"

using namespace engine;
using nodetest::LogRecorder;
using nodetest::TempDir;

namespace {

struct TextureCacheTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { TextureCache::instance().removeAllTextures(); }
    void TearDown() override {
        // Has to happen here because one test installs a decoder that refers to a local variable
        // of its own body; left in place, it would be called with that variable gone.
        setImageDecoder(nullptr);
        FileUtils::instance().reset();
        TextureCache::instance().removeAllTextures();
        Director::instance().reset();
    }
};

struct HeaderCase {
    const char* file;
    std::vector<unsigned char> bytes;
    int width, height;
};

TEST_F(TextureCacheTest, HeadlessSizeComesFromThePictureHeaderWhateverTheName) {
    // The last two rows put PNG bytes under a .jpg name and JPEG bytes under a .png name, so a
    // reader that trusted the extension would fail on them.
    const HeaderCase cases[] = {
        {"wide.png", nodetest::pngHeader(1024, 768), 1024, 768},
        {"baseline.jpg", nodetest::jpegHeader(640, 480, 0xC0), 640, 480},
        {"progressive.jpeg", nodetest::jpegHeader(33, 17, 0xC2), 33, 17},
        {"png_named.jpg", nodetest::pngHeader(12, 34), 12, 34},
        {"jpeg_named.png", nodetest::jpegHeader(56, 78), 56, 78},
    };
    for (const auto& c : cases) {
        Texture2D* tex = TextureCache::instance().addImage(dir.write(c.file, c.bytes));
        ASSERT_NE(tex, nullptr) << c.file;
        EXPECT_EQ(tex->pixelsWide(), c.width) << c.file;
        EXPECT_EQ(tex->pixelsHigh(), c.height) << c.file;
        EXPECT_FALSE(tex->isPlaceholder()) << c.file;
        EXPECT_FALSE(tex->hasPixels()) << c.file;
    }
}

TEST_F(TextureCacheTest, PicturesAreFoundThroughTheSearchFoldersByName) {
    dir.write("found.png", nodetest::pngHeader(20, 10));
    FileUtils::instance().addSearchPath(dir.path.string());
    Texture2D* tex = TextureCache::instance().addImage("found.png");
    EXPECT_EQ(tex->key(), "found.png") << "cached under the name asked for";
    EXPECT_EQ(tex->pixelsWide(), 20);
    EXPECT_FALSE(tex->isPlaceholder());
}

TEST_F(TextureCacheTest, KeepsOneTexturePerFileName) {
    const std::string file = dir.write("one.png", nodetest::pngHeader(8, 8));
    Texture2D* first = TextureCache::instance().addImage(file);
    EXPECT_EQ(TextureCache::instance().addImage(file), first);
    EXPECT_EQ(first->key(), file);
    EXPECT_EQ(TextureCache::instance().textureCount(), 1u);

    // The sprite takes its texture from the cache and holds a reference to it, which keeps `first`
    // valid once the cache has dropped its own.
    RefPtr<Sprite> holder = Sprite::create(file);
    TextureCache::instance().removeTextureForKey(file);
    EXPECT_EQ(TextureCache::instance().textureForKey(file), nullptr);
    EXPECT_EQ(holder->getTexture(), first) << "a sprite keeps its texture after the cache lets go";
    // Comparing addresses is meaningful because holder still keeps the old texture alive: the new
    // one cannot be given the same memory.
    EXPECT_NE(TextureCache::instance().addImage(file), first) << "loaded anew after removal";
}

TEST_F(TextureCacheTest, UnreadablePictureBecomesPlaceholderWithOneLogLine) {
    const std::string garbage = dir.write("garbage.png", std::string("not a picture at all"));
    const std::string missing = dir.file("missing.png");
    for (const std::string& file : {missing, garbage}) {
        // A fresh recorder for each file, so the count below covers three requests for one name:
        // two addImage calls and one sprite. Just the first may log; the others find the
        // placeholder in the cache.
        LogRecorder log;
        Texture2D* tex = TextureCache::instance().addImage(file);
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(tex->isPlaceholder());
        EXPECT_EQ(tex->pixelsWide(), kPlaceholderSize);
        EXPECT_EQ(tex->pixelsHigh(), kPlaceholderSize);
        EXPECT_EQ(TextureCache::instance().addImage(file), tex) << "cached like any texture";
        Sprite::create(file);
        ASSERT_EQ(log.lines.size(), 1u) << file;
        // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
        // with" test.
        EXPECT_EQ(log.lines[0].rfind("TEXTURE: cannot load '" + file + "'", 0), 0u) << log.lines[0];
    }
}

TEST_F(TextureCacheTest, InstalledDecoderGivesPixelsAndCheckedPlaceholders) {
    // Stands in for a backend's decoder: a grey picture of the header's size.
    setImageDecoder([](const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba) {
        if (!readImageSize(bytes, w, h)) return false;
        rgba.assign(std::size_t(w) * h * 4, 128);
        return true;
    });
    Texture2D* tex = TextureCache::instance().addImage(dir.write("grey.png", nodetest::pngHeader(4, 2)));
    ASSERT_TRUE(tex->hasPixels());
    // Four bytes per pixel: a 4 x 2 picture takes 32.
    EXPECT_EQ(tex->pixels().size(), 4u * 2 * 4);

    LogRecorder log;
    Texture2D* placeholder = TextureCache::instance().addImage(dir.file("gone.png"));
    ASSERT_TRUE(placeholder->hasPixels());
    const uint8_t* first = placeholder->pixels().data();
    // The doubled parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((Color4B{first[0], first[1], first[2], first[3]}), (Color4B{255, 0, 255, 255}));
}

TEST_F(TextureCacheTest, UnusedTexturesAreDroppedOnlyWhenNothingHoldsThem) {
    const std::string kept = dir.write("kept.png", nodetest::pngHeader(2, 2));
    const std::string loose = dir.write("loose.png", nodetest::pngHeader(2, 2));
    RefPtr<Sprite> holder = Sprite::create(kept);
    // The returned pointer is not kept, so the cache is the sole holder of this texture, while the
    // sprite shares the other one.
    TextureCache::instance().addImage(loose);
    TextureCache::instance().removeUnusedTextures();
    EXPECT_NE(TextureCache::instance().textureForKey(kept), nullptr);
    EXPECT_EQ(TextureCache::instance().textureForKey(loose), nullptr);
}

}  // namespace

TEST_F(TextureCacheTest, APictureTooLargeToHoldIsRefusedBeforeDecoding) {
    bool decoded = false;
    // If this ran, it would succeed with a 1 x 1 picture and the texture would not be a
    // placeholder, so both the flag and the placeholder check reveal a decode that should not have
    // happened.
    setImageDecoder([&](const std::vector<unsigned char>&, int& w, int& h, std::vector<uint8_t>& rgba) {
        decoded = true;
        w = h = 1;
        rgba.assign(4, 255);
        return true;
    });
    struct SizeCase {
        int w, h;
        bool allowed;
    };
    // Two limits are probed. 8193 x 10 has few pixels but is refused for its side, as 8192 passes.
    // 5000 x 5000 has sides well under that and is refused for its area: 25,000,000 pixels,
    // against the 16,777,216 of 8192 x 2048, which is allowed.
    const SizeCase kCases[] = {{16000, 16000, false}, {8193, 10, false}, {8192, 2048, true}, {5000, 5000, false}};
    for (const SizeCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(imageSizeAllowed(c.w, c.h), c.allowed);
        // The allowed size is checked through the predicate alone; no file of it is loaded.
        if (c.allowed) continue;
        decoded = false;
        LogRecorder log;
        // The header is well formed, so a refusal comes from the size it states and not from an
        // unreadable file.
        const std::string file =
            dir.write("huge" + std::to_string(c.w) + ".png", nodetest::pngHeader(c.w, c.h));
        Texture2D* tex = TextureCache::instance().addImage(file);
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(tex->isPlaceholder());
        EXPECT_FALSE(decoded) << "nothing is decoded";
        EXPECT_EQ(log.countContaining("too large"), 1);
        TextureCache::instance().removeAllTextures();
    }
}
