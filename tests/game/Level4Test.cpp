// Level 4, "Rocket": the world and its bubbles, the collection test, the
// sideways moves that never leave the screen, the scroll that stacks, the
// flight sound and the end.
#include <gtest/gtest.h>

#include <string>

#include "CompleteScreen.h"
#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_4_Rocket.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

// Drives the rocket level frame by frame and checks its state after scripted taps. Two tests call
// the level's static rules directly; the rest start with enter(), which gives a fresh level, and
// then either tap a flight button or call fun_StartGame to begin play without a tap. Bubbles are
// placed on the rocket by hand, so a collection does not depend on flying to one. Positions are
// read back in reference units, and sounds through the recorded audio events, which some loops
// clear between rounds.
constexpr float kSx = 480.f / 1024.f;
// Both factors turn reference units (1024 x 768) into layer points (480 x 320): x 512 becomes 240,
// y 768 becomes 320. Dividing by them goes back.
constexpr float kSy = 320.f / 768.f;
constexpr Vec2 kRightButton{884, 150};
constexpr Vec2 kLeftButton{140, 150};
constexpr Vec2 kPauseButton{957, 635};
constexpr Vec2 kHelpButton{857, 635};
const char* const kFlightSound = "space ship.mp3";

// --- rules without a level ----------------------------------------------------------------

TEST(RocketRules, TheBarRisesByBandsAndStandsFromFull) {
    struct BarCase {
        float before, after;
    };
    // The values sit on and just below the band edges: 19.9 still gains 0.2, while 20 already
    // gains 0.29. The rule does not cap its result, since 99.5 gives 100.83; a bar at 100 stays as
    // it is. Sums cast to float are added in double first, and 0.25 needs no cast because float
    // holds it exactly.
    const BarCase kCases[] = {{0.1f, float(0.1f + 0.2)}, {19.9f, float(19.9f + 0.2)}, {20.f, float(20.f + 0.29)},
                              {40.f, 40.25f},            {59.9f, 59.9f + 0.25f},      {60.f, float(60.f + 0.2)},
                              {80.f, float(80.f + 1.33)}, {99.5f, float(99.5f + 1.33)}, {100.f, 100.f}};
    for (const BarCase& c : kCases) EXPECT_FLOAT_EQ(Lv_4_Rocket::barAfterCheese(c.before), c.after) << c.before;
}

TEST(RocketRules, BubblesHangInScreenHighGroupsWithElevenTimeBubbles) {
    EXPECT_FLOAT_EQ(Lv_4_Rocket::bubblePlace(0).x, 409.210907f);
    // Group 0 starts one screen height up, so the first screen is free of bubbles. With ten
    // bubbles to a group, bubble 599 is in group 59 and its base is 768 * (59 + 1), the 768 * 60
    // expected below.
    EXPECT_FLOAT_EQ(Lv_4_Rocket::bubblePlace(0).y, 768 + 30.561115f);
    EXPECT_FLOAT_EQ(Lv_4_Rocket::bubblePlace(13).x, 559.017090f);  // group 1 uses pattern 2
    EXPECT_FLOAT_EQ(Lv_4_Rocket::bubblePlace(599).y, 768 * 60 + 655.483215f);
    int time = 0;
    for (int i = 0; i < Lv_4_Rocket::kBubbleCount; ++i) time += Lv_4_Rocket::isTimeBubble(i);
    EXPECT_EQ(time, 11);
    // Bubble 0 is pinned apart from the count, because a plain "multiple of 50" rule would take it
    // in and give twelve.
    EXPECT_FALSE(Lv_4_Rocket::isTimeBubble(0));
    EXPECT_TRUE(Lv_4_Rocket::isTimeBubble(550));
}

// --- the level in play ------------------------------------------------------------------------

struct Level4Test : level_test::LevelFixture<Lv_4_Rocket, L4_Hint> {
    Level4Test() : LevelFixture(4) {}

    void right() { tapRef(kRightButton.x, kRightButton.y); }
    void left() { tapRef(kLeftButton.x, kLeftButton.y); }
    // Rocket x in reference units, so that tests can compare with 512, 1000 and 50 directly.
    float rocketX() const { return level->rocket()->getPositionX() / kSx; }
    // Falls below 0 as the rocket climbs, because the world moves down past it.
    float worldY() const { return level->world()->getPositionY() / kSy; }
    /// Puts bubble i where its centre lands on `levelPoint` (level-layer points).
    void putBubble(int i, Vec2 levelPoint) {
        Sprite* b = level->bubble(i);
        // A bubble's position counts in the world's space, so the point goes from the level to the
        // scene and from there into the world. This holds when the world has scrolled or the level
        // is scaled.
        b->setPosition(level->world()->convertToNodeSpace(level->convertToWorldSpace(levelPoint)));
    }
    void putBubbleOnRocket(int i) { putBubble(i, level->rocket()->getPosition()); }
    // Asks for both signs of a collection: the bubble is parked and it is hidden.
    bool collected(int i) const { return LevelFrame::isParked(level->bubble(i)) && !level->bubble(i)->isVisible(); }
    bool mouseLooksHappy() const {
        return level->mouse()->lip->textureFileName() == "mouse_lip_happy.png";
    }
};

