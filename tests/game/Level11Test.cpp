// Level 11, the push fight: its set-up, the first tap, steps and pushes on
// the trailing boxes, the ring-out that stops play and announces once, the
// time-out's judgement, help's pause of the clock, what still answers under
// the result, and where Replay and Menu lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Globals.h"
#include "KIVNavigation.h"
#include "LevelScreen.h"
#include "LevelTestSupport.h"
#include "Lv_11_Fight.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "engine/services/GLView.h"
#include "engine/services/Language.h"
#include "engine/services/Transition.h"

using namespace engine;

namespace {

// Tolerance in points for positions that add up over many steps. One step is about 9.4 points, so
// a missing or extra step cannot hide in it.
constexpr float kNear = 0.05f;
constexpr float kTapGap = 0.25f;  // each step and squash is over by the next tap
// The values double as array indexes, and 1 - side gives the opponent.
constexpr int kLeft = 0, kRight = 1;

// Fixture for level 11. Left is the red mouse and right the blue one; its helpers take a side, so
// one test body can play both roles.
struct Level11Test : level_test::LevelFixture<Lv_11_Fight, L11_Hint> {
    // ScalePixels is global and one test changes it. Restoring it here also covers a test that
    // stops at a failed ASSERT, so the next level is not built squeezed.
    void TearDown() override {
        ScalePixels = 100;
        LevelFixture::TearDown();
    }
    LevelMouse* mouse(int side) const { return side == kLeft ? level->leftMouse() : level->rightMouse(); }
    Sprite* box(int side) const { return side == kLeft ? level->redBox() : level->blueBox(); }
    /// Taps a mouse's body where it stands now, then lets kTapGap pass.
    void tapMouse(int side, int times = 1) {
        // With times = 0 nothing is tapped and no time passes, which the draw cases rely on.
        for (int i = 0; i < times; ++i) {
            tapNode(mouse(side)->bodyItem);
            advance(kTapGap);
        }
    }
    // A mouse's node starts at x 0 and its body has a place of its own inside the node, so the
    // node's x is the distance moved: positive to the right, negative to the left.
    float offset(int side) const { return mouse(side)->getPositionX(); }
    std::string resultPicture() const {
        // An image that is not a sprite gives an empty name, so the comparison fails instead of
        // the test crashing.
        auto* s = dynamic_cast<Sprite*>(level->winScreen()->pictureItem()->getNormalImage());
        return s ? s->textureFileName() : "";
    }
    std::string timeLabel() const { return level->topPanel().TimeLabel()->getString(); }
    bool inTransition() { return dynamic_cast<TransitionScene*>(director().getRunningScene()) != nullptr; }
    /// Taps of one side until its mouse first pushes the other; the number of taps.
    int tapUntilContact(int side) {
        // The opponent is not tapped here, so its offset stays exactly 0 until it is pushed and
        // can be compared without a tolerance. After 40 taps without contact the result is -1.
        const int other = 1 - side;
        for (int taps = 1; taps <= 40; ++taps) {
            tapMouse(side);
            if (offset(other) != 0) return taps;
        }
        return -1;
    }
};

TEST_F(Level11Test, SetUpPlacesTheStageTheTwoFightersAndAParkedResult) {
    enter();
    EXPECT_EQ(Current_Level, 11);
    EXPECT_TRUE(askedJava("multitouchon")) << "two players at once";
    EXPECT_EQ(level->background()->textureFileName(), "L11_Ipad.jpg");
    EXPECT_EQ(spriteWithPicture("L11_Panel.png")->getZOrder(), 3);
    EXPECT_EQ(spriteWithPicture("L11_Shadow.png")->getZOrder(), 2);
    EXPECT_EQ(spriteWithPicture("L11_Panel.png")->getPosition(), ref::pt(512, 300));
    EXPECT_EQ(timeLabel(), "10");
    EXPECT_EQ(level->cheeseBar().indicator, nullptr) << "no bar in a duel";
    EXPECT_EQ(level->topPanel().pauseMenu()->getZOrder(), 20);
    EXPECT_EQ(level->topPanel().helpMenu()->getZOrder(), 20);

    // Where the bodies stand at the start, indexed by side. The boxes begin at the same points.
    const Vec2 bodies[2] = {ref::pt(302, 375), ref::pt(780, 375)};
    for (int side : {kLeft, kRight}) {
        ASSERT_NE(mouse(side), nullptr);
        EXPECT_EQ(mouse(side)->getZOrder(), 5);
        EXPECT_EQ(mouse(side)->getPosition(), Vec2(0, 0));
        EXPECT_EQ(mouse(side)->bodyPosition(), bodies[side]);
        EXPECT_EQ(box(side)->textureFileName(), "char-Touch.png");
        EXPECT_FALSE(box(side)->isVisible());
        EXPECT_EQ(box(side)->getZOrder(), Lv_11_Fight::kBoxZ);
        EXPECT_FLOAT_EQ(box(side)->getScaleX(), 0.7f * ref::sx());
        EXPECT_FLOAT_EQ(box(side)->getScaleY(), ref::sy());
        EXPECT_EQ(box(side)->getPosition(), bodies[side]);
    }
    // The true distance is 98.4375 points, cut to a whole number. The same start value appears in
    // the later distance checks.
    EXPECT_EQ(level->redDistance(), 98);
    EXPECT_EQ(level->blueDistance(), 98);

    // The result screen exists from the start with a picture already set, so only isShown tells
    // whether a result is out.
    EXPECT_FALSE(level->winScreen()->isShown());
    EXPECT_EQ(level->winScreen()->getZOrder(), 24);
    EXPECT_EQ(resultPicture(), "L11_win_Red_ipohne5.png");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(level->banner().label(i)->isVisible());
    EXPECT_EQ(level->banner().label(0)->getZOrder(), 26);
}

TEST_F(Level11Test, TheBoxesFollowTheMiceInTheLayersOwnSpaceUnderTheBannerRoom) {
    // Set before enter, so the level is built with it.
    ScalePixels = 88;  // the banner room squeezes the layer about its top edge
    enter();
    ASSERT_FLOAT_EQ(level->getScaleY(), 0.88f);
    // Two taps, because a box shows only the steps before the latest one: the mouse is now 40
    // units along and its box 20. A single tap would leave the box at its start.
    tapMouse(kLeft, 2);
    for (int side : {kLeft, kRight}) {
        // The body's place in the layer is the node's position plus the body's place inside the
        // node. Both are free of the layer's 0.88 scale, as the box's position is.
        const Vec2 body = mouse(side)->getPosition() + mouse(side)->bodyPosition();
        const float trail = side == kLeft ? ref::x(20) : 0;  // one step behind
        EXPECT_NEAR(box(side)->getPositionX(), body.x - trail, kNear) << side;
        EXPECT_NEAR(box(side)->getPositionY(), body.y, kNear) << side;
    }
    // The distance follows the box, not the mouse: 98.4375 less one step of about 9.4 gives 89.
    EXPECT_EQ(level->redDistance(), int(98.4375f - ref::x(20)));
    EXPECT_EQ(level->blueDistance(), 98);
}

TEST_F(Level11Test, TheTapThatClosesTheFirstPlayHintStartsTheClockAndStepsTheMouseUnderIt) {
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_EQ(level->hintOverlay().label()->getPosition(), ref::pt(510, 550));
    EXPECT_FALSE(level->clockStarted());
    // One tap has three effects: it closes the hint, starts the clock and still reaches the mouse
    // beneath. The right mouse walks left, hence the negative offset.
    tapMouse(kRight);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_NEAR(offset(kRight), -ref::x(20), kNear);
    EXPECT_EQ(audio().playCount("2 ratty.mp3"), 1);
}

TEST_F(Level11Test, WithoutContactTheTimeOutIsADrawAtNinetyEightPointsEach) {
    struct DrawCase {
        const char* name;
        int left, right;  // taps
    };
    // Covers both ways to a draw: equal steps, and a single tap that the trailing box does not
    // show yet.
    const DrawCase kCases[] = {{"no taps", 0, 0}, {"five each", 5, 5}, {"one against none", 1, 0},
                               {"none against one", 0, 1}};
    for (const DrawCase& c : kCases) {
        enter();
        // Starts the clock in all cases alike, also in the one without taps, and away from both
        // mice so nobody takes a step.
        tapRef(512, 200);  // the first touch starts the clock
        tapMouse(kLeft, c.left);
        tapMouse(kRight, c.right);
        if (c.left + c.right == 1) {
            EXPECT_EQ(level->redDistance(), 98) << c.name << ": a single tap changes neither box";
            EXPECT_EQ(level->blueDistance(), 98) << c.name;
        }
        // Takes off the time the taps have used, so every case stops at about 11.9 seconds. With
        // five taps each that is 12 - 2.5 - 0.1 = 9.4 seconds more.
        advance(12.f - kTapGap * (c.left + c.right) - 0.1f);
        EXPECT_FALSE(level->isDecided()) << c.name << ": 10, 10, 9 ... 0, -1 is twelve ticks";
        // Crosses the twelfth tick, the one that decides.
        advance(0.2f);
        ASSERT_TRUE(level->isDecided()) << c.name;
        EXPECT_EQ(timeLabel(), "-1") << c.name;
        EXPECT_EQ(level->redDistance(), level->blueDistance()) << c.name;
        EXPECT_EQ(resultPicture(), "L11_draw_Draw.png") << c.name;
        EXPECT_TRUE(level->winScreen()->isShown()) << c.name << ": a time-out's result comes at once";
        // The text is already set while the banner is still hidden.
        EXPECT_EQ(level->banner().label(0)->getString(), "Draw !") << c.name;
        EXPECT_FALSE(level->banner().label(0)->isVisible()) << c.name;
        advance(0.5f);
        EXPECT_TRUE(level->banner().label(0)->isVisible()) << c.name << ": the banner 0.5 s later";
        EXPECT_FALSE(level->isTouchEnabled()) << c.name;
        EXPECT_FALSE(mouse(kLeft)->bodyMenu->isTouchEnabled()) << c.name;
        EXPECT_FALSE(mouse(kRight)->bodyMenu->isTouchEnabled()) << c.name;
    }
}

TEST_F(Level11Test, TheTimeOutNamesTheMouseThatCameCloser) {
    // The arguments are the red and then the blue distance. The smaller one wins, and a negative
    // one counts as closer still, as the third call shows.
    EXPECT_EQ(Lv_11_Fight::judge(98, 98), DuelResult::Draw);
    EXPECT_EQ(Lv_11_Fight::judge(98, 70), DuelResult::Blue);
    EXPECT_EQ(Lv_11_Fight::judge(-10, 5), DuelResult::Red);

    enter();
    // Red's box has gone 3 steps and blue's 1, leaving about 70 and 89 points, so red wins.
    tapMouse(kLeft, 4);  // three steps show in the trailing box
    tapMouse(kRight, 2);
    EXPECT_EQ(level->redDistance(), int(98.4375f - 3 * ref::x(20)));
    EXPECT_EQ(level->blueDistance(), int(98.4375f - ref::x(20)));
    advance(12.f);
    ASSERT_TRUE(level->isDecided());
    EXPECT_EQ(resultPicture(), "L11_win_Red.png");
    EXPECT_EQ(level->banner().label(0)->getString(), "Red Wins !");
}

TEST_F(Level11Test, AMouseAtItsStartIsPushedBackNotOutAndTheNextPushThrowsItOut) {
    struct RingOutCase {
        int pusher;
        const char* sound;
        const char* picture;
        const char* text;
        float fallDegrees;
    };
    const RingOutCase kCases[] = {{kLeft, "1 ratty.mp3", "L11_win_Red.png", "Red Wins !", 90},
                                  {kRight, "2 ratty.mp3", "L11_win_Blue.png", "Blue Wins !", -90}};
    for (const RingOutCase& c : kCases) {
        enter();
        const int loser = 1 - c.pusher;
        // The direction the pusher walks in, which is also the way the loser is pushed.
        const float toward = c.pusher == kLeft ? 1.f : -1.f;
        // The boxes have 224 - 65.6 = 158.4 points between them. At about 9.4 a step that is 16.9
        // steps, so the 17th closes the gap, and the trailing box shows it one tap later.
        const int taps = tapUntilContact(c.pusher);
        // 224 points between the boxes, 65.6 wide, 9.4 a step, one step behind.
        EXPECT_EQ(taps, 18);
        EXPECT_NEAR(offset(loser), toward * ref::x(20), kNear) << "pushed back one step";
        EXPECT_FALSE(level->hasEnded()) << "a mouse at its start is not thrown out";
        // Counted before the deciding tap, because the taps so far have already made step sounds.
        // Only the difference matters.
        const int falls = audio().playCount("fall.mp3");
        const int steps = audio().playCount(c.sound);

        // Tapped directly rather than through tapMouse, whose pause would use up a quarter of the
        // second measured below.
        tapNode(mouse(c.pusher)->bodyItem);
        EXPECT_TRUE(level->hasEnded());
        EXPECT_TRUE(level->isDecided());
        EXPECT_EQ(audio().playCount("fall.mp3"), falls + 1);
        EXPECT_EQ(audio().playCount(c.sound), steps + 1);
        EXPECT_EQ(resultPicture(), c.picture);
        EXPECT_EQ(level->banner().label(0)->getString(), c.text);
        // The ring-out sets the result picture and the banner's text at once; only showing them
        // waits.
        EXPECT_TRUE(level->bannerFlag());
        EXPECT_FALSE(level->isTouchEnabled());
        EXPECT_FALSE(mouse(kLeft)->bodyMenu->isTouchEnabled());
        EXPECT_FALSE(mouse(kRight)->bodyMenu->isTouchEnabled());
        EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
        EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());

        // Stops two frames short of the full second, then the next advance completes it, which
        // pins the delay to within two frames.
        advance(1.f - 2.f / 60);
        EXPECT_FALSE(level->winScreen()->isShown()) << "the result comes 1 s after the ring-out";
        advance(2.f / 60);
        EXPECT_TRUE(level->winScreen()->isShown());
        // The loser has dropped out of view and lies turned by a quarter, away from the pusher.
        EXPECT_NEAR(mouse(loser)->getPositionY(), ref::y(-500), kNear);
        EXPECT_FLOAT_EQ(mouse(loser)->getRotation(), c.fallDegrees);
        EXPECT_FALSE(level->banner().label(0)->isVisible()) << "the banner 1.1 s after";
        advance(0.1f + 1.f / 60);
        EXPECT_TRUE(level->banner().label(0)->isVisible());

        // The ring-out stopped the clock: its time-out never comes.
        const std::string shown = timeLabel();
        // Longer than the twelve seconds a whole clock takes, so a time-out still pending would
        // have shown itself and replaced the result.
        advance(15.f);
        EXPECT_EQ(timeLabel(), shown);
        EXPECT_EQ(resultPicture(), c.picture);
        EXPECT_NEAR(level->banner().label(0)->getPositionY(), ref::y(650), kNear) << "raised once, and it stays";
        EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled()) << "nothing switched pause back on";
        EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());
        // Taps the place of the pause button. The frame after it gives a pause screen time to
        // appear, so its absence means the tap was ignored.
        tapRef(957, 635);
        step(1);
        EXPECT_EQ(screen<PauseScreen>(), nullptr);
    }
}

