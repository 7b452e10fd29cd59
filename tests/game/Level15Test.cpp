// Level 15, the flight: the wall planner's bands, the ship's taps, the pacer
// and camera, what the hit box meets, the countdown and its one end, the
// hint from help and at first play, and a long flight.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Character.h"
#include "CompleteScreen.h"
#include "FlappyFruit.h"
#include "FlappyWalls.h"
#include "Globals.h"
#include "LevelTable.h"
#include "LevelTestSupport.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {

// --- the planner --------------------------------------------------------------------------

TEST(FlappyWalls, FormationsHaveTheirPieceCounts) {
    // Patterns are numbered from 1, so pattern p is compared with entry p - 1: pattern 7 must have
    // 24 pieces. A change in the number of formations needs a matching change to this table.
    const int kPieces[] = {9, 5, 9, 8, 14, 19, 24};
    for (int p = 1; p <= FlappyWallPlanner::kFormationCount; ++p)
        EXPECT_EQ(FlappyWallPlanner::formation(p).count, kPieces[p - 1]) << "pattern " << p;
    // The numbers on either side of the range 1 to 7 must give an empty formation.
    EXPECT_EQ(FlappyWallPlanner::formation(0).count, 0);
    EXPECT_EQ(FlappyWallPlanner::formation(8).count, 0);
}

// Replays the planner's output wall by wall against counters kept by the test, so a skipped or
// repeated tag shows up as well as a piece outside its band.
TEST(FlappyWalls, WallsAlternateAndEveryPieceLiesInItsBand) {
    for (uint64_t seed : {1u, 15u, 2026u}) {
        seedRandom(seed);
        FlappyWallPlanner planner;
        float x = FlappyWallPlanner::kFirstWallX;
        // Runs on across walls, not per wall: the first piece of one wall must take the tag right
        // after the last piece of the wall before.
        int cheeseTag = FlappyWallPlanner::kFirstCheeseTag;
        int clocks = 0, boosts = 0, boxes = 0;
        std::set<int> formations;
        for (int i = 0; i < 400; ++i) {
            const WallPlan w = planner.next();
            // Boxes stand at even indices and rocks at odd ones, so i / 2 is the wall's number
            // within its own kind. Index 5, for example, is the third rock and carries
            // kFirstRockTag + 2.
            const bool box = i % 2 == 0;
            ASSERT_EQ(w.kind, box ? WallKind::Box : WallKind::Rock) << i;
            EXPECT_EQ(w.wall.at.x, x);
            if (box) {
                EXPECT_EQ(w.wall.tag, FlappyWallPlanner::kFirstBoxTag + i / 2);
                EXPECT_TRUE(w.wall.at.y >= 100 && w.wall.at.y <= 200) << w.wall.at.y;
                EXPECT_FALSE(w.boost) << "no boost after a box";
                ++boxes;
            } else {
                EXPECT_EQ(w.wall.tag, FlappyWallPlanner::kFirstRockTag + i / 2);
                EXPECT_TRUE(w.wall.at.y >= 560 && w.wall.at.y <= 680) << w.wall.at.y;
                EXPECT_FALSE(w.clock) << "no clock after a rock";
            }
            // next() has already moved the planner on, so nextWallX() is now the place of the
            // following wall and the difference is the gap after this one.
            const float gap = planner.nextWallX() - x;
            EXPECT_TRUE(gap >= 800 && gap <= 1100) << gap;
            formations.insert(w.formation);
            ASSERT_EQ(int(w.cheese.size()), FlappyWallPlanner::formation(w.formation).count);
            for (const PlacedPiece& c : w.cheese) {
                EXPECT_EQ(c.tag, cheeseTag++);
                EXPECT_TRUE(c.at.x >= x + 180 && c.at.x <= x + 980) << c.at.x - x;
                EXPECT_TRUE(c.at.y >= 100 && c.at.y <= 660) << c.at.y;
            }
            // A clock is optional, and its tag counter moves on only when one is there, so clock
            // tags stay consecutive over boxes that carry none.
            if (w.clock) {
                EXPECT_EQ(w.clock->tag, FlappyWallPlanner::kFirstClockTag + clocks++);
                EXPECT_TRUE(w.clock->at.x >= x + 250 && w.clock->at.x <= x + 275);
                const float y = w.clock->at.y;
                // The clock sits either low or high: a height between 400 and 550 belongs to
                // neither band and fails.
                EXPECT_TRUE((y >= 550 && y <= 700) || (y >= 300 && y <= 400)) << y;
            }
            if (w.boost) {
                EXPECT_EQ(w.boost->tag, FlappyWallPlanner::kFirstBoostTag + boosts++);
                EXPECT_TRUE(w.boost->at.x >= x + 300 && w.boost->at.x <= x + 350) << w.boost->at.x - x;
                EXPECT_TRUE(w.boost->at.y >= 450 && w.boost->at.y <= 490) << w.boost->at.y;
            }
            x = planner.nextWallX();
        }
        EXPECT_EQ(formations.size(), 7u) << "every formation comes up";
        // About 2 boxes in 10 carry a clock, 1 rock in 6 a boost.
        EXPECT_TRUE(clocks > 20 && clocks < 70) << clocks;
        // Each seed gives 200 boxes and 200 rocks, so about 40 clocks and 33 boosts are expected;
        // the wide limits leave room for chance.
        EXPECT_TRUE(boosts > 15 && boosts < 60) << boosts;
        EXPECT_EQ(planner.nextCheeseTag(), cheeseTag);
    }
}

