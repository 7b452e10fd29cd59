// Level 9, "Leap the mouse": the tower from its patterns, presses at the
// edges and in quick succession, a fall and its recovery, presses while the
// recovery is pending, clocks, the hint and the end, and a long climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_9_Leap_the_Mouse.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;
using L9 = Lv_9_Leap_the_Mouse;

namespace {

struct Level9Test : level_test::LoggedLevelFixture<L9, L9_Hint> {
    Level9Test() : LoggedLevelFixture(9) {}

    /// Enters the level with the log emptied.
    void enter(int hint = 1) {
        // Emptied after the base has entered, so the counts in a test leave out the lines logged
        // while the level was set up.
        LoggedLevelFixture::enter(hint);
        logged.lines.clear();
    }
    static Vec2 refOf(const Node* n) { return {n->getPositionX() * 1024.f / 480.f, n->getPositionY() * 768.f / 320.f}; }
    void pressLeft() { tapRef(140, 170); }
    void pressRight() { tapRef(884, 170); }
    /// Presses and waits for the stand check.
    void leap(bool left) {
        left ? pressLeft() : pressRight();
        advance(0.12f);
    }
    bool buttonsOn() const { return level->leftMenu()->isTouchEnabled() && level->rightMenu()->isTouchEnabled(); }
    int count(const std::string& line) const { return logged.count(line); }
    // Sound stands first and broken ones after, in a fixed order, so two lists are equal only if
    // no stand has moved.
    std::vector<Vec2> standPlaces() const {
        std::vector<Vec2> out;
        for (auto& s : level->soundStands()) out.push_back(s->getPosition());
        for (auto& s : level->brokenStands()) out.push_back(s->getPosition());
        return out;
    }
};

TEST_F(Level9Test, TheTowerHasThreeHundredRowsFromTheFixedPatterns) {
    enter();
    struct Row {
        std::map<int, bool> stands;  // x -> sound
    };
    // The map sorts rows by height and each row's stands by x, so the loop below climbs from the
    // bottom row, and the first stand found in a row is its leftmost.
    std::map<int, Row> rows;  // reference y -> row
    for (auto& s : level->soundStands()) rows[int(std::lround(refOf(s.get()).y))].stands[int(std::lround(refOf(s.get()).x))] = true;
    for (auto& s : level->brokenStands()) rows[int(std::lround(refOf(s.get()).y))].stands[int(std::lround(refOf(s.get()).x))] = false;
    ASSERT_EQ(rows.size(), 300u);
    // Together the two kinds of row make seven columns 116 apart, from 164 (column 1) to 860
    // (column 7). Rows of three hold the even columns and rows of four the odd ones, so a leap of
    // one column always has a place in the next row.
    const int three[] = {280, 512, 744}, four[] = {164, 396, 628, 860};
    int r = 0;
    for (auto& [y, row] : rows) {
        EXPECT_EQ(y, 250 + 200 * r) << "row " << r;
        const bool fourRow = r % 2 == 1;
        // Each pattern covers two rows, one of three stands and one of four, and the patterns
        // repeat up the tower: rows 0 and 1 use pattern 0, rows 2 and 3 use pattern 1.
        const int pattern = (r / 2) % L9::kPatterns;
        ASSERT_EQ(row.stands.size(), fourRow ? 4u : 3u) << "row " << r;
        for (int i = 0; i < (fourRow ? 4 : 3); ++i) {
            const int x = fourRow ? four[i] : three[i];
            ASSERT_TRUE(row.stands.count(x)) << "row " << r << " x " << x;
            EXPECT_EQ(row.stands[x], L9::patternStand(pattern, fourRow, i) == 1) << "row " << r << " x " << x;
        }
        ++r;
    }
    // Tags count up in the order made; clocks hang 50 above their row's first sound stand.
    for (size_t i = 0; i < level->soundStands().size(); ++i)
        EXPECT_EQ(level->soundStands()[i]->getTag(), L9::kFirstSoundTag + int(i));
    ASSERT_FALSE(level->clocks().empty());
    for (auto& clock : level->clocks()) {
        const Vec2 c = refOf(clock.get());
        // Takes off the 50 units by which a clock hangs above its stand, which gives the row's key
        // in the map.
        const int rowY = int(std::lround(c.y)) - 50;
        ASSERT_TRUE(rows.count(rowY)) << c.y;
        EXPECT_NE(rowY, 250) << "the first row never has a clock";
        const auto& stands = rows[rowY].stands;
        const auto firstSound = std::find_if(stands.begin(), stands.end(), [](auto& s) { return s.second; });
        EXPECT_EQ(int(std::lround(c.x)), firstSound->first);
    }
    EXPECT_EQ(level->column(), 4);
    EXPECT_NEAR(refOf(level->mouse()->bodyMenu).x, 512, 1e-2);
    EXPECT_NEAR(refOf(level->mouse()->bodyMenu).y, 320, 1e-2);
}

TEST_F(Level9Test, APressAtTheTowersEdgeDoesNothing) {
    struct EdgeCase {
        bool left;
        int edge;
    };
    for (const EdgeCase& c : {EdgeCase{true, 1}, EdgeCase{false, 7}}) {
        enter();
        // Column 4 is the middle, so three leaps reach column 1 or column 7.
        for (int k = 0; k < 3; ++k) leap(c.left);  // sound stands all the way on this seed's first rows
        ASSERT_EQ(level->column(), c.edge);
        ASSERT_TRUE(buttonsOn());
        const int score = Current_Level_Score;
        const std::vector<Vec2> before = standPlaces();
        logged.lines.clear();
        audio().clearEvents();
        leap(c.left);
        EXPECT_EQ(level->column(), c.edge);
        EXPECT_EQ(standPlaces(), before) << "the tower did not move";
        EXPECT_EQ(audio().playCount(c.left ? "ratty jumps left.mp3" : "ratty jumps right.mp3"), 0);
        EXPECT_EQ(count("LEFT PRESSED 1"), c.left ? 1 : 0);
        // The count goes by whole lines: at the left edge "LEFT PRESSED 1" is logged once while
        // "LEFT PRESSED" stays at zero.
        EXPECT_EQ(count(c.left ? "LEFT PRESSED" : "RIGHT PRESSED"), 0);
        EXPECT_EQ(Current_Level_Score, score);
        EXPECT_TRUE(buttonsOn());
    }
}

TEST_F(Level9Test, TwoQuickPressesActOnce) {
    enter();
    pressLeft();
    EXPECT_TRUE(level->clockStarted());
    // A press switches both buttons off until the stand check, which is why the two presses below
    // are lost and not saved for later.
    EXPECT_FALSE(buttonsOn());
    step(1);
    pressRight();
    pressLeft();
    advance(0.12f);
    EXPECT_EQ(level->column(), 3);
    EXPECT_EQ(audio().playCount("ratty jumps left.mp3"), 1);
    EXPECT_EQ(audio().playCount("ratty jumps right.mp3"), 0);
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_TRUE(buttonsOn());
    // The tower moves and the mouse keeps its height: the first row goes from 250 to 50, one row
    // spacing of 200.
    EXPECT_NEAR(refOf(level->soundStands()[0].get()).y, 50, 1e-2) << "one row down";
}

TEST_F(Level9Test, AFallEndsWithAScoredLandingOnTheRowsLeftmostSoundStand) {
    enter();
    leap(true);   // column 3, row 1
    leap(false);  // column 4, row 2: broken in pattern 1
    // 0.12 s after the press: the check ran 0.02 s ago.
    EXPECT_EQ(level->mouse()->lip->textureFileName(), "mouse_lip_sad.png");
    EXPECT_EQ(Current_Level_Score, 1) << "a fall scores nothing";
    EXPECT_FALSE(buttonsOn());
    advance(0.2f);
    EXPECT_NEAR(refOf(level->mouse()).y, -500, 1e-2);
    // Counted from the press this is 0.12 + 0.2 + 0.5 = 0.82 s, and the check ran at 0.1 s.
    advance(0.5f);  // 0.72 s after the check: the recovery jump is on its way, buttons still off
    EXPECT_TRUE(level->isRecovering());
    EXPECT_EQ(level->column(), 2) << "280 is the row's leftmost sound stand";
    EXPECT_FALSE(buttonsOn());
    advance(0.05f);  // 0.77 s: buttons on, the recovery check still to come
    EXPECT_TRUE(buttonsOn());
    audio().clearEvents();
    // The buttons are back on, so they alone would let this press through; the pending recovery is
    // what turns it away.
    pressLeft();  // ignored while the recovery is pending
    EXPECT_EQ(audio().playCount("ratty jumps left.mp3"), 0);
    EXPECT_EQ(level->column(), 2);
    advance(0.05f);  // 0.82 s: the check scored the landing
    EXPECT_FALSE(level->isRecovering());
    EXPECT_EQ(Current_Level_Score, 2);
    EXPECT_TRUE(buttonsOn());
    // Column 2 is two columns left of the middle: 116 * (2 - 4) = -232.
    EXPECT_NEAR(refOf(level->mouse()).x, -232, 1e-2);
    EXPECT_NEAR(refOf(level->mouse()).y, 0, 1e-2);
    // This line is logged once for a fall, so its count can serve as the number of falls.
    EXPECT_EQ(count("HINT CALLED"), 1);
    leap(true);
    EXPECT_EQ(level->column(), 1);
    EXPECT_EQ(Current_Level_Score, 3);
}

TEST_F(Level9Test, AClockCountsOnlyFromTheStandBeneathIt) {
    enter();
    ASSERT_GE(level->clocks().size(), 2u);
    Sprite* above = level->clocks()[0].get();
    Sprite* beside = level->clocks()[1].get();
    // Row 1's stands at 396 (the left leap's landing) and 628.
    above->setPosition(ref::pt(396, 500));
    // Row 1 stands at 450, so 500 is the height at which a clock hangs over it. Both clocks now
    // belong to the same row and differ only in column.
    beside->setPosition(ref::pt(628, 500));
    leap(true);
    // The clock adds two seconds to the 20; the score below stays at the one point for the
    // landing.
    EXPECT_EQ(level->time(), 22);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "22");
    EXPECT_FALSE(above->isVisible());
    EXPECT_TRUE(beside->isVisible());
    step(1);
    EXPECT_TRUE(level->isParked(above));
    EXPECT_EQ(Current_Level_Score, 1);
}

