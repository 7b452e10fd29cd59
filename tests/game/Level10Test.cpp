// Level 10, the lane drive: what starts it, the lane buttons at the edges,
// which objects the car meets, the score of passed hurdles, the boost, a long
// run, and what the end, pause and the back key do to the driving loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Globals.h"
#include "LevelScreen.h"
#include "LevelTestSupport.h"
#include "Lv_10.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {

// A run that outlasts the clock: the test sets the time back now and then.
class EndlessLane : public Lv_10 {
public:
    // Builds the scene around this subclass, which is what makes the tests' static_cast of level
    // to EndlessLane valid after enter<EndlessLane>().
    static Scene* scene() { return sceneOf<EndlessLane>(); }
    // Writes the remaining seconds directly. One call lasts only until the clock has run down
    // again, so a long run repeats it.
    void holdClockAt(int seconds) { setTime(seconds); }
};

// Button centres in reference units, handed to tapRef. They mirror each other about the middle of
// the 1024-unit frame.
constexpr Vec2 kUp{140, 150};
constexpr Vec2 kDown{884, 150};
// Clear of both lane buttons, so a tap here can start the drive but cannot ask for a lane change.
constexpr Vec2 kEmptySpot{600, 500};
const char* const kDriving = "new_driving.mp3";

// Fixture for level 10. The helpers set up meetings by hand, by finding an object, clearing the
// rest and placing it at the car, so a test need not wait for the random road to bring one.
struct Level10Test : level_test::LevelFixture<Lv_10, L10_Hint> {
    Level10Test() : LevelFixture(10) {}

    void press(Vec2 button) { tapRef(button.x, button.y); }
    float carY() const { return level->car()->getPositionY(); }
    /// Takes every object but `keep` off the road, so nothing but what a
    /// test places meets the car.
    void clearRoad(const Sprite* keep = nullptr, const Sprite* keep2 = nullptr) {
        // Tags run from firstTag up to but not including nextTag. A null object is skipped: it is
        // either gone already or still waiting as a record. Such records survive this call and
        // turn into sprites later, so a test that drives on must clear again.
        for (RoadObject kind : {RoadObject::Hurdle, RoadObject::Clock, RoadObject::Arrow})
            for (int tag = level->firstTag(kind); tag < level->nextTag(kind); ++tag)
                if (Sprite* o = level->object(tag); o && o != keep && o != keep2) o->removeFromParent();
    }
    /// Holds an object still, up in lane 3 where the lane-1 car cannot meet it.
    static void holdAway(Sprite* o) {
        // Actions are stopped first, since a running one could carry the object off the spot it is
        // given next. The road can still move it, so callers that drive on repeat this before each
        // frame.
        o->stopAllActions();
        o->setPosition(ref::pt(900, 605));
    }
    /// The first shown object of a kind that is a sprite (other than
    /// `besides`, held away meanwhile), reached by driving on.
    Sprite* nextSpriteOf(RoadObject kind, Sprite* besides = nullptr) {
        // The limit is 3600 frames, one minute at 60 frames a second. After that the result is
        // nullptr, which callers have to check.
        for (int frames = 0; frames < 60 * 60; ++frames) {
            // Hidden objects, such as a clock already picked up, and those past the left edge do
            // not count. A sprite still off to the right does, so the result need not be on screen
            // yet.
            for (int tag = level->firstTag(kind); tag < level->nextTag(kind); ++tag)
                if (Sprite* o = level->object(tag); o && o != besides && o->isVisible() && o->getPositionX() > 0)
                    return o;
            // Repeated before every frame, otherwise the road would carry the held object away, or
            // the car would meet it, while the other one is awaited.
            if (besides) holdAway(besides);
            step(1);
        }
        return nullptr;
    }
    /// Puts an object where the car meets it, at the lane line y (reference units).
    void placeAtCar(Sprite* o, float laneY) {
        // Takes the car's own x, so the pictures overlap and only laneY decides whether the two
        // meet. The lane lines for objects are 300, 455 and 605, not the car's own 355, 495 and
        // 635.
        o->stopAllActions();
        o->setPosition(level->car()->getPositionX(), ref::y(laneY));
    }
    // Reads the boost from the scheduler: it counts as on for as long as fun_SpeedAction is
    // scheduled.
    bool boosted() const { return level->isScheduled(schedule_selector(Lv_10::fun_SpeedAction)); }
    // Looks the loop up by the level's current sound id, which changes with each lane change. A
    // stopped loop has no entry, and an entry that is paused, not looping or of another file does
    // not count either.
    bool loopSounding() const {
        auto& effects = const_cast<Level10Test*>(this)->audio().activeEffects();
        auto it = effects.find(level->drivingSoundId());
        return it != effects.end() && it->second.file == kDriving && it->second.loop && !it->second.paused;
    }
};

