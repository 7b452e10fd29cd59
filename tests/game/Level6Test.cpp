// Level 6, "Candy": the belt and its front candy, right and wrong colour
// taps, the 0.12 s the buttons rest after a right tap, the bonus every ten,
// and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_6_Candy.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

constexpr Vec2 kEmptySpot{900, 60};
constexpr Vec2 kHelpButton{857, 635};
// The buttons stand on y 170; a tap a little above it hits them at any size.
constexpr float kButtonX[Lv_6_Candy::kColourCount] = {232, 372, 512, 652, 792};
// 45 units above the buttons' centre line. Smaller buttons, which stand at 0.8 of full size, are
// still hit there.
constexpr float kButtonTapY = 215;
const CandyColour kColours[] = {CandyColour::Red, CandyColour::Purple, CandyColour::Green, CandyColour::Blue,
                                CandyColour::Orange};

// The helpers follow the front candy's colour, since only a tap on that colour feeds the mouse.
// They read the belt at each call because a right tap changes its front.
struct Level6Test : level_test::LevelFixture<Lv_6_Candy, L6_Hint> {
    Level6Test() : LevelFixture(66) {}

    // The tag holds the colour plus one in its ten thousands and other digits below: 30012 / 10000
    // - 1 = 2. Whole-number division drops the lower digits.
    static CandyColour colourOf(const Sprite* candy) { return CandyColour(candy->getTag() / 10000 - 1); }
    CandyColour frontColour() const { return colourOf(level->belt().front()); }
    // Blue for red and red for the rest, so the result always differs from c.
    CandyColour otherThan(CandyColour c) const { return c == CandyColour::Red ? CandyColour::Blue : CandyColour::Red; }
    void tapColour(CandyColour c) { tapRef(kButtonX[int(c)], kButtonTapY); }
    /// A right tap, then the belt settles and the buttons come back.
    void feed() {
        tapColour(frontColour());
        // Just over the 0.12 s rest, so the next tap finds the buttons on again.
        advance(0.13f);
    }
    /// Belt x positions, reference units.
    std::vector<float> beltX() const {
        std::vector<float> xs;
        // Dividing by ref::sx undoes the screen's scaling, so the results can be compared with
        // reference positions.
        for (Sprite* candy : level->belt()) xs.push_back(candy->getPositionX() / ref::sx());
        return xs;
    }
    bool buttonsOn() const {
        for (CandyColour c : kColours)
            if (!level->buttonMenu(c)->isTouchEnabled()) return false;
        return true;
    }
    // Not the opposite of buttonsOn: with some buttons on and some off, both return false.
    bool buttonsOff() const {
        for (CandyColour c : kColours)
            if (level->buttonMenu(c)->isTouchEnabled()) return false;
        return true;
    }
    std::string timeText() const { return level->topPanel().TimeLabel()->getString(); }
};

TEST_F(Level6Test, FourCandiesStandOnTheBeltAndOnlyTheFrontOneIsEaten) {
    enter();
    EXPECT_EQ(Current_Level, 6);
    // The places lie 162 apart: 575 + 162 = 737, and so on to 1061. After each step the belt must
    // stand on exactly these again.
    const std::vector<float> kPlaces = {575, 737, 899, 1061};
    EXPECT_EQ(beltX(), kPlaces);
    for (Sprite* candy : level->belt()) EXPECT_NEAR(candy->getPositionY(), ref::y(542), 1e-3);

    for (int round = 0; round < 12; ++round) {
        // A copy, so it still holds the old order after the belt has moved on.
        const std::vector<Sprite*> before = level->belt();
        // A colour that only a later candy has eats nothing.
        for (std::size_t k = 1; k < before.size(); ++k) {
            // Skips candies of the front's colour, since tapping that colour would be right. If
            // the four share one colour, the round goes without a wrong tap.
            if (colourOf(before[k]) == colourOf(before[0])) continue;
            tapColour(colourOf(before[k]));
            break;
        }
        EXPECT_EQ(level->belt(), before);
        tapColour(colourOf(before[0]));
        EXPECT_EQ(level->eatenTag(), before[0]->getTag());
        advance(0.2f);
        EXPECT_EQ(beltX(), kPlaces) << "round " << round;
        const std::vector<Sprite*> after = level->belt();
        ASSERT_EQ(after.size(), 4u);
        // The last three candies of the old belt must be the first three of the new one, in the
        // same order; only the fourth place is refilled.
        EXPECT_EQ(std::vector<Sprite*>(after.begin(), after.begin() + 3),
                  std::vector<Sprite*>(before.begin() + 1, before.end()));
        EXPECT_EQ(level->lastCandyTag(), after.back()->getTag());
        EXPECT_TRUE(LevelFrame::isParked(before[0]));
        EXPECT_FALSE(before[0]->isVisible());
        advance(1.f);  // past the sad lock
    }
    EXPECT_EQ(Current_Level_Score, 12);
}

