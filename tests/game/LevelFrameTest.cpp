// The level frame as a level lives in it: set-up, the clock and its end, the
// best score, pause, back key, banner room and the top panel's variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BannerRoom.h"
#include "Character.h"
#include "LevelTable.h"
#include "FrameTestLevel.h"
#include "LevelScreen.h"
#include "PauseScreen.h"
#include "engine/services/GLView.h"
#include "engine/base/Log.h"
#include "engine/services/Transition.h"

using namespace engine;

namespace {

// Drives a test level through its life and checks the frame around it. A test enters a level built
// from a LevelConfig, feeds it taps, the back key and passing time, then reads the level, its top
// panel, the settings, the recorded sounds, Java calls and log lines. Log lines come through a
// sink that lives from SetUp to TearDown. Globals such as Game_pause, Current_Level_Score and the
// banner scale outlive a single level, so several tests plant or reset them by hand around the
// steps they check.
struct LevelFrameTest : FrameFixture {
    std::vector<std::string> lines;
    void SetUp() override {
        FrameFixture::SetUp();
        // The sink captures this fixture, so it must not stay installed longer than the fixture
        // lives.
        setLogSink([this](const std::string& line, bool) { lines.push_back(line); }, true);
    }
    void TearDown() override {
        // Removed before the base class tears down, so nothing logged from here on is pushed into
        // a fixture that is going away.
        setLogSink(nullptr);
        // The banner scale lives in globals. Back at 100 and without animation, a scale left by
        // one test does not shape the level of the next.
        ScalePixels = 100.f;
        IsScaleWithAnimation = false;
        FrameFixture::TearDown();
    }
    // Matches whole lines exactly; a longer line that merely contains the text does not count.
    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Needs a panel that has a clock: TimeLabel is null for the ButtonsOnly kind.
    std::string timeText(FrameTestLevel* level) { return level->topPanel().TimeLabel()->getString(); }
    /// Starts the clock with a touch and runs it out: 30 ticks at most.
    void runClockOut(FrameTestLevel* level) {
        // The touch starts the clock only on a level whose clock waits for a touch. A clock from
        // 20 ends on tick 22, so 30 ticks leave room. If no panel appears the loop just runs out
        // without failing, which is why callers check panelShown themselves.
        tapEmpty();
        for (int tick = 0; tick < 30 && !panelShown(level); ++tick) advance(1.f);
    }
};

TEST_F(LevelFrameTest, SetUpPlacesTheFramePiecesAndSetsTheGlobals) {
    // Stale values planted on purpose: the set-up has to turn 7 into 1 and 55 into 0, so the
    // checks below cannot pass on leftovers.
    Current_Level = 7;
    Current_Level_Score = 55;
    FrameTestLevel* level = enter();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Current_Level, 1);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_EQ(level->time(), 20);
    EXPECT_FALSE(level->clockStarted());
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_TRUE(level->isKeypadEnabled());
    EXPECT_TRUE(logged("FrameTest_Start"));
    EXPECT_TRUE(logged("FrameTest-end"));
    EXPECT_TRUE(askedJava("mainScreenFalse")) << "the promotion pop-up is hidden in every level";

    Sprite* background = level->background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getZOrder(), 1);
    EXPECT_FLOAT_EQ(background->getScaleX(), ref::sx());
    EXPECT_FLOAT_EQ(background->getScaleY(), ref::sy());

    TopPanel& panel = level->topPanel();
    // One row for each expected piece: its place in reference coordinates and its z order among
    // the level's children.
    struct Piece {
        const char* name;
        Node* node;
        Vec2 at;
        int z;
    };
    const Piece pieces[] = {
        {"time panel", panel.timePanel(), {146, 636}, 20},     {"colon", panel.colonLabel(), {107, 640}, 23},
        {"TimeLabel", panel.TimeLabel(), {177, 640}, 23},      {"bar back", panel.cheeseBar().background, {142, 552}, 25},
        {"CheeseBar", panel.cheeseBar().indicator, {27, 552}, 26}, {"pause menu", panel.pauseMenu(), {957, 635}, 30},
        {"help menu", panel.helpMenu(), {857, 635}, 30},
    };
    for (const Piece& p : pieces) {
        // Stops here on a missing piece, because the next lines dereference it.
        ASSERT_NE(p.node, nullptr) << p.name;
        // The pieces hang directly on the level, not on a panel node of their own, so their z
        // orders compete with those of the level's other children.
        EXPECT_EQ(p.node->getParent(), level) << p.name;
        EXPECT_NEAR(refOf(p.node).x, p.at.x, 1e-2) << p.name;
        EXPECT_NEAR(refOf(p.node).y, p.at.y, 1e-2) << p.name;
        EXPECT_EQ(p.node->getZOrder(), p.z) << p.name;
    }
    // The minutes and the colon are one fixed text and TimeLabel carries the seconds alone, so 20
    // seconds read as 00: followed by 20.
    EXPECT_EQ(panel.colonLabel()->getString(), "00:");
    EXPECT_EQ(panel.TimeLabel()->getString(), "20");
    EXPECT_FLOAT_EQ(level->cheeseBar().percentage(), 0.1f) << "every level starts its bar at 0.1 %";
}

