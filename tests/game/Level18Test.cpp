// Level 18, air hockey: the pitch and its mouths, grabbing and dragging the
// mallets by their own fingers, releases by lifted and cancelled fingers,
// goals and the reset after them, the match decided once at 3, the pitch
// playing on beneath the result, and a clean leave with joints alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "GlowHockey.h"
#include "LevelScreen.h"
#include "LevelTestSupport.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "engine/services/Director.h"

using namespace engine;

namespace {

constexpr auto kRed = GlowHockey::kRed;
constexpr auto kBlue = GlowHockey::kBlue;
// Leaves room for the float rounding of the way from metres through window points back to
// reference units.
constexpr float kNear = 0.5f;  // reference units

struct Level18Test : level_test::LevelFixture<GlowHockey, L18_Hint> {
    // Divides each axis by its own scale, since the width and height of the window may be scaled
    // differently.
    static Vec2 toRef(Vec2 points) { return {points.x / ref::sx(), points.y / ref::sy()}; }
    static Vec2 bodyRef(const b2Body* body) { return toRef(physics::toPoints(body->GetPosition())); }
    Vec2 mallet(GlowHockey::Side side) const { return bodyRef(level->malletBody(side)); }
    /// Puts the ball at (x, y) reference units with a velocity in metres a second.
    void placeBall(float x, float y, b2Vec2 velocity = {0, 0}) {
        // SetTransform moves the body at once, without travel, so nothing on the way is hit.
        level->ballBody()->SetTransform(physics::toMetres(ref::pt(x, y)), 0);
        level->ballBody()->SetLinearVelocity(velocity);
        // Box2D wakes a body for a non-zero velocity only. A ball put down at rest could otherwise
        // stay asleep and be left out of the step.
        level->ballBody()->SetAwake(true);
    }
    /// A goal by putting the ball into a mouth: 1 for Red (left end), 2 for Blue.
    void goalFor(int player) {
        // Both places lie beyond the goal limits: 20 is left of the 24 that already counts for
        // Red, 1004 is right of the 1000 that already counts for Blue. The frame after it lets the
        // level notice the ball.
        placeBall(player == 1 ? 20 : 1004, 354);
        step(1);
    }
    /// A goal and the reset 1.3 s later.
    void goalAndReset(int player) {
        goalFor(player);
        advance(1.5f);
    }
    std::string resultPicture() const {
        // The cast gives null for any other kind of node, and the empty name then fails the
        // comparison instead of crashing the test.
        auto* s = dynamic_cast<Sprite*>(level->winScreen()->pictureItem()->getNormalImage());
        return s ? s->textureFileName() : "";
    }
    // Searches the nodes on screen by text, so labels left over from earlier goals would be
    // counted too.
    int goalLabels() const {
        int n = 0;
        for (Label* l : nodesOfType<Label>())
            if (l->getString() == "GOAL") ++n;
        return n;
    }
};

TEST_F(Level18Test, SetUpBuildsThePitchTheMalletsTheBallAndTheParkedResult) {
    enter();
    EXPECT_EQ(Current_Level, 18);
    EXPECT_TRUE(askedJava("multitouchon")) << "one finger per player";
    EXPECT_EQ(level->background()->textureFileName(), "Lv_18_bg.jpg");
    EXPECT_EQ(level->background()->getZOrder(), -1);
    EXPECT_EQ(spriteWithPicture("Playarea_box.png")->getPosition(), ref::pt(512, 646));
    EXPECT_EQ(level->topPanel().TimeLabel(), nullptr) << "no clock";
    EXPECT_EQ(level->topPanel().pauseMenu()->getZOrder(), 20);
    EXPECT_EQ(level->topPanel().helpMenu()->getZOrder(), 20);
    EXPECT_EQ(level->scoreLabel(kBlue)->getPosition(), ref::pt(462, 654));
    EXPECT_EQ(level->scoreLabel(kRed)->getPosition(), ref::pt(562, 654));

    int edges = 0;
    // Box2D keeps a body's fixtures in a linked list without a public count, so the test walks it.
    for (b2Fixture* f = level->groundBody()->GetFixtureList(); f; f = f->GetNext()) ++edges;
    EXPECT_EQ(edges, 8);
    EXPECT_NEAR(mallet(kRed).x, 772, kNear);
    EXPECT_NEAR(mallet(kRed).y, 384, kNear);
    // Blue is set up at (255, 385), but the reset after a goal puts it at (250, 384). Later tests
    // rely on both spots, so the one must not be taken for the other.
    EXPECT_NEAR(mallet(kBlue).x, 255, kNear);
    EXPECT_NEAR(mallet(kBlue).y, 385, kNear);
    EXPECT_NEAR(bodyRef(level->ballBody()).x, 512, kNear);
    for (auto side : {kRed, kBlue}) {
        EXPECT_EQ(level->malletSprite(side)->getTag(), GlowHockey::kMalletTag);
        EXPECT_FALSE(level->malletSprite(side)->isVisible());
        EXPECT_EQ(level->joint(side), nullptr);
        EXPECT_EQ(level->touchId(side), GlowHockey::kNoTouch);
    }
    EXPECT_EQ(level->ballSprite()->getTag(), GlowHockey::kBallTag);
    // The ball's radius is the shown ball's half height.
    EXPECT_FLOAT_EQ(level->ballBody()->GetFixtureList()->GetShape()->m_radius,
                    level->ballSprite()->getContentSize().height * 0.5f * ref::s() / 32);

    // The globals point at mice that belong to this level. They have to be cleared when it goes,
    // which the leaving test checks.
    EXPECT_EQ(Ch1, level->mouse(kBlue));
    EXPECT_EQ(Ch2, level->mouse(kRed));
    EXPECT_FALSE(level->winScreen()->isShown());
    EXPECT_EQ(level->winScreen()->getZOrder(), 24);
    // Red's picture is there before anyone has won. The picture alone therefore does not prove a
    // result for Red; isShown() has to be checked with it.
    EXPECT_EQ(resultPicture(), "L11_win_Red.png");
    EXPECT_TRUE(level->isStepping());
}

TEST_F(Level18Test, EachMouseStandsBesideItsMallet) {
    enter();
    step(1);
    // Four units left of its mallet's centre, the blue one also 17 lower
    // (the red one at its mallet's height).
    const Vec2 blue = toRef(level->mouse(kBlue)->getPosition()) + Vec2(276, 348);
    // A mouse's node position is not the point compared with the mallet; a fixed offset leads from
    // one to the other. For red at set-up the node is at about (22, 19), and adding (746, 365)
    // gives (768, 384), four left of the mallet at 772.
    const Vec2 red = toRef(level->mouse(kRed)->getPosition()) + Vec2(746, 365);
    EXPECT_NEAR(blue.x, mallet(kBlue).x - 4, kNear);
    EXPECT_NEAR(blue.y, mallet(kBlue).y - 17, kNear);
    EXPECT_NEAR(red.x, mallet(kRed).x - 4, kNear);
    EXPECT_NEAR(red.y, mallet(kRed).y, kNear);
}

TEST_F(Level18Test, AGoalCountsOnlyWhenTheBallsCentrePassesTheEnds) {
    struct Case {
        float x;
        int red, blue;
    };
    // The pairs close in on the limits: 998 is no goal and 1000 is one for Blue, 26 is no goal and
    // 24 is one for Red.
    const Case cases[] = {{990, 0, 0}, {998, 0, 0}, {1000, 0, 1}, {30, 0, 0}, {26, 0, 0}, {24, 1, 0}};
    for (const Case& c : cases) {
        // A new level for each row, since a goal stops the world and stays on the score.
        enter();
        placeBall(c.x, 354);
        step(1);
        EXPECT_EQ(level->goals(kRed), c.red) << "ball at " << c.x;
        EXPECT_EQ(level->goals(kBlue), c.blue) << "ball at " << c.x;
        EXPECT_EQ(level->isStepping(), c.red + c.blue == 0) << "a goal stops the world";
    }
}

TEST_F(Level18Test, TheBallPassesTheMouthLinesAndTheMalletsDoNot) {
    enter();
    // Red shoots to the right mouth with the red mallet aside: the ball goes in.
    touchesBeginRef({{1, {772, 384}}});
    // Ten moves of 18 units take the red mallet from y 384 to 564, out of the way of a ball shot
    // along y 300. A frame after each move lets the mallet follow its finger.
    for (int i = 1; i <= 10; ++i) {
        touchesMoveRef({{1, {772, 384 + i * 18.f}}});
        step(1);
    }
    placeBall(900, 300, {40, 0});
    // A goal stops the world and ends the loop early; the 30 frames only bound a shot that does
    // not arrive.
    for (int i = 0; i < 30 && level->isStepping(); ++i) step(1);
    EXPECT_EQ(level->goals(kBlue), 1);
    touchesEndRef({{1, {772, 564}}});
    // Waits for the reset, which puts blue at (250, 384). The next touch starts exactly there.
    advance(1.5f);

    // Each mallet pulled at the mouth line stops outside it.
    touchesBeginRef({{1, {250, 384}}, {2, {772, 384}}});
    // Both fingers reach the screen's ends in the 13th move (250 - 260 is below 0, 772 + 260 is
    // above 1024), so the remaining frames keep pulling the mallets against the lines. At y 300
    // they stand in the mouth, where the ball got through.
    for (int i = 1; i <= 30; ++i) {
        touchesMoveRef({{1, {std::max(0.f, 250 - i * 20.f), 300}}, {2, {std::min(1024.f, 772 + i * 20.f), 300}}});
        step(1);
    }
    // The blue box reaches 80 left of its centre and the line is at x 15, so the centre must stay
    // at 95 or more. For red the limit is 1009 - 70.4 = 938.6 or less.
    EXPECT_GE(mallet(kBlue).x - 80, 15 - kNear) << "the blue box stops at the left mouth line";
    EXPECT_LE(mallet(kRed).x + 70.4f, 1009 + kNear) << "the red box stops at the right mouth line";
    // The one goal is the shot from before; pulling the mallets into the mouths added none.
    EXPECT_EQ(level->goals(kRed) + level->goals(kBlue), 1);
}

TEST_F(Level18Test, OnlyATouchThatBeginsInAMalletsBoxGrabsIt) {
    enter();
    // Begun beside the blue box, dragged through it: nothing follows.
    touchBeginRef(150, 600, 3);
    touchMoveRef(255, 385, 3);
    touchMoveRef(350, 385, 3);
    // Frames for a joint to pull, had one been made, so that a wrong grab would show as movement.
    step(5);
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_NEAR(mallet(kBlue).x, 255, kNear);
    touchEndRef(350, 385, 3);

    // Begun inside: the point grabbed follows the finger, no further right than x 412.
    touchBeginRef(255, 385, 3);
    ASSERT_NE(level->joint(kBlue), nullptr);
    EXPECT_EQ(level->touchId(kBlue), 3);
    EXPECT_EQ(level->joint(kRed), nullptr);
    // The mallet was grabbed at its centre, so the centre itself should arrive at the finger.
    touchMoveRef(330, 200, 3);
    // A held mallet is pulled over several frames rather than placed, hence the ten frames and the
    // wider tolerance of 2.
    step(10);
    EXPECT_NEAR(mallet(kBlue).x, 330, 2);
    EXPECT_NEAR(mallet(kBlue).y, 200, 2);
    touchMoveRef(700, 200, 3);
    step(10);
    EXPECT_NEAR(mallet(kBlue).x, 412, 2);

    // Red no further left than x 602.
    touchBeginRef(772, 384, 4);
    // Finger 3 still holds blue, so this also shows the two mallets being held by different ids at
    // the same time.
    touchMoveRef(300, 500, 4);
    step(10);
    EXPECT_NEAR(mallet(kRed).x, 602, 2);
    EXPECT_NEAR(mallet(kRed).y, 500, 2);
}

TEST_F(Level18Test, LiftingOneFingerStopsBothMalletsButReleasesOnlyItsOwnJoint) {
    enter();
    touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}});
    ASSERT_NE(level->joint(kBlue), nullptr);
    ASSERT_NE(level->joint(kRed), nullptr);
    EXPECT_EQ(level->touchId(kBlue), 0) << "id 0 is a finger like any other";
    EXPECT_EQ(level->touchId(kRed), 1);
    touchesMoveRef({{0, {380, 300}}, {1, {700, 300}}});
    step(1);
    // Set after the last frame, so both mallets are surely moving when the finger lifts and a zero
    // afterwards can only come from the touch event.
    level->malletBody(kRed)->SetLinearVelocity({5, 5});
    level->malletBody(kBlue)->SetLinearVelocity({5, 5});

    touchesEndRef({{0, {380, 300}}});
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_EQ(level->touchId(kBlue), GlowHockey::kNoTouch);
    EXPECT_NE(level->joint(kRed), nullptr);
    for (auto side : {kRed, kBlue}) {
        // No frame has run since the finger lifted, so the joint still holding red has had no
        // chance to speed it up again, and the exact comparison with zero holds.
        EXPECT_EQ(level->malletBody(side)->GetLinearVelocity(), b2Vec2(0, 0)) << side;
        EXPECT_EQ(level->malletBody(side)->GetAngularVelocity(), 0) << side;
    }
    touchesMoveRef({{1, {800, 500}}});
    step(10);
    EXPECT_NEAR(mallet(kRed).y, 500, 2) << "red still follows its finger";
}

