// The main road, played through touches and keys only: splash, home, level
// map, a level against the clock, the level-complete panel with the run's
// and the best score as cheeses, Replay or Menu back to the map, whose button
// then shows the stored cheeses; the same again from a fresh process; the
// pause screen's four ways; the back key everywhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Character.h"
#include "CompleteScreen.h"
#include "Globals.h"
#include "HomeScreen.h"
#include "LevelScreen.h"
#include "Lv_1_Pop_the_Mouse.h"
#include "Lv_3_Paint_the_Mouse.h"
#include "MousePatterns.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "SplashActivity.h"
#include "engine/core/ProgressTimer.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Transition.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Where the player taps, reference units.
constexpr Vec2 kSplashPlay{538, 203};
constexpr Vec2 kHomePlay{512, 244};
constexpr Vec2 kCentredLevel{512, 384};
constexpr Vec2 kEmptySpot{900, 150};
constexpr Vec2 kPauseButton{957, 635};
constexpr Vec2 kPanelMenu{318, 210};    // the item stands on its bottom edge at y 153
constexpr Vec2 kPanelReplay{661, 210};
constexpr Vec2 kPausePlay{507, 380};    // stands on y 324
constexpr Vec2 kPauseReplay{324, 250};  // hangs from y 302
constexpr Vec2 kPauseMenu{507, 250};

struct MainRoadTest : testing_support::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        seedRandom(23);
    }

    void tapAt(Vec2 p) { tapRef(p.x, p.y); }
    bool inTransition() {
        return dynamic_cast<TransitionScene*>(director().getRunningScene()) != nullptr;
    }
    /// Frames until `done` holds, at most `seconds`; false when it never did.
    bool waitUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < int(seconds * 60) + 1; ++f) {
            if (done()) return true;
            step(1);
        }
        return done();
    }
    template <class T>
    T* waitFor(float seconds = 3.f) {
        waitUntil([this] { return screen<T>() && !inTransition(); }, seconds);
        return inTransition() ? nullptr : screen<T>();
    }
    /// A level L other than `old` (Replay builds a new one).
    template <class L>
    L* waitForNew(L* old, float seconds = 3.f) {
        waitUntil([this, old] { return screen<L>() && screen<L>() != old && !inTransition(); }, seconds);
        return screen<L>() != old && !inTransition() ? screen<L>() : nullptr;
    }
    CompleteScreen* panel() const { return screen<CompleteScreen>(); }

    // --- the screens before play -------------------------------------------------------
    /// Boots and goes splash -> home -> level map with its intro played.
    LevelScreen* openMap() {
        boot();
        EXPECT_NE(screen<SplashActivity>(), nullptr);
        tapAt(kSplashPlay);
        if (!waitFor<HomeScreen>()) return nullptr;
        advance(1.5f);  // the Play button has grown in
        tapAt(kHomePlay);
        LevelScreen* map = waitFor<LevelScreen>();
        advance(4.6f);  // the intro scroll; then touches come on
        return map;
    }
    /// Two pages to the left: level 3 centred.
    void swipeToLevelThree() {
        for (int page = 0; page < 2; ++page) {
            touchBeginRef(850, 384);
            touchMoveRef(650, 384);
            touchMoveRef(400, 384);
            touchEndRef(400, 384);
            advance(0.3f);
        }
    }
    template <class L>
    L* openCentredLevel() {
        tapAt(kCentredLevel);
        return waitFor<L>();
    }
    float mapBarPercent(int level) const {
        LevelScreen* map = screen<LevelScreen>();
        if (!map) return -1;
        for (Node* child : map->button(level - 1)->getChildren())
            if (auto* bar = dynamic_cast<ProgressTimer*>(child)) return bar->getPercentage();
        return -1;
    }

    // --- playing ------------------------------------------------------------------------
    /// Level 1: pops every mouse of the next `patterns` patterns (three taps
    /// each, enough for a helmet), each time waiting for its check.
    void popPatterns(Lv_1_Pop_the_Mouse* level, int patterns) {
        for (int n = 0; n < patterns; ++n) {
            const int k = (level->nextPattern() + MousePatterns::kPatternCount - 1) % MousePatterns::kPatternCount;
            const MousePatterns::Grid grid = MousePatterns::gridOf(k);
            for (int i = 0; i < grid.count; ++i)
                for (int t = 0; t < 3; ++t) tapRef(grid.points[i].x, grid.points[i].y);
            advance(0.45f);
        }
    }
    /// Level 3: solves the next `patterns` patterns by painting every mouse
    /// of another colour than the first one's.
    void paintPatterns(Lv_3_Paint_the_Mouse* level, int patterns) {
        for (int n = 0; n < patterns; ++n) {
            const int k = (level->nextPattern() + MousePatterns::kPatternCount - 1) % MousePatterns::kPatternCount;
            const MousePatterns::Grid grid = MousePatterns::gridOf(k);
            auto* first = dynamic_cast<Character*>(level->getChildByTag(level->firstTag()));
            ASSERT_NE(first, nullptr);
            for (int i = 1; i < grid.count; ++i) {
                auto* m = dynamic_cast<Character*>(level->getChildByTag(level->firstTag() + i));
                if (m && m->colorId != first->colorId) tapRef(grid.points[i].x, grid.points[i].y);
            }
            advance(0.35f);  // the check, then the next pattern
        }
    }
    /// Waits for the clock to run out (at most a minute).
    CompleteScreen* playOut() {
        waitUntil([this] { return panel() != nullptr; }, 60.f);
        return panel();
    }
    static int stored(const char* key) { return Settings::instance().getIntegerForKey(key, -1); }
};

