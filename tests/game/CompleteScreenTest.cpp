/*
 * Tests the panel shown when a level ends. The fixture stores a best score, runs a test level to
 * its end and keeps the panel that the level opened. The tests then compare the panel's bars,
 * labels and stored cheese count with the two scores, and check its layout, sound and language.
 * The rest leave by menu, replay or back key and use the counts of live levels and stacked scenes
 * to show that exactly one screen remains.
 */
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/services/Language.h"

using namespace engine;
using screens_test::ScreensFixture;
using screens_test::TestLevel;

namespace {

// Both pointers are borrowed from the running scene. Once a transition has destroyed the level
// they dangle, so tests that leave the panel look up the new screen with screen<>() instead.
struct PanelTest : ScreensFixture {
    TestLevel* level = nullptr;
    CompleteScreen* panel = nullptr;

    /// Level `number` ends with this run's score over a stored best.
    void finish(int number, int storedBest, int score) {
        // Set before showLevel(), which takes no argument, so the level number has to reach it
        // through this static.
        TestLevel::levelNumber = number;
        // A level without a best-score key gives null here; storedBest is then ignored and nothing
        // is written.
        if (const char* key = bestScoreKey(number)) Settings::instance().setIntegerForKey(key, storedBest);
        goHome();
        level = showLevel();
        level->finish(score);
        panel = level->panel;
        // A fatal assertion needs a function returning void, so finish() hands its results over
        // through the fields.
        ASSERT_NE(panel, nullptr);
        step(1);
    }
};

TEST_F(PanelTest, RunAndBestBecomeBarsNumbersAndTheStoredCheeses) {
    // Level 3 has limits 50, 100, 200, 250 and 350. The run's 215 earns 3 cheeses, or 60 percent;
    // the best of 260 earns 4, or 80 percent.
    finish(3, 260, 215);
    EXPECT_FLOAT_EQ(panel->runBar().percentage(), 60);
    EXPECT_FLOAT_EQ(panel->bestBar().percentage(), 80);
    EXPECT_EQ(Settings::instance().getIntegerForKey("L3_Earn_Cheeze"), 4);
    EXPECT_EQ(panel->runScoreLabel()->getString(), "215");
    EXPECT_EQ(panel->bestScoreLabel()->getString(), "260");
    // The counter already includes the new 4, so the cheese key has to be written before the
    // counter adds up its total.
    EXPECT_EQ(panel->counter().total->getString(), "4");
}

TEST_F(PanelTest, CheeseKeyComesFromTheBestScoreEvenAfterAWeakerRunAndIsFlushed) {
    // The stale 1 is also what the run's 40 points would earn, so finding 5 later proves that the
    // best of 150 decided the value.
    Settings::instance().setIntegerForKey("L1_Earn_Cheeze", 1);  // stale
    finish(1, 150, 40);
    EXPECT_FLOAT_EQ(panel->runBar().percentage(), 20);
    EXPECT_FLOAT_EQ(panel->bestBar().percentage(), 100);
    // Only values that were flushed survive this, so the reads below check the saved data rather
    // than memory.
    restartProcess();
    EXPECT_EQ(Settings::instance().getIntegerForKey("L1_Earn_Cheeze"), 5);
    EXPECT_EQ(Settings::instance().getIntegerForKey("L1_Earn_Score"), 150) << "a weaker run keeps the best";
}

TEST_F(PanelTest, ScoreOfZeroShowsEmptyBarsAndStoresZero) {
    Settings::instance().setIntegerForKey("L5_Earn_Cheeze", 2);
    finish(5, 0, 0);
    EXPECT_EQ(panel->runBar().percentage(), 0);
    EXPECT_EQ(panel->bestBar().percentage(), 0);
    // The default of -1 tells a stored 0 from a missing key; the old 2 must have been overwritten.
    EXPECT_EQ(Settings::instance().getIntegerForKey("L5_Earn_Cheeze", -1), 0);
}

TEST_F(PanelTest, ALevelWithoutThresholdsKeepsTheSliverAndStoresNothing) {
    // 300 points would earn cheeses on every level that has thresholds, so the bars stay at 0.1
    // only because level 11 has none.
    finish(11, 0, 300);
    EXPECT_FLOAT_EQ(panel->runBar().percentage(), 0.1f);
    EXPECT_FLOAT_EQ(panel->bestBar().percentage(), 0.1f);
    EXPECT_EQ(Settings::instance().getIntegerForKey("L11_Earn_Cheeze", -1), -1);
}

TEST_F(PanelTest, LaysOutOverTheLevelWithItsSound) {
    finish(3, 0, 120);
    EXPECT_EQ(panel->getParent(), level);
    EXPECT_EQ(panel->getZOrder(), 500);
    // Stop every effect first, then the completion sound.
    const auto& events = audio().events();
    auto play = std::find_if(events.begin(), events.end(), [](const AudioEvent& e) {
        return e.kind == AudioEvent::Kind::PlayEffect && e.file == "Level complete.mp3";
    });
    ASSERT_NE(play, events.end());
    // Needed before std::prev, which has no valid result for the first event.
    ASSERT_NE(play, events.begin());
    EXPECT_EQ(std::prev(play)->kind, AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(audio().playCount("Level complete.mp3"), 1);

    // The position is read from the item's parent, because that node is placed on the screen and
    // the item sits inside it.
    EXPECT_EQ(panel->menuItem()->getParent()->getPosition(), ref::pt(318, 153));
    EXPECT_EQ(panel->replayItem()->getParent()->getPosition(), ref::pt(661, 153));
    EXPECT_EQ(panel->menuItem()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(panel->runBar().background->getPosition(), ref::pt(328, 299));
    // The indicator has its own position, 115 units left of its background here but 116 in the
    // best bar, so one shared offset would not fit both.
    EXPECT_EQ(panel->runBar().indicator->getPosition(), ref::pt(213, 299));
    EXPECT_EQ(panel->bestBar().background->getPosition(), ref::pt(666, 299));
    EXPECT_EQ(panel->bestBar().indicator->getPosition(), ref::pt(550, 299));
    EXPECT_EQ(panel->runBar().indicator->getZOrder(), 11);
    EXPECT_EQ(panel->titleLabel()->getColor(), Color3B(15, 0, 183));
    // Title and best score take their scales crosswise, sy for the width; the run score uses sx
    // for its width.
    EXPECT_FLOAT_EQ(panel->titleLabel()->getScaleX(), ref::sy());
    EXPECT_FLOAT_EQ(panel->titleLabel()->getScaleY(), ref::sx());
    EXPECT_FLOAT_EQ(panel->bestScoreLabel()->getScaleX(), ref::sy());
    EXPECT_FLOAT_EQ(panel->runScoreLabel()->getScaleX(), ref::sx());
    EXPECT_NE(itemWithPicture("Lc_ipad_bg.jpg"), nullptr);
    EXPECT_NE(spriteWithPicture("Lc_Levl_Background.png"), nullptr);
    EXPECT_EQ(count("ANALYTICS: no tracking id set, screen view 'CompleteScreen' not sent"), 1);
}

TEST_F(PanelTest, TextsFollowTheDeviceLanguage) {
    struct Case {
        const char* code;
        const char *title, *run, *best;
        float titleSize, runSize, bestSize;
    };
    // Sizes belong to each label, not to the language: in the ja row only the run label drops to
    // 40.
    const Case cases[] = {
        {"en", "Level Completed !", "Your Score", "Best Score", 50, 50, 50},
        {"es", "nivel completado !", "Su Puntuación", "Mejor Puntuación", 40, 40, 40},
        {"ru", "Уровень завершен !", "ваш счет", "Лучший Счет", 40, 40, 40},
        {"ja", "レベル完了 !", "あなたのスコア", "最高のスコア", 50, 40, 50},
        {"fr", "Level Completed !", "Score", "Best Score", 50, 50, 50},
    };
    for (const auto& c : cases) {
        // Has to come before finish(), since the panel picks its texts while it is built. Each
        // pass builds a new level and panel and resets the stored best to 0.
        setLanguageOverride(c.code);
        finish(3, 0, 10);
        EXPECT_EQ(panel->titleLabel()->getString(), c.title) << c.code;
        EXPECT_EQ(panel->runLabel()->getString(), c.run) << c.code;
        EXPECT_EQ(panel->bestLabel()->getString(), c.best) << c.code;
        EXPECT_EQ(panel->titleLabel()->getFontSize(), c.titleSize) << c.code;
        EXPECT_EQ(panel->runLabel()->getFontSize(), c.runSize) << c.code;
        EXPECT_EQ(panel->bestLabel()->getFontSize(), c.bestSize) << c.code;
    }
}

TEST_F(PanelTest, MenuGoesToTheMapThroughAHalfSecondFade) {
    finish(3, 0, 10);
    tapNode(panel->menuItem());
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    expectFadeAfter(0.3f, 0.5f);
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    // The fade is over, so the finished level must have been destroyed with its scene.
    EXPECT_EQ(TestLevel::live, 0);
}

TEST_F(PanelTest, ReplayRebuildsTheLevelOfCurrentLevelAndASecondPressDoesNotDelayIt) {
    // Makes replay of level 3 build a TestLevel, so that the built and live counters can follow
    // it.
    LevelTable::overrideForTests(3, &TestLevel::scene);
    finish(3, 0, 10);
    // finish() has already built one level, so the check below counts from here.
    const int built = TestLevel::built;
    tapNode(panel->replayItem());
    advance(0.2f);
    tapNode(panel->replayItem());  // pressed again before the first acted
    EXPECT_EQ(audio().playCount("more button.mp3"), 2);
    // Now 0.32 s after the first press but only 0.12 s after the second. Had the second press
    // restarted the 0.3 s wait, no transition would be running yet.
    advance(0.12f);
    EXPECT_TRUE(transitionRunning()) << "0.3 s after the first press";
    advance(0.6f);
    // Two presses, one rebuild; the live count of 1 shows that the old level is gone.
    EXPECT_EQ(TestLevel::built, built + 1);
    EXPECT_EQ(TestLevel::live, 1);
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PanelTest, ReplayOfALevelNotBuiltStaysOnThePanel) {
    LevelTable::overrideForTests(2, &LevelTable::notBuiltForTests);
    finish(2, 0, 10);
    // Drops what was logged while the panel was set up, so the count below sees only the replay
    // attempt.
    lines.clear();
    tapNode(panel->replayItem());
    // Well past the 0.3 s after which a press acts, so a scene change would have shown by now.
    advance(1);
    EXPECT_EQ(screen<CompleteScreen>(), panel);
    EXPECT_EQ(count("LEVELS: level 2 is not built yet"), 1);
}

TEST_F(PanelTest, BackKeyWithTheLevelBeneathEndsOnExactlyOneLevelMap) {
    finish(3, 0, 10);
    lines.clear();
    backKey();  // the level and the panel both hear it
    EXPECT_EQ(level->backKeys, 1);
    EXPECT_EQ(count("Tested OK"), 2) << "the level and the panel each log their back key";
    EXPECT_EQ(count("Lvel_Start"), 2) << "two maps were built";
    step(1);
    EXPECT_FALSE(transitionRunning());
    // Although two maps were built, one must replace the other rather than stack on it, or a later
    // back press would uncover a second map.
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(nodesOfType<LevelScreen>().size(), 1u);
    EXPECT_EQ(TestLevel::live, 0);
    advance(5);  // past the intro: the map's back key is on
    // Each map that enters registers for the back key, so a single delegate shows that the other
    // was dropped before it was shown.
    EXPECT_EQ(KeypadDispatcher::instance().delegateCount(), 1u) << "only one map ever entered";
    backKey();
    step(1);
    EXPECT_NE(screen<HomeScreen>(), nullptr);
}

TEST_F(PanelTest, BannerRoomAppliesToThePanel) {
    // Set before finish(), because the panel has to be built with it. The anchor at the top edge
    // makes the panel shrink upwards, which leaves the free strip at the bottom.
    ScalePixels = 80;
    finish(3, 0, 10);
    EXPECT_NEAR(panel->getScaleY(), 0.8f, 1e-5);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 1));
}

}  // namespace
