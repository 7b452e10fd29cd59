// Level 2, the river: where single and double jumps land, how new stands are
// laid out, what a fall leaves, the clocks on the stands, help under play,
// when the clock starts, the end and the texts by language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CompleteScreen.h"
#include "FrogFun.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

TEST(FrogStands, EveryFiftyStandsTakeTheNextPicture) {
    const std::pair<int, const char*> kCases[] = {
        {1, "Lv2_Paddle.png"},
        {50, "Lv2_Paddle.png"},
        {51, "froge_stand_White.png"},
        {100, "froge_stand_White.png"},
        {101, "froge_stand_Green.png"},
        {151, "froge_stand_GrennDark.png"},
        {200, "froge_stand_GrennDark.png"},
        {201, "froge_stand_Red.png"},
        {250, "froge_stand_Red.png"},
        {251, "froge_stand.png"},
        {1000, "froge_stand.png"},
    };
    for (const auto& [n, picture] : kCases) EXPECT_STREQ(FrogFun::standPicture(n), picture) << n;
}

// Places of the level, reference units.
constexpr Vec2 kEmptySpot{512, 500};  // sky: no button, no stand
constexpr Vec2 kSingleButton{140, 170};
constexpr Vec2 kDoubleButton{884, 170};
constexpr Vec2 kHelpButton{857, 635};

// A batch draw: batch size, then one draw per stand; 8 puts a clock on it.
constexpr uint32_t kNoClock = 0, kClock = 8;

struct Level2Test : level_test::LevelFixture<FrogFun, L2_Hint> {
    Level2Test() : LevelFixture(21) {}

    /// True when a stand stands d units ahead of the mouse's column.
    bool standAhead(float d) const {
        for (int tag = level->firstStandTag() + 1; tag < level->nextStandTag(); ++tag)
            if (Sprite* s = level->stand(tag); s && std::fabs(FrogFun::refX(s) - (512 + d)) < 1) return true;
        return false;
    }
    bool standInColumn() const { return standAhead(0); }
    /// Presses a jump button and waits until the jump is decided.
    void press(int kind) {
        const Vec2 at = kind == 1 ? kSingleButton : kDoubleButton;
        tapRef(at.x, at.y);
        advance(0.5f);
    }
    /// Jumps onto the next stand; the batch it adds takes the draws given.
    void landOnce(std::vector<uint32_t> batch = {0, kNoClock}) {
        const int kind = standAhead(200) ? 1 : 2;
        ASSERT_TRUE(kind == 1 || standAhead(400)) << "no stand within reach";
        scriptRandom(std::move(batch));
        press(kind);
        ASSERT_TRUE(standInColumn());
    }
    /// The jump that lands on the stand under a clock at most 400 ahead.
    int kindOnto(const Sprite* clock) const {
        return static_cast<int>(std::lround((FrogFun::refX(clock) - 512) / 200));
    }
    /// Lands from stand to stand until the clock's stand is at most 400 ahead.
    void walkUpTo(const Sprite* clock) {
        for (int i = 0; i < 20 && FrogFun::refX(clock) > 512 + 401; ++i) landOnce();
        ASSERT_LE(FrogFun::refX(clock), 512 + 401);
    }
    /// Steps until the clock has just ticked.
    void waitForTick() {
        const int t = level->time();
        for (int f = 0; f < 70 && level->time() == t; ++f) step(1);
        ASSERT_NE(level->time(), t);
    }
    std::string timeText() const { return level->topPanel().TimeLabel()->getString(); }
};

TEST_F(Level2Test, SetUpPlacesTheMouseOnTheFirstStandAndABatch400UnitsAhead) {
    Current_Level_Score = 7;  // left from another level
    enter();
    EXPECT_EQ(Current_Level, 2);
    EXPECT_EQ(Current_Level_Score, 7) << "the level keeps its score to itself until the end";
    ASSERT_NE(level->stand(10001), nullptr);
    EXPECT_NEAR(FrogFun::refX(level->stand(10001)), 512, 0.01);
    EXPECT_TRUE(standInColumn());
    EXPECT_FALSE(standAhead(200));
    EXPECT_TRUE(standAhead(400));
    EXPECT_GE(level->nextStandTag() - 10002, 1);
    EXPECT_LE(level->nextStandTag() - 10002, 5);
    ASSERT_NE(level->mouse(), nullptr);
    EXPECT_EQ(level->mouse()->getZOrder(), 8);
    EXPECT_TRUE(level->jumpEnabled());
    EXPECT_EQ(level->score(), 0);
    EXPECT_EQ(timeText(), "20");
    EXPECT_FALSE(level->clockStarted());
    EXPECT_TRUE(level->singleJumpMenu()->isTouchEnabled());
}

