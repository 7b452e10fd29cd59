// Level 16, the balloon race: its set-up, pumps and the release at full
// size, what a tap does after the release, the result built once with the
// winner's copy, help's pause of the faces, and where Replay and Menu lead.
#include <gtest/gtest.h>

#include <string>

#include "Globals.h"
#include "LevelScreen.h"
#include "LevelTestSupport.h"
#include "Lv_16_Fly_the_Mouse.h"
#include "ReferenceFrame.h"

using namespace engine;
using Race = Lv_16_Fly_the_Mouse;

namespace {

constexpr auto kLeft = Race::kLeft;
constexpr auto kRight = Race::kRight;
// Indexed by side, left first, in reference units. These are the places of the two pump sprites,
// so they must follow if the pumps move.
const Vec2 kPumps[2] = {{88, 170}, {931, 170}};

struct Level16Test : level_test::LevelFixture<Race, L16_Hint> {
    // The side serves as the index into kPumps as well as the last argument of the tap.
    void tapPump(Race::Side side) { tapRef(kPumps[side].x, kPumps[side].y, side); }
    /// Taps a pump `times` times, `gap` seconds apart; the number of taps
    /// it took to release (0 when none did).
    int pumpUntilRelease(Race::Side side, int times, float gap) {
        // The winner is read right after the tap and before time moves on, because it is the tap
        // itself that releases a full balloon.
        for (int i = 1; i <= times; ++i) {
            tapPump(side);
            if (level->winner() != 0) return i;
            advance(gap);
        }
        return 0;
    }
    /// The balloon held at scale, its growth stopped.
    void holdBalloon(Race::Side side, float scale) {
        // A growth still running from an earlier pump would go on changing the scale after it is
        // set here.
        level->balloon(side)->stopAllActions();
        level->balloon(side)->setScale(scale);
    }
    /// True when the side's mouse shows its sad lip at some frame within seconds.
    bool turnsSadWithin(Race::Side side, float seconds) {
        // Looks at every frame, 60 to the second, and stops at the first sad one, so a short sad
        // face is not missed between two larger steps. The level is left standing at that frame.
        for (int i = 0; i < int(seconds * 60); ++i) {
            step(1);
            if (level->mouse(side)->lip->textureFileName() == "mouse_lip_sad.png") return true;
        }
        return false;
    }
};

TEST_F(Level16Test, SetUpPlacesBothSidesAndNoClock) {
    enter();
    EXPECT_EQ(Current_Level, 16);
    EXPECT_EQ(level->winner(), 0);
    EXPECT_TRUE(askedJava("multitouchon")) << "both players at once";
    EXPECT_EQ(level->background()->textureFileName(), "Lv16_Bg_ipad.jpg");
    EXPECT_EQ(level->topPanel().TimeLabel(), nullptr);
    EXPECT_EQ(level->topPanel().pauseMenu()->getZOrder(), 20);
    EXPECT_EQ(level->winScreen(), nullptr) << "the result is built only when the race is won";

    struct Piece {
        Sprite* sprite;
        const char* picture;
        Vec2 at;
        int z;
        bool flipped;
    };
    // The left side mirrors the pictures of pump, stand and cut, while its balloon and balloon
    // part have green pictures of their own and are not flipped.
    const Piece pieces[] = {
        {level->pump(kLeft), "Lv16_pump_1.png", {88, 170}, 6, true},
        {level->stand(kLeft), "Lv16_Stand_Rope.png", {193, 114}, 7, true},
        {level->cut(kLeft), "Lv16_Cut.png", {306, 257}, 7, true},
        {level->balloon(kLeft), "Lv16_Balloon_Big_green.png", {311, 360}, 8, false},
        {level->balloonPart(kLeft), "Lv16_Balloon_Part_green.png", {306, 354}, 7, false},
        {level->pump(kRight), "Lv16_pump_1.png", {931, 170}, 6, false},
        {level->stand(kRight), "Lv16_Stand_Rope.png", {824, 114}, 7, false},
        {level->cut(kRight), "Lv16_Cut.png", {709, 256}, 7, false},
        {level->balloon(kRight), "Lv16_Balloon_Big.png", {705, 360}, 8, false},
        {level->balloonPart(kRight), "Lv16_Balloon_Part.png", {705, 357}, 7, false},
    };
    for (const Piece& p : pieces) {
        EXPECT_EQ(p.sprite->textureFileName(), p.picture);
        EXPECT_EQ(p.sprite->getPosition(), ref::pt(p.at.x, p.at.y)) << p.picture;
        EXPECT_EQ(p.sprite->getZOrder(), p.z) << p.picture;
        EXPECT_EQ(p.sprite->isFlipX(), p.flipped) << p.picture;
    }
    for (auto side : {kLeft, kRight}) {
        // The anchor at the middle of the lower edge keeps the balloon's foot in place while its
        // scale grows.
        EXPECT_EQ(level->balloon(side)->getAnchorPoint(), Vec2(0.5f, 0)) << "grows upward";
        // Full size is ref::s(), so both balloons start at three tenths of it.
        EXPECT_FLOAT_EQ(level->balloon(side)->getScale(), ref::s() * 0.3f);
        EXPECT_EQ(level->mouse(side)->getZOrder(), 5);
    }
    EXPECT_EQ(level->mouse(kLeft)->bodyPosition(), ref::pt(235, 275));
    EXPECT_EQ(level->mouse(kRight)->bodyPosition(), ref::pt(780, 275));
    EXPECT_EQ(level->mouse(kLeft)->lip->textureFileName(), "mouse_lip_happy.png") << "both start smiling";
}

// The start is 0.3 of ref::s() and each whole pump adds 0.05. Six pumps fall short of full size
// and seven reach it, so the eighth tap releases. The first tap is made by hand, which is why the
// helper counts only 7.
TEST_F(Level16Test, APumpAddsAScaleOfFiveHundredthsInHalfASecondAndTheEighthWholeTapReleases) {
    enter();
    tapPump(kLeft);
    EXPECT_EQ(audio().playCount("fill air.mp3"), 1);
    advance(0.5f);
    EXPECT_NEAR(level->balloon(kLeft)->getScale(), ref::s() * 0.3f + 0.05f, 1e-4f);
    EXPECT_EQ(level->pump(kLeft)->textureFileName(), "Lv16_pump_1.png") << "the pump's frames end where they began";
    // Seven pumps in all at whole half-seconds, then the release.
    EXPECT_EQ(pumpUntilRelease(kLeft, 10, 0.5f), 7);
    EXPECT_EQ(level->winner(), 1);
    EXPECT_EQ(audio().playCount("ballon release.mp3"), 1);
}

TEST_F(Level16Test, RapidTapsTakeMoreThanEightPumps) {
    enter();
    // Taps 0.1 s apart don't leave a pump the half second it needs for its full 0.05, so more of
    // them are needed. If 40 were not enough the helper would return 0 and the check would fail.
    const int taps = pumpUntilRelease(kRight, 40, 0.1f);
    EXPECT_GT(taps, 8);
    EXPECT_EQ(level->winner(), 2);
}

TEST_F(Level16Test, AFullBalloonGoesOnlyOnTheNextTapAndTheOtherMayWinFirst) {
    enter();
    holdBalloon(kLeft, ref::s() * 0.999f);
    tapPump(kLeft);
    EXPECT_EQ(level->winner(), 0) << "just below full size: a pump";
    // Sets the exact full size and also stops the growth that the tap just before began.
    holdBalloon(kLeft, ref::s());
    holdBalloon(kRight, ref::s());
    advance(2);
    EXPECT_EQ(level->winner(), 0) << "full size alone releases nothing";

    tapPump(kRight);
    EXPECT_EQ(level->winner(), 2);
    // The left balloon is full too, but its tap comes after the right one's release and changes
    // neither the winner nor the sounds.
    tapPump(kLeft);
    EXPECT_EQ(level->winner(), 2) << "the first release wins";
    EXPECT_EQ(audio().playCount("ballon release.mp3"), 1);
}

TEST_F(Level16Test, TwoFingersInOneEventPumpBothButReleaseOnlyOnce) {
    enter();
    touchesBeginRef({{0, kPumps[kLeft]}, {1, kPumps[kRight]}});
    touchesEndRef({{0, kPumps[kLeft]}, {1, kPumps[kRight]}});
    EXPECT_EQ(audio().playCount("fill air.mp3"), 2);

    // Both balloons are brought to full size, so either finger alone would be enough to win.
    holdBalloon(kLeft, ref::s());
    holdBalloon(kRight, ref::s());
    touchesBeginRef({{0, kPumps[kLeft]}, {1, kPumps[kRight]}});
    // The touches of one event are handled in order, so the left pump, listed first, takes the
    // race and the second touch finds it decided.
    EXPECT_EQ(level->winner(), 1) << "the first touch of the event";
    EXPECT_EQ(audio().playCount("ballon release.mp3"), 1);
    touchesEndRef({{0, kPumps[kLeft]}, {1, kPumps[kRight]}});
}

TEST_F(Level16Test, AfterTheReleaseNoTapDoesAnything) {
    enter();
    holdBalloon(kLeft, ref::s());
    tapPump(kLeft);
    ASSERT_EQ(level->winner(), 1);
    EXPECT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());
    EXPECT_EQ(level->mouse(kRight)->lip->textureFileName(), "mouse_lip_sad.png") << "the other mouse";

