// Level 17, "Place the mouse": its twelve patterns, when a pattern counts as
// solved, the taps that solve or undo one, the order patterns come in, the
// bar, the end, when its clock starts and its texts by language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Character.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_17_Place_the_Mouse.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"

using namespace engine;
using Level = Lv_17_Place_the_Mouse;

namespace {

// --- the pattern table -----------------------------------------------------------------

TEST(PlacePatterns, EveryPatternDealsEachMouseOffItsOwnBallWithOneSpotFree) {
    // Mice dealt by patterns 1 to 12, in order. They add up to 33, which the ball total at the end
    // of this test builds on.
    constexpr int kMice[Level::kPatternCount] = {1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4};
    int balls = 0;
    for (int n = 1; n <= Level::kPatternCount; ++n) {
        const PlacePattern& p = Level::pattern(n);
        balls += static_cast<int>(p.balls.size());
        EXPECT_EQ(int(p.mice.size()), kMice[n - 1]) << "pattern " << n;
        // ASSERT rather than EXPECT, because balls[0] is read next and an empty list would make
        // that read undefined.
        ASSERT_EQ(p.balls.size(), p.mice.size() + 1) << "a ball per mouse and the colourless one";
        EXPECT_EQ(p.balls[0].colour, 0) << "the colourless ball first";
        // Sets drop duplicates, so a set smaller than the list of balls means that two balls share
        // a spot or a colour.
        std::set<std::pair<float, float>> ballSpots, taken;
        std::set<int> colours;
        for (const PlaceBall& b : p.balls) {
            ballSpots.insert({b.spot.x, b.spot.y});
            colours.insert(b.colour);
        }
        EXPECT_EQ(ballSpots.size(), p.balls.size()) << "pattern " << n;
        EXPECT_EQ(colours.size(), p.balls.size()) << "one ball per colour, pattern " << n;
        for (const PlaceMouse& m : p.mice) {
            EXPECT_TRUE(colours.count(m.colour)) << "pattern " << n << ": a ball for every mouse";
            // Stricter than "not solved": no mouse may start on the ball of its own colour, even
            // while the others are off theirs.
            for (const PlaceBall& b : p.balls)
                if (b.spot == m.spot) EXPECT_NE(b.colour, m.colour) << "pattern " << n << " is dealt solved";
            taken.insert({m.spot.x, m.spot.y});
        }
        taken.insert({p.freeSpot.x, p.freeSpot.y});
        // The mice and the free spot make mice + 1 entries, and ballSpots holds that many
        // different spots. The sets match only if no two mice share a spot and the free spot is a
        // ball that no mouse stands on.
        EXPECT_EQ(taken, ballSpots) << "pattern " << n << ": every ball carries a mouse or is free";
    }
    // One coloured ball for each of the 33 mice plus one colourless ball for each of the 12
    // patterns. The set-up test expects the same 45 from spots().
    EXPECT_EQ(balls, 45);
}

TEST(PlacePatterns, TheBarRisesByBandsOfTheMiceSolved) {
    struct BandCase {
        float percent;
        int mice;
        double step;
    };
    // The rows give these steps per mouse: 1 below 20 percent, 1.33 from 20, 0.5 from 40, 0.8 from
    // 60 and nothing at 100. The band is chosen by the bar before the step and holds for the whole
    // step: 19.9 with four mice adds 4.0, though the bar passes 20 on the way.
    const BandCase kCases[] = {{0.1f, 1, 1.0}, {18.9f, 3, 3.0}, {19.9f, 4, 4.0}, {20.f, 3, 3.99}, {39.9f, 2, 2.66},
                               {40.f, 2, 1.0}, {59.9f, 4, 2.0}, {60.f, 3, 2.4},  {99.9f, 1, 0.8}, {100.f, 4, 0.0}};
    for (const BandCase& c : kCases)
        EXPECT_NEAR(Level::barStep(c.percent, c.mice), c.step, 1e-9) << c.percent << " with " << c.mice;
}

// --- the level in play ----------------------------------------------------------------------

constexpr Vec2 kEmptySpot{900, 120};

struct Level17Test : level_test::LevelFixture<Level, L17_Hint> {
    // Null when no child carries the tag, which is how the tests see that the mice of a solved
    // pattern are gone.
    Character* mouse(int tag) const { return dynamic_cast<Character*>(level->getChildByTag(tag)); }
    /// Tags of the pattern on screen.
    int firstTag() const { return level->tagCounter() - level->miceCount(); }
    /// The spot under a mouse, window points.
    static Vec2 spotOf(const Character* m) {
        // The body menu stands 50 reference units above the spot, so the offset is scaled to
        // window points before it is taken off.
        const Vec2 body = m->rootLayer->bodyMenu->getPosition();
        return {body.x, body.y - 50 * ref::sy()};
    }
    // Half a window point on each axis absorbs the rounding of scaled float positions.
    static bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; }
    /// The colour of the ball on a spot of the pattern on screen (-1: none there).
    int ballAt(Vec2 spot) const {
        // Reads the pattern table, not the ball nodes. Once a tap has solved the pattern, the
        // number has moved on and an old spot is looked up in the new pattern. Colour 0 is the
        // colourless ball, so "none" has to be -1.
        for (const PlaceBall& b : Level::pattern(level->patternNumber()).balls)
            if (near(ref::pt(b.spot.x, b.spot.y), spot)) return b.colour;
        return -1;
    }
    /// The mouse of the pattern on screen in a colour.
    Character* mouseIn(int colour) const {
        for (int tag = firstTag(); tag < level->tagCounter(); ++tag)
            if (Character* m = mouse(tag); m && m->colorId == colour) return m;
        return nullptr;
    }
    /// Taps a mouse's body; the solved test runs in the next frame.
    void tapMouse(const Character* m) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(m, nullptr);
        const Node* menu = m->rootLayer->bodyMenu;
        // The menu's position is relative to its parent, so the parent converts it to the world
        // point that the tap needs.
        tap(menu->getParent()->convertToWorldSpace(menu->getPosition()));
        step(1);
    }
    /// Solves the pattern on screen: the mouse whose ball is free jumps onto
    /// it, or, when the colourless ball is free, a mouse off its ball moves
    /// there. Returns the taps made.
    int solve() {
        // The tag counter moves when the next pattern is dealt, so a changed counter is the sign
        // that this pattern is solved.
        const int n = level->patternNumber(), counter = level->tagCounter();
        int taps = 0;
        // The limit of 20 taps ends the loop when the mice only circle without solving.
        while (level->tagCounter() == counter && taps < 20) {
            const int free = ballAt(L17_Empty_Position);
            Character* next = free > 0 ? mouseIn(free) : nullptr;
            // With the colourless ball free, the first mouse off its own ball goes there to open a
            // spot. In pattern 2 green and red stand on each other's balls: green steps onto the
            // colourless ball, red jumps home, green jumps home, three taps.
            for (int tag = firstTag(); !next && tag < level->tagCounter(); ++tag)
                if (Character* m = mouse(tag); m && ballAt(spotOf(m)) != m->colorId) next = m;
            // No mouse is left to move although no new pattern came; the check below then fails.
            if (!next) break;
            tapMouse(next);
            ++taps;
        }
        EXPECT_NE(level->tagCounter(), counter) << "pattern " << n << " solved";
        return taps;
    }
};

