// Random play: taps, drags, two-finger touches, the back key and trips to the
// background, from the splash on, with a seeded source. Whatever a child
// does, the game must go on: one running scene, no assertion, no crash (the
// sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Globals.h"
#include "LevelFrame.h"
#include "LevelTable.h"
#include "engine/services/Director.h"
#include "engine/services/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct MonkeyTest : GameFixture {
    std::vector<std::string> asserts;
    void SetUp() override {
        GameFixture::SetUp();
        setLogSink(
            [this](const std::string& line, bool isAssert) {
                if (isAssert) asserts.push_back(line);
            },
            true);
    }
    void TearDown() override {
        setLogSink(nullptr);
        GameFixture::TearDown();
    }
};

TEST_F(MonkeyTest, RandomPlayNeverBreaksTheGame) {
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        boot();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
        std::uniform_int_distribution<int> action(0, 99);
        for (int i = 0; i < 1500; ++i) {  // a couple of minutes of play
            const int a = action(rng);
            if (a < 60) {
                tapRef(x(rng), y(rng));
            } else if (a < 82) {
                const float x0 = x(rng), y0 = y(rng);
                touchBeginRef(x0, y0);
                for (int k = 1; k <= 4; ++k) {
                    step(1);
                    touchMoveRef(x0 + k * (x(rng) - 512) / 4, y0 + k * (y(rng) - 384) / 8);
                }
                touchEndRef(x(rng), y(rng));
            } else if (a < 92) {
                touchBeginRef(x(rng), y(rng), 1);
                touchBeginRef(x(rng), y(rng), 2);
                step(2);
                touchEndRef(x(rng), y(rng), 2);
                touchEndRef(x(rng), y(rng), 1);
            } else if (a < 93) {
                backKey();
            } else if (a < 94) {
                background();
                step(5);
                foreground();
            }
            step(1 + action(rng) % 8);
            for (Node* n : allNodes())
                if (std::string(n->typeName()).find("Screen") != std::string::npos || n->getParent() == runningScene())
                    seen.insert(n->typeName());
            ASSERT_NE(director().getRunningScene(), nullptr) << "seed " << seed << " step " << i;
        }
        advance(2);
        EXPECT_LE(director().sceneStackSize(), 2u) << "seed " << seed;
    }
    // The walk is only worth something if it reached play and its ends.
    for (const char* screen : {"LevelScreen", "PauseScreen", "CompleteScreen"})
        EXPECT_TRUE(seen.count(screen)) << "the random walk never reached " << screen;
    EXPECT_TRUE(asserts.empty()) << asserts.size() << " assertion lines, first: " << asserts.front();
}

// Every built level, entered straight from the table (with and without its
// first-play hint) and played at random to its end, again and again; a tap
// that leaves the level (the panel's buttons) is followed by a
// fresh entry; the pause screen is left with Play.
TEST_F(MonkeyTest, RandomPlayInsideEveryBuiltLevel) {
    boot();
    int walked = 0;
    for (int n = 1; n <= LevelTable::kLevelCount; ++n) {
        if (!LevelTable::hasLevel(n)) continue;
        ++walked;
        int ends = 0;
        for (unsigned seed = 1; seed <= 2; ++seed) {
            std::mt19937 rng(seed * 100 + n);
            std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
            std::uniform_int_distribution<int> action(0, 99);
            if (int* hint = levelHint(n)) *hint = int(seed % 2);
            director().replaceAllScenes(LevelTable::sceneForLevel(n));
            step(1);
            for (int i = 0; i < 700; ++i) {
                const int a = action(rng);
                if (a < 70) {
                    tapRef(x(rng), y(rng));
                } else if (a < 90) {
                    const float x0 = x(rng), y0 = y(rng);
                    touchBeginRef(x0, y0);
                    step(2);
                    touchMoveRef(x(rng), y(rng));
                    touchEndRef(x(rng), y(rng));
                } else if (a < 98) {
                    touchBeginRef(x(rng), y(rng), 1);
                    touchBeginRef(x(rng), y(rng), 2);
                    step(1);
                    touchEndRef(x(rng), y(rng), 2);
                    touchEndRef(x(rng), y(rng), 1);
                }
                step(1 + action(rng) % 8);
                ASSERT_NE(director().getRunningScene(), nullptr) << "level " << n << " step " << i;
                if (director().sceneStackSize() > 1) {  // the pause screen: play on
                    Game_pause = 0;
                    director().popScene();
                    step(1);
                }
                auto* level = screen<LevelFrame>();
                if (level && level->hasEnded()) {
                    ++ends;
                    step(30);
                }
                if (!level || level->hasEnded()) {
                    Game_pause = 0;
                    director().replaceAllScenes(LevelTable::sceneForLevel(n));
                    step(1);
                }
            }
        }
        EXPECT_GE(ends, 1) << "level " << n << " never reached its end";
    }
    EXPECT_GE(walked, 3);
    EXPECT_TRUE(asserts.empty()) << asserts.size() << " assertion lines, first: " << asserts.front();
}

}  // namespace