TEST_F(Level6Test, AWrongColourPlaysNothingAndTheSadFaceComesAtMostOnceASecond) {
    enter();
    LevelMouse* mouse = level->mouse();
    audio().clearEvents();
    const CandyColour wrong = otherThan(frontColour());
    tapColour(wrong);
    EXPECT_TRUE(level->clockStarted());
    EXPECT_TRUE(audio().playedEffects().empty());
    EXPECT_EQ(Current_Level_Score, 0);
    // A wrong tap starts the clock but costs no time.
    EXPECT_EQ(level->time(), 20);
    EXPECT_TRUE(level->sadLocked());
    EXPECT_EQ(mouse->lip->textureFileName(), "mouse_lip_sad.png");
    // The sad face is over after 0.6 s while its lock still runs, so the face alone does not tell
    // whether a new one may come.
    advance(0.6f);
    EXPECT_EQ(mouse->lip->textureFileName(), "mouse_lip_normal.png");
    tapColour(wrong);  // inside the lock
    EXPECT_EQ(mouse->lip->textureFileName(), "mouse_lip_normal.png");
    // 0.6 s + 0.45 s = 1.05 s since the first wrong tap, just past the lock's second.
    advance(0.45f);
    EXPECT_FALSE(level->sadLocked());
    tapColour(wrong);
    EXPECT_EQ(mouse->lip->textureFileName(), "mouse_lip_sad.png");
    EXPECT_TRUE(audio().playedEffects().empty());
}

TEST_F(Level6Test, EveryTenthRightTapAddsThreeSecondsAtOnce) {
    enter();
    for (int tap = 1; tap <= 30; ++tap) {
        // Read afresh before each tap. The thirty rounds last 3.9 s, so the clock ticks between
        // taps, and comparing around a single tap keeps those ticks out.
        const int before = level->time();
        tapColour(frontColour());
        const int gain = tap % 10 == 0 ? 3 : 0;
        EXPECT_EQ(level->time(), before + gain) << "tap " << tap;
        if (gain) EXPECT_EQ(timeText(), std::to_string(before + 3)) << "written at once";
        // The count starts again at 0 with the bonus: 9 after the ninth tap, 0 after the tenth, 1
        // after the eleventh.
        EXPECT_EQ(level->rightCount(), tap % 10);
        advance(0.13f);
    }
    EXPECT_EQ(Current_Level_Score, 30);
    EXPECT_EQ(audio().playCount("candy fire.mp3"), 30);
}

TEST_F(Level6Test, ScoreGrowsPastAFullBarWhileTheBarShowsOneHundred) {
    enter();
    // Close enough to the top for four taps to pass 100. The bar stops there, but the score takes
    // all four.
    level->cheeseBar().setPercentage(98.f);
    for (int i = 0; i < 4; ++i) feed();
    EXPECT_EQ(Current_Level_Score, 4);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);

    // Entering again gives a fresh bar, so the 1.35 below comes from one right tap alone.
    enter();
    feed();
    EXPECT_NEAR(level->cheeseBar().percentage(), 1.35f, 1e-4);
}

TEST_F(Level6Test, ASecondTapWithinTheButtonsRestDoesNothing) {
    enter();
    tapColour(frontColour());
    EXPECT_TRUE(buttonsOff());
    EXPECT_TRUE(level->beltStepPending());
    advance(0.06f);  // the belt has moved on: a new front candy
    // One of the five colours must match the new front candy. A live button would therefore raise
    // the score, and a wrong one would set the sad lock.
    for (CandyColour c : kColours) tapColour(c);
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_FALSE(level->sadLocked()) << "the buttons took no tap at all";
    // 0.06 s + 0.07 s = 0.13 s, just past the rest of 0.12 s.
    advance(0.07f);
    EXPECT_TRUE(buttonsOn());
    tapColour(frontColour());
    EXPECT_EQ(Current_Level_Score, 2);
}