TEST_F(Level17Test, SetUpDealsPatternOneWithTheRedMouseOnTheColourlessBall) {
    enter();
    EXPECT_EQ(Current_Level, 17);
    EXPECT_EQ(level->patternNumber(), 1);
    // The counter is the next tag to give out: the single mouse of pattern 1 took 10000.
    EXPECT_EQ(level->tagCounter(), 10001);
    EXPECT_EQ(level->spots().size(), 45u);
    Character* red = mouse(10000);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->colorId, MouseColor::kRed);
    EXPECT_EQ(red->getZOrder(), Level::kMouseZ);
    EXPECT_TRUE(near(spotOf(red), ref::pt(362, 384)));
    EXPECT_TRUE(near(L17_Empty_Position, ref::pt(662, 384)));
    EXPECT_TRUE(near(level->ball(0)->getPosition(), ref::pt(362, 384)));
    EXPECT_TRUE(near(level->ball(MouseColor::kRed)->getPosition(), ref::pt(662, 384)));
    // Balls whose colour pattern 1 does not use are kept parked.
    for (int colour : {MouseColor::kBlue, MouseColor::kGreen, MouseColor::kPurple})
        EXPECT_TRUE(Level::isParked(level->ball(colour))) << colour;
    EXPECT_EQ(level->background()->textureFileName(), "L17_ipad.jpg");
    EXPECT_FALSE(level->clockStarted());
    EXPECT_EQ(character, nullptr) << "the level's mice are its own; the global stays empty";
}