// A seeded walk of random jumps: every jump lands exactly when a stand lies
// its length ahead, scores by its kind, and every landing adds a batch laid
// out by the rule; every fall leaves the score and the stands as they were
// and puts the mouse back on a stand.
TEST_F(Level2Test, JumpsLandExactlyOnAStandTheirLengthAheadAndFallsGiveNothing) {
    int singleLanded = 0, singleFell = 0, doubleLanded = 0, doubleSkipped = 0, doubleFell = 0;
    for (unsigned seed : {2u, 5u, 9u, 14u}) {
        seedRandom(seed);
        enter();
        std::mt19937 rng(seed);
        for (int i = 0; i < 30 && !level->hasEnded(); ++i) {
            const bool at200 = standAhead(200), at400 = standAhead(400);
            const int landingKind = at200 ? 1 : 2;
            const int kind = rng() % 10 < 7 ? landingKind : 3 - landingKind;
            const bool lands = kind == 1 ? at200 : at400;
            const int score = level->score(), next = level->nextStandTag();
            const float bar = level->cheeseBar().percentage();
            press(kind);
            if (level->hasEnded()) break;
            if (lands) {
                (kind == 1 ? singleLanded : doubleLanded) += 1;
                doubleSkipped += kind == 2 && at200;
                EXPECT_EQ(level->score(), score + kind);
                EXPECT_NEAR(level->cheeseBar().percentage(), bar + 0.4f * kind, 1e-4);
                EXPECT_TRUE(standInColumn());
                EXPECT_TRUE(level->jumpEnabled());
                EXPECT_EQ(level->lastJumpKind(), 0);
                // The batch: the first stand 400 after the last one, the others 200 apart.
                ASSERT_GT(level->nextStandTag(), next);
                EXPECT_EQ(level->nextStandTag() - next, level->batchSize());
                for (int tag = next; tag < level->nextStandTag(); ++tag) {
                    const float gap = FrogFun::refX(level->stand(tag)) - FrogFun::refX(level->stand(tag - 1));
                    EXPECT_NEAR(gap, tag == next ? 400 : 200, 0.05) << "seed " << seed << " tag " << tag;
                }
                continue;
            }
            (kind == 1 ? singleFell : doubleFell) += 1;
            EXPECT_EQ(level->score(), score);
            EXPECT_EQ(level->nextStandTag(), next) << "no batch with a fall";
            EXPECT_FALSE(level->mouse()->isVisible());
            EXPECT_FALSE(level->jumpEnabled());
            advance(2.5f);
            EXPECT_TRUE(level->jumpEnabled());
            EXPECT_TRUE(level->mouse()->isVisible());
            EXPECT_EQ(level->mouse()->getPosition(), Vec2(0, 0));
            EXPECT_TRUE(standInColumn()) << "the mouse stands on a stand again, seed " << seed;
            EXPECT_EQ(level->score(), score);
        }
    }
    EXPECT_GT(singleLanded, 0);
    EXPECT_GT(singleFell, 0);
    EXPECT_GT(doubleLanded, 0);
    EXPECT_GT(doubleSkipped, 0) << "a double jump over a stand 200 ahead";
    EXPECT_GT(doubleFell, 0);
}

TEST_F(Level2Test, AButtonPressedDuringAJumpOrAFallDoesNothing) {
    enter();
    press(1);  // the first batch starts 400 ahead: into the water
    ASSERT_FALSE(level->mouse()->isVisible());
    const int next = level->nextStandTag();
    press(2);
    advance(1.f);
    EXPECT_EQ(level->score(), 0);
    EXPECT_EQ(level->nextStandTag(), next);
    advance(1.f);  // 2.5 s after the fall
    ASSERT_TRUE(level->jumpEnabled());
    tapRef(kDoubleButton.x, kDoubleButton.y);
    step(3);
    tapRef(kDoubleButton.x, kDoubleButton.y);
    advance(0.5f);
    EXPECT_EQ(level->score(), 2) << "one double jump";
}

