// Level 5, "Launch the mouse": its stage table and bar, the deals, right and
// wrong taps, the half second between a deal's end and the next deal, and
// what a finger does to the mouse.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Globals.h"
#include "LevelTestSupport.h"
#include "Lv_5_Launch_the_Mouse.h"
#include "ReferenceFrame.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"

using namespace engine;
using L5 = Lv_5_Launch_the_Mouse;

namespace {

// --- tables ------------------------------------------------------------------------------

TEST(LaunchTables, DealsFollowTheStageTableAndNeverExceedTheTenAsteroids) {
    // The listed sizes fit 3 + stage / 2 in whole numbers, held at ten: stage 5 gives 3 + 2 = 5,
    // stage 13 gives 9 and stage 14 gives 10. A negative stage must still give the smallest deal,
    // so -1 expects 3.
    const std::pair<int, int> kCases[] = {{0, 3},   {1, 3},   {2, 4},   {5, 5},   {13, 9},  {14, 10}, {15, 10},
                                          {16, 10}, {17, 10}, {19, 10}, {20, 10}, {57, 10}, {-1, 3}};
    for (const auto& [stage, n] : kCases) EXPECT_EQ(L5::dealSize(stage), n) << "stage " << stage;
}

TEST(LaunchTables, TheBarRisesByBandsAndNotOnceFull) {
    // Pairs such as 19.9 and 20 stand on both sides of a band's edge, and the edge value belongs
    // to the band above it: 19.9 still steps 1.0 while 20 steps 2.0. At 100 the step is 0, which
    // is why a full bar stays where it is.
    const std::pair<float, double> kCases[] = {{0.1f, 1.0},  {19.9f, 1.0}, {20.f, 2.0}, {39.9f, 2.0},
                                               {40.f, 1.0},  {60.f, 0.8},  {79.9f, 0.8}, {80.f, 1.33},
                                               {99.9f, 1.33}, {100.f, 0.0}};
    for (const auto& [percent, step] : kCases) EXPECT_DOUBLE_EQ(L5::barStep(percent), step) << percent;
}

// --- the level in play ----------------------------------------------------------------------

constexpr Vec2 kEmptySpot{900, 120};  // no spot, no button, off the mouse
constexpr Vec2 kHelpButton{857, 635};

// The tests name asteroids by index, which is also the order in which the taps must come. The
// helpers turn an index into a point to touch, a spot to compare or a check of the running deal.
struct Level5Test : level_test::LoggedLevelFixture<L5, L5_Hint> {
    Level5Test() : LoggedLevelFixture(55) {}

