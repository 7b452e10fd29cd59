// Level 3, "Paint the mouse": its pattern table, when a pattern counts as
// solved, the one check that follows quick taps, the bands of its bar, when
// its clock starts, and its texts by language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_3_Paint_the_Mouse.h"
#include "MouseColor.h"
#include "MousePatterns.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

// Mice dealt in the pair's first colour, per pattern.
constexpr int kPicked[MousePatterns::kPatternCount] = {1, 2, 3, 4, 4, 4, 5, 5, 4, 2, 3, 3, 4, 4, 5, 6, 8};

// --- the pattern table -----------------------------------------------------------------

TEST(PaintPatterns, EveryPatternIsDealtInTwoColoursOfItsPairWithRisingTags) {
    for (uint64_t seed : {3u, 8u, 4242u}) {
        seedRandom(seed);
        PaintPatternSequence patterns;
        int tag = PaintPatternSequence::kFirstTag;
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < MousePatterns::kPatternCount; ++k) {
                ASSERT_EQ(patterns.nextPattern(), k);
                const std::vector<PaintMouse> mice = patterns.takeNext();
                ASSERT_EQ(int(mice.size()), MousePatterns::miceOf(k));
                EXPECT_EQ(patterns.firstTag(), tag);
                const int first = k % 2 == 0 ? MouseColor::kBlue : MouseColor::kPurple;
                const int second = MouseColor::pairedWith(first);
                int inFirst = 0;
                for (int i = 0; i < int(mice.size()); ++i) {
                    EXPECT_EQ(mice[i].place, i);
                    EXPECT_EQ(mice[i].tag, tag++);
                    EXPECT_TRUE(mice[i].colour == first || mice[i].colour == second) << "pattern " << k;
                    inFirst += mice[i].colour == first;
                }
                EXPECT_EQ(inFirst, kPicked[k]) << "pattern " << k << ", seed " << seed;
                EXPECT_LT(inFirst, int(mice.size())) << "never dealt solved";
                EXPECT_EQ(patterns.nextTag(), tag);
            }
        }
        EXPECT_EQ(tag, PaintPatternSequence::kFirstTag + 2 * MousePatterns::kMicePerPass);
    }
}

TEST(PaintPatterns, TheBarRisesByBands) {
    struct BandCase {
        float percent;
        double step;
    };
    const BandCase kCases[] = {{0.1f, 0.4}, {39.9f, 0.4}, {40.f, 0.2}, {59.9f, 0.2}, {60.f, 0.4},
                               {79.9f, 0.4}, {80.f, 0.2}, {99.9f, 0.2}, {100.f, 0.0}};
    for (const BandCase& c : kCases)
        EXPECT_DOUBLE_EQ(Lv_3_Paint_the_Mouse::barStepPerMouse(c.percent), c.step) << c.percent;
}

// --- the level in play ----------------------------------------------------------------------

constexpr Vec2 kEmptySpot{900, 150};

struct Level3Test : level_test::LevelFixture<Lv_3_Paint_the_Mouse, L3_Hint> {
    Level3Test() : LevelFixture(17) {}

    Character* mouse(int tag) const { return dynamic_cast<Character*>(level->getChildByTag(tag)); }
    /// Mouse i of the pattern on screen.
    Character* mouseAt(int i) const { return mouse(level->firstTag() + i); }
    /// The pattern on screen (the one placed last).
    int patternOnScreen() const {
        return (level->nextPattern() + MousePatterns::kPatternCount - 1) % MousePatterns::kPatternCount;
    }
    /// Taps mouse i of the pattern on screen at its grid place.
    void tapMouse(int i) {
        const Vec2 at = MousePatterns::gridOf(patternOnScreen()).points[i];
        tapRef(at.x, at.y);
    }
    /// Index of the first mouse of the pattern in colour, or -1.
    int firstIn(int colour) const {
        for (int i = 0; i < level->patternSize(); ++i)
            if (mouseAt(i) && mouseAt(i)->colorId == colour) return i;
        return -1;
    }
    /// Taps, in one go, every mouse whose colour differs from the first one's.
    void paintAllLikeTheFirst() {
        const int target = mouseAt(0)->colorId;
        for (int i = 1; i < level->patternSize(); ++i)
            if (mouseAt(i)->colorId != target) tapMouse(i);
    }
};

TEST_F(Level3Test, SetUpPlacesPatternZeroOfOneBlueAndThreeGreenMice) {
    enter();
    EXPECT_EQ(Current_Level, 3);
    EXPECT_EQ(level->patternSize(), 4);
    EXPECT_EQ(level->firstTag(), 10000);
    EXPECT_EQ(level->nextTag(), 10004);
    int blue = 0, green = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(mouseAt(i), nullptr);
        EXPECT_EQ(mouseAt(i)->getZOrder(), Lv_3_Paint_the_Mouse::kMouseZ);
        blue += mouseAt(i)->colorId == MouseColor::kBlue;
        green += mouseAt(i)->colorId == MouseColor::kGreen;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(green, 3);
    EXPECT_FALSE(level->patternSolved());
    EXPECT_EQ(level->background()->textureFileName(), "L3_bg_ipad.jpg");
    EXPECT_NEAR(level->cheeseBar().percentage(), 0.1f, 1e-6);
}