TEST_F(Level9Test, TheHintLeavesTheJumpButtonsAloneAndTheEndSwitchesThemOff) {
    enter();
    tapRef(857, 635);  // help
    ASSERT_TRUE(level->hintOverlay().isShown());
    // The hint leaves these two menus switched on, unlike the end of the level, which switches
    // them off.
    EXPECT_TRUE(buttonsOn());
    tapRef(512, 500);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted()) << "the closing tap is a touch";
    for (int i = 0; i < 30 && !level->hasEnded(); ++i) advance(1.f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_FALSE(buttonsOn());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->isTouchEnabled());
    // A press after the end must not move the mouse from the middle column where it began.
    pressLeft();
    advance(0.2f);
    EXPECT_EQ(level->column(), 4);
}

TEST_F(Level9Test, TwoHundredLeapsKeepTheMouseOnTheTower) {
    // A fixed seed keeps the choice of leaps, and with it the number of falls, the same each time.
    seedRandom(99);
    int leaps = 0, falls = 0;
    for (int run = 0; run < 8; ++run) {  // short runs, so no clock runs out
        enter();
        int scored = 0;
        for (int k = 0; k < 25; ++k, ++leaps) {
            // At column 7 the leap must go left and at column 1 right, since a press towards the
            // edge does nothing and would score nothing. Elsewhere one random bit decides.
            const bool left = level->column() == 7 || (level->column() > 1 && (engine::arc4random() & 1));
            leap(left);
            // After a fall the buttons come back only with the recovery, so the wait covers both a
            // plain landing and a fall.
            for (int wait = 0; wait < 90 && !buttonsOn(); ++wait) step(1);
            ASSERT_TRUE(buttonsOn()) << "run " << run << " leap " << k;
            ++scored;
            ASSERT_GE(level->column(), 1);
            ASSERT_LE(level->column(), 7);
            // After a fall the buttons come on about 0.05 s before the recovery's check, so the
            // position and score are settled only a few frames later.
            step(6);  // the recovery's own check, where there was one
            EXPECT_NEAR(refOf(level->mouse()).x, 116.f * (level->column() - 4), 1e-1);
            EXPECT_NEAR(refOf(level->mouse()).y, 0, 1e-1);
        }
        // enter empties the log, so each run adds only its own falls.
        falls += count("HINT CALLED");
        EXPECT_FALSE(level->hasEnded());
        // A fall scores nothing itself but its recovery does, so the score equals the number of
        // leaps with or without falls.
        EXPECT_EQ(Current_Level_Score, scored) << "every leap ends with one scored landing";
    }
    EXPECT_EQ(leaps, 200);
    EXPECT_GT(falls, 10) << "the climb went through broken stands too";
}

}  // namespace