    /// Enters level 5 and lets the first deal grow in; hint is L5_Hint at
    /// entry (1: the hint does not show).
    void enter(int hint = 1) {
        LoggedLevelFixture::enter(hint);
        // Without a level there is nothing to run. Half a second brings a new asteroid to full
        // scale; pointOn measures boxes, and those are smaller while the asteroid still grows.
        if (level) advance(0.5f);
    }
    Sprite* asteroid(int i) const { return level->asteroid(i); }
    /// A point of asteroid i's box that no lower asteroid's box holds, in
    /// design points (the layer stands at scale 1 here).
    Vec2 pointOn(int i) const {
        // The box is in the layer's own coordinates, so the overlap is tested there and only the
        // chosen point is converted for the touch.
        const Rect box = asteroid(i)->boundingBox();
        // Tries up to 25 points, the centre first, and keeps each at least 15 percent of the side
        // away from the box's edges.
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const Vec2 p(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy);
                bool covered = false;
                // Only lower indexes matter, because the lowest index wins a touch on overlapping
                // asteroids. A higher one in the same place does not take the tap away.
                for (int j = 0; j < i; ++j) covered = covered || asteroid(j)->boundingBox().containsPoint(p);
                if (!covered) return level->convertToWorldSpace(p);
            }
        // ADD_FAILURE marks the test as failed but lets it run on, since the ASSERT macros cannot
        // be used in a function that returns a value.
        ADD_FAILURE() << "asteroid " << i << " lies under lower ones";
        return level->convertToWorldSpace(box.origin);
    }
    void tapAsteroid(int i) { tap(pointOn(i)); }
    /// Taps the whole deal in order and waits for the next deal to grow in.
    void clearDeal() {
        // Read before the first tap, so the loop's limit stays that of the deal being cleared.
        const int n = level->dealt();
        for (int i = 0; i < n; ++i) tapAsteroid(i);
        // The next deal comes kShiftDelay after the last tap and then needs 0.5 s to grow in; 0.05
        // s is left over as a margin.
        advance(L5::kShiftDelay + 0.55f);
    }
    bool onSpot(int i) const {
        // L5::spot takes the spot's number, not the asteroid's. ref::pt converts its result before
        // it is compared with the sprite's position.
        const Vec2 spot = L5::spot(level->spotOf(i));
        return asteroid(i)->getPosition().distance(ref::pt(spot.x, spot.y)) < 1e-3f;
    }
    std::string timeText() const { return level->topPanel().TimeLabel()->getString(); }
    bool randomFacesScheduled() const {
        return level->isScheduled(schedule_selector(L5::fun_Random_Expression));
    }
    /// Checks one deal: decades ascending, labels, distinct spots, the
    /// dealt asteroids on theirs, the rest parked.
    void expectDeal(const char* when) {
        const int n = level->dealt();
        EXPECT_EQ(n, L5::dealSize(level->stage())) << when;
        EXPECT_EQ(level->nextIndex(), 0) << when;
        std::set<int> spots;
        // Looks at the parked asteroids' spots too: ten different values mean that no two
        // asteroids can share a spot, whatever the deal's size.
        for (int i = 0; i < L5::kAsteroidCount; ++i) spots.insert(level->spotOf(i));
        EXPECT_EQ(spots.size(), 10u) << when;
        for (int i = 0; i < n; ++i) {
            // Asteroid 0 gets 1 to 9, so zero is not allowed; asteroid 3 gets 30 to 39 and
            // asteroid 9 gets 90 to 99. The ranges do not overlap, so index order is also the
            // order from smallest to biggest.
            const int lo = i == 0 ? 1 : 10 * i, hi = i == 0 ? 9 : 10 * i + 9;
            EXPECT_GE(level->number(i), lo) << when << ", asteroid " << i;
            EXPECT_LE(level->number(i), hi) << when << ", asteroid " << i;
            EXPECT_EQ(level->numberLabel(i)->getString(), std::to_string(level->number(i))) << when;
            EXPECT_TRUE(onSpot(i)) << when << ", asteroid " << i;
            EXPECT_EQ(asteroid(i)->textureFileName(), "L5_Candy_5.png");
        }
        for (int i = n; i < L5::kAsteroidCount; ++i) EXPECT_TRUE(LevelFrame::isParked(asteroid(i))) << when;
    }
};

TEST_F(Level5Test, SetUpDealsThreeAsteroidsOneNumberPerDecadeOnDifferentSpots) {
    for (uint64_t seed : {1u, 2u, 3u, 77u}) {
        // The seed has to be set before enter, because the first deal is already drawn when enter
        // returns.
        seedRandom(seed);
        enter();
        EXPECT_EQ(Current_Level, 5);
        EXPECT_EQ(level->stage(), 0);
        EXPECT_EQ(level->dealt(), 3);
        expectDeal("first deal");
        EXPECT_TRUE(LevelFrame::isParked(level->feedback()));
        EXPECT_EQ(level->background()->textureFileName(), "L5_Bg_ipad.jpg");
        EXPECT_EQ(timeText(), "20");
        EXPECT_FALSE(level->clockStarted());
        EXPECT_NEAR(asteroid(0)->getScale(), ref::s(), 1e-4) << "grown in after 0.5 s";
    }
}