TEST_F(Level18Test, ACancelledTouchReleasesItsJointSoTheIdsNextTouchDragsNothing) {
    enter();
    touchBeginRef(772, 384, 0);
    ASSERT_NE(level->joint(kRed), nullptr);
    // The cancel must clear the stored id as well as the joint. With the id kept, the next touch
    // with id 0 would be taken for the finger on the mallet.
    touchesCancelRef({{0, {772, 384}}});
    EXPECT_EQ(level->joint(kRed), nullptr);
    EXPECT_EQ(level->touchId(kRed), GlowHockey::kNoTouch);

    // The id comes back for a touch far from the mallet.
    touchBeginRef(900, 100, 0);
    // The whole drag stays at x 900, right of the red box, which ends at about 842, so any
    // movement of red could only come from an old grab.
    touchMoveRef(900, 550, 0);
    step(10);
    EXPECT_NEAR(mallet(kRed).y, 384, kNear);
    touchEndRef(900, 550, 0);
}

TEST_F(Level18Test, GoingToTheBackgroundWithAMalletHeldLetsItGo) {
    enter();
    touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}});
    ASSERT_NE(level->joint(kBlue), nullptr);
    // The test sends no end event for the two fingers, so the mallets must be let go without one.
    background();
    step(3);
    foreground();
    step(3);
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_EQ(level->joint(kRed), nullptr);
    // A new finger with an old id, far from the mallets, drags nothing.
    touchBeginRef(512, 100, 0);
    touchMoveRef(400, 600, 0);
    step(10);
    EXPECT_NEAR(mallet(kBlue).x, 255, kNear);
    touchEndRef(400, 600, 0);
}

