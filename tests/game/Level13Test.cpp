// Level 13, catch the candy: what starts it, the paddle's stops under any
// press rate, which candies count as caught, the bar, the bonus clock, the
// relaunch of a candy and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Globals.h"
#include "LevelFrame.h"
#include "LevelTestSupport.h"
#include "Lv_13_catch_Candy.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;
using Catch = Lv_13_catch_Candy;

namespace {

constexpr Vec2 kLeftButton{130, 193};
constexpr Vec2 kRightButton{900, 193};
constexpr Vec2 kEmptySpot{512, 600};

struct Level13Test : level_test::LevelFixture<Catch, L13_Hint> {
    Level13Test() : LevelFixture(13) {}

    void press(Vec2 button) { tapRef(button.x, button.y); }
    /// x of the paddle in reference units.
    float paddleX() const { return level->paddle()->getPositionX() / ref::sx(); }
    /// Holds a candy still, upright, with its centre at (x, y) reference units.
    void hold(Sprite* s, float x, float y) {
        s->stopAllActions();
        s->setVisible(true);
        s->setRotation(0);
        s->setPosition(ref::pt(x, y));
    }
    /// Starts the game, lets all three slots launch once, then stops the
    /// launches and clears every slot, so only what a test places flies.
    void startAndLetAllLaunch() {
        tapRef(kEmptySpot.x, kEmptySpot.y);
        // The slots launch 0, 0.5 and 1.0 s after the start, so 1.1 s covers the third one as
        // well.
        advance(1.1f);
        for (SelSchedule launch : {schedule_selector(Catch::fun_CandyAction), schedule_selector(Catch::fun_CandyAction2),
                                   schedule_selector(Catch::fun_CandyAction3)})
            level->unschedule(launch);
        // With the schedules gone, one direct launch per slot clears any catch made meanwhile. The
        // candies are then held far below the screen, where they can't meet the paddle.
        level->fun_CandyAction();
        level->fun_CandyAction2();
        level->fun_CandyAction3();
        for (int slot = 1; slot <= 3; ++slot) hold(level->candy(slot), 0, -300);
    }
};

TEST(CatchPaddle, PressesStepSeventyAndEndAtTheStops) {
    // From 512 a press moves 70, and the third one may run past the stop: left goes 442, 372, 302,
    // and the fourth press comes back to 310. The right side does the same with 722 and 710.
    // Further presses stay there.
    const float kLeft[] = {442, 372, 302, 310, 310};
    const float kRight[] = {582, 652, 722, 710, 710};
    float l = Catch::kPaddleStartX, r = Catch::kPaddleStartX;
    for (int i = 0; i < 5; ++i) {
        l = Catch::paddleTargetLeft(l);
        r = Catch::paddleTargetRight(r);
        EXPECT_FLOAT_EQ(l, kLeft[i]) << "press " << i + 1;
        EXPECT_FLOAT_EQ(r, kRight[i]) << "press " << i + 1;
    }
}

TEST_F(Level13Test, ThePaddleStaysWithinItsStopsUnderAnyPressRate) {
    // At 60 frames a second, 12 frames are 0.2 s, long enough for one move to finish; the smaller
    // gaps press again while the paddle is still moving.
    for (int framesBetween : {0, 1, 3, 6, 12}) {
        enter();
        for (const Vec2 button : {kLeftButton, kRightButton}) {
            // The extremes start again from the present position for each button, so the run to
            // the right begins where the run to the left ended.
            float lowest = paddleX(), highest = paddleX();
            for (int press = 0; press < 12; ++press) {
                this->press(button);
                // At least one frame runs after each press, even for a gap of 0, so there is a
                // position to measure.
                for (int f = 0; f < std::max(1, framesBetween); ++f) {
                    step(1);
                    lowest = std::min(lowest, paddleX());
                    highest = std::max(highest, paddleX());
                    // Catches are judged by the hit box, so it has to travel with the paddle in
                    // every frame and not just arrive with it.
                    EXPECT_NEAR(level->hitBox()->getPositionX(), level->paddle()->getPositionX(), 1e-3);
                }
            }
            // Gives the last move time to finish before the resting place is compared with the
            // stop.
            advance(0.3f);
            const float stop = button == kLeftButton ? Catch::kPaddleLeftStop : Catch::kPaddleRightStop;
            EXPECT_NEAR(paddleX(), stop, 1e-3) << framesBetween << " frames between presses";
            // 302 and 722 are the overshoots that the press rule allows on the way; only the
            // resting place has to be the stop itself.
            EXPECT_GE(lowest, 302 - 1e-3f) << framesBetween;
            EXPECT_LE(highest, 722 + 1e-3f) << framesBetween;
        }
    }
}

TEST_F(Level13Test, APaddlePressAsTheFirstTouchStartsTheGameOnceAndTheSlotsFollow) {
    enter();
    EXPECT_FALSE(level->started());
    advance(2);
    EXPECT_TRUE(LevelFrame::isParked(level->candy(1))) << "nothing launches before the start";

    press(kLeftButton);  // the button fires first; the layer then finds the game started
    EXPECT_TRUE(level->started());
    EXPECT_TRUE(level->clockStarted());
    // The same touch reaches both the button and the layer. A single sound shows that the start
    // ran once and not once for each of them.
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    EXPECT_FALSE(LevelFrame::isParked(level->candy(1)));
    EXPECT_EQ(level->candy(1)->numberOfRunningActions(), 2u) << "one spin and one flight";
    // The checks bracket each launch: at 0.45 s slot 2 still waits, at 0.55 s it flies while slot
    // 3 waits, and at 1.05 s slot 3 flies too.
    advance(0.45f);
    EXPECT_TRUE(LevelFrame::isParked(level->candy(2)));
    advance(0.1f);
    EXPECT_FALSE(LevelFrame::isParked(level->candy(2))) << "slot 2 0.5 s after the start";
    EXPECT_TRUE(LevelFrame::isParked(level->candy(3)));
    advance(0.5f);
    EXPECT_FALSE(LevelFrame::isParked(level->candy(3))) << "slot 3 1.0 s after the start";
}

TEST_F(Level13Test, PressesUnderTheHintMoveThePaddle) {
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    press(kRightButton);
    advance(0.2f);
    // One step of 70 to the right from 512, made while the hint was up.
    EXPECT_NEAR(paddleX(), 582, 1e-3);
    EXPECT_TRUE(level->started()) << "and start the game";
}

TEST_F(Level13Test, TwoCandiesOnThePaddleAreCaughtOverTwoFramesLowerSlotFirst) {
    enter();
    startAndLetAllLaunch();
    hold(level->candy(1), 0, -300);  // out of the way
    // Slot 3 is placed before slot 2 at the same spot, so it is the slot number and not the order
    // of placing that decides who is caught first. Only one catch is taken per frame, which leaves
    // slot 3 for the next.
    hold(level->candy(3), 512, 215);
    hold(level->candy(2), 512, 215);
    step(1);
    EXPECT_TRUE(level->caught(2));
    EXPECT_FALSE(level->caught(3));
    EXPECT_EQ(Current_Level_Score, 1);
    step(1);
    EXPECT_TRUE(level->caught(3));
    EXPECT_EQ(Current_Level_Score, 2);
}

TEST_F(Level13Test, ACandyMustComeDownOntoThePaddle) {
    struct TouchCase {
        float dx, dy;  // candy centre from the hit box's, reference units
        bool caught;
    };
    // The candy's centre must be more than 50 units above the hit box's: 51 counts and 50 doesn't.
    // The other tests place candies at 215, which is 65 above the box's centre at 150.
    const TouchCase kCases[] = {
        {0, 51, true},     {0, 50, false},  {0, 30, false},    // from above only
        {110, 51, true},   {110, 30, false},                   // at the paddle's end
        {-110, 20, false}, {120, 60, false},                   // against its side; beside it
    };
    for (const TouchCase& c : kCases) {
        enter();
        startAndLetAllLaunch();
        for (int slot = 2; slot <= 3; ++slot) hold(level->candy(slot), 0, -300);
        // Measuring from the start position works because the game was started by a tap on empty
        // ground, so the paddle hasn't moved.
        hold(level->candy(1), Catch::kPaddleStartX + c.dx, 150 + c.dy);
        // Confirms the geometry first: the boxes overlap in every case but the one 120 units
        // aside. The refusals at 0, 110 and -110 therefore come from the height rule and not from
        // a lack of contact.
        ASSERT_EQ(level->candy(1)->boundingBox().intersectsRect(level->hitBox()->boundingBox()),
                  std::abs(c.dx) < 116)
            << c.dx;
        step(1);
        EXPECT_EQ(level->caught(1), c.caught) << c.dx << ", " << c.dy;
    }
}

TEST_F(Level13Test, EightyCatchesFillTheBarAndLaterOnesOnlyFeedTheMouse) {
    enter();
    startAndLetAllLaunch();
    for (int slot = 2; slot <= 3; ++slot) hold(level->candy(slot), 0, -300);
    for (int n = 1; n <= 84; ++n) {
        // Launching again clears the caught flag, so the same slot can be caught in every round.
        level->fun_CandyAction();
        hold(level->candy(1), Catch::kPaddleStartX, 215);
        for (int slot = 2; slot <= 3; ++slot) hold(level->candy(slot), 0, -300);
        step(1);
        ASSERT_TRUE(level->caught(1)) << "catch " << n;
        // The score follows the catches one for one up to 80 and then stands still, although the
        // candies are still being caught.
        EXPECT_EQ(Current_Level_Score, std::min(n, 80));
        if (n < 80) EXPECT_LT(level->cheeseBar().percentage(), 100.f) << n;
    }
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
    // Every earlier candy was launched again one frame after its catch, before it reached the
    // mouth. Only the last jump is left to finish, hence a single sound.
    audio().clearEvents();
    advance(0.7f);
    EXPECT_EQ(audio().playCount("ratty eat.mp3"), 1) << "the 84th candy still reached the mouth";
}

TEST_F(Level13Test, AClockAddsExactlyFiveSecondsOncePerDrop) {
    enter();
    startAndLetAllLaunch();
    advance(6);  // 7.1 s after the start: the first drop
    ASSERT_TRUE(level->clock()->isVisible());
    ASSERT_FALSE(LevelFrame::isParked(level->clock()));
    ASSERT_TRUE(level->isScheduled(schedule_selector(Catch::fun_Check_Clock_Intersect)));

    hold(level->clock(), Catch::kPaddleStartX, 215);
    const int time = level->time();
    // The check is called directly instead of running a frame, so no countdown can slip in between
    // the two readings and the difference is exactly five.
    level->fun_Check_Clock_Intersect(0);
    EXPECT_EQ(level->time(), time + 5);
    EXPECT_TRUE(LevelFrame::isParked(level->clock()));
    EXPECT_FALSE(level->clock()->isVisible());
    EXPECT_FALSE(level->isScheduled(schedule_selector(Catch::fun_Check_Clock_Intersect)));

    // The clock is put back on the paddle by hand, visible again. It isn't caught because the
    // catch took its own check off the schedule, and only the next drop puts it back.
    hold(level->clock(), Catch::kPaddleStartX, 215);
    step(1);
    EXPECT_EQ(level->time(), time + 5) << "no second catch before the next drop";
    advance(7);
    EXPECT_TRUE(level->isScheduled(schedule_selector(Catch::fun_Check_Clock_Intersect)));
}

TEST_F(Level13Test, ALaunchStartsTheCandyAfresh) {
    enter();
    startAndLetAllLaunch();
    // A candy spins on after its flight; its next launch does not add a spin.
    level->fun_CandyAction();
    advance(1.5f);
    ASSERT_EQ(level->candy(1)->numberOfRunningActions(), 1u) << "the flight is over, the spin goes on";
    level->fun_CandyAction();
    // Two and not three: a launch that left the old spin running would turn the candy faster each
    // time.
    EXPECT_EQ(level->candy(1)->numberOfRunningActions(), 2u);

    // A caught candy relaunched before it reaches the mouth is not hidden
    // by its old jump while it flies again.
    hold(level->candy(1), Catch::kPaddleStartX, 215);
    for (int slot = 2; slot <= 3; ++slot) hold(level->candy(slot), 0, -300);
    step(1);
    ASSERT_TRUE(level->caught(1));
    level->fun_CandyAction();
    EXPECT_FALSE(level->caught(1));
    // The jump to the mouth takes less than 0.7 s, so an old jump that was still running would
    // have hidden the candy by now.
    advance(0.7f);
    EXPECT_TRUE(level->candy(1)->isVisible());
}

TEST_F(Level13Test, TheEndSwitchesThePaddleOff) {
    enter();
    press(kLeftButton);
    int frames = 0;
    // The limit of 7200 frames, two minutes of play, turns a run that doesn't end into a failed
    // assertion instead of an endless loop.
    while (!level->hasEnded() && frames++ < 60 * 120) {
        LevelFrame::park(level->clock());  // no bonus: the run ends on time
        step(1);
    }
    ASSERT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->leftMenu()->isTouchEnabled());
    EXPECT_FALSE(level->rightMenu()->isTouchEnabled());
    // The press at the start moved the paddle, so the candy has to be placed at its present
    // position rather than the start position.
    const float x = paddleX();
    level->fun_CandyAction();  // a candy still in the air is not caught any more
    hold(level->candy(1), x, 215);
    step(1);
    EXPECT_FALSE(level->caught(1));
    const float target = level->paddleTarget();
    press(kRightButton);
    EXPECT_FLOAT_EQ(level->paddleTarget(), target);
}

TEST_F(Level13Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // French has no texts of its own and gets the English ones. The level is entered with 0
    // because the hint must be on screen for its text to be read.
    expectTextsByLanguage({
        {"en", "Eat as much candy as you can!\nTap the buttons to move the paddle!", 30, "+5 \n Seconds"},
        {"es", "Comer tanto dulces como puedas!\nToque los botones para mover la paleta!", 25, "+5 \n segundos"},
        {"ru", "Ешьте столько конфет, как вы можете!\nНажмите на кнопки для перемещения манипулятора!", 20,
         "+5 \n секунды"},
        {"ja", "あなたはできるだけ多くのキャンディーを食べる!\nパドルを移動するためのボタンをタップします!", 20,
         "+5 \n 秒"},
        {"fr", "Eat as much candy as you can!\nTap the buttons to move the paddle!", 30, "+5 \n Seconds"},
    }, [this] { enter(0); });
}

}  // namespace
