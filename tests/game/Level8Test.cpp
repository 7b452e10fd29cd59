// Level 8, "Treat the mouse": which logs a tap reaches, jumps and misses,
// where candies may lie, a completed set, the pause after it, overlapping
// hit areas, taps on a layer the banner room has scaled, the bar bands.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BannerRoom.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_8_Treat_the_Mouse.h"
#include "ReferenceFrame.h"
#include "engine/services/Random.h"

using namespace engine;
using L8 = Lv_8_Treat_the_Mouse;

namespace {

// The twelve logs lie in three rows of four: row is log / 4 and column is log % 4. A log is
// reachable if neither differs by more than one, which includes the log itself. Comparing numbers
// alone would join 3 and 4, which lie at opposite ends of two rows.
TEST(TreatLogs, TheReachableBlockIsTheThreeByThreeAroundALogByRowAndColumn) {
    struct BlockCase {
        int from;
        std::set<int> reachable;
    };
    const BlockCase kCases[] = {
        {0, {0, 1, 4, 5}},
        {3, {2, 3, 6, 7}},  // never 4, the next row's first log
        {4, {0, 1, 4, 5, 8, 9}},
        {5, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
        {7, {2, 3, 6, 7, 10, 11}},  // never 8
        {8, {4, 5, 8, 9}},
        {11, {6, 7, 10, 11}},
    };
    for (const BlockCase& c : kCases) {
        std::set<int> got;
        for (int log = 0; log < L8::kLogs; ++log)
            if (L8::isNeighbour(c.from, log)) got.insert(log);
        EXPECT_EQ(got, c.reachable) << "from " << c.from;
    }
    EXPECT_FALSE(L8::isNeighbour(11, 12));
    // The range needs its own check: in C++ -1 / 4 is 0 and -1 % 4 is -1, so by row and column
    // alone -1 would pass as log 0's left neighbour. It is also the value logAt gives for no log.
    EXPECT_FALSE(L8::isNeighbour(-1, 0));
}

TEST(TreatLogs, TheBarRisesByBandsUntilFull) {
    // The pairs stand on both sides of each limit: 60 and 80 already belong to the slower band
    // above them, and a full bar no longer rises.
    const std::pair<float, float> kBands[] = {{0.1f, 1.f},  {59.9f, 1.f}, {60.f, 0.5f}, {79.9f, 0.5f},
                                              {80.f, 0.4f}, {99.9f, 0.4f}, {100.f, 0.f}};
    for (auto [p, rise] : kBands) EXPECT_FLOAT_EQ(L8::barRise(p), rise) << p;
}

struct Level8Test : level_test::LevelFixture<L8, L8_Hint> {
    Level8Test() : LevelFixture(8) {}

    // The banner test changes the global ScalePixels. Left at 80, it would scale the layer of the
    // next level entered, so the defaults come back after each test.
    void TearDown() override {
        ScalePixels = 100.f;
        IsScaleWithAnimation = false;
        LevelFixture::TearDown();
    }
    static Vec2 refOf(const Node* n) { return {n->getPositionX() * 1024.f / 480.f, n->getPositionY() * 768.f / 320.f}; }
    /// Taps the middle of log i's hit area (50 units below its centre).
    void tapLog(int log) {
        const Vec2 p = L8::logPoint(log);
        tapRef(p.x, p.y - 50);
    }
    // The mouse's face is read from the lip's texture name, which differs between happy and sad.
    std::string lip() const { return level->mouse()->lip->textureFileName(); }
    /// Walks the mouse to log `to`, one neighbouring log per tap.
    void walkTo(int to) {
        // Three taps reach any log from any other, since no two are more than three columns apart;
        // the limit of six stops a walk that makes no progress.
        for (int guard = 0; guard < 6 && level->currentLog() != to; ++guard) {
            const int at = level->currentLog();
            // The difference of the two comparisons is -1, 0 or 1, so each tap goes one row and
            // one column nearer. From log 0 to log 11 the walk is 5, 10, 11.
            const int row = at / 4 + (to / 4 > at / 4) - (to / 4 < at / 4);
            const int col = at % 4 + (to % 4 > at % 4) - (to % 4 < at % 4);
            tapLog(row * 4 + col);
            step(1);
        }
        ASSERT_EQ(level->currentLog(), to);
    }
    // A walk to one candy can eat another on its way, so each candy is checked again just before
    // the walk to it.
    void eatTheSet() {
        for (int j = 0; j < L8::kCandies; ++j)
            if (!level->isEaten(j)) walkTo(level->candyLogs()[j]);
    }
};

TEST_F(Level8Test, SetUpStandsTheMouseOnLogZeroWithThreeCandiesAround) {
    enter();
    EXPECT_EQ(Current_Level, 8);
    EXPECT_EQ(level->currentLog(), 0);
    for (int log = 0; log < L8::kLogs; ++log) EXPECT_EQ(level->isReachable(log), L8::isNeighbour(0, log)) << log;
    EXPECT_NEAR(refOf(level->mouse()->bodyMenu).x, 245.461685f, 1e-2);
    EXPECT_NEAR(refOf(level->mouse()->bodyMenu).y, 542.729553f, 1e-2);
    std::set<int> logs(level->candyLogs().begin(), level->candyLogs().end());
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_FALSE(logs.count(0));
    EXPECT_FALSE(logs.count(11));
    EXPECT_FALSE(level->clockStarted());
    EXPECT_TRUE(level->isParked(level->wrongMark()));
}

TEST_F(Level8Test, ATapOnTheOwnLogJumpsInPlace) {
    enter();
    tapLog(0);
    EXPECT_TRUE(level->clockStarted()) << "the first touch starts the clock";
    EXPECT_EQ(audio().playCount("ratty jumps front.mp3"), 1);
    EXPECT_EQ(lip(), "mouse_lip_happy.png");
    EXPECT_EQ(level->currentLog(), 0);
    for (int log = 0; log < L8::kLogs; ++log) EXPECT_EQ(level->isReachable(log), L8::isNeighbour(0, log)) << log;
    advance(0.3f);
    EXPECT_EQ(level->mouse()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(Current_Level_Score, 0);
}

TEST_F(Level8Test, AJumpMovesTheMouseToTheLogAndEatsACandyThere) {
    enter();
    const int target = level->candyLogs()[0];
    walkTo(target);
    advance(0.25f);
    // The mouse's position is an offset from its starting place, (0, 0) on log 0, so it is
    // compared with the jump target and not with the log's own point.
    const Vec2 at = refOf(level->mouse());
    EXPECT_NEAR(at.x, L8::jumpTarget(target).x, 1e-2);
    EXPECT_NEAR(at.y, L8::jumpTarget(target).y, 1e-2);
    EXPECT_TRUE(level->isEaten(0));
    // The walk may have crossed another candy before reaching this one, so one point is only the
    // least.
    EXPECT_GE(Current_Level_Score, 1);
    advance(0.2f);
    EXPECT_TRUE(level->isParked(level->candy(0))) << "the candy goes 0.3 s after the landing";
}

TEST_F(Level8Test, ALogTwoColumnsAwayShowsTheWrongMarkAndTheSadFaceOnly) {
    enter();
    tapLog(2);
    EXPECT_EQ(audio().playCount("wrong jump.mp3"), 1);
    EXPECT_EQ(audio().playCount("ratty jumps front.mp3"), 0);
    EXPECT_EQ(lip(), "mouse_lip_sad.png");
    EXPECT_EQ(level->currentLog(), 0);
    step(1);
    // A move from the parking point carries its rounding (a few hundredths).
    EXPECT_NEAR(refOf(level->wrongMark()).x, L8::logPoint(2).x, 0.1);
    EXPECT_NEAR(refOf(level->wrongMark()).y, L8::logPoint(2).y, 0.1);
    advance(0.9f);
    EXPECT_TRUE(level->isParked(level->wrongMark()));
    // The tap started the clock, but less than a second has passed, so no tick has come off the
    // 20.
    EXPECT_EQ(level->time(), 20);
    EXPECT_EQ(Current_Level_Score, 0);

    // Past the row's end: from log 3, log 4 is the next row's far side.
    enter();
    walkTo(3);
    // Forgets the sounds of the walk, so only the tap on log 4 is counted.
    audio().clearEvents();
    tapLog(4);
    EXPECT_EQ(audio().playCount("wrong jump.mp3"), 1);
    EXPECT_EQ(level->currentLog(), 3);
}

TEST_F(Level8Test, CandiesNeverLieOnTheLastLogNorUnderTheMouse) {
    enter();
    // Visits each of the twelve logs once, and each is a neighbour of the one before, also from
    // log 0 at the start and from log 1 back to 5 between rounds. So walkTo needs a single tap
    // each time.
    const int walk[] = {5, 10, 11, 7, 3, 2, 6, 9, 8, 4, 0, 1};
    for (int round = 0; round < 4; ++round) {
        for (int log : walk) {
            walkTo(log);
            for (int k = 0; k < 5; ++k) {
                // Lays a new set after every jump, which also clears the eaten marks. The mouse
                // can eat one candy at most between two sets, so no set is completed and touch
                // stays on throughout.
                level->fun_Generate_Pattern(0);
                std::set<int> logs(level->candyLogs().begin(), level->candyLogs().end());
                ASSERT_EQ(logs.size(), 3u);
                EXPECT_FALSE(logs.count(11));
                EXPECT_FALSE(logs.count(log)) << "under the mouse on " << log;
                for (int j = 0; j < 3; ++j) EXPECT_FALSE(level->isEaten(j));
            }
        }
    }
}

TEST_F(Level8Test, ACompletedSetAddsASecondAndTapsDoNothingUntilTheNextSet) {
    enter();
    eatTheSet();
    EXPECT_EQ(Current_Level_Score, 3);
    // The 20 seconds at the start plus one for the set; the walk takes only a few frames.
    EXPECT_EQ(level->time(), 21) << "before the first tick";
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "21");
    EXPECT_FALSE(level->isTouchEnabled());

    const int at = level->currentLog();
    audio().clearEvents();
    tapLog(at);
    // One tap on the mouse's own log and one on another. With touch on, the first would jump in
    // place and the second would jump or show the wrong mark, so either would be heard.
    tapLog(at == 0 ? 1 : 0);
    EXPECT_EQ(audio().playCount("ratty jumps front.mp3") + audio().playCount("wrong jump.mp3"), 0);
    EXPECT_EQ(level->currentLog(), at);

    tapRef(857, 635);  // help still works
    EXPECT_TRUE(level->hintOverlay().isShown());
    tapRef(512, 384);
    EXPECT_FALSE(level->hintOverlay().isShown());
    // The set follows after a short pause, and touch comes back with it.
    advance(0.55f);
    EXPECT_TRUE(level->isTouchEnabled());
    std::set<int> logs(level->candyLogs().begin(), level->candyLogs().end());
    EXPECT_FALSE(logs.count(at)) << "the next set is laid around the mouse's log";
    tapRef(957, 635);  // and pause
    EXPECT_EQ(Game_pause, 1);
    Game_pause = 0;
}

TEST_F(Level8Test, OverlappingHitAreasGoToTheLowerLog) {
    enter();
    // Log 5's area grown over log 4's, and log 0's over log 1's.
    level->hitArea(5)->setScaleX(level->hitArea(5)->getScaleX() * 4);
    level->hitArea(0)->setScaleX(level->hitArea(0)->getScaleX() * 4);
    const Vec2 p4 = L8::logPoint(4), p1 = L8::logPoint(1);
    EXPECT_EQ(level->logAt(ref::pt(p4.x, p4.y - 50)), 4);
    // The point is the middle of log 1's own area, yet log 0 gets it: the lower number decides,
    // not the nearer centre.
    EXPECT_EQ(level->logAt(ref::pt(p1.x, p1.y - 50)), 0);
    tapLog(1);
    EXPECT_EQ(level->currentLog(), 0) << "a jump in place";
    EXPECT_EQ(audio().playCount("ratty jumps front.mp3"), 1);
    EXPECT_EQ(level->logAt(ref::pt(100, 700)), -1);
}

TEST_F(Level8Test, ATapFindsItsLogOnALayerTheBannerRoomHasScaled) {
    // Must be set before the level is entered, because the layer is already at 0.8 of its height
    // when enter returns.
    ScalePixels = 80.f;
    enter();
    ASSERT_NEAR(level->getScaleY(), 0.8f, 1e-4);
    // Where log 5's hit area shows on screen now.
    const Vec2 onScreen = level->convertToWorldSpace(level->hitArea(5)->getPosition());
    // The point is already in screen coordinates, so it goes to tap and not through the conversion
    // in tapRef. The level has to bring it back into the scaled layer to find log 5, which log 0
    // reaches diagonally.
    tap(onScreen);
    EXPECT_EQ(level->currentLog(), 5);
}

TEST_F(Level8Test, TheEndStopsTouchAndThePendingSet) {
    enter();
    // The first touch starts the clock; the 30 s allowed below are more than the 20 it starts
    // with.
    tapLog(0);
    for (int i = 0; i < 30 && !level->hasEnded(); ++i) advance(1.f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(level->isDecided());
}

}  // namespace
