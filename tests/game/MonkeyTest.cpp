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
#include "LevelTestSupport.h"
#include "engine/core/MenuItem.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct MonkeyTest : GameFixture {
    level_test::LogLines logged;
    void SetUp() override {
        GameFixture::SetUp();
        logged.listen();
    }
    void TearDown() override {
        logged.stop();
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
    EXPECT_TRUE(logged.asserts.empty())
        << logged.asserts.size() << " assertion lines, first: " << logged.asserts.front();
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
                    // Two fingers at once, as the duels are played: one event a phase.
                    touchesBeginRef({{1, {x(rng), y(rng)}}, {2, {x(rng), y(rng)}}});
                    step(1);
                    touchesMoveRef({{1, {x(rng), y(rng)}}, {2, {x(rng), y(rng)}}});
                    step(1);
                    touchesEndRef({{1, {x(rng), y(rng)}}, {2, {x(rng), y(rng)}}});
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
    EXPECT_TRUE(logged.asserts.empty())
        << logged.asserts.size() << " assertion lines, first: " << logged.asserts.front();
}

// Levels played on their own buttons and mice, with several fingers in one
// event, fingers held while others come and go, and cancels: each must reach
// its end and score.
const int kLevelsPlayedOnTheirItems[] = {
    4,
    12,  // pairs held with two fingers
};

TEST_F(MonkeyTest, RandomPlayOnButtonsAndMiceWithSeveralFingers) {
    for (int n : kLevelsPlayedOnTheirItems) {
        ASSERT_TRUE(LevelTable::hasLevel(n)) << n;
        bool ended = false;
        int bestScore = 0;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            boot();
            std::mt19937 rng(seed * 7919 + n);
            std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
            std::uniform_int_distribution<int> action(0, 99);
            auto enter = [&] {
                Game_pause = 0;
                director().replaceAllScenes(LevelTable::sceneForLevel(n));
                step(2);
            };
            // The centre of a random button or mouse of the running scene, in
            // design points; pause and help have their own, rarer turn.
            auto someItem = [&]() -> Vec2 {
                std::vector<MenuItem*> items;
                LevelFrame* level = screen<LevelFrame>();
                for (MenuItem* item : nodesOfType<MenuItem>())
                    if (!level || (item != level->topPanel().pauseItem() && item != level->topPanel().helpItem()))
                        items.push_back(item);
                if (items.empty()) return refPoint(x(rng), y(rng));
                MenuItem* item = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
                return item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
            };
            enter();
            for (int i = 0; i < 1200; ++i) {
                if (!screen<LevelFrame>()) enter();
                const int a = action(rng);
                if (a < 35) {
                    tap(someItem());
                } else if (a < 55) {
                    tapRef(x(rng), y(rng));
                } else if (a < 80) {  // two fingers landing together, lifted one by one or together
                    const Vec2 p = someItem(), q = someItem();
                    touchesBegin({{1, p}, {2, q}});
                    step(1 + action(rng) % 3);
                    if (a % 2) {
                        touchEnd(q, 2);
                        step(1);
                        touchEnd(p, 1);
                    } else {
                        touchesEnd({{1, p}, {2, q}});
                    }
                } else if (a < 90) {  // one finger held while another comes and goes
                    const Vec2 p = someItem();
                    touchBegin(p, 1);
                    tap(someItem(), 2);
                    touchMoveRef(x(rng), y(rng), 1);
                    if (a % 3 == 0) touchCancel(p, 1);
                    else touchEnd(p, 1);
                } else if (a == 90) {  // now and then: pause or help
                    if (i % 5 == 0) tapRef(i % 2 ? 957 : 857, 635);
                } else if (a == 91) {
                    if (i % 10 == 0) backKey();
                } else if (a == 92) {
                    background();
                    step(5);
                    foreground();
                }
                step(1 + action(rng) % 8);
                bestScore = std::max(bestScore, Current_Level_Score);
                for (Node* node : allNodes()) ended |= std::string(node->typeName()) == "CompleteScreen";
                ASSERT_NE(director().getRunningScene(), nullptr) << "level " << n << " seed " << seed << " step " << i;
            }
        }
        EXPECT_TRUE(ended) << "random play of level " << n << " never saw its end";
        EXPECT_GT(bestScore, 0) << "random play of level " << n << " never scored";  // level 12: pairs popped
    }
    EXPECT_TRUE(logged.asserts.empty())
        << logged.asserts.size() << " assertion lines, first: " << logged.asserts.front();
}

}  // namespace