TEST_F(Level10Test, SetUpBuildsTheRoadTheCarAndTheFirstHurdleAndWaits) {
    enter();
    EXPECT_EQ(Current_Level, 10);
    EXPECT_EQ(level->lane(), 1);
    EXPECT_FALSE(level->gameStarted());
    EXPECT_NEAR(carY(), ref::y(355), 1e-3);
    EXPECT_NEAR(level->frontTyre()->getPositionY(), ref::y(276), 1e-3);
    for (int i = 0; i < 3; ++i) {
        const Sprite* t = level->tile(i);
        // Each tile starts where the one before it ends, so the road shows no gap or overlap at
        // the three joins.
        EXPECT_NEAR(level->tile(i + 1)->getPositionX(), t->getPositionX() + t->boundingBox().size.width, 1e-3);
        // With i = 0 and 2 the checked tiles have index 1 and 3, the second and fourth, and must
        // be flipped; with i = 1 the third must not be.
        EXPECT_EQ(level->tile(i + 1)->isFlipX(), i % 2 == 0) << "tiles 2 and 4 are mirrored";
    }
    Sprite* first = level->object(Lv_10::kHurdleTagBase);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), ref::pt(2024, 300));
    EXPECT_EQ(level->nextTag(RoadObject::Hurdle), Lv_10::kHurdleTagBase + 1);
    EXPECT_NEAR(level->cheeseBar().percentage(), 0.1f, 1e-6);
    // Three seconds without a touch. Both the clock and the hurdle have to stand still, as either
    // could start without the other.
    advance(3);
    EXPECT_FALSE(level->clockStarted()) << "the road stands until the first touch";
    EXPECT_EQ(first->getPosition(), ref::pt(2024, 300));
}

TEST_F(Level10Test, TheFirstTouchOrLanePressStartsTheGameOnce) {
    // Down in lane 1 starts the drive but neither moves the car nor clicks.
    enter();
    press(kDown);
    EXPECT_TRUE(level->gameStarted());
    EXPECT_TRUE(level->clockStarted());
    EXPECT_EQ(level->lane(), 1);
    EXPECT_NEAR(carY(), ref::y(355), 1e-3);
    EXPECT_EQ(audio().playCount("more button.mp3"), 0);
    EXPECT_EQ(audio().playCount(kDriving), 1);
    EXPECT_TRUE(loopSounding());

    // A touch anywhere starts it as well; later touches start nothing more.
    enter();
    // Drops the sounds recorded so far, so the single loop start expected below belongs to this
    // second run.
    audio().clearEvents();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(level->gameStarted());
    EXPECT_EQ(audio().playCount(kDriving), 1);
}

TEST_F(Level10Test, UpAndDownMoveOneLaneAndStopAtTheEdges) {
    enter();
    // Already at the bottom lane, so this press starts the drive and leaves the car in lane 1,
    // where the table begins.
    press(kDown);  // starts the game
    struct LanePress {
        Vec2 button;
        int lane;
        float carY;  // reference units
        bool moved;
    };
    // Goes up through all lanes and back, with one press too many at each end. The car's lines lie
    // 140 units apart: 355, 495, 635.
    const LanePress kPresses[] = {
        {kUp, 2, 495, true},    {kUp, 3, 635, true},   {kUp, 3, 635, false},
        {kDown, 2, 495, true},  {kDown, 1, 355, true}, {kDown, 1, 355, false},
    };
    for (const LanePress& p : kPresses) {
        audio().clearEvents();
        // The id tells a restarted loop from one that kept playing, which loopSounding alone
        // cannot.
        const unsigned before = level->drivingSoundId();
        press(p.button);
        EXPECT_EQ(level->lane(), p.lane);
        EXPECT_NEAR(carY(), ref::y(p.carY), 1e-3);
        // The parts keep a fixed distance below the car: with the car at 355 the front tyre is at
        // 276, 79 lower. A lane change has to move them all, or the car comes apart.
        EXPECT_NEAR(level->frontTyre()->getPositionY(), carY() - ref::y(79), 1e-3);
        EXPECT_NEAR(level->backTyre()->getPositionY(), carY() - ref::y(80), 1e-3);
        EXPECT_NEAR(level->shadow()->getPositionY(), carY() - ref::y(80), 1e-3);
        // The mouse's y is measured from lane 1, not from the road: 0, 140 and 280 for lanes 1 to
        // 3.
        EXPECT_NEAR(level->mouse()->getPositionY(), ref::y(p.carY - 355), 1e-3) << "the mouse rides along";
        EXPECT_EQ(audio().playCount("more button.mp3"), p.moved ? 1 : 0);
        EXPECT_EQ(level->drivingSoundId() != before, p.moved) << "a lane change restarts the loop";
        EXPECT_TRUE(loopSounding());
        advance(0.3f);
    }
}

