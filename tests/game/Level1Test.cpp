// Level 1, "Pop the mouse": its pattern table, the check after pops, the
// bonus second, the bar, and when its clock starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_1_Pop_the_Mouse.h"
#include "MousePatterns.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

// Dressed mice of each pattern: caps in 4..7, helmets in 8..16.
constexpr int kDressed[MousePatterns::kPatternCount] = {0, 0, 0, 0, 1, 2, 3, 3, 2, 2, 3, 3, 4, 4, 5, 5, 6};
// The sums of the table above: patterns 4 to 7 dress 1 + 2 + 3 + 3 = 9 mice with caps, patterns 8
// to 16 dress 34 with helmets. A change to the table has to be carried over here.
constexpr int kCapsPerPass = 9;
constexpr int kHelmetsPerPass = 34;
constexpr int kPlainPerPass = MousePatterns::kMicePerPass - kCapsPerPass - kHelmetsPerPass;

// --- the pattern table -----------------------------------------------------------------

TEST(PopPatterns, OnePassDressesThePickedMiceAndCountsEachKindUpFromItsBase) {
    // The seeds change which mice are dressed, but not how many or in what order the tags are
    // given.
    for (uint64_t seed : {1u, 7u, 2024u, 99999u}) {
        seedRandom(seed);
        PopPatternSequence patterns;
        // The next tag expected of each kind. The three count independently, so a dressed mouse
        // leaves no gap among the plain tags.
        int plain = PopPatternSequence::kPlainTagBase;
        int cap = PopPatternSequence::kCapTagBase;
        int helmet = PopPatternSequence::kHelmetTagBase;
        for (int k = 0; k < MousePatterns::kPatternCount; ++k) {
            ASSERT_EQ(patterns.nextPattern(), k);
            const std::vector<PopMouse> mice = patterns.takeNext();
            ASSERT_EQ(int(mice.size()), MousePatterns::miceOf(k));
            int dressed = 0;
            for (int i = 0; i < int(mice.size()); ++i) {
                EXPECT_EQ(mice[i].place, i);
                const PopDress dress = PopPatternSequence::dressOf(mice[i].tag);
                if (dress == PopDress::Plain) {
                    EXPECT_EQ(mice[i].tag, plain++);
                    continue;
                }
                ++dressed;
                EXPECT_EQ(dress, PopPatternSequence::dressOfPattern(k)) << "pattern " << k;
                // The conditional evaluates just one side, so only the counter of the kind that
                // was met moves on.
                EXPECT_EQ(mice[i].tag, dress == PopDress::Cap ? cap++ : helmet++);
            }
            // Every mouse stands once in the list, so this many dressed mice
            // means this many distinct picks.
            EXPECT_EQ(dressed, kDressed[k]) << "pattern " << k << ", seed " << seed;
        }
        EXPECT_EQ(cap - PopPatternSequence::kCapTagBase, kCapsPerPass);
        EXPECT_EQ(helmet - PopPatternSequence::kHelmetTagBase, kHelmetsPerPass);
        EXPECT_EQ(plain - PopPatternSequence::kPlainTagBase, kPlainPerPass);

        // After pattern 16 the run starts over with pattern 0, four plain
        // mice, and the tags keep rising.
        EXPECT_EQ(patterns.nextPattern(), 0);
        const std::vector<PopMouse> again = patterns.takeNext();
        ASSERT_EQ(again.size(), 4u);
        // plain was last raised by the pass above and is not reset, so these tags follow straight
        // on from it.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(again[i].tag, plain + i);
        EXPECT_EQ(patterns.nextPattern(), 1);
    }
}

TEST(PopPatterns, PatternSevenNeverDressesItsLastMouse) {
    seedRandom(5);
    PopPatternSequence patterns;
    // Fourteen entries for places 0 to 13. Place 14 is caught before the array is indexed.
    bool lastDressed = false, othersDressed[14] = {};
    for (int pass = 0; pass < 60; ++pass) {  // plain tags stay below the cap range
        for (int k = 0; k < MousePatterns::kPatternCount; ++k) {
            const std::vector<PopMouse> mice = patterns.takeNext();
            // takeNext() has already run, because the other patterns must be drawn too for the
            // sequence to come round to 7 again.
            if (k != 7) continue;
            for (const PopMouse& m : mice) {
                if (PopPatternSequence::dressOf(m.tag) == PopDress::Plain) continue;
                if (m.place == 14) lastDressed = true;
                else othersDressed[m.place] = true;
            }
        }
    }
    EXPECT_FALSE(lastDressed) << "pattern 7 draws its picks from 14 of its 15 places";
    // Each pass dresses 3 mice. With evenly spread picks a given place would be missed 60 times
    // with a chance of (11/14)^60, less than one in a million, and the fixed seed makes the
    // outcome repeatable.
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(othersDressed[i]) << "place " << i;
}