// --- the clock ------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    // Decides whether a tick writes the label before or after it lowers the time.
    Countdown countdown;
    int startTime;
    std::vector<std::string> labels;  // the TimeLabel before the first tick, then after each tick
    int endTick;                      // the tick that adds the panel
};

// Both ends are included: from 20 down to -1 gives 22 texts. A start below the end gives an empty
// list.
std::vector<std::string> countFrom(int from, int to) {
    std::vector<std::string> out;
    for (int t = from; t >= to; --t) out.push_back(std::to_string(t));
    return out;
}

// The first list is taken by value, so appending to it leaves the caller's list alone.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With ShowThenCount the label lags one tick behind: from 20, tick 1 shows 20 again, tick 21 shows
// 0, and tick 22 shows -1 and ends the level. With CountThenShow tick 1 already shows 19, tick 20
// shows 0 and tick 21 ends it.
TEST_F(LevelFrameTest, TheClockShowsThenCountsAndEndsOnTheTickAfterZero) {
    const ClockCase cases[] = {
        {"frame clock from 20", Countdown::ShowThenCount, 20, join({"20"}, countFrom(20, -1)), 22},
        {"push fight from 10", Countdown::ShowThenCount, 10, join({"10"}, countFrom(10, -1)), 12},
        {"flight: counts before showing", Countdown::CountThenShow, 20, join({"20"}, countFrom(19, 0)), 21},
    };
    for (const ClockCase& c : cases) {
        LevelConfig values = frameTestValues();
        values.clock.countdown = c.countdown;
        values.clock.startTime = c.startTime;
        FrameTestLevel* level = enter(values);
        ASSERT_NE(level, nullptr) << c.name;
        // Read before the touch, so the first entry is the label as the set-up left it.
        std::vector<std::string> seen{timeText(level)};
        tapEmpty();
        int endTick = 0;
        // Runs up to two ticks past the expected end, so an end that comes slightly late is
        // reported with its real tick number. An endTick still at 0 means that no panel came.
        for (int tick = 1; tick <= c.endTick + 2 && !endTick; ++tick) {
            advance(1.f);
            if (panelShown(level)) endTick = tick;
            // The closing tick's label is kept just for ShowThenCount, which has written -1 by
            // then. For the other order that label is not part of the comparison.
            if (!endTick || c.countdown == Countdown::ShowThenCount) seen.push_back(timeText(level));
        }
        EXPECT_EQ(seen, c.labels) << c.name;
        EXPECT_EQ(endTick, c.endTick) << c.name;
        EXPECT_TRUE(level->hasEnded()) << c.name;
    }
}

TEST_F(LevelFrameTest, ABonusOfKSecondsAddsKTicks) {
    for (int k : {0, 1, 3, 5}) {
        FrameTestLevel* level = enter();
        tapEmpty();
        // After five ticks the time is 15 but the label still reads 16, since a tick shows before
        // it counts.
        advance(5.f);
        level->grantBonus(k);
        // The bonus rewrites the label from the time itself. Even with k at 0 the text moves from
        // 16 to 15.
        EXPECT_EQ(timeText(level), std::to_string(15 + k)) << "the bonus shows at once, k=" << k;
        // Starts at 5 for the ticks already spent. The limit of 40 lies well above the latest
        // expected end, 27 for k at 5.
        int ticks = 5;
        while (!panelShown(level) && ticks < 40) {
            advance(1.f);
            ++ticks;
        }
        EXPECT_EQ(ticks, 22 + k) << "k=" << k;
    }
}