// --- the level in play -------------------------------------------------------------------

struct Level15Test : level_test::LevelFixture<FlappyFruit, L15_Hint> {
    Level15Test() : LevelFixture(15) {}

    /// Positions in reference units of the level's world.
    static float rx(float points) { return points / ref::sx(); }
    // Divides by the scale of its own axis, the reverse of ref::y(), so the checks can be written
    // in reference units whatever the window's size in points.
    static float ry(float points) { return points / ref::sy(); }
    float shipY() const { return ry(level->ship()->getPositionY()); }
    float pacerX() const { return rx(level->pacer()->getPositionX()); }
    std::string timeLabel() const { return level->topPanel().TimeLabel()->getString(); }
    /// Moves every wall, piece and extra out of the ship's way.
    void clearTheWay() {
        // Only the height changes. The x positions stay as planned, so whatever depends on how far
        // behind or ahead a node lies still sees it in place.
        for (SpriteBatchNode* batch : {level->boxBatch(), level->rockBatch()})
            for (Node* n : batch->getChildren()) n->setPositionY(ref::y(100000));
        // The pieces and extras share the layer with other nodes of the level; the tag limit picks
        // them out and leaves the rest where it is.
        for (Node* n : level->getChildren())
            if (n->getTag() >= FlappyWallPlanner::kFirstCheeseTag) n->setPositionY(ref::y(100000));
    }
    /// Clears the way every second from now on (walls keep coming).
    void flyClear(float seconds) {
        // Works in quarter seconds, clearing before each one, so a wall planned during a step
        // stays in place until the next step at the latest. Times round up to whole quarters:
        // flyClear(1.1f) runs five of them, 1.25 s.
        for (float t = 0; t < seconds; t += 0.25f) {
            clearTheWay();
            advance(0.25f);
        }
    }
    /// Puts node on the hit box (a child of the layer or of a batch at the origin).
    void onHitBox(Node* node, Vec2 offset = {}) { node->setPosition(level->hitBox()->getPosition() + offset); }
    /// Taps the screen's place of the help button (the panel stays put on screen).
    void tapHelp() { tapRef(857, 635); }
    int panels() const { return int(nodesOfType<CompleteScreen>().size()); }
};