TEST_F(Level18Test, EndedEventsOfAnySizeAreHeardButABeganOfThreeIsDropped) {
    enter();
    touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}, {2, {512, 100}}});
    // Two of the three points lie on mallets, yet nothing is grabbed, because the event as a whole
    // is ignored.
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_EQ(level->joint(kRed), nullptr);
    touchesEndRef({{0, {255, 385}}, {1, {772, 384}}, {2, {512, 100}}});

    touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}});
    // The third finger comes in an event of its own, so the two grabs before it stand. The end
    // event then carries three touches and still has to release both.
    touchBeginRef(512, 100, 2);
    touchesEndRef({{0, {255, 385}}, {1, {772, 384}}, {2, {512, 100}}});
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_EQ(level->joint(kRed), nullptr);
}

TEST_F(Level18Test, AGoalStopsTheWorldDropsTheJointsAndTheResetPutsAllBack) {
    enter();
    touchBeginRef(255, 385, 1);
    touchMoveRef(300, 500, 1);
    step(5);
    goalFor(2);
    EXPECT_EQ(level->scoreLabel(kBlue)->getString(), "1");
    EXPECT_EQ(level->scoreLabel(kRed)->getString(), "0");
    // The finger is still down; the goal itself took the joint away.
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_FALSE(level->topPanel().pauseMenu()->isEnabled());
    EXPECT_EQ(audio().playCount("wow i did a goal.m4a"), 1);
    ASSERT_EQ(goalLabels(), 1);
    // Counted by the physics world, so this shows that the world stood still and not merely that
    // the ball did not move.
    const long steps = level->physics().stepCount();
    step(30);
    EXPECT_EQ(level->physics().stepCount(), steps) << "the world stands during the goal pause";

    // A finger that grabs during the pause: the blue mouse jumps near its
    // set-up spot, and the reset takes the joint away.
    touchEndRef(300, 500, 1);
    touchBeginRef(300, 500, 2);
    // The mallet is still where it was dragged, since the world stands and the reset has not come
    // yet. That is why a touch at (300, 500) finds it.
    ASSERT_NE(level->joint(kBlue), nullptr);
    const Vec2 t = ref::pt(300, 500);
    EXPECT_NEAR(level->mouse(kBlue)->getPositionX(), (t.x + 255) / 32, 0.01f);
    EXPECT_NEAR(level->mouse(kBlue)->getPositionY(), (t.y + 385) / 32, 0.01f);

    // Runs past the reset at 1.3 s, which starts the world again, enables pause and puts the
    // mallets and the ball back.
    advance(1.2f);
    EXPECT_TRUE(level->isStepping());
    EXPECT_TRUE(level->topPanel().pauseMenu()->isEnabled());
    EXPECT_EQ(level->joint(kBlue), nullptr);
    EXPECT_EQ(goalLabels(), 0) << "each goal's text goes at its reset";
    // The reset spot of blue, (250, 384), not the (255, 385) of the set-up.
    EXPECT_NEAR(mallet(kBlue).x, 250, kNear);
    EXPECT_NEAR(mallet(kBlue).y, 384, kNear);
    EXPECT_NEAR(mallet(kRed).x, 772, kNear);
    EXPECT_NEAR(bodyRef(level->ballBody()).x, 512, kNear);
    EXPECT_NEAR(bodyRef(level->ballBody()).y, 354, kNear);

    const int praiseBefore = int(audio().playedEffects().size());
    advance(1.f);  // 2.2 s after the goal
    const std::vector<std::string> played = audio().playedEffects();
    // ASSERT guards back() below, which must not be called on an empty list. The check asks for a
    // new sound with the right ending, not for a certain one.
    ASSERT_GT(int(played.size()), praiseBefore);
    EXPECT_NE(played.back().find(".m4a"), std::string::npos) << "a praise sound: " << played.back();
    touchEndRef(300, 500, 2);
}