TEST_F(MainRoadTest, LevelOneFromTheSplashToTheStoredCheesesAndAgainAfterARestart) {
    // Splash, home, map; the centred button is level 1 and has no cheese yet.
    ASSERT_NE(openMap(), nullptr);
    EXPECT_FLOAT_EQ(mapBarPercent(1), 0.f);
    auto* level = openCentredLevel<Lv_1_Pop_the_Mouse>();
    ASSERT_NE(level, nullptr);

    // First play since home: the hint shows; the tap that closes it starts the clock.
    EXPECT_TRUE(level->hintOverlay().isShown());
    tapAt(kEmptySpot);
    step(1);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted());

    // Ten patterns popped: 90 points, ten bonus seconds; then the clock runs out.
    popPatterns(level, 10);
    EXPECT_EQ(Current_Level_Score, 90);
    CompleteScreen* done = playOut();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->runScoreLabel()->getString(), "90");
    EXPECT_EQ(done->bestScoreLabel()->getString(), "90");
    EXPECT_FLOAT_EQ(done->runBar().percentage(), 60.f) << "90 points: three cheeses";
    EXPECT_FLOAT_EQ(done->bestBar().percentage(), 60.f);
    EXPECT_EQ(stored("L1_Earn_Score"), 90);
    EXPECT_EQ(stored("L1_Earn_Cheeze"), 3);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "-1");
    EXPECT_GE(audio().playCount("Level complete.mp3"), 1);

    // Replay: a fresh level 1, no hint this time; a poorer run keeps the best.
    tapAt(kPanelReplay);
    auto* again = waitForNew(level);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_FALSE(again->hintOverlay().isShown());
    tapAt(kEmptySpot);
    popPatterns(again, 1);
    done = playOut();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->runScoreLabel()->getString(), "4");
    EXPECT_EQ(done->bestScoreLabel()->getString(), "90");
    EXPECT_FLOAT_EQ(done->runBar().percentage(), 0.f);
    EXPECT_FLOAT_EQ(done->bestBar().percentage(), 60.f);
    EXPECT_EQ(stored("L1_Earn_Score"), 90);

    // Menu: the map, where level 1's button shows its three cheeses.
    tapAt(kPanelMenu);
    ASSERT_NE(waitFor<LevelScreen>(), nullptr);
    EXPECT_FLOAT_EQ(mapBarPercent(1), 60.f);

    // A new process: the map still shows them, and a new run shows the best.
    restartProcess();
    EXPECT_EQ(Current_Level_Score, 0);
    ASSERT_NE(screen<SplashActivity>(), nullptr);
    tapAt(kSplashPlay);
    ASSERT_NE(waitFor<HomeScreen>(), nullptr);
    advance(1.5f);
    tapAt(kHomePlay);
    ASSERT_NE(waitFor<LevelScreen>(), nullptr);
    advance(4.6f);
    EXPECT_FLOAT_EQ(mapBarPercent(1), 60.f);
    level = openCentredLevel<Lv_1_Pop_the_Mouse>();
    ASSERT_NE(level, nullptr);
    tapAt(kEmptySpot);  // closes the hint and starts the clock
    done = playOut();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->runScoreLabel()->getString(), "0");
    EXPECT_EQ(done->bestScoreLabel()->getString(), "90");
    EXPECT_FLOAT_EQ(done->bestBar().percentage(), 60.f);
}