    // The loser's scale and the count of pump sounds are kept from before the taps, so any effect
    // of them shows as a difference.
    const float rightScale = level->balloon(kRight)->getScale();
    const int airs = audio().playCount("fill air.mp3");
    tapPump(kRight);
    tapNode(level->topPanel().pauseItem());
    tapNode(level->topPanel().helpItem());
    step(5);
    EXPECT_EQ(audio().playCount("fill air.mp3"), airs);
    EXPECT_EQ(level->balloon(kRight)->getScale(), rightScale);
    EXPECT_FALSE(level->hintOverlay().isShown());
    // A pause would have put another screen in front; the race is still the one running.
    EXPECT_EQ(screen<Race>(), level) << "no pause screen";

    // The winner's pieces fly up; the loser's stay.
    const float cutY = level->cut(kLeft)->getPositionY();
    advance(2);
    EXPECT_GT(level->cut(kLeft)->getPositionY(), cutY + ref::y(300));
    EXPECT_GT(level->mouse(kLeft)->getPositionY(), ref::y(300));
    EXPECT_EQ(level->cut(kRight)->getPosition(), ref::pt(709, 256));
}

TEST_F(Level16Test, TheResultComesFourSecondsLaterOnceWithACopyOfTheWinner) {
    enter();
    holdBalloon(kRight, ref::s());
    tapPump(kRight);
    // Kept now because mouse(kRight) gives the copy once the result is built, and the test needs
    // both.
    LevelMouse* flying = level->mouse(kRight);
    // 3.9 s and then 0.2 s more close in on the four seconds from both sides: nothing at 3.9, the
    // result by 4.1.
    advance(3.9f);
    EXPECT_EQ(level->winScreen(), nullptr);
    advance(0.2f);
    WinScreen* result = level->winScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isShown());
    EXPECT_EQ(result->getZOrder(), 100);
    EXPECT_EQ(result->backgroundSprite()->textureFileName(), "Lv16_Bg_ipad.jpg");

    LevelMouse* copy = level->mouse(kRight);
    ASSERT_NE(copy, flying);
    EXPECT_EQ(copy->getParent(), result);
    EXPECT_EQ(copy->bodyPosition(), ref::pt(512, 275));
    EXPECT_EQ(flying->getParent(), level) << "the released mouse flies on";

    EXPECT_FALSE(level->banner().label(0)->isVisible());
    // The banner is hidden when the result appears and comes up within the next 0.6 s.
    advance(0.6f);
    EXPECT_TRUE(level->banner().label(0)->isVisible());
    EXPECT_EQ(level->banner().label(0)->getString(), "Blue Wins !");
    EXPECT_EQ(level->banner().label(0)->getZOrder(), 106);

    // A second call builds nothing more.
    level->fun_WinningAction(0);
    // Counts the result screens among the level's children, since winScreen() gives only one and
    // would not show a second.
    int results = 0;
    for (Node* n : level->getChildren())
        if (dynamic_cast<WinScreen*>(n)) ++results;
    EXPECT_EQ(results, 1);
    EXPECT_EQ(level->winScreen(), result);
    EXPECT_EQ(level->mouse(kRight), copy);
}

