/*
 * Checks which pictures a level preloads and that loading them ahead spares the render thread any
 * decoding. The entry tests empty the texture cache, enter a level and compare the cache's count
 * of render-thread decodes before and after. One test preloads first and expects no change.
 * Another skips the preload and expects a rise, which shows that the counter does notice a cold
 * entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "LevelTable.h"
#include "Preload.h"
#include "engine/core/TextureCache.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class PreloadTest : public testing_support::GameFixture {};

TEST_F(PreloadTest, SectionTitlesMatchWholeLevelNumbers) {
    // "Level 1" is also the start of "Level 12", so a prefix match would wrongly bring in level
    // 12's background.
    const std::vector<std::string> one = Preload::picturesOf({"Level 1"});
    const std::vector<std::string> twelve = Preload::picturesOf({"Level 12"});
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(twelve.empty());
    EXPECT_NE(std::find(one.begin(), one.end(), "Lv1_bg_Ipad.jpg"), one.end());
    EXPECT_EQ(std::find(one.begin(), one.end(), "L12_BACKGORUND_IPAD.jpg"), one.end());
    EXPECT_NE(std::find(twelve.begin(), twelve.end(), "L12_BACKGORUND_IPAD.jpg"), twelve.end());
    EXPECT_TRUE(Preload::picturesOf({"No such screen"}).empty());
}

// A cold entry into each level, once its preload finished, decodes nothing
// on the render thread: its set-up and first seconds of play find every
// picture in the cache.
TEST_F(PreloadTest, AColdEntryDecodesNothingOnTheRenderThreadOnceThePreloadFinished) {
    for (int level : LevelTable::builtLevels()) {
        boot();
        step(2);
        TextureCache& cache = TextureCache::instance();
        // Booting has already loaded pictures, and those could hide a gap in the preload list.
        cache.removeAllTextures();
        Preload::level(level);
        cache.finishPreloads();
        EXPECT_EQ(cache.pendingPreloads(), 0u);
        // Read after the preloads finish, so only decoding caused by the entry and play counts.
        const std::size_t before = cache.renderThreadDecodes();
        director().replaceAllScenes(LevelTable::sceneForLevel(level));
        // Seeding with the level number repeats the same random sequence for a level on each run.
        std::mt19937 rng(level);
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
        for (int i = 0; i < 120; ++i) {
            if (i % 10 == 0) tapRef(x(rng), y(rng));
            step(1);
        }
        EXPECT_EQ(cache.renderThreadDecodes(), before) << "level " << level << " decoded pictures on entry";
    }
}

TEST_F(PreloadTest, WithoutThePreloadAColdEntryDecodesOnTheRenderThread) {
    boot();
    step(2);
    TextureCache& cache = TextureCache::instance();
    cache.removeAllTextures();
    const std::size_t before = cache.renderThreadDecodes();
    director().replaceAllScenes(LevelTable::sceneForLevel(1));
    step(2);
    EXPECT_GT(cache.renderThreadDecodes(), before);
}

}  // namespace