TEST_F(Level15Test, NothingMovesBeforeTheFirstTapWhichStartsTheFlight) {
    enter();
    EXPECT_EQ(Current_Level, 15);
    EXPECT_NEAR(pacerX(), 512, 1e-3);
    EXPECT_NEAR(rx(level->ship()->getPositionX()), 312, 1e-3);
    EXPECT_NEAR(shipY(), 234, 1e-3);
    // The set-up has already placed five walls, three boxes and two rocks. It ends on a box, so
    // the next wall made is a rock.
    EXPECT_EQ(level->walls().nextBoxTag(), FlappyWallPlanner::kFirstBoxTag + 3);
    EXPECT_EQ(level->walls().nextRockTag(), FlappyWallPlanner::kFirstRockTag + 2);
    EXPECT_EQ(int(level->backgroundBatch()->getChildrenCount()), FlappyFruit::kTileCount);
    EXPECT_EQ(timeLabel(), "20");
    EXPECT_EQ(level->topPanel().colonLabel()->getString(), "0:");
    // Time alone must start neither the pacer nor the countdown, so two seconds pass without a
    // touch.
    advance(2);
    EXPECT_NEAR(pacerX(), 512, 1e-3);
    EXPECT_FALSE(level->clockStarted());

    // Has to come before the tap, or the walls from the set-up could be hit during the flight and
    // disturb the heights measured below.
    clearTheWay();
    tapRef(600, 300);
    EXPECT_TRUE(level->flying());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_EQ(audio().playCount("bounce ratty.mp3"), 1);
    advance(0.2f);
    EXPECT_NEAR(shipY(), 284, 0.5) << "50 up in 0.2 s";
    flyClear(1.5f);
    EXPECT_NEAR(shipY(), 200, 0.5) << "then down to 200";
    // The camera keeps the pacer at the window's centre, the ship and panel in place.
    EXPECT_NEAR(level->getPositionX() + level->pacer()->getPositionX(), 240, 1e-3);
    // The layer's x plus a node's own x is the node's place on screen. Ship and panel travel
    // through the world with the pacer, so these sums must stay at their starting values.
    EXPECT_NEAR(level->getPositionX() + level->ship()->getPositionX(), ref::x(312), 1e-3);
    EXPECT_NEAR(level->getPositionX() + level->topPanel().helpMenu()->getPositionX(), ref::x(857), 1e-3);
    EXPECT_EQ(level->getPositionY(), 0);
}

TEST_F(Level15Test, ATapAboveSevenHundredTwentySendsTheShipDown) {
    enter();
    clearTheWay();
    tapRef(500, 400);
    // The first tap's rise and fall is still running and would carry the ship away from the height
    // set next.
    level->ship()->stopAllActions();
    level->ship()->setPositionY(ref::y(730));
    tapRef(500, 400);
    // Six quarter seconds, 1.5 s in all, which is enough for the ship to come down from 730 to 0.
    flyClear(1.4f);
    EXPECT_NEAR(shipY(), 0, 0.5);
}

TEST_F(Level15Test, ThePacerCoversNineHundredUnitsASecondAtAnyFrameRate) {
    for (float dt : {1.f / 60, 1.f / 30, 1.f / 144}) {
        enter();
        clearTheWay();
        tapRef(500, 400);
        const float x0 = pacerX();
        // Adding a half before the cut to int rounds to the nearest count, so a quotient just
        // under 60 still gives 60 frames. Each rate then runs for one second: 60, 30 or 144
        // frames.
        const int frames = int(1.f / dt + 0.5f);
        for (int i = 0; i < frames; ++i) director().runFrame(dt);
        EXPECT_NEAR(pacerX() - x0, 900, 1) << "frame " << dt;
    }
}

TEST_F(Level15Test, AnObstacleAheadIsKnockedOnceAndAPassedOneCausesNothing) {
    enter();
    clearTheWay();
    tapRef(500, 400);
    step(1);
    Node* box = level->boxBatch()->getChildByTag(FlappyWallPlanner::kFirstBoxTag);
    Node* rock = level->rockBatch()->getChildByTag(FlappyWallPlanner::kFirstRockTag);
    // The offsets are in points from the hit box. A negative x means the obstacle has been passed,
    // which must count for nothing even though the two still overlap.
    onHitBox(box, {-10, 0});  // overlapping but behind
    // A single point behind is already enough, and the flight only widens it.
    onHitBox(rock, {-1, 20});
    step(3);
    EXPECT_EQ(audio().playCount("accident.mp3"), 0);
    EXPECT_EQ(box->numberOfRunningActions(), 0u);

    // At normal speed a frame covers 900 / 60 = 15 units, about 7 points in this 480 point window,
    // so 40 points still leave the box in front when the hit is tested.
    onHitBox(box, {40, 0});  // still ahead after this frame's advance
    step(1);
    EXPECT_EQ(audio().playCount("accident.mp3"), 1);
    EXPECT_EQ(level->speedLevel(), 1);
    // Putting the box back each frame undoes the movement of its knock, so only its having been
    // knocked can keep the sound from playing again.
    for (int i = 0; i < 10; ++i) {  // knocked, it still overlaps for a while
        onHitBox(box, {40, 0});  // still ahead after this frame's advance
        step(1);
    }
    EXPECT_EQ(audio().playCount("accident.mp3"), 1) << "a knocked box fires once";
    advance(0.6f);
    EXPECT_FALSE(box->isVisible());
    // Once the knock is over the box is parked far above the world, where the hit box can't meet
    // it.
    EXPECT_GT(box->getPositionY(), ref::y(1e8f));
}