// Landing on a clock: +3 s while time is above 0, nothing at 0 or -1; the
// clock flies to the panel, is parked for good and no lane move touches it.
TEST_F(Level2Test, AClockAddsThreeSecondsOnlyWhileTimeIsAboveZeroAndThenStaysParked) {
    struct ClockCase {
        const char* when;
        int time;  // -99: just after a tick
        int gain;
    };
    const ClockCase kCases[] = {{"time above 0", -99, 3}, {"time 0", 0, 0}, {"time -1", -1, 0}};
    for (const ClockCase& c : kCases) {
        enter();
        landOnce({0, kClock});  // one stand, with a clock
        const int clockTag = level->nextClockTag() - 1;
        Sprite* clock = level->clock(clockTag);
        ASSERT_NE(clock, nullptr);
        walkUpTo(clock);
        if (c.time == -99)
            waitForTick();
        else
            while (level->time() != c.time) step(1);
        audio().clearEvents();
        const int before = level->time();
        const int kind = kindOnto(clock);
        ASSERT_TRUE(kind == 1 || kind == 2);
        scriptRandom({0, kNoClock});
        tapRef(kind == 1 ? kSingleButton.x : kDoubleButton.x, kSingleButton.y);
        advance(kind == 1 ? 0.2f : 0.4f);  // the landing
        ASSERT_TRUE(level->isCollected(clockTag)) << c.when;
        EXPECT_EQ(level->time(), before + c.gain) << c.when;
        const std::vector<std::string> played = audio().playedEffects();
        EXPECT_NE(std::find(played.begin(), played.end(), "frog_time increase.mp3"), played.end()) << c.when;
        // Into the water while the clock still flies: 2 s later the world
        // steps back, and the clock stays where it was parked.
        ASSERT_FALSE(standAhead(200));
        tapRef(kSingleButton.x, kSingleButton.y);
        advance(0.35f);
        EXPECT_TRUE(FrogFun::isParked(clock)) << c.when;
        EXPECT_FALSE(clock->isVisible());
        if (c.gain > 0) EXPECT_EQ(timeText(), std::to_string(before + c.gain)) << "shown 0.3 s after the pickup";
        advance(2.5f);
        EXPECT_TRUE(FrogFun::isParked(clock)) << c.when;
        EXPECT_TRUE(standInColumn());
    }
}

TEST_F(Level2Test, AJumpRightAfterAPickupLeavesTheClockFlyingStraightToThePanel) {
    enter();
    landOnce({0, kClock});
    const int clockTag = level->nextClockTag() - 1;
    Sprite* clock = level->clock(clockTag);
    ASSERT_NE(clock, nullptr);
    walkUpTo(clock);
    const int kind = kindOnto(clock);
    const Vec2 button = kind == 1 ? kSingleButton : kDoubleButton;
    tapRef(button.x, button.y);
    advance(kind == 1 ? 0.2f : 0.4f);  // the landing collects the clock
    ASSERT_TRUE(level->isCollected(clockTag));
    tapRef(kDoubleButton.x, kDoubleButton.y);  // the next jump, while it flies
    advance(0.15f);
    // Half way from its stand in the column to the time panel, not 200 units beside it.
    EXPECT_NEAR(clock->getPositionX(), ref::x((512 + 146) / 2.f), 12.f);
    EXPECT_NEAR(clock->getPositionY(), ref::y((285 + 636) / 2.f), 12.f);
}