TEST_F(Level10Test, OnlyObjectsInTheCarsLaneAreMetEvenWhenThePicturesOverlap) {
    struct MeetCase {
        int carLane;
        float clockY;  // reference units
        bool picked;
    };
    // A lane-2 clock overlaps the lane-1 car's picture, a lane-3 clock the
    // lane-2 car's.
    const MeetCase kCases[] = {
        {1, 300, true}, {1, 455, false}, {1, 301, false}, {2, 455, true}, {2, 605, false}, {3, 605, true},
    };
    // Each case starts a new level. The 301 case shows how strict the lane test is: one unit off
    // the 300 line and the lane-1 car passes the clock by.
    for (const MeetCase& c : kCases) {
        enter();
        press(kDown);
        // Lane 1 needs no press, lane 3 needs two.
        for (int lane = 1; lane < c.carLane; ++lane) press(kUp);
        Sprite* clock = nextSpriteOf(RoadObject::Clock);
        ASSERT_NE(clock, nullptr);
        clearRoad(clock);
        placeAtCar(clock, c.clockY);
        // Required in the missed cases too: without an overlap, a clock that is not picked up
        // would prove nothing about lanes.
        ASSERT_TRUE(level->car()->boundingBox().intersectsRect(clock->boundingBox()));
        const int time = level->time();
        // Called directly, so no frame moves the road between placing the clock and checking it.
        level->fun_Check_InterSect(0);
        EXPECT_EQ(level->time(), c.picked ? time + 4 : time) << "lane " << c.carLane << ", y " << c.clockY;
        // The time changes within the check itself, while the clock's picture is looked at one
        // frame later.
        step(1);
        EXPECT_EQ(clock->isVisible(), !c.picked);
    }
}

TEST_F(Level10Test, ACrashedHurdleStillCountsOncePastTheLeftEdgeAndAfterItIsGone) {
    enter();
    press(kDown);  // lane 1, where the first hurdle runs
    Sprite* first = level->object(Lv_10::kHurdleTagBase);
    ASSERT_NE(first, nullptr);
    // The test's own reference keeps the sprite alive after the level drops it, so its parent and
    // position can still be read. It is paired with the release further down.
    first->retain();
    // One counter serves all three loops below, so the crash must come within 5 seconds of driving
    // and the removal within 10 in total, not counting the advance calls.
    int frames = 0;
    while (audio().playCount("accident.mp3") == 0 && frames++ < 60 * 5) step(1);
    ASSERT_EQ(audio().playCount("accident.mp3"), 1) << "the car drove into the first hurdle";
    // Gives the crash movement time to finish: the hurdle ends upside down and more than 99 units
    // below its line.
    advance(0.6f);
    EXPECT_NEAR(first->getRotation(), 180, 1e-3);
    EXPECT_LT(first->getPositionY(), ref::y(300) - ref::y(99));

    while (first->getPositionX() >= 0 && frames++ < 60 * 10) step(1);
    advance(0.55f);  // the next fill
    // At least one, not exactly one, since further hurdles may have passed the edge by now.
    EXPECT_GE(Current_Level_Score, 1);
    // One passed hurdle is one percent of the bar, so the two numbers match below 100.
    EXPECT_EQ(level->cheeseBar().percentage(), float(Current_Level_Score));

    while (level->object(Lv_10::kHurdleTagBase) && frames++ < 60 * 10) step(1);
    EXPECT_EQ(level->object(Lv_10::kHurdleTagBase), nullptr) << "trimmed 200 units past the edge";
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_LT(first->getPositionX(), -ref::x(Lv_10::kTrimBehind) + 1e-3);
    first->release();
    EXPECT_GE(level->hurdlesRemoved(), 1);
    const int before = Current_Level_Score;
    // Another fill after the removal. The score must not drop when the hurdle can no longer be
    // found among the objects on the road.
    advance(0.55f);
    EXPECT_GE(Current_Level_Score, before) << "a removed hurdle keeps its point";
}