TEST_F(Level15Test, TwoCheesesOnTheHitBoxAreCollectedOnConsecutiveFrames) {
    enter();
    clearTheWay();
    tapRef(500, 400);
    step(1);
    // The lowest tag the collision test still looks at; this piece and the one with the next tag
    // are both within its scan.
    const int first = level->firstCheeseScanned();
    Node* a = level->getChildByTag(first);
    Node* b = level->getChildByTag(first + 1);
    onHitBox(a);
    onHitBox(b);
    const float bar = level->cheeseBar().percentage();
    step(1);
    EXPECT_EQ(Current_Level_Score, 1);
    // One frame takes one cheese. Which of the two goes first is left open; the check only asks
    // that exactly one of them is hidden.
    EXPECT_NE(a->isVisible(), b->isVisible());
    step(1);
    EXPECT_EQ(Current_Level_Score, 2);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // Each cheese adds 0.2 to the bar, so two of them make 0.4.
    EXPECT_NEAR(level->cheeseBar().percentage(), bar + 0.4f, 1e-4);
    EXPECT_EQ(audio().playCount("coin collect.mp3"), 2);
    EXPECT_EQ(audio().playCount("point collect.mp3"), 2);
    EXPECT_EQ(audio().playCount("ballon burst.mp3"), 0) << "tags below 75000";
    step(5);
    EXPECT_EQ(Current_Level_Score, 2) << "a hidden cheese is not taken again";
}

TEST_F(Level15Test, TheCleanUpRemovesCheeseBehindAndLeavesNoneUnscanned) {
    enter();
    clearTheWay();
    tapRef(500, 400);
    step(1);
    const int first = level->firstCheeseScanned();
    Node* ahead = level->getChildByTag(first);
    Node* behind = level->getChildByTag(first + 1);
    const Vec2 hit = level->hitBox()->getPosition();
    // Far enough ahead and above to be neither collected nor cleaned up.
    ahead->setPosition(hit + Vec2(ref::x(600), ref::y(300)));
    // 450 units behind is just past the 400 the clean-up allows.
    behind->setPosition(hit - Vec2(ref::x(450), 0));
    // Called directly, so the result doesn't depend on when the level's own clean-up next runs.
    level->fun_Remove_Fruit();
    EXPECT_EQ(level->getChildByTag(first + 1), nullptr);
    // Removing the piece with the higher tag must not move the start of the scan past a lower one
    // still ahead, or that cheese could never be collected.
    EXPECT_EQ(level->firstCheeseScanned(), first) << "the piece ahead is still looked at";
    onHitBox(ahead);
    step(1);
    EXPECT_EQ(Current_Level_Score, 1);
    ahead->setPosition(hit - Vec2(ref::x(1000), 0));
    level->fun_Remove_Fruit();
    EXPECT_EQ(level->getChildByTag(first), nullptr);
    // With both pieces gone the scan may start at first + 2 or later, so it no longer asks for
    // tags that have been removed.
    EXPECT_GE(level->firstCheeseScanned(), first + 2);
}

