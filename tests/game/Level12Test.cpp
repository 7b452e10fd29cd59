// Level 12, "Double tap": which touches pop a pair, the stage that ends after
// half its mice in pops, the bar's bands, the wrap after the last stage, one
// screen view per mouse, and the pair that never outlives a cancel or the
// pause screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_12_DoubleTap.h"
#include "MouseColor.h"
#include "PauseScreen.h"
#include "engine/services/GLView.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

// The index is the stage number, so the order matters as much as the counts: the wrap test walks
// this table stage by stage. All the counts are even, which lets each stage end on a whole number
// of pairs. They add up to 158, the distance that test expects between the first tag of the first
// stage and the first tag after a full round.
constexpr int kStageMice[Lv_12_DoubleTap::kStageCount] = {4, 6, 8, 6, 10, 12, 14, 14, 8, 4, 6, 8, 8, 10, 12, 14, 14};
constexpr Vec2 kEmptySpot{950, 120};  // reference units: no mouse, no button
constexpr Vec2 kPauseButton{957, 635};

TEST(DoubleTapRules, StagesHoldTheirMiceAndTheBarRisesByBands) {
    for (int k = 0; k < Lv_12_DoubleTap::kStageCount; ++k) EXPECT_EQ(Lv_12_DoubleTap::miceOfStage(k), kStageMice[k]) << k;
    // Stages are numbered 0 to 16, so 17 is the first number past the end and has to give stage
    // 0's four mice again.
    EXPECT_EQ(Lv_12_DoubleTap::miceOfStage(17), 4) << "wraps";
    struct BandCase {
        float percent;
        double step;
    };
    // The cases sit on both sides of each band edge: the step halves at exactly 40, not just above
    // it, and becomes zero at 100, so a full bar gains nothing.
    const BandCase kCases[] = {{0.1f, 0.4}, {39.f, 0.4}, {40.f, 0.2}, {99.9f, 0.2}, {100.f, 0}};
    for (const BandCase& c : kCases) EXPECT_DOUBLE_EQ(Lv_12_DoubleTap::barStepPerMouse(c.percent), c.step) << c.percent;
}

struct Level12Test : level_test::LevelFixture<Lv_12_DoubleTap, L12_Hint> {
    Level12Test() : LevelFixture(12) {}

    // The log sink set by one of the tests captures a local counter by reference, and that counter
    // is gone once the test body returns. The sink is dropped before the base class tears the
    // level down, so a line logged during teardown can't reach it.
    void TearDown() override {
        setLogSink(nullptr);
        LevelFixture::TearDown();
    }
    Character* mouse(int tag) const { return level->mouse(tag); }
    /// Where mouse `tag`'s body stands on screen (design points).
    Vec2 at(int tag) const {
        // Needs a mouse that is still on the layer. A popped one comes back as null from mouse(),
        // so tests read every position they need before they lift a finger.
        Character* m = mouse(tag);
        return m->rootLayer->convertToWorldSpace(m->rootLayer->bodyPosition());
    }
    /// Tags of the stage on screen in `colour`.
    std::vector<int> inColour(int colour) const {
        std::vector<int> out;
        // The tag range is half open, nextTag() being one past the last mouse. Popped mice leave
        // null gaps in it, which the first half of the condition skips.
        for (int t = level->firstTag(); t < level->nextTag(); ++t)
            if (mouse(t) && mouse(t)->colorId == colour) out.push_back(t);
        return out;
    }
    int miceLeft() const {
        int n = 0;
        for (int t = level->firstTag(); t < level->nextTag(); ++t) n += mouse(t) != nullptr;
        return n;
    }
    // Both halves of the pair must be forgotten in all three forms: the held marks, the tags and
    // the touch points. One value left over could pair up with the next touch.
    bool pairClear() const {
        return L12_Touch1 == 0 && L12_Touch2 == 0 && L12_Touch1_tag == 0 && L12_Touch2_tag == 0 &&
               L12_point1 == Vec2(0, 0) && L12_point2 == Vec2(0, 0);
    }
    /// Holds a and b with two fingers, lifts b, then a.
    void popPair(int a, int b) {
        // Both positions are taken before the first touch, because the pair is already gone after
        // the first lift and at(a) would then have no mouse to ask.
        const Vec2 pa = at(a), pb = at(b);
        touchBegin(pa, 1);
        touchBegin(pb, 2);
        touchEnd(pb, 2);
        touchEnd(pa, 1);
    }
    /// Pops every pair of the stage on screen and waits for the next one.
    void popStage() {
        // No game time passes in here, so a caller has to advance past the 0.3 s gap itself before
        // it looks at the next stage; the tests use 0.35 s.
        for (int colour = 1; colour <= 4; ++colour) {
            std::vector<int> tags = inColour(colour);
            // The tags are copied out first, so popping doesn't disturb the walk. Writing i + 1 <
            // size() rather than i < size() - 1 keeps an empty colour from wrapping the unsigned
            // size round to a huge number.
            for (std::size_t i = 0; i + 1 < tags.size(); i += 2) popPair(tags[i], tags[i + 1]);
        }
    }
};