TEST_F(Level18Test, TheThirdGoalDecidesOnceAndTheFourthChangesNothingVisible) {
    enter();
    goalAndReset(1);
    goalAndReset(2);
    goalAndReset(1);
    // Red's third goal after 1, 1 and 2 for Blue, Red and Red in turn. No reset is waited for
    // here, so the result is seen to come with the goal itself.
    goalFor(1);
    EXPECT_EQ(level->goals(kRed), 3);
    EXPECT_TRUE(level->isDecided());
    EXPECT_TRUE(level->winScreen()->isShown());
    EXPECT_EQ(resultPicture(), "L11_win_Red.png");
    // Touch is switched off separately from isEnabled(). The reset turns the latter on again, so
    // only this flag keeps the buttons dead after the result.
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());
    advance(0.6f);
    EXPECT_TRUE(level->banner().label(0)->isVisible());
    EXPECT_EQ(level->banner().label(0)->getString(), "Red Wins !");
    // Passes the reset that also follows the deciding goal.
    advance(1.f);

    // The pitch plays on beneath: touches still grab, the reset enabled
    // pause again but left its touch off.
    EXPECT_TRUE(level->isStepping());
    EXPECT_TRUE(level->topPanel().pauseMenu()->isEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    touchBeginRef(772, 384, 5);
    EXPECT_NE(level->joint(kRed), nullptr);
    touchEndRef(772, 384, 5);

    // Blue comes to 3 later: sounds, and no second announcement.
    goalAndReset(2);
    // Taken after Blue's second goal, so that just the sound of the third is counted.
    const int goalSounds = audio().playCount("wow i did a goal.m4a");
    goalFor(2);
    EXPECT_EQ(level->goals(kBlue), 3);
    EXPECT_EQ(audio().playCount("wow i did a goal.m4a"), goalSounds + 1);
    // Longer than the 0.6 s in which the first banner had appeared, so a second announcement would
    // have shown by now.
    advance(2.5f);
    EXPECT_EQ(resultPicture(), "L11_win_Red.png");
    EXPECT_EQ(level->banner().label(0)->getString(), "Red Wins !");
    EXPECT_TRUE(level->winScreen()->isShown());
    EXPECT_EQ(goalLabels(), 0);
}