TEST_F(LevelFrameTest, OnlyTheFirstTouchStartsTheClockAndALevelMayStartItItself) {
    FrameTestLevel* level = enter();
    advance(3.f);
    EXPECT_EQ(timeText(level), "20") << "the clock waits for its start";
    tapEmpty();
    EXPECT_TRUE(level->clockStarted());
    // The second touch falls in the middle of a tick. Had it restarted the clock, the first tick
    // would come at 1.5 s and the time would still be 20 below.
    advance(0.5f);
    tapEmpty();  // a later touch keeps the running tick where it is
    advance(0.5f);
    EXPECT_EQ(timeText(level), "20");
    // This is the check that decides: the label reads 20 both before and after the first tick,
    // while the time has dropped to 19.
    EXPECT_EQ(level->time(), 19);

    LevelConfig byLevel = frameTestValues();
    // Such a level has to call startClock itself. The result is true for the call that starts the
    // clock and false for a repeat.
    byLevel.clock.start = ClockStart::ByLevel;
    level = enter(byLevel);
    tapEmpty();
    EXPECT_FALSE(level->clockStarted()) << "a level that starts its own clock ignores touches";
    EXPECT_TRUE(level->startClock());
    EXPECT_FALSE(level->startClock()) << "started once";
}

// --- the end --------------------------------------------------------------------------

TEST_F(LevelFrameTest, TheEndStopsTheClockTurnsTouchOffAndLaysThePanelOverTheLevel) {
    FrameTestLevel* level = enter();
    runClockOut(level);
    ASSERT_TRUE(panelShown(level));
    // The panel is found by its type among the level's children; the assertion above guarantees
    // that there is one.
    Node* panel = nullptr;
    for (Node* child : level->getChildren())
        if (dynamic_cast<CompleteScreen*>(child)) panel = child;
    EXPECT_EQ(panel->getZOrder(), LevelFrame::kCompleteScreenZ);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_TRUE(level->isKeypadEnabled()) << "the back key works under the panel";
    EXPECT_GE(audio().playCount("magic stars.mp3"), 1) << "the end sound of the values";

    // framesCounted stands for the level's own per-frame work. It must go on growing while the
    // label stays fixed, which separates stopping the clock from stopping every selector.
    const int framesAtEnd = level->framesCounted;
    advance(3.f);
    EXPECT_EQ(timeText(level), "-1") << "the clock stands still";
    EXPECT_GT(level->framesCounted, framesAtEnd) << "only fun_Timer stops unless the values say every selector";

    // The pause button still answers under the panel: its full-frame picture blocks no touch.
    tapPause();
    // The pushed scene is looked for after two frames, not straight after the tap.
    step(2);
    EXPECT_NE(screen<PauseScreen>(), nullptr);
}

TEST_F(LevelFrameTest, AnEndThatStopsEverySelectorStopsTheLevelsOwnToo) {
    LevelConfig values = frameTestValues();
    // The opposite of the default end: the level's own counter has to freeze along with the clock.
    // The second switch turns off the pause menu and leaves help usable.
    values.end.unscheduleAll = true;
    values.end.pauseOffAfterBest = true;
    FrameTestLevel* level = enter(values);
    runClockOut(level);
    ASSERT_TRUE(panelShown(level));
    const int framesAtEnd = level->framesCounted;
    advance(2.f);
    EXPECT_EQ(level->framesCounted, framesAtEnd);
    EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled());
    EXPECT_TRUE(level->topPanel().helpMenu()->isTouchEnabled());
}

TEST_F(LevelFrameTest, TheAdvertisementHookRunsOnceASecondAfterSetUpWhenAskedFor) {
    for (bool hook : {false, true}) {
        LevelConfig values = frameTestValues();
        // Both settings run through the same steps, so the run without the hook shows that the
        // call comes from this switch and not from the set-up.
        values.advertisementHook = hook;
        FrameTestLevel* level = enter(values);
        // 0.9 s and then 1.1 s lie on either side of the one-second mark. The three further
        // seconds would expose a hook that repeats.
        advance(0.9f);
        EXPECT_EQ(level->advertisementCalls, 0) << hook;
        advance(0.2f);
        EXPECT_EQ(level->advertisementCalls, hook ? 1 : 0) << hook;
        advance(3.f);
        EXPECT_EQ(level->advertisementCalls, hook ? 1 : 0) << "once only";
    }
}

// The stored best is written as text first ("07"): a write by the level
// turns it into the plain integer "9", so an untouched store shows "07".
struct BestCase {
    const char* name;
    const char* stored;  // nullptr: no key
    // Put into Current_Level_Score after the level is entered and before its clock runs out.
    int score;
    const char* storedAfter;  // "absent": no key
    // Expected in two places: the level's own snapshot at the moment the best is handled, and the
    // global afterwards.
    int best;
};