TEST_F(Level15Test, AClockAddsSixSecondsAndABoostLastsThreeSecondsWithoutAddingUp) {
    enter();
    level->Create_Wall();  // a rock
    ASSERT_TRUE(level->walls().boxIsNext());
    // A box whose clock comes on the draw of 3 (k - 1 = 2), then a rock with a boost.
    scriptRandom({0, 0, 0, 2, 0, 0});
    // Scripted draws take the place of chance, since only about 2 boxes in 10 carry a clock and 1
    // rock in 6 a boost. The script has to be set right before the wall it is meant for.
    level->Create_Wall();
    scriptRandom({0, 0, 0, 3, 0, 0});
    level->Create_Wall();
    ASSERT_GT(level->walls().nextClockTag(), FlappyWallPlanner::kFirstClockTag);
    const int boosts = level->walls().nextBoostTag() - FlappyWallPlanner::kFirstBoostTag;
    ASSERT_GE(boosts, 1);
    clearTheWay();
    tapRef(500, 400);
    step(1);

    // The tag before the next free one belongs to the clock made last, so this holds whether or
    // not the walls of the set-up brought clocks too.
    Node* clock = level->getChildByTag(level->walls().nextClockTag() - 1);
    onHitBox(clock);
    step(1);
    // The countdown has not ticked yet, so the 20 seconds at the start become 20 + 6 = 26.
    EXPECT_EQ(level->time(), 26);
    EXPECT_EQ(timeLabel(), "26");
    EXPECT_EQ(audio().playCount("time collect.mp3"), 1);
    // A taken clock is not removed but moved far off to the right, which keeps it from being met
    // again on the next frame.
    EXPECT_GT(clock->getPositionX(), ref::x(1e6f));
    step(1);
    EXPECT_EQ(level->time(), 26) << "taken once";

    Node* boost = level->getChildByTag(level->walls().nextBoostTag() - 1);
    onHitBox(boost);
    step(1);
    EXPECT_EQ(level->speedLevel(), 2);
    float x0 = pacerX();
    step(1);
    // 25 units in a frame of 1/60 s is 1500 a second, against 900 at normal speed.
    EXPECT_NEAR(pacerX() - x0, 25, 1e-2);
    flyClear(2.f);
    // The node already taken serves again as the second boost. It comes about 2 s after the first,
    // so a restarted count would hold the higher speed until about 5 s.
    onHitBox(boost);  // a second boost inside the three seconds
    step(1);
    EXPECT_EQ(level->speedLevel(), 2);
    // Rounds up to 1.25 s, which brings the time since the first boost to about 3.3 s: past its
    // own end, but well before the end a restarted count would have.
    flyClear(1.1f);
    EXPECT_EQ(level->speedLevel(), 1) << "the first boost's end stands";

    // An obstacle ends a boost at once.
    onHitBox(boost);
    step(1);
    ASSERT_EQ(level->speedLevel(), 2);
    Node* box = level->boxBatch()->getChildByTag(FlappyWallPlanner::kFirstBoxTag);
    // A boosted frame covers 25 units, about 12 points, so 40 points still keep the box ahead.
    onHitBox(box, {40, 0});  // still ahead after this frame's advance
    step(1);
    EXPECT_EQ(level->speedLevel(), 1);
}

TEST_F(Level15Test, TheCountdownRunsFromNineteenToZeroAndEndsOnceOnTheNextTick) {
    enter();
    tapRef(500, 400);
    std::vector<std::string> labels;
    // Twenty ticks take the label from 19 down to 0. The panel must stay away even on the last of
    // them, because reaching 0 does not yet end the level.
    for (int tick = 1; tick <= 20; ++tick) {
        flyClear(1.f);
        labels.push_back(timeLabel());
        ASSERT_EQ(panels(), 0) << "tick " << tick;
    }
    EXPECT_EQ(labels.front(), "19");
    EXPECT_EQ(labels.back(), "0");
    // The 21st tick finds the time used up and ends the level in place of counting on to -1.
    flyClear(1.f);
    EXPECT_EQ(timeLabel(), "0") << "nothing negative is shown";
    EXPECT_TRUE(level->hasEnded());
    ASSERT_EQ(panels(), 1);
    EXPECT_NEAR(shipY(), 140, 1e-3);
    // The panel covers the window where the camera stands.
    CompleteScreen* panel = nodesOfType<CompleteScreen>().front();
    // The panel is placed in the moving layer, so the layer's own x has to be added to get its
    // place on screen.
    EXPECT_NEAR(panel->getPositionX() + level->getPositionX(), -ref::x(1), 1e-3);

    // The end's own extra score step counted into the best (no cheese: 1).
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_EQ(Settings::instance().getIntegerForKey("L15_Earn_Score", 0), 1);

    // After the end taps move nothing, and help -> close ends nothing again.
    const float x = level->pacer()->getPositionX();
    tapRef(500, 400);
    advance(1.f);
    EXPECT_NEAR(shipY(), 140, 1e-3);
    // Closing the hint normally sets the flight going again. Three rounds of it after the end must
    // not move the pacer, add to the score or bring up a second panel.
    for (int i = 0; i < 3; ++i) {
        tapHelp();
        advance(0.5f);
        tapRef(500, 400);  // closes the hint
        advance(1.5f);
    }
    EXPECT_EQ(panels(), 1);
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_EQ(Settings::instance().getIntegerForKey("L15_Earn_Score", 0), 1);
    EXPECT_EQ(level->pacer()->getPositionX(), x);
    EXPECT_NEAR(shipY(), 140, 1e-3);
    EXPECT_FALSE(level->hintOverlay().isShown());
}