TEST_F(Level18Test, TheCollisionSoundPlaysWhenBallAndMalletMeetNotEveryFrame) {
    enter();
    // The ball laid against the red mallet's left side, pushed into it.
    const float touching = 772 - 70.4f - 37.f;
    // The ball's centre is put at 772 - 70.4 - 37 = 664.6, the mallet's half width and the ball's
    // radius away from the mallet's centre, and moves right at one metre a second.
    placeBall(touching, 384, {1, 0});
    step(60);
    const int plays = audio().playCount("football movement.mp3");
    EXPECT_GE(plays, 1);
    // The margin up to 3 allows for the ball bouncing off and meeting the mallet again; a sound on
    // every touching frame would pass it quickly.
    EXPECT_LE(plays, 3) << "once per meeting, not sixty times a second";
}

TEST_F(Level18Test, ALongFrameStepsTheWorldAtMostTwice) {
    enter();
    const long before = level->physics().stepCount();
    // Called directly with a whole second, as after a long hitch. The limit keeps the level from
    // catching up with many steps in one frame, so the game slows down instead.
    level->fun_Step(1.f);
    EXPECT_EQ(level->physics().stepCount() - before, 2);
}

TEST_F(Level18Test, HelpFreezesTheWorldUntilTheHintCloses) {
    enter();
    tapNode(level->topPanel().helpItem());
    ASSERT_TRUE(level->hintOverlay().isShown());
    const long steps = level->physics().stepCount();
    step(20);
    EXPECT_EQ(level->physics().stepCount(), steps);
    // Grabbed under the hint, the blue mouse shows near its set-up spot.
    touchBeginRef(255, 385, 1);
    // The same touch closes the hint and grabs the mallet; no second tap is needed.
    EXPECT_FALSE(level->hintOverlay().isShown());
    const Vec2 t = ref::pt(255, 385);
    EXPECT_NEAR(level->mouse(kBlue)->getPositionX(), (t.x + 255) / 32, 0.01f);
    EXPECT_NEAR(level->mouse(kBlue)->getPositionY(), (t.y + 385) / 32, 0.01f);
    step(2);
    EXPECT_GT(level->physics().stepCount(), steps);
    touchEndRef(255, 385, 1);
}