TEST_F(MainRoadTest, LevelThreeFromTheMapToItsCheeseOnTheMap) {
    ASSERT_NE(openMap(), nullptr);
    swipeToLevelThree();
    auto* level = openCentredLevel<Lv_3_Paint_the_Mouse>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->hintOverlay().isShown());
    tapAt(kEmptySpot);
    EXPECT_TRUE(level->clockStarted());

    paintPatterns(level, 7);  // 4 + 6 + 8 + 9 + 10 + 12 + 14 mice
    EXPECT_EQ(Current_Level_Score, 63);
    CompleteScreen* done = playOut();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->runScoreLabel()->getString(), "63");
    EXPECT_FLOAT_EQ(done->runBar().percentage(), 20.f) << "63 points: one cheese";
    EXPECT_EQ(stored("L3_Earn_Score"), 63);
    EXPECT_EQ(stored("L3_Earn_Cheeze"), 1);

    tapAt(kPanelMenu);
    ASSERT_NE(waitFor<LevelScreen>(), nullptr);
    EXPECT_FLOAT_EQ(mapBarPercent(3), 20.f);
    EXPECT_FLOAT_EQ(screen<LevelScreen>()->button(2)->getPositionX(), ref::x(512)) << "the map reopens at level 3";
}

TEST_F(MainRoadTest, ThePauseScreenResumesReplaysAndLeavesForTheMap) {
    ASSERT_NE(openMap(), nullptr);
    auto* level = openCentredLevel<Lv_1_Pop_the_Mouse>();
    ASSERT_NE(level, nullptr);
    tapAt(kEmptySpot);
    advance(2.5f);
    const int time = level->time();

    // Pause: the level stands still beneath; Play goes back to it.
    tapAt(kPauseButton);
    ASSERT_NE(waitFor<PauseScreen>(), nullptr);
    advance(3.f);
    tapAt(kPausePlay);
    ASSERT_TRUE(waitUntil([this, level] { return screen<Lv_1_Pop_the_Mouse>() == level; }, 2.f));
    EXPECT_EQ(level->time(), time) << "the clock stood still";
    advance(2.f);
    EXPECT_LT(level->time(), time);

    // Pause, Replay: a new level 1.
    tapAt(kPauseButton);
    ASSERT_NE(waitFor<PauseScreen>(), nullptr);
    tapAt(kPauseReplay);
    auto* replayed = waitForNew(level);
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->time(), 20);
    EXPECT_EQ(director().sceneStackSize(), 1u) << "the paused level went with the pause screen";

    // Pause, Menu: the map.
    tapAt(kPauseButton);
    ASSERT_NE(waitFor<PauseScreen>(), nullptr);
    tapAt(kPauseMenu);
    ASSERT_NE(waitFor<LevelScreen>(), nullptr);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_EQ(Game_pause, 0);
}

TEST_F(MainRoadTest, TheBackKeyLeadsBackFromEveryScreen) {
    ASSERT_NE(openMap(), nullptr);

    // In the level, under its hint: the map at once.
    ASSERT_NE(openCentredLevel<Lv_1_Pop_the_Mouse>(), nullptr);
    backKey();
    step(1);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_FALSE(inTransition());

    // On the pause screen: the map, and the paused level goes too.
    swipeToLevelThree();
    ASSERT_NE(openCentredLevel<Lv_3_Paint_the_Mouse>(), nullptr);
    tapAt(kEmptySpot);
    tapAt(kPauseButton);
    ASSERT_NE(waitFor<PauseScreen>(), nullptr);
    backKey();
    step(1);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_EQ(director().sceneStackSize(), 1u);

    // On the level-complete panel: the map.
    ASSERT_NE(openCentredLevel<Lv_3_Paint_the_Mouse>(), nullptr);
    tapAt(kEmptySpot);
    ASSERT_NE(playOut(), nullptr);
    backKey();
    step(1);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_FALSE(inTransition());

    // On the map: home.
    backKey();
    step(1);
    EXPECT_NE(screen<HomeScreen>(), nullptr);
}

}  // namespace