TEST_F(Level5Test, ATouchOnNoAsteroidOnlyMovesTheEyesAndStartsTheClock) {
    enter();
    LevelMouse* mouse = level->mouse();
    // Drops the sounds of the entry, so that the empty list below speaks for the touch alone.
    audio().clearEvents();
    EXPECT_TRUE(randomFacesScheduled());
    // The finger stays down until touchEndRef, and the checks in between see the level with a held
    // touch.
    touchBeginRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(level->clockStarted());
    EXPECT_NE(mouse->eyeballLeft->getPosition(), mouse->eyeRestLeft) << "the eyes follow the finger";
    EXPECT_FALSE(randomFacesScheduled()) << "no random face while the finger is down";
    EXPECT_EQ(level->nextIndex(), 0);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_TRUE(audio().playedEffects().empty());
    touchEndRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_TRUE(randomFacesScheduled());
    advance(0.25f);
    EXPECT_EQ(mouse->eyeballLeft->getPosition(), mouse->eyeRestLeft);
    EXPECT_FALSE(level->dealPending());
}

TEST_F(Level5Test, OverlappingAsteroidsGiveTheLowerIndex) {
    enter();
    // Puts asteroid 2 exactly on asteroid 0. If the higher index won, the tap would be a wrong
    // one: nextIndex would stay 0 and a new deal would be pending.
    asteroid(2)->setPosition(asteroid(0)->getPosition());
    tap(level->convertToWorldSpace(asteroid(0)->getPosition()));
    EXPECT_EQ(level->nextIndex(), 1) << "asteroid 0, the right one, was tapped";
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_FALSE(level->dealPending());
    EXPECT_EQ(audio().playCount("candy tap.mp3"), 1);
}

TEST_F(Level5Test, UnderTheBannerRoomATapHitsTheAsteroidWhereItIsShown) {
    // ScalePixels must be changed before enter, which fixes the layer's scale at 80 / 100 = 0.8.
    // Setting it back to 100 afterwards leaves this layer squeezed, as the next check shows.
    ScalePixels = 80;  // the layer is squeezed towards its top edge
    enter();
    ScalePixels = 100;
    ASSERT_NEAR(level->getScaleY(), 0.8f, 1e-6);
    for (int i = 0; i < 3; ++i) tapAsteroid(i);
    EXPECT_EQ(level->stage(), 1);
    EXPECT_EQ(Current_Level_Score, 3);
}

TEST_F(Level5Test, ASecondTouchDuringTheShrinkIsAWrongTapAndDealsTheStageAgain) {
    enter();
    // The point is kept because both taps must land on the same place; a second call would measure
    // the shrinking box.
    const Vec2 at = pointOn(0);
    tap(at);
    step(2);  // the asteroid is shrinking, still under the finger
    // If the asteroid had already gone, the second tap would hit nothing and the checks below
    // would not test a wrong tap.
    ASSERT_GT(asteroid(0)->getScale(), 0.f);
    // The first tap moved nextIndex to 1, so asteroid 0 is now out of order. The point it earned
    // stays.
    tap(at);
    EXPECT_EQ(audio().playCount("wrong answer.mp3"), 1);
    EXPECT_TRUE(level->dealPending());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(Current_Level_Score, 1);
    step(1);
    EXPECT_EQ(level->feedback()->textureFileName(), "L5_wrong.png");
    advance(L5::kShiftDelay);
    EXPECT_FALSE(level->dealPending());
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->stage(), 0);
    expectDeal("the same stage again");
}

TEST_F(Level5Test, EveryDealAscendsByDecadeAndAClearedDealGivesTheNextStage) {
    enter();
    for (int stage = 1; stage <= 6; ++stage) {
        clearDeal();
        ASSERT_EQ(level->stage(), stage);
        expectDeal(("stage " + std::to_string(stage)).c_str());
    }
    // Stage 6 deals 3 + 6 / 2 = 6 asteroids.
    EXPECT_EQ(level->dealt(), 6);
}