TEST_F(Level17Test, PatternOneTakesOneTapAndPatternThreeThree) {
    enter();
    tapMouse(mouse(10000));
    EXPECT_EQ(mouse(10000), nullptr) << "solved: its mice go";
    EXPECT_EQ(level->patternNumber(), 2);
    EXPECT_EQ(Current_Level_Score, 1);
    // One second is added to the 20 at the start. The first tap has also started the clock, but
    // too few frames have passed for a tick.
    EXPECT_EQ(level->time(), 21);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "21");
    ASSERT_NE(mouse(10001), nullptr) << "the first mouse of pattern 2";
    EXPECT_EQ(mouse(10001)->colorId, MouseColor::kGreen);
    EXPECT_EQ(solve(), 3);

    ASSERT_EQ(level->patternNumber(), 3);
    // Pattern 1 took tag 10000 and pattern 2 took 10001 and 10002, so pattern 3 starts at 10003.
    Character* purple = mouse(10003);
    Character* blue = mouse(10004);
    ASSERT_NE(purple, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(purple->colorId, MouseColor::kPurple);
    EXPECT_EQ(blue->colorId, MouseColor::kBlue);
    tapMouse(purple);  // to the middle
    EXPECT_TRUE(near(spotOf(purple), ref::pt(512, 384)));
    tapMouse(blue);  // to the left, its own ball
    EXPECT_TRUE(near(spotOf(blue), ref::pt(312, 384)));
    // Blue is home, but purple still stands on the colourless ball in the middle, so the pattern
    // is not solved.
    EXPECT_EQ(level->patternNumber(), 3);
    tapMouse(purple);  // to the right, its own ball
    EXPECT_EQ(level->patternNumber(), 4);
    EXPECT_EQ(mouse(10003), nullptr);
    // Patterns 1 to 3 give a point per mouse, 1 + 2 + 2 = 5, and a second per pattern, 20 + 3 =
    // 23.
    EXPECT_EQ(Current_Level_Score, 5);
    EXPECT_EQ(level->time(), 23);
}

TEST_F(Level17Test, ATapOnAMouseOnItsOwnBallMovesItAwayAgain) {
    enter();
    tapMouse(mouse(10000));
    ASSERT_EQ(level->patternNumber(), 2);
    Character* green = mouse(10001);
    Character* red = mouse(10002);
    tapMouse(green);  // to the free top spot
    tapMouse(red);    // onto its own ball
    EXPECT_EQ(ballAt(spotOf(red)), MouseColor::kRed);
    // Green still waits on the colourless ball; one mouse at home is not enough.
    EXPECT_FALSE(level->patternSolved());
    tapMouse(red);  // off again, onto the green ball
    EXPECT_EQ(ballAt(spotOf(red)), MouseColor::kGreen);
    EXPECT_EQ(level->patternNumber(), 2);
    EXPECT_EQ(Current_Level_Score, 1);
    // Two taps are left from here: red jumps back to its own ball, which frees the green ball for
    // green.
    EXPECT_GT(solve(), 0);
    EXPECT_EQ(level->patternNumber(), 3);
}

TEST_F(Level17Test, AfterPatternTwelveComesPatternFiveAndTagsKeepRising) {
    enter();
    std::vector<int> order;
    int tag = Level::kFirstTag;
    for (int solved = 0; solved < 14; ++solved) {
        order.push_back(level->patternNumber());
        EXPECT_EQ(firstTag(), tag) << "pattern " << level->patternNumber();
        tag += level->miceCount();
        solve();
        // tag already points at the next pattern, so tag - 1 is the last mouse of the pattern just
        // solved.
        EXPECT_EQ(mouse(tag - 1), nullptr);
    }
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 5, 6};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(level->patternNumber(), 7);
    // The 14 solved patterns used 33 + 3 + 3 = 39 tags, so pattern 7 starts at 10039 and its three
    // mice take the counter to 10042.
    EXPECT_EQ(level->tagCounter(), tag + level->miceCount());
}