TEST_F(Level18Test, PauseDropsBothJoints) {
    enter();
    touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}});
    ASSERT_NE(level->joint(kRed), nullptr);
    tapNode(level->topPanel().pauseItem(), 2);
    // Both fingers are still down, so the joints go because of the pause and not through an end
    // event.
    EXPECT_EQ(level->joint(kRed), nullptr);
    EXPECT_EQ(level->joint(kBlue), nullptr);
    step(2);
    EXPECT_NE(screen<PauseScreen>(), nullptr);
    // Game_pause is a global and outlives this test, so it is put back by hand.
    Game_pause = 0;
}

TEST_F(Level18Test, LeavingWithHeldMalletsAndReplayingIsClean) {
    // The second round enters after a leave with held mallets, so anything the first one left
    // behind would show there.
    for (int round = 0; round < 2; ++round) {
        enter();
        touchesBeginRef({{0, {255, 385}}, {1, {772, 384}}});
        touchesMoveRef({{0, {350, 300}}, {1, {700, 300}}});
        step(3);
        backKey();
        step(2);
        EXPECT_NE(screen<LevelScreen>(), nullptr);
        EXPECT_EQ(Ch1, nullptr) << "the gone level's mice are not lent any more";
        EXPECT_EQ(Ch2, nullptr);
        // The fingers lift only after the level is gone; these events must not reach its mallets.
        touchesEndRef({{0, {350, 300}}, {1, {700, 300}}});
    }
    // Replay from the result: a new pitch, the old one's mice not lent.
    enter();
    // Three goals decide the match for Blue, which brings up the result with its replay button.
    for (int i = 0; i < 3; ++i) goalAndReset(2);
    tapNode(level->winScreen()->replayItem());
    advance(0.2f);
    auto* fresh = screen<GlowHockey>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, level);
    EXPECT_EQ(fresh->goals(kBlue), 0);
    // The old level's leaving must not clear what the new one has set, whichever of the two comes
    // first.
    EXPECT_EQ(Ch1, fresh->mouse(kBlue));
}

TEST_F(Level18Test, AMalletSpritesNewPositionBecomesItsNextPosition) {
    GameSprite* sprite = GameSprite::gameSpriteWidthFile("Playarea_player1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getVector(), Vec2(0, 0));
    sprite->setPosition(10, 20);
    EXPECT_EQ(sprite->getNextPosition(), Vec2(10, 20));
    sprite->setNextPosition({1, 1});
    // The position is the same as before, but the next position had been moved to (1, 1). It must
    // be overwritten even when the sprite does not move.
    sprite->setPosition(10, 20);
    EXPECT_EQ(sprite->getNextPosition(), Vec2(10, 20));
}

}  // namespace