TEST_F(LevelFrameTest, TheBestScoreIsStoredOnlyWhenBeatenAndBeforeThePanelExists) {
    const BestCase cases[] = {
        {"fresh key, score 0", nullptr, 0, "absent", 0},
        {"fresh key, score 12", nullptr, 12, "12", 12},
        {"equal", "07", 7, "07", 7},
        {"higher", "07", 9, "9", 9},
        {"lower", "07", 3, "07", 7},
    };
    for (const BestCase& c : cases) {
        Settings& settings = Settings::instance();
        // Each case opens a database file of its own, numbered by its index in the array, so a
        // best stored by one case cannot reach the next. The loop variable must stay a reference
        // for this subtraction to work.
        settings.reopenForTests(dataDir() + "/best-" + std::to_string(&c - cases) + ".sqlite");
        if (c.stored) settings.setStringForKey("L1_Earn_Score", c.stored);
        // No case expects -1, so a best that the level never writes would show up.
        Current_Level_BestScore = -1;
        FrameTestLevel* level = enter();
        tapEmpty();
        // Has to come after enter, because the set-up puts the score back to 0.
        Current_Level_Score = c.score;
        runClockOut(level);
        ASSERT_TRUE(level->bestHandled) << c.name;
        // An absent key counts as a best of 0. A score of 0 does not beat it and nothing is
        // written, while 12 does. An equal 7 leaves the stored text 07 untouched.
        EXPECT_EQ(level->storedAtBest, c.storedAfter) << c.name;
        EXPECT_EQ(level->bestAtBest, c.best) << c.name;
        // The best must be settled before the panel is built. The level notes whether a panel was
        // already there at that moment.
        EXPECT_FALSE(level->panelBeforeBest) << c.name;
        EXPECT_EQ(Current_Level_BestScore, c.best) << c.name;
        EXPECT_TRUE(panelShown(level)) << c.name;
    }
}

// --- pause and back key ------------------------------------------------------------------

TEST_F(LevelFrameTest, ADoublePressOfPausePushesOnePauseScreen) {
    // The first press sets Game_pause and the second finds it set, so there is one sound and one
    // pushed scene.
    FrameTestLevel* level = enter();
    tapPause();
    tapPause();
    EXPECT_EQ(Game_pause, 1);
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    step(2);
    // The level at the bottom and the pause screen on top of it.
    EXPECT_EQ(director().sceneStackSize(), 2u);
    EXPECT_NE(screen<PauseScreen>(), nullptr);
    EXPECT_EQ(director().sceneAt(0), level->getParent()) << "the level waits frozen beneath";
}

TEST_F(LevelFrameTest, PauseIsIgnoredWhileThePauseGuardIsSet) {
    enter();
    // Set by hand, with no pause screen behind it: the guard alone must be enough to swallow the
    // press, sound included.
    Game_pause = 1;
    tapPause();
    step(2);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_EQ(audio().playCount("more button.mp3"), 0);
}

// How far the test takes the level before it presses the back key.
enum class BackState { BeforeStart, Running, UnderHint, UnderHelpHint, UnderPanel };

struct BackCase {
    const char* name;
    BackState state;
    // Serves both as the backKeyClearsPause value given to the level and as the outcome expected
    // of Game_pause.
    bool clearsPause;
};

TEST_F(LevelFrameTest, TheBackKeyGoesStraightToTheLevelMapInEveryState) {
    const BackCase cases[] = {
        {"before the start", BackState::BeforeStart, false}, {"while the clock runs", BackState::Running, false},
        {"under the first-play hint", BackState::UnderHint, false},
        {"under the help hint", BackState::UnderHelpHint, true},
        {"under the level-complete panel", BackState::UnderPanel, true},
    };
    for (const BackCase& c : cases) {
        LevelConfig values = frameTestValues();
        values.backKeyClearsPause = c.clearsPause;
        // The 0 brings up the first-play hint. The other states pass 1, so that no hint covers the
        // level.
        FrameTestLevel* level = enter(values, c.state == BackState::UnderHint ? 0 : 1);
        if (c.state == BackState::Running) {
            tapEmpty();
            advance(2.f);
        }
        if (c.state == BackState::UnderHelpHint) tapHelp();
        if (c.state == BackState::UnderPanel) runClockOut(level);
        // Raised in every state, so the test sees whether the key clears it, and also that a set
        // guard does not block the key.
        Game_pause = 1;
        // Emptied just before the key, so the line found below was logged by this key press and
        // not by an earlier case.
        lines.clear();
        backKey();
        step(1);
        // After a single frame the map itself is running, not a transition towards it.
        EXPECT_EQ(dynamic_cast<TransitionScene*>(director().getRunningScene()), nullptr) << c.name;
        EXPECT_NE(screen<LevelScreen>(), nullptr) << c.name;
        EXPECT_EQ(screen<FrameTestLevel>(), nullptr) << c.name;
        EXPECT_TRUE(logged("Tested OK")) << c.name;
        EXPECT_EQ(Game_pause, c.clearsPause ? 0 : 1) << c.name;
        // Cases that keep the guard would otherwise hand it on to the next round.
        Game_pause = 0;
    }
}