TEST_F(Level10Test, TwoArrowsThreeSecondsApartBoostUntilFiveSecondsAfterTheSecond) {
    enter<EndlessLane>();
    auto* run = static_cast<EndlessLane*>(level);
    press(kDown);
    // Both arrows are found before either is met. The first is held away while the road brings the
    // second, so the boost does not start early.
    Sprite* first = nextSpriteOf(RoadObject::Arrow);
    ASSERT_NE(first, nullptr);
    Sprite* second = nextSpriteOf(RoadObject::Arrow, first);
    ASSERT_NE(second, nullptr);
    // Drives on with nothing on the road but the arrow held for later.
    auto driveFor = [&](float seconds, Sprite* held) {
        // Rounds to whole frames: 4.75 seconds is 285 frames and 0.5 is 30.
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame) {
            // Needed in every frame, because records turn into sprites during the drive and a
            // stray hurdle would end the boost, while a stray arrow would lengthen it.
            clearRoad(held);
            if (held) holdAway(held);
            // Keeps the run from ending on time, which would stop the driving the test is
            // measuring.
            run->holdClockAt(20);
            step(1);
        }
    };
    auto meet = [&](Sprite* arrow) {
        placeAtCar(arrow, 300);
        level->fun_Check_InterSect(0);
    };
    clearRoad(first, second);
    holdAway(second);
    meet(first);
    EXPECT_TRUE(boosted());
    driveFor(3, second);
    meet(second);
    EXPECT_TRUE(boosted());
    // This is 7.75 seconds after the first arrow. A boost still timed from that one would have
    // ended at 5, so it shows that the second arrow restarts the count.
    driveFor(4.75f, nullptr);
    EXPECT_TRUE(boosted()) << "4.75 s after the second arrow";
    driveFor(0.5f, nullptr);
    EXPECT_FALSE(boosted()) << "5.25 s after it";
    // Ending the boost must leave the ordinary road movement running.
    EXPECT_TRUE(level->isScheduled(schedule_selector(Lv_10::fun_backGround_Move)));
}

TEST_F(Level10Test, AHurdleEndsTheBoostAtOnce) {
    enter();
    press(kDown);
    Sprite* arrow = nextSpriteOf(RoadObject::Arrow);
    ASSERT_NE(arrow, nullptr);
    Sprite* hurdle = nextSpriteOf(RoadObject::Hurdle, arrow);
    ASSERT_NE(hurdle, nullptr);
    clearRoad(arrow, hurdle);
    holdAway(hurdle);
    placeAtCar(arrow, 300);
    level->fun_Check_InterSect(0);
    ASSERT_TRUE(boosted());
    // Without this frame the arrow would still lie at the car during the next check and could be
    // met again together with the hurdle.
    step(1);  // the arrow is parked
    audio().clearEvents();
    placeAtCar(hurdle, 300);
    level->fun_Check_InterSect(0);
    // Checked right after the call with no frame between, so the boost has to end inside the check
    // itself.
    EXPECT_FALSE(boosted());
    EXPECT_EQ(audio().playCount("accident.mp3"), 1);
}

TEST_F(Level10Test, AHundredHurdlesFillTheBarAndTheScoreCountsOn) {
    enter<EndlessLane>();
    auto* run = static_cast<EndlessLane*>(level);
    press(kDown);
    while (Current_Level_Score < 110) {
        // Refilled before each 5-second stretch, so the clock stays well above zero until the
        // score is reached.
        run->holdClockAt(20);
        advance(5);
        // The bar must not be full early: at 99 points it still has to show less than 100.
        if (Current_Level_Score < 100) EXPECT_LT(level->cheeseBar().percentage(), 100.f);
    }
    // The score is 110 or more here, so this shows the bar capped while the points go on.
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
    EXPECT_FALSE(level->hasEnded());
}

TEST_F(Level10Test, ATenMinuteRunKeepsTheLevelSmall) {
    enter<EndlessLane>();
    auto* run = static_cast<EndlessLane*>(level);
    press(kDown);
    // The first ten seconds populate the road, so the node count taken next is that of a level in
    // full swing.
    advance(10);
    const std::size_t early = allNodes().size();
    std::size_t most = early;
    // 59 rounds of ten seconds, which with the first ten make 600. The highest sample is kept, so
    // growth in the middle of the run counts even if it shrinks again later.
    for (int s = 10; s < 600; s += 10) {
        run->holdClockAt(20);
        advance(10);
        most = std::max(most, allNodes().size());
    }
    EXPECT_LE(most, early + 30) << "objects behind the car go, objects far ahead wait as records";
    EXPECT_GT(level->hurdlesRemoved(), 300);
    EXPECT_GE(Current_Level_Score, level->hurdlesRemoved()) << "removed hurdles keep their points";
}