TEST_F(Level11Test, HelpStopsTheClockWhileTheMiceGoOnMoving) {
    enter();
    tapMouse(kLeft);
    // With the tap's 0.25 this makes 1.75 seconds on the clock. The first tick leaves 10 standing
    // and the second, due at 2 seconds, shows 9.
    advance(1.5f);
    EXPECT_EQ(timeLabel(), "10");
    tapNode(mouse(kLeft)->bodyItem);
    tapRef(857, 635);  // help, while the step runs
    ASSERT_TRUE(level->hintOverlay().isShown());
    // Longer than the 0.25 seconds left to that tick, so a clock still running would already show
    // 9.
    advance(0.3f);
    EXPECT_NEAR(offset(kLeft), 2 * ref::x(20), kNear) << "the mouse's own step is not paused";
    advance(3.f);
    EXPECT_EQ(timeLabel(), "10") << "the clock stands still under the hint";
    tapNode(mouse(kRight)->bodyItem);  // closes the hint and reaches the mouse
    EXPECT_FALSE(level->hintOverlay().isShown());
    // Again just past 0.25 seconds. The label turns to 9 only if the clock resumes where it
    // stopped and does not begin a new second.
    advance(0.3f);
    EXPECT_NEAR(offset(kRight), -ref::x(20), kNear);
    EXPECT_EQ(timeLabel(), "9") << "the tick that was 0.25 s away when help opened";
}