TEST_F(Level15Test, TheTapThatClosesTheFirstPlayHintLiftsTheShip) {
    // Entering with a hint count of 0 makes this a first play, which opens with the hint on
    // screen.
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_EQ(L15_Hint, 1);
    EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());
    clearTheWay();
    // One tap has two effects: it closes the hint and also counts as the first tap of the flight.
    // From 234 the ship then rises by 50 to 284.
    tapRef(300, 300);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_TRUE(level->flying());
    EXPECT_TRUE(level->topPanel().helpMenu()->isTouchEnabled());
    advance(0.2f);
    EXPECT_NEAR(shipY(), 284, 0.5);
}

TEST_F(Level15Test, UnderHelpThePacerCollisionsCountdownAndWallsStandStill) {
    // Help as the very first touch does not start the flight beneath it.
    enter();
    tapHelp();
    ASSERT_TRUE(level->hintOverlay().isShown());
    EXPECT_FALSE(level->flying());
    EXPECT_FALSE(level->clockStarted());
    EXPECT_EQ(audio().playCount("bounce ratty.mp3"), 0);
    advance(1.f);
    EXPECT_NEAR(shipY(), 234, 1e-3);
    tapRef(500, 400);  // closes it and flies, as at first play
    EXPECT_TRUE(level->flying());
    EXPECT_FALSE(level->hintOverlay().isShown());

    // Help while flying.
    flyClear(2.f);
    tapHelp();
    ASSERT_TRUE(level->heldForHelp());
    const float x = pacerX();
    const std::string label = timeLabel();
    // The sum of both next tags grows by one with any new wall, box or rock, so one number shows
    // whether walls were made under the hint.
    const int walls = level->walls().nextBoxTag() + level->walls().nextRockTag();
    // In flight this cheese would be taken on the next frame; here it has to wait until the hint
    // is closed.
    onHitBox(level->getChildByTag(level->firstCheeseScanned()));
    advance(3.f);
    // Compared exactly, without a tolerance, because a held pacer must not move at all.
    EXPECT_EQ(pacerX(), x);
    EXPECT_EQ(timeLabel(), label);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_EQ(level->walls().nextBoxTag() + level->walls().nextRockTag(), walls);
    // The hint stands at the camera.
    EXPECT_NEAR(level->hintOverlay().picture()->getPositionX(), level->pacer()->getPositionX(), 1e-3);

    tapRef(500, 400);
    EXPECT_FALSE(level->heldForHelp());
    step(2);
    EXPECT_GT(pacerX(), x);
    EXPECT_EQ(Current_Level_Score, 1) << "the cheese waiting on the hit box";
    // A little over one second, so that at least one countdown tick falls within it.
    advance(1.05f);
    EXPECT_NE(timeLabel(), label);
}