TEST_F(Level4Test, SetUpBuildsTheWorldTheRocketAndSixHundredBubbles) {
    enter();
    EXPECT_EQ(Current_Level, 4);
    ASSERT_EQ(int(level->tiles().size()), Lv_4_Rocket::kTileCount);
    for (int n = 0; n < Lv_4_Rocket::kTileCount; ++n)
        EXPECT_NEAR(level->tiles()[n]->getPositionY(), n * 320.f, 1e-2) << "tile " << n + 1 << " on the one before";
    EXPECT_EQ(level->bubble(0)->getTag(), Lv_4_Rocket::kCheeseTag);
    EXPECT_EQ(level->bubble(50)->getTag(), 20000);
    // Time bubbles take rising tags in creation order: bubble 50 has 20000, and the eleventh,
    // bubble 550, has 20010, which leaves 20011 as the next free tag.
    EXPECT_EQ(level->bubble(550)->getTag(), 20010);
    EXPECT_EQ(level->nextTimeTag(), 20011);
    EXPECT_EQ(level->bubble(50)->textureFileName(), "Achievments_Time.png");
    const Vec2 place = Lv_4_Rocket::bubblePlace(321);
    EXPECT_NEAR(level->bubble(321)->getPositionX(), place.x * kSx, 1e-3);
    // The tolerance is wider than for x because the number is large: bubble 321 hangs above 10560
    // points, where neighbouring floats are already about 0.001 apart.
    EXPECT_NEAR(level->bubble(321)->getPositionY(), place.y * kSy, 1e-2);
    EXPECT_NEAR(rocketX(), 512, 1e-3);
    EXPECT_FALSE(level->gameStarted());
    EXPECT_FALSE(level->clockStarted());
    advance(2);
    EXPECT_FALSE(level->clockStarted()) << "a touch off the buttons starts nothing";
}

TEST_F(Level4Test, TheFirstFlightTapStartsClockCollectionAndFace) {
    enter();
    right();
    EXPECT_TRUE(level->gameStarted());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_TRUE(mouseLooksHappy());
    EXPECT_TRUE(level->isScheduled(schedule_selector(Lv_4_Rocket::fun_Check_Cheeze_Intersect)));
    EXPECT_EQ(level->flame()->numberOfRunningActions(), 1u);
    advance(0.05f);
    right();
    EXPECT_EQ(level->flame()->numberOfRunningActions(), 1u) << "the flame restarts, it does not stack";
}

TEST_F(Level4Test, TwoBubblesInTheRocketAreCollectedInCreationOrderOneAFrame) {
    enter();
    level->fun_StartGame();
    // Bubble 7 is placed before bubble 3, so the order of collection below can only come from the
    // bubble index, not from the order of placing.
    putBubbleOnRocket(7);
    putBubbleOnRocket(3);
    step(1);
    EXPECT_TRUE(collected(3));
    EXPECT_FALSE(collected(7));
    EXPECT_EQ(Current_Level_Score, 1);
    step(1);
    EXPECT_TRUE(collected(7));
    EXPECT_EQ(Current_Level_Score, 2);
    EXPECT_EQ(audio().playCount("point collect.mp3"), 2);
    step(5);
    EXPECT_EQ(Current_Level_Score, 2) << "a parked bubble is never met again";
}

TEST_F(Level4Test, BubblesAreTestedInTheLevelLayersSpaceUnderTheBannerRoom) {
    enter();
    level->fun_StartGame();
    // The banner room squeezes the level about its top edge.
    level->setAnchorPoint({0.5f, 1});
    level->setScaleY(0.8f);
    putBubbleOnRocket(5);
    // Bubble 6's scene point falls inside the numbers of the rocket's box,
    // but in the level's own space it stands below the rocket.
    const Rect box = level->rocket()->boundingBox();
    // A point 3 above the lower edge of the box, read as scene coordinates. Squeezed to 0.8 about
    // the top of a layer 320 high, scene y is 64 + 0.8 * level y; with a box bottom at 100, scene
    // y 103 would be level y 48.75, well below the box.
    const Vec2 scenePoint(box.midX(), box.minY() + 3);
    const Vec2 inLevel = level->convertToNodeSpace(scenePoint);
    putBubble(6, inLevel);
    // These two guards keep the case decisive: a test in scene coordinates would take bubble 6,
    // and one in the level's space must not.
    ASSERT_TRUE(box.containsPoint(scenePoint));
    ASSERT_FALSE(box.containsPoint(inLevel));
    // One bubble at most is collected per frame, so three frames give bubble 6 its turn after
    // bubble 5.
    step(3);
    EXPECT_TRUE(collected(5));
    EXPECT_FALSE(collected(6));
}