TEST_F(Level11Test, AfterATimeOutPauseAndHelpStillAnswerBeneathTheResult) {
    enter();
    tapRef(512, 200);
    // Half a second beyond the twelve ticks, so the time-out has been judged and its result is up.
    advance(12.5f);
    ASSERT_TRUE(level->winScreen()->isShown());
    // The place of the help button. It answers here, unlike after a ring-out, where both top menus
    // are switched off.
    tapRef(857, 635);
    EXPECT_TRUE(level->hintOverlay().isShown()) << "help opens the hint over the result";
    tapRef(512, 200);
    EXPECT_FALSE(level->hintOverlay().isShown());
    // Closing a hint during play returns to the fight. Here the fight is decided, so neither the
    // layer nor the mice may take touches again.
    EXPECT_FALSE(level->isTouchEnabled()) << "closing the hint gives play no touch back";
    EXPECT_FALSE(mouse(kLeft)->bodyMenu->isTouchEnabled());
    tapRef(957, 635);
    step(1);
    EXPECT_NE(screen<PauseScreen>(), nullptr) << "pause pushes the pause screen";
}

TEST_F(Level11Test, TwoPlayersTapInOneTouchEvent) {
    enter();
    EXPECT_TRUE(GLView::shared().isMultipleTouchEnabled()) << "the level let the second finger in";
    for (int i = 0; i < 3; ++i) {
        // Rebuilt in each round, since the mice have moved. The body position is given in the
        // mouse's own space and has to be turned into world space for a touch.
        const std::vector<testing_support::TouchAt> fingers = {
            {1, mouse(kLeft)->convertToWorldSpace(mouse(kLeft)->bodyPosition())},
            {2, mouse(kRight)->convertToWorldSpace(mouse(kRight)->bodyPosition())}};
        // Both fingers go down in one event, so a level that handled only the first touch would
        // leave one mouse behind.
        touchesBegin(fingers);
        step(1);
        touchesEnd(fingers);
        advance(kTapGap);
    }
    // Three steps each and not one lost. At this distance the boxes are still far apart, so no
    // push mixes into the offsets.
    EXPECT_NEAR(offset(kLeft), 3 * ref::x(20), kNear);
    EXPECT_NEAR(offset(kRight), -3 * ref::x(20), kNear);
    EXPECT_EQ(audio().playCount("1 ratty.mp3"), 3);
    EXPECT_EQ(audio().playCount("2 ratty.mp3"), 3);
    backKey();
    step(1);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    // The setting belongs to the shared view and outlives the level, so the level has to undo it
    // for the other screens.
    EXPECT_FALSE(GLView::shared().isMultipleTouchEnabled()) << "and shut it out again on leaving";
}