TEST_F(Level5Test, AfterAWrongTapTheOthersStayAndTakeNoTapsUntilTheNewDeal) {
    enter();
    const Vec2 first = asteroid(0)->getPosition(), third = asteroid(2)->getPosition();
    tapAsteroid(1);  // wrong: asteroid 0 comes first
    // Long enough for the tapped asteroid to shrink and be parked, but short of the 0.5 s after
    // which the new deal would move the others.
    advance(0.2f);
    EXPECT_TRUE(LevelFrame::isParked(asteroid(1)));
    EXPECT_EQ(asteroid(0)->getPosition(), first);
    EXPECT_EQ(asteroid(2)->getPosition(), third);
    EXPECT_EQ(level->stage(), 0);

    // Help and the hint's close switch touch on again before the new deal;
    // the old deal's asteroids still take no taps.
    tapRef(kHelpButton.x, kHelpButton.y);
    ASSERT_TRUE(level->hintOverlay().isShown());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    ASSERT_TRUE(level->isTouchEnabled());
    // Asteroid 0 would be the right tap and asteroid 2 a wrong one, so the unchanged index, score
    // and sound counts show that neither was taken.
    tapAsteroid(0);
    tapAsteroid(2);
    EXPECT_EQ(level->nextIndex(), 0);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_EQ(audio().playCount("candy tap.mp3"), 0);
    EXPECT_EQ(audio().playCount("wrong answer.mp3"), 1);
    EXPECT_EQ(level->time(), 20);

    // 0.2 s before the hint and 0.31 s now make 0.51 s, just past the delay. The time under the
    // hint does not count.
    advance(0.31f);  // the deal, 0.5 s of running layer after the wrong tap
    EXPECT_FALSE(level->dealPending());
    expectDeal("after the wrong tap");
    EXPECT_EQ(asteroid(0)->numberOfRunningActions(), 2u) << "grow and one spin";
    // By now the grow action has ended. A spin left over from the first deal would make the count
    // 2 here.
    advance(0.6f);
    EXPECT_EQ(asteroid(0)->numberOfRunningActions(), 1u) << "the earlier spin was replaced";
}

TEST_F(Level5Test, AStagesLastTapWritesThePlusThreeSecondsAtOnce) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    // One whole second has passed, so the clock has ticked once, from 20 to 19, and is half way to
    // its next tick.
    advance(1.5f);
    ASSERT_EQ(level->time(), 19);
    for (int i = 0; i < 3; ++i) tapAsteroid(i);
    // 19 + 3 = 22, read before any further frame runs, so the bonus cannot depend on the label's
    // animation.
    EXPECT_EQ(level->time(), 22);
    EXPECT_EQ(timeText(), "22");
    EXPECT_EQ(level->stage(), 1);
    EXPECT_TRUE(level->dealPending());
    step(1);
    EXPECT_TRUE(level->bonusLabel().label(0)->isVisible());
    EXPECT_EQ(level->feedback()->textureFileName(), "L5_Right.png");
    // 1.5 s and 0.6 s reach the tick at 2 s, giving 22 - 1 = 21. An old count carried on from 19
    // would show 18.
    advance(0.6f);  // the next tick counts on from 22
    EXPECT_EQ(level->time(), 21);
    EXPECT_EQ(level->dealt(), 3);
}

TEST_F(Level5Test, RightTapsAtAFullBarClearAndGiveTimeButNoScore) {
    enter();
    // Set after enter, so that the three taps below meet a bar whose step is 0.
    level->cheeseBar().setPercentage(100);
    for (int i = 0; i < 3; ++i) tapAsteroid(i);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_EQ(level->stage(), 1);
    // The stage's bonus still applies: 20 + 3 = 23, with no tick in between.
    EXPECT_EQ(level->time(), 23);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
}

TEST_F(Level5Test, ScoreAndBarRiseOnePointPerRightTapByBands) {
    enter();
    tapAsteroid(0);
    tapAsteroid(1);
    EXPECT_EQ(Current_Level_Score, 2);
    // The bar starts at 0.1 and takes two steps of the lowest band: 0.1 + 1.0 + 1.0 = 2.1.
    EXPECT_NEAR(level->cheeseBar().percentage(), 2.1f, 1e-4);
}

TEST_F(Level5Test, ATouchThatSwitchesTouchOffAlsoEndsItsFinger) {
    enter();
    LevelMouse* mouse = level->mouse();
    tapAsteroid(0);
    tapAsteroid(1);
    // Measured before the touch begins, because that touch makes the asteroid shrink.
    const Vec2 last = pointOn(2);
    touchBegin(last);  // the deal's last tap: touch goes off under the finger
    ASSERT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(randomFacesScheduled()) << "its end never comes, so random faces resume now";
    advance(0.25f);
    EXPECT_EQ(mouse->eyeballLeft->getPosition(), mouse->eyeRestLeft);
    // Releases the finger that the test still holds; the level has already treated this touch as
    // over.
    touchEnd(last);
}