TEST_F(Level17Test, TheBarAtEighteenPointNinePlusAThreeMousePatternShowsTwentyOnePointNine) {
    enter();
    for (int n = 1; n <= 4; ++n) solve();
    ASSERT_EQ(level->patternNumber(), 5);
    EXPECT_EQ(Current_Level_Score, 7);
    // The bar starts at 0.1 and the seven mice solved so far add 1 each.
    EXPECT_NEAR(level->cheeseBar().percentage(), 7.1f, 1e-4);
    level->cheeseBar().setPercentage(18.9f);
    // Sets the bar without touching the score, to put the next step just below the 20 percent
    // band. The three mice of pattern 5 then add 3 x 1, not 3 x 1.33.
    solve();
    EXPECT_NEAR(level->cheeseBar().percentage(), 21.9f, 1e-4);
    EXPECT_EQ(Current_Level_Score, 10);

    // A full bar takes no more score; the second still comes.
    level->cheeseBar().setPercentage(100.f);
    const int time = level->time();
    solve();
    EXPECT_EQ(Current_Level_Score, 10);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
    EXPECT_EQ(level->time(), time + 1);
}

TEST_F(Level17Test, AfterTheEndAMouseStillJumpsButSolvesNothing) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    // The touch on the empty spot started the clock of 20 seconds, which runs on to -1 before the
    // level ends.
    advance(22.5f);
    ASSERT_TRUE(level->hasEnded());
    const int score = Current_Level_Score;
    // Pattern 1 is one tap from solved, so during play this same tap would have dealt pattern 2.
    Character* red = mouse(10000);
    tapMouse(red);
    advance(0.5f);
    EXPECT_TRUE(near(spotOf(red), ref::pt(662, 384))) << "the mouse jumped";
    EXPECT_EQ(mouse(10000), red) << "and stays";
    EXPECT_EQ(level->patternNumber(), 1);
    EXPECT_EQ(Current_Level_Score, score);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "-1");
}

TEST_F(Level17Test, TheClockStartsOnTheFirstTouchAnywhere) {
    enum class First { EmptySpot, Mouse, HintAtFirstPlay };
    for (First first : {First::EmptySpot, First::Mouse, First::HintAtFirstPlay}) {
        enter(first == First::HintAtFirstPlay ? 0 : 1);
        // An idle second before any touch must not start the clock.
        advance(1.f);
        EXPECT_FALSE(level->clockStarted());
        if (first == First::EmptySpot)
            tapRef(kEmptySpot.x, kEmptySpot.y);
        else
            tapMouse(mouse(10000));  // under the hint, the dark button takes it too
        EXPECT_TRUE(level->clockStarted()) << int(first);
        EXPECT_FALSE(level->hintOverlay().isShown());
        EXPECT_EQ(level->patternNumber(), first == First::EmptySpot ? 1 : 2) << "taps on mice work at once";
    }
}

TEST_F(Level17Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    const char* const english = "Match the same colored mouse and balls!\nTap mouse to jump between balls!";
    // The Italian row keeps the English hint but has "Seconds" where English has "Second", so the
    // two texts do not fall back together.
    expectTextsByLanguage({
        {"en", english, 28, "+1 \n Second"},
        {"es", "Coincidir con el mismo ratón de color y bolas!\nToque ratón para saltar entre las bolas!", 23,
         "+1 \n segundo"},
        {"ru", "Подходим же цветной мышь и шары!\nНажмите мышкой, чтобы перейти между шариками!", 20, "+1 \n секунды"},
        {"ja", "同じ色のマウスとボールをマッチ!\nボール間を移動するためにマウスをタップ!", 20, "+1 \n 秒"},
        {"it", english, 28, "+1 \n Seconds"},
    });
}

}  // namespace