TEST_F(Level11Test, ReplayCrossFadesToANewFightAtOnceAndMenuLeavesAfterAFifth) {
    enter();
    tapRef(512, 200);
    advance(12.5f);
    ASSERT_TRUE(level->winScreen()->isShown());
    // Kept only to compare addresses; it is not used to reach the old level once Replay has been
    // tapped.
    Lv_11_Fight* old = level;
    tapNode(level->winScreen()->replayItem());
    step(1);
    auto* fade = dynamic_cast<TransitionScene*>(director().getRunningScene());
    ASSERT_NE(fade, nullptr) << "the cross-fade starts at once";
    EXPECT_EQ(fade->kind(), TransitionKind::CrossFade);
    EXPECT_FLOAT_EQ(fade->duration(), 0.2f);
    // Outlasts the 0.2-second fade, after which the new level is the running screen.
    advance(0.3f);
    EXPECT_FALSE(inTransition());
    // The fixture's pointer still refers to the old fight, so it has to be set anew before any
    // further check or tap.
    level = screen<Lv_11_Fight>();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level, old);
    EXPECT_FALSE(level->isDecided());

    // Plays the new fight to its own time-out, which also shows that a replayed level works from
    // start to result.
    tapRef(512, 200);
    advance(12.5f);
    tapNode(level->winScreen()->menuItem());
    // Two frames before the fifth of a second is over the map must not be there yet; two frames
    // later it must.
    advance(0.2f - 2.f / 60);
    EXPECT_EQ(screen<LevelScreen>(), nullptr);
    advance(2.f / 60);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_FALSE(inTransition()) << "no transition to the map";
    EXPECT_TRUE(askedJava("multitouchoff"));
}

TEST_F(Level11Test, TheHintReadsTheDeviceLanguage) {
    struct HintCase {
        const char* language;
        const char* start;
        float size;
    };
    const HintCase kCases[] = {{"en", "Two player mode.", 28}, {"es", "Modo de dos jugadores.", 22},
                               {"ru", "Два игрока режиме.", 22}, {"ja", "二つのプレイヤーモード。", 20},
                               {"fr", "Two player mode.", 28}};
    for (const HintCase& c : kCases) {
        // Set before enter, so the hint is made with this language.
        setLanguageOverride(c.language);
        enter(0);
        Label* label = level->hintOverlay().label();
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix and leaves the rest of the hint unchecked.
        EXPECT_EQ(label->getString().rfind(c.start, 0), 0u) << c.language;
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size) << c.language;
    }
}

}  // namespace
