// Random play: taps, drags, two-finger touches, the back key and trips to the
// background, from the splash on, with a seeded source. Whatever a child
// does, the game must go on: one running scene, no assertion, no crash (the
// sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>
#include <set>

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

// Every level of the table, entered straight from it and played at random
// from there (the walk from the splash seldom turns the map that far).
TEST_F(MonkeyTest, RandomPlayInsideEachLevel) {
    std::set<std::string> seen;
    std::set<int> levelsSeen;
    for (int level : LevelTable::builtLevels()) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            boot();
            director().replaceAllScenes(LevelTable::sceneForLevel(level));
            std::mt19937 rng(seed * 100 + level);
            std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
            std::uniform_int_distribution<int> action(0, 99);
            for (int i = 0; i < 700; ++i) {
                const int a = action(rng);
                if (a < 75) {
                    tapRef(x(rng), y(rng));
                } else if (a < 90) {
                    const float x0 = x(rng), y0 = y(rng);
                    touchBeginRef(x0, y0);
                    step(2);
                    touchMoveRef(x(rng), y(rng));
                    touchEndRef(x(rng), y(rng));
                } else if (a < 97) {
                    touchBeginRef(x(rng), y(rng), 1);
                    touchBeginRef(x(rng), y(rng), 2);
                    step(1);
                    touchEndRef(x(rng), y(rng), 1);
                    touchEndRef(x(rng), y(rng), 2);
                } else if (a < 98 && i > 600) {
                    backKey();  // late, so most runs reach their end first
                }
                step(1 + action(rng) % 8);
                for (Node* n : allNodes())
                    if (std::string(n->typeName()).find("Screen") != std::string::npos) seen.insert(n->typeName());
                if (auto* frame = screen<LevelFrame>()) levelsSeen.insert(frame->config().level);
                ASSERT_NE(director().getRunningScene(), nullptr) << "level " << level << " seed " << seed;
            }
            advance(2);
            EXPECT_LE(director().sceneStackSize(), 2u) << "level " << level << " seed " << seed;
        }
    }
    for (int level : LevelTable::builtLevels()) EXPECT_TRUE(levelsSeen.count(level)) << "never in level " << level;
    for (const char* name : {"CompleteScreen", "PauseScreen"})
        EXPECT_TRUE(seen.count(name)) << "the random play never reached " << name;
    EXPECT_TRUE(asserts.empty()) << asserts.size() << " assertion lines, first: " << asserts.front();
}

}  // namespace
