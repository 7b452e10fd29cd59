// Each screen of the game looks the same drawn by the accelerated renderer
// (what headless runs and windows use) and by the software fallback, within
// rounding.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <vector>

#include "HomeScreen.h"
#include "LevelScreen.h"
#include "LevelTable.h"
#include "PauseScreen.h"
#include "SdlTestSupport.h"
#include "SplashActivity.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/core/Backend.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class ScreenPaths : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        installImageDecoder();
        installTextRenderer();
    }
    void TearDown() override {
        setImageDecoder({});
        setTextRenderer({});
        closeFonts();
        GameFixture::TearDown();
    }

    static std::vector<uint8_t> drawOn(OffscreenTarget& target, Scene* scene) {
        SdlRenderer& r = target.renderer();
        r.beginFrame();
        scene->visit(r, AffineTransform::identity());
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        r.readPixels(rgba, w, h);
        return rgba;
    }
};

TEST_F(ScreenPaths, EveryScreenLooksTheSameOnBothPaths) {
    OffscreenTarget accelerated(960, 640, engine::DrawPath::Accelerated);
    OffscreenTarget software(960, 640, engine::DrawPath::Software);
    ASSERT_TRUE(software.valid());
    if (accelerated.path() != engine::DrawPath::Accelerated) GTEST_SKIP() << "no accelerated renderer here";
    const std::vector<std::pair<const char*, std::function<Scene*()>>> screens = {
        {"splash", &SplashActivity::scene}, {"home", &HomeScreen::scene},   {"map", &LevelScreen::scene},
        {"pause", &PauseScreen::scene},     {"level 1", [] { return LevelTable::sceneForLevel(1); }},
        {"level 7", [] { return LevelTable::sceneForLevel(7); }},
    };
    for (const auto& [name, make] : screens) {
        boot();
        director().replaceAllScenes(make());
        step(40);  // past the entry animations
        Scene* scene = runningScene();
        ASSERT_NE(scene, nullptr) << name;
        const std::vector<uint8_t> a = drawOn(accelerated, scene), b = drawOn(software, scene);
        ASSERT_EQ(a.size(), b.size()) << name;
        // Edges may fall half a pixel apart, and the GPU filters the big
        // upscaled pictures where the software renderer does not: edges
        // differ, nothing may be missing, moved or recoloured.
        const double unmatched = sdl_testing::shareUnmatched(a, b, 960, 640, 2, 64);
        EXPECT_LT(unmatched, 0.01) << name << ": " << unmatched * 100 << "% of the pixels differ";
    }
}

}  // namespace