// Help while playing: the clock and the layer's own selectors stand still,
// the stands and the mouse finish the moves they had started, and the jump
// buttons are off until the hint closes.
TEST_F(Level2Test, HelpFreezesTheClockButNotTheRunningMovesAndGuardsTheJumpButtons) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    ASSERT_TRUE(level->clockStarted());
    waitForTick();
    const int time = level->time();
    tapRef(kDoubleButton.x, kDoubleButton.y);
    tapRef(kHelpButton.x, kHelpButton.y);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->singleJumpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->doubleJumpMenu()->isTouchEnabled());
    advance(0.2f);
    EXPECT_GT(level->mouse()->getPositionY(), 0.f) << "the mouse is in the air";
    advance(3.f);
    EXPECT_EQ(level->time(), time);
    EXPECT_TRUE(standInColumn()) << "the lane finished its slide";
    EXPECT_EQ(level->mouse()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(level->score(), 0) << "the landing check waits";

    tapRef(kEmptySpot.x, kEmptySpot.y);  // closes the hint
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->singleJumpMenu()->isTouchEnabled());
    EXPECT_TRUE(level->doubleJumpMenu()->isTouchEnabled());
    advance(0.45f);
    EXPECT_EQ(level->score(), 2);
}

TEST_F(Level2Test, TheClockStartsOnTheFirstTouchAnywhere) {
    enum class First { EmptySpot, JumpButton, HintAtFirstPlay };
    for (First first : {First::EmptySpot, First::JumpButton, First::HintAtFirstPlay}) {
        enter(first == First::HintAtFirstPlay ? 0 : 1);
        if (first == First::HintAtFirstPlay) {
            ASSERT_TRUE(level->hintOverlay().isShown());
            EXPECT_FALSE(level->singleJumpMenu()->isTouchEnabled());
        }
        advance(1.f);
        EXPECT_FALSE(level->clockStarted());
        const Vec2 at = first == First::JumpButton ? kDoubleButton : kEmptySpot;
        tapRef(at.x, at.y);
        EXPECT_TRUE(level->clockStarted()) << int(first);
        EXPECT_FALSE(level->hintOverlay().isShown());
        EXPECT_EQ(level->score(), 0);
        advance(1.05f);
        EXPECT_EQ(level->time(), 19) << "the first tick one second after the touch";
        EXPECT_EQ(level->score(), first == First::JumpButton ? 2 : 0);
    }
}

TEST_F(Level2Test, TheEndHandsTheScoreOverLogsTheStoredBestAndSwitchesTheButtonsOff) {
    storeInteger(bestScoreKey(2), 1);
    level_test::LogLines logged;
    logged.listen();
    Current_Level_Score = 7;
    enter();
    landOnce();
    landOnce();
    const int score = level->score();
    ASSERT_GE(score, 3);
    advance(23.f);
    logged.stop();
    ASSERT_TRUE(level->hasEnded());
    EXPECT_TRUE(level->gameOver());
    EXPECT_EQ(Current_Level_Score, score);
    EXPECT_EQ(Current_Level_BestScore, score);
    EXPECT_EQ(storedInteger(bestScoreKey(2)), score);
    EXPECT_GE(logged.count("1"), 1) << "the stored best, \"%d\"";
    EXPECT_FALSE(level->singleJumpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->doubleJumpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_NE(screen<CompleteScreen>(), nullptr);
    EXPECT_EQ(timeText(), "-1");

    // Help still opens the hint over the panel; closing it leaves the end as it was.
    tapRef(kHelpButton.x, kHelpButton.y);
    ASSERT_TRUE(level->hintOverlay().isShown());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->singleJumpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->doubleJumpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->isTouchEnabled());
    tapRef(kDoubleButton.x, kDoubleButton.y);
    advance(0.5f);
    EXPECT_EQ(level->score(), score);
    EXPECT_EQ(Current_Level_Score, score);
}

TEST_F(Level2Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    expectTextsByLanguage({
        {"en", "Jump as far as you can!\nuse single and double jump\nbuttons to hop.", 40, "+3 \n Seconds"},
        {"es", "Saltar tan lejos como puedas\nutilizar única y doble salto\nbotones de salto.", 35, "+3 \n segundos"},
        {"ru", "Перейти насколько вы можете!\nиспользовать единую и двойной прыжок\nКнопки прыгать.", 25,
         "+3 \n секунды"},
        {"ja", "限りすることができますようにジャンプ!\nシングルとダブルジャンプを使用する\nボタンがホップする。", 25,
         "+3 \n 秒"},
        {"de", "Jump as far as you can!\nuse single and double jump\nbuttons to hop.", 40, "+3 \n Seconds"},
    });
}

}  // namespace