TEST_F(Level15Test, AFiveMinuteFlightWithClocksKeepsTheWorldBounded) {
    enter();
    tapRef(500, 400);
    // Stays null until the planner brings its first clock. Taken clocks remain in the layer, so
    // the same node can be used for the whole flight.
    Node* clock = nullptr;
    int stale = 0;
    size_t cheeseAtOneMinute = 0, cheese = 0;
    for (int second = 0; second < 300; ++second) {
        // Each clock gives 6 seconds for the 5 that pass, so the countdown gains about one second
        // per round and can't run out.
        if (second % 5 == 0) {
            // A clock every five seconds keeps the flight going.
            if (!clock && level->walls().nextClockTag() > FlappyWallPlanner::kFirstClockTag)
                clock = level->getChildByTag(FlappyWallPlanner::kFirstClockTag);
            if (clock) onHitBox(clock);
        }
        if (second % 2 == 0) tapRef(500, 400);
        advance(1.f);
        ASSERT_FALSE(level->hasEnded()) << "second " << second;
        // The clean-up runs every second: nothing lies further behind than
        // its 400 units and one second of boosted flight.
        const float oldest = level->hitBox()->getPositionX() - ref::x(400 + 1500);
        // Counted afresh every second, so after the loop it holds the number at the end of the
        // flight.
        cheese = 0;
        for (Node* n : level->getChildren()) {
            // Cheese tags lie from kFirstCheeseTag up to just below kFirstClockTag; anything
            // outside that range is another kind of node.
            if (n->getTag() < FlappyWallPlanner::kFirstCheeseTag || n->getTag() >= FlappyWallPlanner::kFirstClockTag)
                continue;
            ++cheese;
            stale += n->getPositionX() < oldest;
        }
        if (second == 60) cheeseAtOneMinute = cheese;
    }
    EXPECT_EQ(stale, 0) << "cheese behind the ship is cleaned up";
    // Walls come a little faster than the flight, so what waits ahead grows
    // slowly; what lies behind does not.
    EXPECT_LT(cheese, cheeseAtOneMinute + 250);
    // Obstacles stay (one wall a second), so do taken extras, far away; the
    // rest of the scene stays the same size.
    const size_t obstacles = level->boxBatch()->getChildrenCount() + level->rockBatch()->getChildrenCount();
    // Tags are handed out one by one, so the distance from the first tag to the next free one is
    // the number of extras made so far, taken ones included.
    const size_t extras = level->walls().nextClockTag() - FlappyWallPlanner::kFirstClockTag +
                          level->walls().nextBoostTag() - FlappyWallPlanner::kFirstBoostTag;
    EXPECT_LT(allNodes().size(), obstacles + extras + cheese + 150);
    // The tiles must be moved along and used again: five minutes of flight may not add a single
    // one.
    EXPECT_EQ(int(level->backgroundBatch()->getChildrenCount()), FlappyFruit::kTileCount);
    // The background still covers the window from edge to edge.
    const float left = level->pacer()->getPositionX() - 240, right = left + 480;
    bool coversLeft = false, coversRight = false;
    for (Node* tile : level->backgroundBatch()->getChildren()) {
        const Rect r = tile->boundingBox();
        // Each edge needs one tile whose box contains it, and the two edges may be covered by
        // different tiles.
        coversLeft |= r.minX() <= left && r.maxX() >= left;
        coversRight |= r.minX() <= right && r.maxX() >= right;
    }
    EXPECT_TRUE(coversLeft);
    EXPECT_TRUE(coversRight);
}

TEST_F(Level15Test, TheLevelTableOpensTheFlight) {
    enterFromTheTable();
    ASSERT_NE(level, nullptr);
    // The character rides on the ship as the child with tag 1, and the global ch1 must point to
    // that same node.
    EXPECT_EQ(ch1, dynamic_cast<Character*>(level->ship()->getChildByTag(1)));
}

TEST_F(Level15Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // Each row pairs a language code with the texts expected for it. French has none of its own
    // and falls back to the English ones.
    expectTextsByLanguage({
        {"en", "Collect the Cheese!\nTap to fly higher!", 50, "+6 \n Seconds"},
        {"es", "Recoger el queso!\nToque para volar más alto!", 35, "+6 \n segundos"},
        {"ru", "Собрать сыр!\nНажмите, чтобы летать выше!", 35, "+6 \n секунды"},
        {"ja", "チーズを収集!\n高く飛ぶためにタップ!", 35, "+6 \n 秒"},
        {"fr", "Collect the Cheese!\nTap to fly higher!", 50, "+6 \n Seconds"},
    });
}

}  // namespace