// --- banner room ---------------------------------------------------------------------------

TEST_F(LevelFrameTest, TheLevelTakesTheBannerScaleAtEntryAndAnimatesToANewOne) {
    ASSERT_TRUE(BannerRoom::report("81"));  // 80 %
    FrameTestLevel* level = enter();
    // The reported 81 comes out as 0.8 and the later 61 as 0.6. Only the height shrinks; the width
    // keeps its full scale.
    EXPECT_FLOAT_EQ(level->getScaleY(), 0.8f) << "no animation at entry";
    EXPECT_FLOAT_EQ(level->getScaleX(), 1.f);
    // Anchored at the middle of its top edge, the layer keeps its top in place when it shrinks and
    // frees the room at the bottom.
    EXPECT_EQ(level->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_FALSE(IsScaleWithAnimation);

    ASSERT_TRUE(BannerRoom::report("61"));
    step(1);
    // One frame in, the scale is still on its way down from 0.8. The 0.6 s that follow outlast the
    // animation.
    EXPECT_GT(level->getScaleY(), 0.6f) << "the new scale is reached over 0.5 s";
    advance(0.6f);
    EXPECT_NEAR(level->getScaleY(), 0.6f, 1e-5);
}

// --- top panel variants -------------------------------------------------------------------

struct PanelCase {
    const char* name;
    TopPanelKind kind;
    Countdown countdown;
    // Given to the level as a value and then expected on both the pause and the help menu.
    int menuZ;
    // Whether the time pieces and the cheese bar should exist; the missing ones must be null
    // pointers, not hidden nodes. The clock flag also tells whether a touch starts the clock.
    bool clock, bar;
};

TEST_F(LevelFrameTest, EachPanelKindHasItsPiecesAndOnlyAClockLevelCounts) {
    const PanelCase cases[] = {
        {"timed level", TopPanelKind::Full, Countdown::ShowThenCount, 30, true, true},
        {"push fight", TopPanelKind::WithoutBar, Countdown::ShowThenCount, 20, true, false},
        {"race and hockey", TopPanelKind::ButtonsOnly, Countdown::None, 20, false, false},
    };
    for (const PanelCase& c : cases) {
        LevelConfig values = frameTestValues();
        values.topPanel.kind = c.kind;
        values.topPanel.menuZ = c.menuZ;
        values.clock.countdown = c.countdown;
        FrameTestLevel* level = enter(values);
        TopPanel& panel = level->topPanel();
        EXPECT_EQ(panel.TimeLabel() != nullptr, c.clock) << c.name;
        EXPECT_EQ(panel.timePanel() != nullptr, c.clock) << c.name;
        EXPECT_EQ(panel.cheeseBar().indicator != nullptr, c.bar) << c.name;
        EXPECT_EQ(panel.cheeseBar().background != nullptr, c.bar) << c.name;
        ASSERT_NE(panel.pauseMenu(), nullptr) << c.name;
        ASSERT_NE(panel.helpMenu(), nullptr) << c.name;
        EXPECT_EQ(panel.pauseMenu()->getZOrder(), c.menuZ) << c.name;
        EXPECT_EQ(panel.helpMenu()->getZOrder(), c.menuZ) << c.name;
        tapEmpty();
        EXPECT_EQ(level->clockStarted(), c.clock) << c.name;
        if (!c.clock) {
            // Longer than the 22 ticks a clock from 20 needs, so a clock running unseen would have
            // ended the level by now.
            advance(25.f);
            EXPECT_FALSE(level->hasEnded()) << c.name;
        }
    }
}

TEST_F(LevelFrameTest, ParkedObjectsStandFarOutsideTheFrame) {
    FrameTestLevel* level = enter();
    LevelFrame::park(level->runner);
    EXPECT_TRUE(LevelFrame::isParked(level->runner));
    EXPECT_NEAR(refOf(level->runner).x, kParkedX, 1);
    EXPECT_NEAR(refOf(level->runner).y, kParkedY, 1);
    // The counter-check: a node inside the frame must not count as parked, or the test above would
    // pass with an answer that is always true.
    EXPECT_FALSE(LevelFrame::isParked(level->background()));
}

}  // namespace