// A rule gives the number of picks, how a draw is cut down to a place, and the mask or divisor for
// it. The draws are the raw random numbers in order.
struct PickCase {
    MousePatterns::PickRule rule;
    std::vector<uint32_t> draws;
    std::vector<int> picks;
};

TEST(PopPatterns, APickEqualToOneAlreadyMadeIsDrawnAgain) {
    using MousePatterns::Draw;
    // In the third row 16, 2 and 30 all leave 2 when divided by 14, so two draws are thrown away
    // before 5 and 1 complete the three picks. In the fourth 42 leaves 2 after division by 10. The
    // last rule asks for no picks and takes no draw.
    const PickCase kCases[] = {
        {{2, Draw::Mask, 7}, {3, 11, 7}, {3, 7}},          // 11 & 7 is 3 again
        {{2, Draw::Mask, 3}, {7, 3, 4}, {3, 0}},           // 7 & 3 and 3 & 3 are both 3
        {{3, Draw::Modulo, 14}, {16, 2, 30, 5, 1}, {2, 5, 1}},
        {{1, Draw::Modulo, 10}, {42}, {2}},
        {{0, Draw::Modulo, 1}, {}, {}},
    };
    for (const PickCase& c : kCases) {
        scriptRandom(c.draws);
        EXPECT_EQ(MousePatterns::drawPicks(c.rule), c.picks) << "first draw " << (c.draws.empty() ? 0 : c.draws[0]);
    }
    // The script outlives the loop, so it is emptied to keep these numbers out of later tests.
    scriptRandom({});
}

TEST(PopPatterns, TheTagDecidesTheDress) {
    // The pairs sit on both sides of each border: 19999 and 20000, 29999 and 30000.
    const std::pair<int, PopDress> kCases[] = {{10000, PopDress::Plain}, {19999, PopDress::Plain},
                                               {20000, PopDress::Cap},    {29999, PopDress::Cap},
                                               {30000, PopDress::Helmet}, {30500, PopDress::Helmet}};
    for (const auto& [tag, dress] : kCases) EXPECT_EQ(PopPatternSequence::dressOf(tag), dress) << tag;
}

// --- the level in play ----------------------------------------------------------------------

// An empty spot of the level (reference units): no mouse, no button.
constexpr Vec2 kEmptySpot{900, 150};
// Tapped by place and not through its node, so moving the button also means changing this point.
constexpr Vec2 kHelpButton{857, 635};

struct Level1Test : level_test::LevelFixture<Lv_1_Pop_the_Mouse, L1_Hint> {
    Level1Test() : LevelFixture(11) {}

    Character* mouse(int tag) const { return dynamic_cast<Character*>(level->getChildByTag(tag)); }
    /// Taps the place of mouse i of pattern k (reference points of its grid).
    void tapPlace(int k, int i) {
        // Taps the grid point whether or not a mouse is there, so it needs no tag and works in
        // later passes too.
        const Vec2 at = MousePatterns::gridOf(k).points[i];
        tapRef(at.x, at.y);
    }
    std::string timeText() const { return level->topPanel().TimeLabel()->getString(); }
};

TEST_F(Level1Test, SetUpPlacesPatternZeroOfFourPlainMice) {
    enter();
    EXPECT_EQ(Current_Level, 1);
    EXPECT_EQ(level->patternSize(), 4);
    // Pattern 0 is on screen, but dealing it has already moved the sequence on to the next one.
    EXPECT_EQ(level->nextPattern(), 1);
    for (int i = 0; i < 4; ++i) {
        Character* m = mouse(10000 + i);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(m->getZOrder(), Lv_1_Pop_the_Mouse::kMouseZ);
        EXPECT_EQ(m->headgear, nullptr);
    }
    EXPECT_EQ(level->background()->textureFileName(), "Lv1_bg_Ipad.jpg");
    EXPECT_EQ(timeText(), "20");
    EXPECT_FALSE(level->clockStarted());
}