TEST_F(Level6Test, APressedButtonEndsAtFullScaleAndTheOthersStaySmaller) {
    enter();
    // Kept before feed, after which the front candy may have another colour.
    const CandyColour pressed = frontColour();
    feed();
    advance(2.f);
    for (CandyColour c : kColours) {
        // Only the last pressed button stands at full scale. Width and height are checked apart
        // because the screen may scale them differently.
        const float k = c == pressed ? 1.f : 0.8f;
        EXPECT_NEAR(level->button(c)->getScaleX(), ref::sx() * k, 1e-4) << int(c);
        EXPECT_NEAR(level->button(c)->getScaleY(), ref::sy() * k, 1e-4) << int(c);
    }
}

TEST_F(Level6Test, TheBeltLeavesEatenCandiesAlone) {
    enter();
    std::vector<Sprite*> eaten;
    for (int i = 0; i < 6; ++i) {
        // Taken before feed, because the candy leaves the belt with that tap.
        eaten.push_back(level->belt().front());
        feed();  // the next tap comes while this candy still flies to the mouth
    }
    advance(0.5f);
    // A belt step that still moved an eaten candy would keep it from ending up parked.
    for (Sprite* candy : eaten) EXPECT_TRUE(LevelFrame::isParked(candy)) << candy->getTag();
    EXPECT_EQ(beltX(), (std::vector<float>{575, 737, 899, 1061}));
}

TEST_F(Level6Test, TheHintKeepsTheButtonsOffAndItsCloseWaitsForTheBelt) {
    // First play: the colour buttons are off under the hint.
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_TRUE(buttonsOff());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(buttonsOn());

    // Help right after a right tap, closed before the buttons came back.
    enter();
    tapColour(frontColour());
    advance(0.03f);
    tapRef(kHelpButton.x, kHelpButton.y);
    ASSERT_TRUE(level->hintOverlay().isShown());
    // Far longer than the 0.12 s rest, yet the belt step is still pending afterwards: time under
    // the hint does not run it.
    advance(1.f);
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(buttonsOff()) << "the belt step is still pending";
    // 0.03 s before the hint and 0.1 s after it make 0.13 s, so the step ends and turns the
    // buttons on.
    advance(0.1f);
    EXPECT_TRUE(buttonsOn());
    EXPECT_EQ(beltX(), (std::vector<float>{575, 737, 899, 1061}));
}

TEST_F(Level6Test, AtTheEndColourAndPauseMenusStayOffUnderThePanel) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);  // the clock starts
    advance(21.95f);                      // the closing tick comes at 22 s
    ASSERT_FALSE(level->hasEnded());
    // At 21.95 s the buttons' rest would last until about 22.07 s, past the end at 22 s, so the
    // re-enable falls due when the level is already over.
    tapColour(frontColour());  // right, just before the end
    advance(0.3f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_EQ(timeText(), "-1");
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(buttonsOff()) << "the pending re-enable did nothing after the end";
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    // Help is the one menu checked here that stays on after the end.
    EXPECT_TRUE(level->topPanel().helpMenu()->isTouchEnabled());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(Current_Level_BestScore, 1);
    EXPECT_EQ(audio().playCount("magic stars.mp3"), 1);
    bool looping = false;
    // Searches the effects still active for the file: it was played once, as checked above, but
    // must no longer be sounding.
    for (const auto& [id, effect] : audio().activeEffects()) looping = looping || effect.file == "magic stars.mp3";
    EXPECT_FALSE(looping) << "the panel cut the loop";
    EXPECT_EQ(level->belt().size(), 4u);
}

TEST_F(Level6Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // Italian expects the same values as English, so it stands for a language without its own
    // texts.
    expectTextsByLanguage({
        {"en", nullptr, 30, "+3 \n Seconds"},
        {"es", nullptr, 27, "+3 \n segundos"},
        {"ru", nullptr, 20, "+3 \n секунды"},
        {"ja", nullptr, 25, "+3 \n 秒"},
        {"it", nullptr, 30, "+3 \n Seconds"},
    });
}

}  // namespace