TEST_F(Level4Test, ACheeseBubbleAtAFullBarGivesSoundAndFaceButNoScore) {
    enter();
    level->fun_StartGame();
    level->cheeseBar().setPercentage(100);
    putBubbleOnRocket(1);
    step(1);
    EXPECT_TRUE(collected(1));
    EXPECT_EQ(audio().playCount("point collect.mp3"), 1);
    EXPECT_TRUE(mouseLooksHappy());
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
}

TEST_F(Level4Test, ATimeBubbleAlwaysAddsFourSecondsAndShowsThemAtOnce) {
    for (float bar : {0.1f, 100.f}) {
        enter();
        level->fun_StartGame();
        level->cheeseBar().setPercentage(bar);
        putBubbleOnRocket(100);
        step(1);
        EXPECT_TRUE(collected(100)) << bar;
        // The 20 s at the start plus 4; a single frame has passed, so no tick has taken a second
        // off yet.
        EXPECT_EQ(level->time(), 24) << bar;
        EXPECT_EQ(level->topPanel().TimeLabel()->getString(), "24") << bar;
        EXPECT_EQ(Current_Level_Score, 0) << bar;
        EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), bar);
        EXPECT_EQ(audio().playCount("time collect.mp3"), 1);
        EXPECT_TRUE(mouseLooksHappy());
        Label* rising = level->bonusLabel().label(2);
        step(1);
        EXPECT_TRUE(rising->isVisible()) << "the third label rises from the rocket";
        EXPECT_EQ(rising->getZOrder(), 50);
        audio().clearEvents();
    }
}

TEST_F(Level4Test, GroupsAboveTheLastTileAreCollectedLikeTheOthers) {
    enter();
    level->fun_StartGame();
    Sprite* top = level->bubble(595);
    // With the world unscaled, a bubble shows at world position + its own position, so this
    // difference puts bubble 595 right on the rocket without flying up to it.
    level->world()->setPosition(level->rocket()->getPosition() - top->getPosition());
    step(1);
    EXPECT_TRUE(collected(595));
    EXPECT_EQ(Current_Level_Score, 1);
}

TEST_F(Level4Test, RightTapsStopAtTheRightEdgeAtAnyRate) {
    struct RateCase {
        int framesBetweenTaps;
        int taps;
    };
    // From taps that let a move finish to a tap on each frame, where a new move keeps starting
    // before the last one is done.
    const RateCase kCases[] = {{60, 8}, {12, 12}, {6, 20}, {2, 40}, {1, 60}};
    for (const RateCase& c : kCases) {
        enter();
        float highest = 0;
        for (int t = 0; t < c.taps; ++t) {
            right();
            for (int f = 0; f < c.framesBetweenTaps; ++f) {
                step(1);
                // Sampled on each frame, so that overshooting the edge in mid-move fails even if
                // the rocket later settles at 1000.
                highest = std::max(highest, rocketX());
            }
        }
        advance(0.5f);
        EXPECT_LE(highest, 1000.001f) << "a tap every " << c.framesBetweenTaps << " frames";
        EXPECT_NEAR(rocketX(), 1000, 1e-3) << "a tap every " << c.framesBetweenTaps << " frames";
        EXPECT_NEAR(level->rocketBack()->getPositionX() / kSx, 1000, 1e-3);
        EXPECT_NEAR(level->rocket()->getRotation(), 0, 1e-4);
    }
}

TEST_F(Level4Test, EdgeTapsGoToTheEdgeAndAQuickPairThereEndsThere) {
    enter();
    for (int t = 0; t < 6; ++t) {
        right();
        advance(0.3f);
    }
    ASSERT_NEAR(rocketX(), 1000, 1e-3);
    left();
    step(1);
    right();  // mid-move, from about x 990
    advance(0.5f);
    EXPECT_NEAR(rocketX(), 1000, 1e-3);
    // The mouse has its own end value at each edge: 500 for a rocket at 1000, but -470 for one at
    // 50. The differences are 500 and 520, so one fixed offset from the rocket would not give
    // both.
    EXPECT_NEAR(level->mouse()->getPositionX() / kSx, 500, 1e-3);
    right();
    advance(0.5f);
    EXPECT_NEAR(rocketX(), 1000, 1e-3) << "a right tap at the edge leaves it there";

    enter();
    for (int t = 0; t < 8; ++t) {
        left();
        advance(0.3f);
    }
    EXPECT_NEAR(rocketX(), 50, 1e-3);
    EXPECT_NEAR(level->mouse()->getPositionX() / kSx, -470, 1e-3);
}