TEST_F(Level1Test, TwoPopsWithinTheCheckDelayShareOneCheck) {
    enter();
    tapPlace(0, 0);
    advance(0.2f);
    tapPlace(0, 1);
    // Pops and points count at the tap itself; only the removal and the test for a finished
    // pattern wait for the check.
    EXPECT_EQ(Lv1_Char_No_Of_Tap, 2);
    EXPECT_EQ(Current_Level_Score, 2);

    advance(0.15f);  // 0.35 s after the first pop
    EXPECT_NE(mouse(10001), nullptr);
    advance(0.1f);  // the check, 0.4 s after the first pop
    EXPECT_EQ(mouse(10001), nullptr) << "the mouse popped last goes";
    ASSERT_NE(mouse(10000), nullptr) << "the one popped before it stays, hidden";
    // Now about 0.95 s after the first pop. A check of its own for the second pop would have come
    // at 0.6 s.
    advance(0.5f);
    EXPECT_NE(mouse(10000), nullptr) << "no second check came";

    // It still counts: two more pops complete the pattern.
    tapPlace(0, 2);
    tapPlace(0, 3);
    // Long enough for the check that the third pop started 0.4 s earlier, which now finds four
    // pops.
    advance(0.45f);
    EXPECT_EQ(level->patternSize(), 6);
    EXPECT_EQ(Lv1_Char_No_Of_Tap, 0);
    // Pattern 0 used tags 10000 to 10003, so the six plain mice of pattern 1 get 10004 to 10009.
    for (int tag = 10004; tag < 10010; ++tag) EXPECT_NE(mouse(tag), nullptr) << tag;
}

TEST_F(Level1Test, ACompletedPatternAddsOneSecondAtOnce) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);  // the clock starts
    advance(1.5f);                       // one tick: shows 20, then 19 on the clock
    ASSERT_EQ(level->time(), 19);
    for (int i = 0; i < 4; ++i) tapPlace(0, i);

    int before = level->time();
    // The clock may tick while the check is awaited, so the time is read again before each frame.
    // The value kept is the one just before the pattern changed, and the bonus is measured against
    // that.
    for (int f = 0; f < 40 && level->patternSize() == 4; ++f) {
        before = level->time();
        step(1);
    }
    ASSERT_EQ(level->patternSize(), 6);
    EXPECT_EQ(level->time(), before + 1);
    EXPECT_EQ(timeText(), std::to_string(before + 1)) << "written at once, not at the next tick";
    // The time is already raised while the label is still hidden; the two do not come in the same
    // frame.
    EXPECT_FALSE(level->bonusLabel().label(0)->isVisible());
    step(2);  // scheduled for the next frame; its first action step shows the label
    EXPECT_TRUE(level->bonusLabel().label(0)->isVisible()) << "the feedback follows";
}

TEST_F(Level1Test, TheBarIsFullFromOneHundredFiftyPointsAndScoringGoesOn) {
    struct BarCase {
        int score;
        float percent;
    };
    // Each point is worth 0.67 percent: 149 x 0.67 = 99.83, while 150 x 0.67 = 100.5 is held at
    // 100.
    const BarCase kCases[] = {{0, 0.f}, {1, 0.67f}, {149, 99.83f}, {150, 100.f}, {240, 100.f}};
    enter();
    for (const BarCase& c : kCases) {
        // The level reads the global score in its frame, so writing it here is enough to move the
        // bar.
        Current_Level_Score = c.score;
        step(1);
        EXPECT_NEAR(level->cheeseBar().percentage(), c.percent, 0.001) << c.score;
        EXPECT_EQ(Current_Level_Score, c.score);
    }
}

TEST_F(Level1Test, TheClockStartsOnTheFirstTouchAnywhere) {
    enum class First { EmptySpot, Mouse, HintAtFirstPlay };
    for (First first : {First::EmptySpot, First::Mouse, First::HintAtFirstPlay}) {
        enter(first == First::HintAtFirstPlay ? 0 : 1);
        advance(1.f);
        EXPECT_FALSE(level->clockStarted());
        if (first == First::Mouse) tapPlace(0, 2);
        else tapRef(kEmptySpot.x, kEmptySpot.y);  // under the hint: the dark button takes it too
        step(1);
        EXPECT_TRUE(level->clockStarted()) << int(first);
        EXPECT_FALSE(level->hintOverlay().isShown());
        advance(1.05f);
        // The clock went from 20 to 19. Had the idle second before the touch counted, it would
        // have lost two.
        EXPECT_EQ(level->time(), 19) << "the first tick came one second after the touch";
    }
}

TEST_F(Level1Test, AfterHelpTheClockStartsOnlyWhenTheHintCloses) {
    enter();
    tapRef(kHelpButton.x, kHelpButton.y);  // that touch is the first touch
    // The first touch is noted at once, although the clock has to wait for the hint to close.
    EXPECT_EQ(Lv1_First_Tap, 1);
    advance(2.f);
    EXPECT_TRUE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->clockStarted()) << "the layer stands still under the help hint";
    // This touch closes the hint, and the start that was held back follows in the next frame.
    tapRef(kEmptySpot.x, kEmptySpot.y);
    step(1);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted());
}

}  // namespace
