// Shared pieces of the screen tests: a fixture that reaches the home screen
// and the level map the way a player does, and a small level on the real
// frame that counts its live instances, ticks, scores and moves a sprite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CompleteScreen.h"
#include "FrameTestLevel.h"
#include "Globals.h"
#include "HomeScreen.h"
#include "KIVNavigation.h"
#include "LevelScreen.h"
#include "LevelTable.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/Transition.h"
#include "support/GameFixture.h"

namespace screens_test {

/// A timed level in miniature on the real level frame: the frame's pause
/// button, back key, end and level-complete panel, plus one tick of its own a
/// second that scores 10 and a sprite gliding right. No hint shows and its
/// clock waits for finish(), so the screens' tests decide when it ends.
class TestLevel : public LevelFrame {
public:
    static inline int live = 0;          // instances alive now
    static inline int built = 0;         // instances ever built
    static inline int levelNumber = 3;   // what set-up writes into Current_Level

    static LevelConfig values() {
        LevelConfig c = frameTestValues();
        c.level = levelNumber;
        c.screenName = "ScreensTestLevel";
        c.backKeyClearsPause = true;
        c.clock.start = ClockStart::ByLevel;
        c.end.unscheduleAll = true;
        c.end.loopedSound = nullptr;
        return c;
    }
    static engine::Scene* scene() { return sceneOf<TestLevel>(); }
    TestLevel() : LevelFrame(values()) {
        ++live;
        ++built;
        if (int* hint = levelHint(levelNumber)) *hint = 1;  // already seen: no hint at set-up
    }
    ~TestLevel() override { --live; }
    const char* typeName() const override { return "TestLevel"; }

    void tick(float) {
        ++clock;
        Current_Level_Score += 10;
    }
    void keyBackClicked() override {
        ++backKeys;
        LevelFrame::keyBackClicked();
    }
    /// The level's pause button.
    void pause() { fun_Pause1Action(nullptr); }
    /// The clock ran out with this run's score: the frame's end.
    void finish(int score) {
        Current_Level_Score = score;
        endLevel();
        for (engine::Node* child : getChildren())
            if (auto* p = dynamic_cast<CompleteScreen*>(child)) panel = p;
    }

    engine::Sprite* mover = nullptr;  // borrowed: a child of this layer
    CompleteScreen* panel = nullptr;  // borrowed: a child of this layer
    int clock = 0;
    int backKeys = 0;

protected:
    void buildPlayObjects() override {
        mover = engine::Sprite::create("pause_PLay.png");
        mover->setPosition(10, 100);
        addChild(mover);
        mover->runAction(engine::MoveBy::create(100, {1000, 0}));
    }
    void scheduleLevelSelectors() override { schedule(schedule_selector(TestLevel::tick), 1.f); }
};

class ScreensFixture : public testing_support::GameFixture {
protected:
    std::vector<std::string> lines;

    void SetUp() override {
        GameFixture::SetUp();
        TestLevel::levelNumber = 3;
        engine::setLogSink([this](const std::string& line, bool) { lines.push_back(line); }, true);
    }
    void TearDown() override {
        for (int n = 1; n <= LevelTable::kLevelCount; ++n) LevelTable::overrideForTests(n, nullptr);
        engine::setLogSink(nullptr);
        GameFixture::TearDown();
    }

    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    int javaCount(const std::string& method) const {
        int n = 0;
        for (const auto& c : javaCalls()) n += c.method == method;
        return n;
    }

    /// Boots and taps the splash's play picture: the home screen runs.
    HomeScreen* goHome() {
        boot();
        tapRef(538, 203);
        step(1);
        return screen<HomeScreen>();
    }
    /// Any scene, at once, as the only one; then a frame to let it enter.
    void show(engine::Scene* s) {
        engine::Director::instance().replaceAllScenes(s);
        step(1);
    }
    /// The level map straight after a home visit, with its intro played.
    LevelScreen* mapAfterIntro() {
        goHome();
        show(LevelScreen::scene());
        advance(4.6f);
        return screen<LevelScreen>();
    }
    /// The stand-in level as the only scene.
    TestLevel* showLevel() {
        show(TestLevel::scene());
        return screen<TestLevel>();
    }
    /// Fade transitions and once-selectors done.
    void settle(float seconds = 1.2f) { advance(seconds); }

    engine::Scene* bottomScene() const { return engine::Director::instance().sceneAt(0); }
    std::size_t stackSize() const { return engine::Director::instance().sceneStackSize(); }
    engine::TransitionScene* runningTransition() const {
        return dynamic_cast<engine::TransitionScene*>(engine::Director::instance().getRunningScene());
    }
    bool transitionRunning() const { return runningTransition() != nullptr; }
    /// A pressed button's act: nothing for `delay` seconds, then a fade
    /// through black of `duration` that has run out a little after it.
    void expectFadeAfter(float delay, float duration) {
        advance(delay - 0.05f);
        EXPECT_FALSE(transitionRunning()) << "the fade started before " << delay << " s";
        advance(0.1f);
        engine::TransitionScene* t = runningTransition();
        ASSERT_NE(t, nullptr) << "no fade " << delay << " s after the press";
        EXPECT_EQ(t->kind(), engine::TransitionKind::Fade);
        EXPECT_FLOAT_EQ(t->duration(), duration);
        advance(duration + 0.1f);
    }
};

}  // namespace screens_test