// --- the end in two steps ----------------------------------------------------------------

TEST_F(LevelFrameTest, ADuelStopsPlayWhenDecidedAndShowsOnlyTheFirstResult) {
    FrameTestLevel* level = enter();
    tapEmpty();  // the clock runs
    advance(2.f);
    // Ends the level with the clock still well above zero. One call marks it ended, turns touch
    // off, stops the clock and records the winner.
    level->decideEarly(1);
    EXPECT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_FALSE(level->clockRunning());
    EXPECT_EQ(level->shownWinner, 1);

    level->decideEarly(2);  // a later ring-out, goal or time-out
    EXPECT_EQ(level->shownWinner, 1) << "a second decision changes nothing";
    // stopPlay returns true for the call that really stops play; decideEarly has already used that
    // up.
    EXPECT_FALSE(level->stopPlay()) << "play stops once";

    const std::string time = timeText(level);
    // 30 s would carry the remaining time past zero, so a clock still running would change the
    // label and bring up the panel.
    advance(30.f);
    EXPECT_EQ(timeText(level), time) << "the clock stopped with play";
    EXPECT_FALSE(panelShown(level)) << "a decided level adds no panel of its own";
}

TEST_F(LevelFrameTest, ATimedEndAfterPlayStoppedStillShowsItsPanelOnce) {
    FrameTestLevel* level = enter();
    Current_Level_Score = 12;
    // Play stops before the clock was ever started.
    EXPECT_TRUE(level->stopPlay());
    level->fun_Timer(0);  // a closing tick that was already due
    // Called directly, past the scheduler, so fun_Timer itself must refuse. With the call above
    // that makes 26 ticks, more than the 22 that end a level from 20.
    for (int i = 0; i < 25; ++i) level->fun_Timer(0);
    int panels = 0;
    for (Node* child : level->getChildren()) panels += dynamic_cast<CompleteScreen*>(child) != nullptr;
    EXPECT_EQ(panels, 0) << "no tick runs once play stopped";
    // The score of 12 would have been a new best. Reading back the default of 0 shows that the end
    // was not carried out.
    EXPECT_EQ(Settings::instance().getIntegerForKey("L1_Earn_Score", 0), 0);
}

TEST_F(LevelFrameTest, TheClockStopsAndResumesOnlyWhileThereIsPlay) {
    FrameTestLevel* level = enter();
    EXPECT_FALSE(level->stopClock()) << "not started yet";
    EXPECT_FALSE(level->resumeClock());
    tapEmpty();
    // Two ticks and a little slack, so the reading does not sit exactly on a tick: 20 has become
    // 18.
    advance(2.05f);
    ASSERT_EQ(level->time(), 18);
    EXPECT_TRUE(level->stopClock());
    EXPECT_FALSE(level->stopClock()) << "already stopped";
    advance(5.f);
    EXPECT_EQ(level->time(), 18) << "a stopped clock stands";
    EXPECT_FALSE(level->startClock()) << "starting is not resuming";
    EXPECT_TRUE(level->resumeClock());
    // 0.95 s and then 1.05 s after resuming lie on either side of the next tick, which takes the
    // time from 18 to 17.
    advance(0.95f);
    EXPECT_EQ(level->time(), 18) << "the next tick comes a full second after resuming";
    advance(0.1f);
    EXPECT_EQ(level->time(), 17);

    // Stopped first, so the clock is in the one state from which resumeClock would normally
    // succeed. It is the end that makes it refuse.
    level->stopClock();
    level->decideEarly(1);
    EXPECT_FALSE(level->resumeClock()) << "after the end the clock refuses";
    EXPECT_FALSE(level->startClock());
    EXPECT_FALSE(level->stopClock());
}

// After the end, help and its close leave touch and every menu as the end left them.
struct AfterEndCase {
    const char* what;
    bool pauseOffAfterBest;
    // When set, the level's own menu is handed to switchOffAtEnd before the clock runs out, and
    // must be off afterwards.
    bool ownMenuOffAtEnd;
};