TEST_F(Level3Test, APatternIsSolvedExactlyWhenAllItsMiceShareOneColour) {
    enum Tap { Blue, Green1, Green2, Green3 };
    struct SolveCase {
        const char* what;
        std::vector<Tap> taps;  // 0.2 s apart
        bool solved;
    };
    const SolveCase kCases[] = {
        {"the blue one", {Blue}, true},
        {"the three green ones", {Green1, Green2, Green3}, true},
        {"two green ones", {Green1, Green2}, false},
        {"a green one twice", {Green1, Green1}, false},
        {"a green one, then the blue one", {Green1, Blue}, false},
    };
    for (const SolveCase& c : kCases) {
        enter();
        std::vector<int> index = {firstIn(MouseColor::kBlue)};
        for (int i = 0; i < 4; ++i)
            if (i != index[0]) index.push_back(i);
        for (Tap t : c.taps) {
            tapMouse(index[t]);
            advance(0.2f);
        }
        EXPECT_EQ(mouse(10000) == nullptr, c.solved) << c.what;
        EXPECT_EQ(Current_Level_Score, c.solved ? 4 : 0) << c.what;
        EXPECT_EQ(level->time(), c.solved ? 21 : 20) << c.what;  // the check started the clock, no tick yet
        if (!c.solved) continue;
        advance(0.2f);
        EXPECT_EQ(level->patternSize(), 6) << "pattern 1 follows 0.2 s after";
        EXPECT_NE(mouse(10004), nullptr);
    }
}

TEST_F(Level3Test, AMissingMouseKeepsThePatternUnsolved) {
    enter();
    const int blue = firstIn(MouseColor::kBlue);
    // One of the green ones is gone; the other three all agree on green.
    int removed = -1;
    for (int i = 0; i < 4 && removed < 0; ++i)
        if (i != blue) removed = i;
    level->removeChild(mouseAt(removed), true);
    tapMouse(blue);
    advance(0.2f);
    EXPECT_FALSE(level->patternSolved());
    EXPECT_EQ(Current_Level_Score, 0) << "a pattern with a mouse missing never scores";
}

TEST_F(Level3Test, TapsWithinATenthOfASecondShareOneCheckThatJudgesTheColoursThen) {
    enter();
    const int blue = firstIn(MouseColor::kBlue);
    const int green = blue == 0 ? 1 : 0;
    tapMouse(blue);   // solved for a moment...
    advance(0.05f);
    tapMouse(green);  // ...and no longer
    advance(0.2f);
    EXPECT_NE(mouse(10000), nullptr) << "the one check came 0.1 s after the first tap";
    EXPECT_EQ(Current_Level_Score, 0);
    advance(1.f);
    EXPECT_EQ(Current_Level_Score, 0) << "the second tap added no check of its own";

    // Three taps inside 0.1 s end solved: one check, one score, one second.
    enter();
    const int b = firstIn(MouseColor::kBlue);
    const int g = b == 0 ? 1 : 0;
    tapMouse(g);
    advance(0.03f);
    tapMouse(g);  // back to green
    advance(0.03f);
    tapMouse(b);  // all green
    advance(0.3f);
    EXPECT_EQ(Current_Level_Score, 4);
    EXPECT_EQ(level->time(), 21);
}

TEST_F(Level3Test, TheBarIsFullAfterThirtyEightPatternsAtThreeHundredFiftyFive) {
    enter();
    for (int solved = 1; solved <= 40; ++solved) {
        paintAllLikeTheFirst();
        advance(0.12f);
        ASSERT_EQ(mouseAt(0), nullptr) << "pattern " << solved << " solved";
        if (solved == 37) {
            EXPECT_EQ(Current_Level_Score, 346);
            EXPECT_LT(level->cheeseBar().percentage(), 100.f);
        }
        if (solved == 38) {
            EXPECT_EQ(Current_Level_Score, 355);
            EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
        }
        advance(0.2f);  // the next pattern
        ASSERT_GT(level->patternSize(), 0);
    }
    EXPECT_EQ(Current_Level_Score, 355) << "a full bar takes no more score";
    EXPECT_FALSE(level->hasEnded());
}

TEST_F(Level3Test, TheClockStartsOnTheFirstTouchOrTheFirstCheck) {
    enter();
    advance(1.f);
    EXPECT_FALSE(level->clockStarted());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(level->clockStarted());

    // Under the hint at first play, a tap on a mouse paints it, and the
    // check parks the hint again.
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    const int blue = firstIn(MouseColor::kBlue);
    tapMouse(blue);
    EXPECT_EQ(mouseAt(blue) ? mouseAt(blue)->colorId : 0, MouseColor::kGreen);
    advance(0.15f);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_EQ(Current_Level_Score, 4);
}

TEST_F(Level3Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    expectTextsByLanguage({
        {"en", "Paint the mouse with \nthe same color!", 50, "+1 \n Second"},
        {"es", "Pintar el ratón con\nel mismo color!", 40, "+1 \n segundo"},
        {"ru", "Краска мышь с\nтот же цвет!", 40, "+1 \n секунды"},
        {"ja", "マウスペイント\n同じ色!", 40, "+1 \n 秒"},
        {"fr", "Paint the mouse with \nthe same color!", 50, "+1 \n Second"},
    });
}

}  // namespace