TEST_F(Level12Test, SetUpPlacesStageZeroOfTwoBlueAndTwoGreenMice) {
    // Leftovers from an earlier run, planted on purpose: entering the level has to clear them, or
    // its first touch would count as the second of a pair.
    L12_Touch1 = 3;
    L12_Touch2_tag = 12345;
    enter();
    EXPECT_EQ(Current_Level, 12);
    EXPECT_EQ(level->stageSize(), 4);
    // The index already points at the stage to come, so it reads 1 while stage 0 is on screen.
    EXPECT_EQ(level->stageIndex(), 1);
    EXPECT_EQ(level->firstTag(), 10000);
    EXPECT_EQ(level->nextTag(), 10004);
    EXPECT_EQ(inColour(MouseColor::kBlue).size(), 2u);
    EXPECT_EQ(inColour(MouseColor::kGreen).size(), 2u);
    EXPECT_EQ(mouse(10000)->getZOrder(), Lv_12_DoubleTap::kMouseZ);
    EXPECT_EQ(L12_Touch1, 0);
    EXPECT_EQ(L12_Touch2_tag, 0);
    EXPECT_EQ(level->background()->textureFileName(), "L12_BACKGORUND_IPAD.jpg");
    EXPECT_FALSE(level->clockStarted());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(level->clockStarted()) << "the first touch anywhere starts the clock";
}

