// Shared pieces of the screen tests: a fixture that reaches the home screen
// and the level map the way a player does, and a small stand-in level that
// counts its live instances, ticks a clock, scores and moves a sprite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CompleteScreen.h"
#include "Globals.h"
#include "HomeScreen.h"
#include "KIVNavigation.h"
#include "LevelScreen.h"
#include "LevelTable.h"
#include "PauseScreen.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/services/Director.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/Transition.h"
#include "support/GameFixture.h"

namespace screens_test {

/// A timed level in miniature: one clock tick per second, a sprite gliding
/// right, a pause button (pause()), the back key to the level map and an
/// end that stores the best score and adds the level-complete panel.
class TestLevel : public engine::Layer {
public:
    static inline int live = 0;          // instances alive now
    static inline int built = 0;         // instances ever built
    static inline int levelNumber = 3;   // what set-up writes into Current_Level

    static engine::Scene* scene() {
        engine::Scene* s = engine::Scene::create();
        if (TestLevel* l = engine::createWith<TestLevel>()) s->addChild(l);
        return s;
    }
    TestLevel() { ++live; ++built; }
    ~TestLevel() override { --live; }
    const char* typeName() const override { return "TestLevel"; }

    bool init() override {
        if (!Layer::init()) return false;
        Current_Level = levelNumber;
        Current_Level_Score = 0;
        mover = engine::Sprite::create("pause_PLay.png");
        mover->setPosition(10, 100);
        addChild(mover);
        mover->runAction(engine::MoveBy::create(100, {1000, 0}));
        schedule(schedule_selector(TestLevel::tick), 1.f);
        setKeypadEnabled(true);
        return true;
    }
    void tick(float) {
        ++clock;
        Current_Level_Score += 10;
    }
    void keyBackClicked() override {
        ++backKeys;
        Game_pause = 0;
        KIVNavigation::presentView(LevelScreen::scene());
    }
    /// The level's pause button.
    void pause() {
        if (Game_pause == 1) return;
        Game_pause = 1;
        KIVNavigation::pushView(PauseScreen::scene());
    }
    /// The clock ran out with this run's score; stored best under the level's key.
    void finish(int score) {
        unscheduleAllSelectors();
        Current_Level_Score = score;
        engine::Settings& st = engine::Settings::instance();
        const char* key = bestScoreKey(Current_Level);
        int best = key ? st.getIntegerForKey(key) : 0;
        if (key && score > best) {
            st.setIntegerForKey(key, score);
            st.flush();
            best = score;
        }
        Current_Level_BestScore = std::max(best, score);
        panel = CompleteScreen::create();
        addChild(panel, 500);
    }

    engine::Sprite* mover = nullptr;
    CompleteScreen* panel = nullptr;
    int clock = 0;
    int backKeys = 0;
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