TEST_F(LevelFrameTest, HelpAndItsCloseAfterTheEndChangeNothingTheEndLeft) {
    const AfterEndCase cases[] = {
        {"pause and help left on", false, false},
        {"pause switched off by the values", true, false},
        {"the level's own menu switched off at the end", false, true},
    };
    for (const AfterEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelConfig values = frameTestValues();
        values.end.pauseOffAfterBest = c.pauseOffAfterBest;
        FrameTestLevel* level = enter(values);
        if (c.ownMenuOffAtEnd) level->switchOffAtEnd(level->ownMenu);
        runClockOut(level);
        ASSERT_TRUE(panelShown(level));
        // What the end left is read before help is opened. These values, not fixed ones, are what
        // closing the hint must bring back.
        const bool pauseOn = level->topPanel().pauseMenu()->isTouchEnabled();
        const bool helpOn = level->topPanel().helpMenu()->isTouchEnabled();
        const bool ownOn = level->ownMenu->isTouchEnabled();
        const int timeAtEnd = level->time();
        EXPECT_EQ(pauseOn, !c.pauseOffAfterBest);
        EXPECT_EQ(ownOn, !c.ownMenuOffAtEnd);

        tapHelp();
        step(1);
        ASSERT_TRUE(level->hintOverlay().isShown()) << "help still shows the hint above the panel";
        EXPECT_FALSE(level->topPanel().pauseMenu()->isTouchEnabled()) << "nothing under the hint";
        tapEmpty();  // the dark button
        step(1);
        EXPECT_FALSE(level->hintOverlay().isShown());
        EXPECT_FALSE(level->isTouchEnabled()) << "the finished level takes no touch";
        // A close that simply switched every menu on again would fail here in the cases where the
        // end had turned one off.
        EXPECT_EQ(level->topPanel().pauseMenu()->isTouchEnabled(), pauseOn);
        EXPECT_EQ(level->topPanel().helpMenu()->isTouchEnabled(), helpOn);
        EXPECT_EQ(level->ownMenu->isTouchEnabled(), ownOn);
        const int frames = level->framesCounted;
        step(3);
        EXPECT_GT(level->framesCounted, frames) << "the layer was resumed";
        const int presses = level->ownPresses;
        tapRef(kOwnButtonAt.x, kOwnButtonAt.y);
        // A real tap backs up the flag: the button counts a press if its menu was left on and none
        // if it was switched off.
        EXPECT_EQ(level->ownPresses, presses + (ownOn ? 1 : 0));
        // Resuming the layer must not wake the clock along with the level's other selectors.
        advance(2.f);
        EXPECT_EQ(level->time(), timeAtEnd) << "the clock never runs again";
        EXPECT_EQ(timeText(level), "-1");
    }
}

// --- the level's own space ---------------------------------------------------------------------

TEST_F(LevelFrameTest, TheTouchPointInTheLevelFollowsTheBannerScale) {
    ASSERT_TRUE(BannerRoom::report("81"));  // the layer shrinks to 80 % from its top edge
    FrameTestLevel* level = enter();
    ASSERT_FLOAT_EQ(level->getScaleY(), 0.8f);
    Sprite* runner = level->runner;
    // Holds the runner still, so its position is the same when the touch is placed and when it is
    // compared.
    runner->stopAllActions();
    // Where the runner shows in the scene, and a touch there.
    const Vec2 shown = level->convertToWorldSpace(runner->getPosition());
    touchBegin(shown);
    // touchPoint stays in scene coordinates, while touchPointInLevel undoes the layer's scale. At
    // 0.8 from the top edge, a point 100 below the edge in the level shows 80 below it in the
    // scene.
    EXPECT_NEAR(level->touchPoint().x, shown.x, 1e-3);
    EXPECT_NEAR(level->touchPoint().y, shown.y, 1e-3);
    const Vec2 inLevel = level->touchPointInLevel();
    EXPECT_NEAR(inLevel.x, runner->getPositionX(), 1e-3);
    EXPECT_NEAR(inLevel.y, runner->getPositionY(), 1e-3);
    EXPECT_TRUE(runner->boundingBox().containsPoint(inLevel));
    // Guards the test itself: close to the top edge both points would nearly agree and the
    // conversion would prove nothing.
    EXPECT_GT(std::abs(shown.y - runner->getPositionY()), 5.f) << "scene and level points differ under the banner";
    touchEnd(shown);
}