TEST_F(Level12Test, OnlyTwoDifferentSameColourMiceHeldAtOncePop) {
    enum class Play { HeldTogether, InOneEvent, BlueThenGreen, TwoFingersOnOne, OneReportedTwice, TouchLiftTouch, Cancel, ThirdFinger };
    struct PairCase {
        const char* what;
        Play play;
        int popped;  // mice gone
    };
    const PairCase kCases[] = {
        {"two blue mice held together", Play::HeldTogether, 2},
        {"two fingers landing in one event", Play::InOneEvent, 2},
        {"a blue mouse, then a green one", Play::BlueThenGreen, 0},
        {"two fingers on one mouse", Play::TwoFingersOnOne, 0},
        {"one mouse reporting itself twice", Play::OneReportedTwice, 0},
        {"touch one, lift, touch the other", Play::TouchLiftTouch, 0},
        {"the second finger cancelled", Play::Cancel, 0},
        {"a third finger lifts the held pair", Play::ThirdFinger, 2},
    };
    for (const PairCase& c : kCases) {
        // Each case gets a fresh level with four mice, so neither pops nor held touches carry over
        // from the case before.
        enter();
        const std::vector<int> blue = inColour(MouseColor::kBlue), green = inColour(MouseColor::kGreen);
        const Vec2 b0 = at(blue[0]), b1 = at(blue[1]), g0 = at(green[0]);
        switch (c.play) {
            case Play::HeldTogether:
                touchBegin(b0, 1);
                touchBegin(b1, 2);
                touchEnd(b1, 2);
                break;
            case Play::InOneEvent:
                touchesBegin({{1, b0}, {2, b1}});
                // Two touches delivered in one event may be handled in either order, so the second
                // point may belong to either mouse.
                EXPECT_TRUE(L12_point2.distance(b0) < 0.01f || L12_point2.distance(b1) < 0.01f) << c.what;
                touchesEnd({{1, b0}, {2, b1}});
                break;
            case Play::BlueThenGreen:
                touchBegin(b0, 1);
                touchBegin(g0, 2);
                touchEnd(g0, 2);
                break;
            case Play::TwoFingersOnOne:
                touchBegin(b0, 1);
                // One unit away is still on the same mouse, so the second finger finds the mouse
                // the first one already holds.
                touchBegin(b0 + Vec2(1, 1), 2);
                touchEnd(b0, 2);
                break;
            case Play::OneReportedTwice:
                touchBegin(b0, 1);
                // Calls the body's action directly to fill the second slot with the first slot's
                // mouse. The assertion proves the two tags are equal, so the lift below really
                // tests that a mouse can't pair with itself.
                mouse(blue[0])->L12_bodyAction(mouse(blue[0])->rootLayer->bodyItem);
                ASSERT_EQ(L12_Touch2_tag, L12_Touch1_tag) << c.what;
                touchEnd(b0, 1);
                break;
            case Play::TouchLiftTouch:
                tap(b0, 1);
                tap(b1, 1);
                break;
            case Play::Cancel:
                touchBegin(b0, 1);
                touchBegin(b1, 2);
                // The cancel must drop the whole pair, not just the finger concerned; finger 1 is
                // still down and its lift after the switch must pop nothing.
                touchCancel(b1, 2);
                EXPECT_TRUE(pairClear()) << c.what;
                break;
            case Play::ThirdFinger:
                touchBegin(b0, 1);
                touchBegin(b1, 2);
                // A complete tap on empty ground while both mice are held. Its lift pops the pair,
                // and the two lifts that follow must not count a second one.
                tapRef(kEmptySpot.x, kEmptySpot.y, 3);
                touchEnd(b1, 2);
                break;
        }
        touchEnd(b0, 1);  // whatever is still down
        EXPECT_EQ(4 - miceLeft(), c.popped) << c.what;
        // Pairs are counted, not mice: two mice gone make one pair, and the stage isn't over yet,
        // so the count hasn't gone back to zero.
        EXPECT_EQ(level->pairsPopped(), c.popped / 2) << c.what;
        EXPECT_TRUE(pairClear()) << c.what << ": every lift leaves nothing held";
    }
}

TEST_F(Level12Test, PopBurstsPlayWhereTheTwoMiceStood) {
    enter();
    const std::vector<int> green = inColour(MouseColor::kGreen);
    const Vec2 a = at(green[0]), b = at(green[1]);
    popPair(green[0], green[1]);
    EXPECT_EQ(audio().playCount("ratty jumps left.mp3"), 1);
    for (int i = 0; i < 2; ++i) {
        const Vec2 burst = level->popSprite(i)->getPosition();
        // The bursts keep the order of the touches: sprite 0 belongs to the mouse held first,
        // sprite 1 to the second.
        const Vec2 expected = i == 0 ? a : b;
        EXPECT_NEAR(burst.x, expected.x, 1e-3) << i;
        EXPECT_NEAR(burst.y, expected.y, 1e-3) << i;
        EXPECT_EQ(level->popSprite(i)->numberOfRunningActions(), 1u) << i;
    }
}

TEST_F(Level12Test, AStageEndsAfterHalfItsMiceInPopsWithASecondAndItsScore) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    const std::vector<int> blue = inColour(MouseColor::kBlue), green = inColour(MouseColor::kGreen);
    popPair(blue[0], blue[1]);
    EXPECT_EQ(level->time(), 20);
    EXPECT_EQ(Current_Level_Score, 0);
    popPair(green[0], green[1]);
    // The second pop reaches 4 / 2 = 2 pairs, which ends the stage and sets the count back to zero
    // for the next one.
    EXPECT_EQ(level->pairsPopped(), 0);
    EXPECT_EQ(level->time(), 21);
    EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "21") << "shown at once";
    EXPECT_EQ(Current_Level_Score, 4);
    // Four mice at 0.4 each add 1.6 to the 0.1 the bar starts with.
    EXPECT_NEAR(level->cheeseBar().percentage(), 0.1f + 1.6f, 1e-4);
    advance(0.25f);
    EXPECT_EQ(miceLeft(), 0);
    advance(0.1f);
    EXPECT_EQ(level->stageSize(), 6) << "stage 1, 0.3 s later";
    EXPECT_EQ(miceLeft(), 6);
}