TEST_F(Level16Test, HelpPausesTheSadFacesButNotTheBalloons) {
    enter();
    EXPECT_TRUE(turnsSadWithin(kLeft, 7.2f)) << "every 7 s from set-up";

    // Enters again to start the time to the sad face from zero, as the first race has already used
    // it up.
    enter();
    tapPump(kLeft);
    tapNode(level->topPanel().helpItem());
    ASSERT_TRUE(level->hintOverlay().isShown());
    // Ten seconds go well past the 7 s at which the face turned sad above, so the wait must have
    // stopped under the hint.
    EXPECT_FALSE(turnsSadWithin(kLeft, 10.f));
    EXPECT_FALSE(turnsSadWithin(kRight, 1.f));
    EXPECT_NEAR(level->balloon(kLeft)->getScale(), ref::s() * 0.3f + 0.05f, 1e-4f) << "it grew under the hint";
}

TEST_F(Level16Test, APumpPutsOffItsSidesSadFace) {
    enter();
    // Without the pump the sad face would come 2 s from here. The two checks then look from 0.6 s
    // to 7.8 s after the pump, where it must stay away, and on to 8.8 s, where it must come.
    advance(5);
    tapPump(kLeft);
    advance(0.6f);
    EXPECT_FALSE(turnsSadWithin(kLeft, 7.2f)) << "not at 7 s any more";
    EXPECT_TRUE(turnsSadWithin(kLeft, 1.f)) << "8 s after the pump";
}

TEST_F(Level16Test, TheTapThatClosesTheFirstPlayHintAlsoPumps) {
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_EQ(level->hintOverlay().label()->getPosition(), ref::pt(510, 550));
    // The tap that closes the hint is not used up by it: the same touch reaches the pump.
    tapPump(kRight);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_EQ(audio().playCount("fill air.mp3"), 1);
    advance(0.5f);
    EXPECT_NEAR(level->balloon(kRight)->getScale(), ref::s() * 0.3f + 0.05f, 1e-4f);
}

TEST_F(Level16Test, ReplayStartsANewRaceAtOnceAndMenuLeadsToTheMap) {
    enter();
    holdBalloon(kLeft, ref::s());
    tapPump(kLeft);
    // Just past the four seconds after the release, so that the result and its buttons exist.
    advance(4.1f);
    tapNode(level->winScreen()->replayItem());
    step(1);
    Race* fresh = screen<Race>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, level);
    EXPECT_EQ(fresh->winner(), 0);

    // The helpers work on level, so it has to point to the new race before they are used again.
    level = fresh;
    holdBalloon(kRight, ref::s());
    tapPump(kRight);
    advance(4.1f);
    tapNode(level->winScreen()->menuItem());
    advance(0.2f);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
}

}  // namespace