TEST_F(Level5Test, TheTapThatClosesTheHintCountsOnTheAsteroidUnderIt) {
    enter(0);
    ASSERT_TRUE(level->hintOverlay().isShown());
    // A single tap has to do both: close the hint and count as the right tap on asteroid 0.
    tapAsteroid(0);
    EXPECT_FALSE(level->hintOverlay().isShown());
    EXPECT_EQ(level->nextIndex(), 1);
    EXPECT_TRUE(level->clockStarted());
}

TEST_F(Level5Test, TwentyTwoStagesInARowDealTenAsteroidsFromStageFourteenOn) {
    enter();
    tapRef(kEmptySpot.x, kEmptySpot.y);
    int taps = 0;
    // A round takes about 1.05 s and earns 3 s, so the clock gains on each stage and the level
    // cannot run out of time here.
    for (int stage = 1; stage <= 22; ++stage) {
        taps += level->dealt();
        clearDeal();
        ASSERT_EQ(level->stage(), stage);
        ASSERT_FALSE(level->hasEnded()) << "stage " << stage;
        EXPECT_EQ(level->dealt(), stage >= 14 ? 10 : L5::dealSize(stage));
    }
    expectDeal("stage 22");
    EXPECT_EQ(level->dealt(), 10);
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 100.f);
    // The deals of stages 0 to 21 add up to 84 + 80 = 164 taps, while the bar is full after about
    // 90 steps. The taps after that add no score.
    EXPECT_LT(Current_Level_Score, taps) << "the full bar took no more score";
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logged.asserts.empty()) << logged.asserts.front();
}

TEST_F(Level5Test, AfterTheEndAsteroidsTakeNoTapsAndTheBestScoreIsStored) {
    enter();
    tapAsteroid(0);  // the first touch starts the clock
    // The closing tick comes at 22 s, two ticks after the clock reads 0. One right tap does not
    // finish a stage, so no bonus moves the end.
    advance(22.1f);
    ASSERT_TRUE(level->hasEnded());
    EXPECT_EQ(timeText(), "-1");
    // The default of 0 differs from the expected 1, so a score that was not stored fails the
    // check.
    EXPECT_EQ(Settings::instance().getIntegerForKey("L5_Earn_Score", 0), 1);
    EXPECT_FALSE(level->isTouchEnabled());

    // Help still opens the hint over the panel; its close leaves the end as it was.
    tapRef(kHelpButton.x, kHelpButton.y);
    ASSERT_TRUE(level->hintOverlay().isShown());
    tapRef(kEmptySpot.x, kEmptySpot.y);
    EXPECT_FALSE(level->hintOverlay().isShown());
    asteroid(1)->setPosition(ref::pt(150, 450));  // clear of the panel's buttons
    // Asteroid 1 is the next in order, so this tap would raise index and score if asteroids still
    // took taps.
    tapAsteroid(1);
    EXPECT_EQ(level->nextIndex(), 1);
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_EQ(audio().playCount("wrong answer.mp3"), 0);
}

TEST_F(Level5Test, HintAndBonusTextsFollowTheDeviceLanguage) {
    // German expects the English texts, so it stands for a language without its own. The lambda
    // passes this fixture's enter, which also waits for the first deal to grow in.
    expectTextsByLanguage({
        {"en", "Collect as many asteroids as you can!\nTap them in order\nfrom smallest to biggest.", 30,
         "+3 \n Seconds"},
        {"es", "Recoge todos los asteroides como puedas!\nToque en ellos para\nde menor a mayor.", 25,
         "+3 \n segundos"},
        {"ru", "Собрать столько астероидов, как вы можете!\nНажмите их в порядке\nот меньшего к большему.", 23,
         "+3 \n секунды"},
        {"ja", "あなたはできるだけ多くの小惑星を収集!\n順にタップします\n小さいものから最も大きいの。", 25, "+3 \n 秒"},
        {"de", "Collect as many asteroids as you can!\nTap them in order\nfrom smallest to biggest.", 30,
         "+3 \n Seconds"},
    }, [this] { enter(); });
}

}  // namespace