// --- multi-touch -------------------------------------------------------------------------------

TEST_F(LevelFrameTest, AMultiTouchLevelSwitchesTheJavaViewOnWhileItIsOnScreen) {
    // Counts from the start of the test, so the expected numbers add up: the second switch-on
    // reads 2, not 1.
    auto count = [this](const char* method) {
        int n = 0;
        for (const auto& call : javaCalls()) n += call.method == method;
        return n;
    };
    LevelConfig values = frameTestValues();
    values.multiTouch = true;
    enter(values);
    EXPECT_EQ(count("multitouchon"), 1);
    EXPECT_EQ(count("multitouchoff"), 0);
    tapPause();
    step(2);
    ASSERT_NE(screen<PauseScreen>(), nullptr);
    EXPECT_EQ(count("multitouchoff"), 1) << "the pause screen takes one finger";
    director().popScene();
    // The scene is popped directly instead of through the pause screen's controls, so the guard is
    // cleared by hand.
    Game_pause = 0;
    step(2);
    EXPECT_EQ(count("multitouchon"), 2) << "back on top";
    backKey();
    step(2);
    EXPECT_EQ(count("multitouchoff"), 2) << "leaving switches it off";

    enter();  // a one-finger level asks nothing
    EXPECT_EQ(count("multitouchon"), 2);
}

TEST_F(LevelFrameTest, AReplayedMultiTouchLevelKeepsSeveralFingers) {
    LevelConfig values = frameTestValues();
    values.multiTouch = true;
    enter(values);
    // The new level may switch several fingers on before the old one leaves and switches them off.
    // The last word has to be on, so the checks look at the final call and the final state.
    enter(values);  // built before the old one leaves, as Replay does
    // Calling back on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(javaCalls().empty());
    EXPECT_EQ(javaCalls().back().method, "multitouchon");
    EXPECT_TRUE(GLView::shared().isMultipleTouchEnabled());
}

// --- lent mouse globals -----------------------------------------------------------------------

TEST_F(LevelFrameTest, ALentMouseGlobalIsClearedWhenItsLevelGoesUnlessAReplaySetItFirst) {
    // The level works on this pointer variable itself and clears it when it goes. Static storage
    // keeps the variable valid even for a level that outlives the test body.
    static Character* global = nullptr;
    FrameTestLevel* first = enter();
    Character* mouse1 = Character::create();
    first->addChild(mouse1);
    first->lendMouseGlobal(global, mouse1);
    EXPECT_EQ(global, mouse1);

    // A replay: the new level lends its mouse during its set-up, before the old one goes.
    FrameTestLevel::nextValues() = frameTestValues();
    Scene* next = FrameTestLevel::scene();
    auto* second = dynamic_cast<FrameTestLevel*>(next->getChildren().front());
    Character* mouse2 = Character::create();
    second->addChild(mouse2);
    second->lendMouseGlobal(global, mouse2);
    director().replaceAllScenes(next);
    step(2);
    // When the first level goes, the global holds mouse2 and no longer its own mouse1, so it has
    // to leave it alone.
    EXPECT_EQ(global, mouse2) << "the old level leaves the new level's mouse alone";

    backKey();
    step(2);
    EXPECT_EQ(global, nullptr) << "no global dangles once its level is gone";
}

// --- the level table ----------------------------------------------------------------------------

TEST_F(LevelFrameTest, EveryLevelOfTheTableIsItsOwnNumberAndSendsItsScreenName) {
    for (int n : LevelTable::builtLevels()) {
        SCOPED_TRACE("level " + std::to_string(n));
        // Log and level number are wiped for each round, so the previous level cannot satisfy the
        // checks of this one.
        lines.clear();
        Current_Level = 0;
        Scene* scene = LevelTable::sceneForLevel(n);
        ASSERT_NE(scene, nullptr);
        director().replaceAllScenes(scene);
        step(1);
        EXPECT_EQ(Current_Level, n);
        // Looked up through the common base, because the levels of the table may be of different
        // classes.
        auto* level = screen<LevelFrame>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->config().level, n);
        // A level without a screen name skips the log check.
        if (level->config().screenName)
            EXPECT_TRUE(logged(std::string("ANALYTICS: no tracking id set, screen view '") + level->config().screenName +
                               "' not sent"));
    }
    // With an empty table the loop above would pass without checking a thing.
    EXPECT_FALSE(LevelTable::builtLevels().empty());
}