TEST_F(Level12Test, TheBarGainsByItsBandsOnAStageOfEight) {
    struct FillCase {
        float before, after;
        int score;
    };
    // The step is chosen once, from the bar before the stage. At 39 all eight mice earn 0.4,
    // giving 42.2; choosing again for each mouse would drop to 0.2 after 40.2 and end at 41.2. A
    // full bar brings no score either.
    const FillCase kCases[] = {{39.f, 39.f + 3.2f, 8}, {40.f, 40.f + 1.6f, 8}, {100.f, 100.f, 0}};
    for (const FillCase& c : kCases) {
        enter();
        // Stages of four and six come first, so two of them have to be cleared to reach the eight.
        popStage();
        advance(0.35f);
        popStage();
        advance(0.35f);
        ASSERT_EQ(level->stageSize(), 8);
        level->cheeseBar().setPercentage(c.before);
        const int score = Current_Level_Score;
        popStage();
        EXPECT_NEAR(level->cheeseBar().percentage(), c.after, 1e-4) << c.before;
        EXPECT_EQ(Current_Level_Score - score, c.score) << c.before;
    }
}

TEST_F(Level12Test, StageSixteenIsFollowedByStageZero) {
    enter();
    for (int k = 0; k < Lv_12_DoubleTap::kStageCount; ++k) {
        ASSERT_EQ(level->stageSize(), kStageMice[k]) << "stage " << k;
        ASSERT_EQ(miceLeft(), kStageMice[k]) << "stage " << k;
        popStage();
        ASSERT_EQ(miceLeft(), 0) << "stage " << k;
        advance(0.35f);
    }
    EXPECT_EQ(level->stageSize(), 4);
    EXPECT_EQ(level->stageIndex(), 1);
    // Tags aren't reused when the stages wrap, so the second round starts at 10158.
    EXPECT_EQ(level->firstTag(), 10000 + 158) << "tags go on counting";
}

TEST_F(Level12Test, EveryMouseSendsOneScreenView) {
    int views = 0;
    setLogSink(
        [&views](const std::string& line, bool) {
            if (line.find("screen view 'Character'") != std::string::npos) ++views;
        },
        true);
    enter();
    EXPECT_EQ(views, 4);
    popStage();
    advance(0.35f);
    // The next stage holds six mice and adds exactly six views; the four already popped send
    // nothing more.
    EXPECT_EQ(views, 4 + 6);
}

TEST_F(Level12Test, ComingBackFromThePauseScreenHoldsNothing) {
    enter();
    const std::vector<int> blue = inColour(MouseColor::kBlue);
    const Vec2 a = at(blue[0]), b = at(blue[1]);
    touchBegin(a, 1);
    touchBegin(b, 2);
    // Makes sure the pair was really held, since otherwise the check after the pause would pass
    // without testing anything.
    ASSERT_NE(L12_Touch2, 0);
    touchBeginRef(kPauseButton.x, kPauseButton.y, 3);  // pause fires as the finger lands
    step(2);
    ASSERT_NE(screen<PauseScreen>(), nullptr);
    touchEndRef(kPauseButton.x, kPauseButton.y, 3);
    // The pause screen is popped directly and the pause flag cleared by hand, while fingers 1 and
    // 2 are still down from before.
    director().popScene();
    Game_pause = 0;
    step(2);
    EXPECT_TRUE(pairClear());
    touchEnd(b, 2);
    touchEnd(a, 1);
    EXPECT_EQ(miceLeft(), 4) << "the pair held before the pause pops nothing";
}

TEST_F(Level12Test, MultiTouchIsOnWhileTheLevelIsOnScreen) {
    auto count = [this](const char* method) {
        int n = 0;
        for (const auto& call : javaCalls()) n += call.method == method;
        return n;
    };
    // Switched off beforehand, so the later check can only succeed if entering the level switched
    // it on.
    GLView::shared().setMultipleTouchEnabled(false);
    enter();
    EXPECT_EQ(count("multitouchon"), 1);
    EXPECT_TRUE(GLView::shared().isMultipleTouchEnabled());
    backKey();
    step(2);
    EXPECT_EQ(count("multitouchoff"), 1);
    EXPECT_FALSE(GLView::shared().isMultipleTouchEnabled());
}

}  // namespace