TEST_F(Level10Test, RecordsAheadBecomeSpritesWhereTheHorizonBegins) {
    enter();
    press(kDown);
    advance(1);
    ASSERT_GT(level->objectsAhead(), 0u);
    // nextTag is the number the next hurdle will get, so one less is the newest hurdle, the
    // farthest one ahead.
    const int tag = level->nextTag(RoadObject::Hurdle) - 1;
    EXPECT_EQ(level->object(tag), nullptr);
    // Unlike object, objectX also answers for a hurdle that is still only a record.
    float x = level->objectX(tag);
    EXPECT_GT(x, ref::x(Lv_10::kAheadHorizon));
    // It moves with the road while it waits, and shows up beyond the horizon's edge.
    const float before = x;
    advance(0.5f);
    EXPECT_LT(level->objectX(tag), before);
    int frames = 0;
    while (!level->object(tag) && frames++ < 60 * 30) step(1);
    ASSERT_NE(level->object(tag), nullptr);
    EXPECT_LE(level->object(tag)->getPositionX(), ref::x(Lv_10::kAheadHorizon));
    // Still to the right of the visible 1024 units, so the sprite does not pop up in view.
    EXPECT_GT(level->object(tag)->getPositionX(), ref::x(1024));
}

TEST_F(Level10Test, TheEndSilencesTheLoopAndTheLaneButtons) {
    enter();
    press(kDown);
    int frames = 0;
    // Clearing is repeated every half second because new objects keep arriving, and each clock met
    // would add 4 seconds and put off the end.
    while (!level->hasEnded() && frames++ < 60 * 300) {
        clearRoad();  // no clocks: the run ends on time
        advance(0.5f);
    }
    ASSERT_TRUE(level->hasEnded());
    EXPECT_FALSE(loopSounding());
    EXPECT_FALSE(level->upMenu()->isTouchEnabled());
    EXPECT_FALSE(level->downMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_FALSE(level->topPanel().helpMenu()->isTouchEnabled());
    audio().clearEvents();
    // Taps where the button is, instead of calling its handler, so the disabled menu is what has
    // to hold the car in lane 1.
    press(kUp);
    EXPECT_EQ(level->lane(), 1);
    EXPECT_EQ(audio().playCount(kDriving), 0) << "no loop under the panel";
    EXPECT_FALSE(level->isScheduled(schedule_selector(Lv_10::fun_backGround_Move)));
}

TEST_F(Level10Test, PausingLeavesTheLoopPlayingTheBackKeySilencesIt) {
    enter();
    press(kDown);
    advance(1);
    tapNode(level->topPanel().pauseItem());
    advance(0.5f);
    EXPECT_TRUE(loopSounding()) << "the loop plays on under the pause screen";

    enter();
    press(kDown);
    advance(1);
    ASSERT_TRUE(loopSounding());
    backKey();
    // Checked before any frame runs: the sound has to stop with the key itself and not with the
    // change of screen that follows.
    EXPECT_TRUE(audio().activeEffects().empty()) << "silent at once";
    step(2);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
}

TEST_F(Level10Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // French stands for a language without texts of its own: its row repeats the English words and
    // size.
    expectTextsByLanguage({
        {"en", "Drive as far as you can!\nTap the buttons to change lanes.", 35, "+4 \n Seconds"},
        {"es", "Conducir tan lejos como puedas!\nToque los botones para cambiar de carril.", 25, "+4 \n segundos"},
        {"ru", "Привод, как далеко, как вы можете!\nНажмите на кнопки, чтобы перестроиться в другой ряд.", 20,
         "+4 \n секунды"},
        {"ja", "限りすることができますようにドライブ!\n車線を変更するボタンをタップします。", 25, "+4 \n 秒"},
        {"fr", "Drive as far as you can!\nTap the buttons to change lanes.", 35, "+4 \n Seconds"},
    }, [this] {
        enter(0);
        EXPECT_TRUE(level && level->hintOverlay().isShown()) << "the hint shows";
    });
}

}  // namespace