TEST_F(Level4Test, EveryTapScrollsTheWorldFromWhereItStandsSoScrollsStack) {
    enter();
    right();
    advance(0.5f);
    EXPECT_NEAR(worldY(), -75, 0.5f);
    right();  // mid-scroll
    advance(0.5f);
    // One tap scrolls 150 down, evenly over 1 s. At this point the first scroll has finished
    // (-150) and the second is half done (-75), together -225. If the second tap replaced the
    // first scroll, the world would be at -150 here and would end at -225 instead of -300.
    EXPECT_NEAR(worldY(), -225, 0.5f);
    advance(0.6f);
    EXPECT_NEAR(worldY(), -300, 1e-2);
}

TEST_F(Level4Test, TheFlightSoundPlaysUntilTwoSecondsAfterTheLastTap) {
    enter();
    right();
    const unsigned id = level->flightSoundId();
    ASSERT_TRUE(audio().isEffectActive(id));
    // The sound loops, so it goes on until something stops it; a missed stop would leave it
    // playing.
    EXPECT_TRUE(audio().activeEffects().at(id).loop);
    for (int t = 0; t < 3; ++t) {
        advance(1.0f);
        left();
    }
    EXPECT_EQ(audio().playCount(kFlightSound), 1) << "taps keep the one sound going";
    // Taps came at 0, 1, 2 and 3 s. The wait counts from the last one, so the sound still plays at
    // 4.9 s and is off at 5.1 s.
    advance(1.9f);
    EXPECT_TRUE(audio().isEffectActive(id));
    advance(0.2f);
    EXPECT_FALSE(audio().isEffectActive(id));
    EXPECT_FALSE(level->flightSoundOn());
    right();
    EXPECT_EQ(audio().playCount(kFlightSound), 2) << "a tap after the stop starts it again";
}

TEST_F(Level4Test, PauseHelpAndLeavingSilenceTheFlight) {
    enum Way { Pause, Help, Back };
    for (Way way : {Pause, Help, Back}) {
        enter();
        right();
        // The id is kept here because the back key destroys the level, after which only the audio
        // service can be asked about the sound.
        const unsigned id = level->flightSoundId();
        if (way == Pause) tapRef(kPauseButton.x, kPauseButton.y);
        if (way == Help) tapRef(kHelpButton.x, kHelpButton.y);
        if (way == Back) {
            backKey();
            step(1);  // the level is gone
            EXPECT_FALSE(audio().isEffectActive(id)) << way;
            continue;
        }
        EXPECT_FALSE(audio().isEffectActive(id)) << way;
        EXPECT_FALSE(level->flightSoundOn()) << way;
        // The delayed stop has to go together with the sound; left pending, it could cut off the
        // sound that a later tap starts.
        EXPECT_FALSE(level->isScheduled(schedule_selector(Lv_4_Rocket::fun_Stop_Rocket_Sound))) << way;
        if (way != Pause) continue;
        step(1);
        ASSERT_NE(screen<PauseScreen>(), nullptr);
        // Returns to the level by hand: the pause scene is popped, the global pause flag cleared,
        // and one frame lets the level run again before the tap.
        director().popScene();
        Game_pause = 0;
        step(1);
        right();
        EXPECT_EQ(audio().playCount(kFlightSound), 2) << "back in play, a tap starts it again";
        audio().clearEvents();
    }
}

TEST_F(Level4Test, TheEndSwitchesOffTheFlightButtonsAndAddsThePanel) {
    enter();
    right();
    // Longer than the 20 s clock, which the tap has just started, and long enough for that tap's 1
    // s scroll to be over, so the height read below is at rest.
    advance(22.1f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_NE(screen<CompleteScreen>(), nullptr);
    EXPECT_FALSE(level->leftMenu()->isTouchEnabled());
    EXPECT_FALSE(level->rightMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->isScheduled(schedule_selector(Lv_4_Rocket::fun_Check_Cheeze_Intersect)));
    const float y = worldY();
    right();
    // Outlasts a full 1 s scroll, so a tap that still worked would show as a move of 150.
    advance(1.2f);
    EXPECT_FLOAT_EQ(worldY(), y) << "no flight after the end";
}

TEST_F(Level4Test, UnderTheFirstPlayHintAFlightTapClosesItAndFlies) {
    // The argument 0 makes this a first play, which opens the level under its hint. A single tap
    // must then both close the hint and start the game.
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->rightMenu()->isTouchEnabled()) << "the flight buttons stay on under the hint";
    right();
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->gameStarted());
}

}  // namespace
