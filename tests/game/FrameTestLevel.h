// A small timed level of the tests' own, built on the level frame the way
// every level is: a values table, then a few rules.
//
// Its rules: a button of its own that the hint switches off with pause and
// help, a sprite that keeps moving by its own actions, a per-frame counter
// scheduled on the layer, and a look at the store at the moment the best
// score has been handled (before the level-complete panel exists).
#pragma once

#include <string>

#include "CompleteScreen.h"
#include "Globals.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "LevelFrame.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/services/Settings.h"
#include "support/GameFixture.h"

// Where the test level's own button and moving sprite stand, reference units.
constexpr engine::Vec2 kOwnButtonAt{200, 200};
constexpr engine::Vec2 kRunnerAt{700, 200};
// A point of the level with nothing on it, reference units.
constexpr engine::Vec2 kEmptySpot{600, 420};

/// The reference level's values (level 1's texts), with the test's own name.
inline LevelConfig frameTestValues() {
    LevelConfig c;
    c.level = 1;
    c.screenName = "FrameTest";
    c.startLog = "FrameTest_Start";
    c.endLog = "FrameTest-end";
    c.background.picture = "Lv1_bg_Ipad.jpg";
    c.bonus.text = LanguageTexts::creationForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0}, {"+1 \n segundo", 0},
                                                    {"+1 \n секунды", 0}, {"+1 \n 秒", 0});
    c.hint.picture = "Hint_1.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Pop as many mouse\nas you can !", 60}, {"Pop as many mouse\nas you can !", 60},
        {"Pop tantos ratón\ncomo puedas !", 50}, {"Поп, как много мышь\nкак вы можете !", 40},
        {"できるだけ多くのマウスポップ\nすることができますように !", 35});
    c.end.loopedSound = "magic stars.mp3";
    return c;
}

class FrameTestLevel : public LevelFrame {
public:
    /// The values the next FrameTestLevel is built with.
    static LevelConfig& nextValues() {
        static LevelConfig values = frameTestValues();
        return values;
    }
    static engine::Scene* scene() { return sceneOf<FrameTestLevel>(); }
    static FrameTestLevel* create() { return engine::createWith<FrameTestLevel>(); }
    FrameTestLevel() : LevelFrame(nextValues()) {}
    const char* typeName() const override { return "FrameTestLevel"; }

    using LevelFrame::addTime;
    using LevelFrame::decide;
    using LevelFrame::lendMouseGlobal;
    using LevelFrame::resumeClock;
    using LevelFrame::startClock;
    using LevelFrame::stopClock;
    using LevelFrame::stopPlay;
    using LevelFrame::switchOffAtEnd;

    /// A duel's way to its result: play stops when it is decided, and only
    /// the first decision is shown.
    void decideEarly(int winner) {
        stopPlay();
        if (decide()) shownWinner = winner;
        ++decisions;
    }

    /// A bonus as the levels grant one: seconds on the clock, then the feedback.
    void grantBonus(int seconds) {
        addTime(seconds);
        fun_1SecPlusAction(0);
    }
    void ownButtonAction(engine::Ref*) { ++ownPresses; }
    void countFrame(float) { ++framesCounted; }
    void call_advertisement(float) override { ++advertisementCalls; }

    engine::Sprite* runner = nullptr;  // borrowed: a child of this layer
    engine::Menu* ownMenu = nullptr;   // borrowed: a child of this layer
    int ownPresses = 0;
    int framesCounted = 0;
    int advertisementCalls = 0;
    int shownWinner = 0;
    int decisions = 0;
    // What the store and the globals said once the best score was handled.
    bool bestHandled = false;
    std::string storedAtBest;
    int bestAtBest = -1;
    bool panelBeforeBest = false;

protected:
    void buildPlayObjects() override {
        engine::MenuItemImage* item = KIVButtonImage::imageAdd(
            "Lv2_1Step.png", "Lv2_1Step.png", this, menu_selector(FrameTestLevel::ownButtonAction));
        ownMenu = KIVButton::btnAdd(item, this, ref::x(kOwnButtonAt.x), ref::y(kOwnButtonAt.y), nullptr);
        guardUnderHint(ownMenu);
        runner = KIVImage::imageAdd(this, "L13_Candy_1.png", ref::x(kRunnerAt.x), ref::y(kRunnerAt.y));
        runner->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.f, {10.f, 0.f})));
    }
    void scheduleLevelSelectors() override { schedule(schedule_selector(FrameTestLevel::countFrame)); }
    void onBestScoreStored() override {
        bestHandled = true;
        const char* key = bestScoreKey(config().level);
        storedAtBest = engine::Settings::instance().getStringForKey(key ? key : "", "absent");
        bestAtBest = Current_Level_BestScore;
        for (engine::Node* child : getChildren())
            if (dynamic_cast<CompleteScreen*>(child)) panelBeforeBest = true;
    }
};

/// Boots the game and enters a FrameTestLevel built with the given values.
class FrameFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        boot();
    }
    /// Enters a new test level; hint is the level's hint value at entry
    /// (1: the hint does not show by itself).
    FrameTestLevel* enter(const LevelConfig& values = frameTestValues(), int hint = 1) {
        FrameTestLevel::nextValues() = values;
        if (int* h = levelHint(values.level)) *h = hint;
        director().replaceAllScenes(FrameTestLevel::scene());
        step(1);
        return screen<FrameTestLevel>();
    }
    /// Reference point of a node's place in the level layer.
    static engine::Vec2 refOf(const engine::Node* n) {
        return {n->getPositionX() * 1024.f / 480.f, n->getPositionY() * 768.f / 320.f};
    }
    void tapEmpty() { tapRef(kEmptySpot.x, kEmptySpot.y); }
    void tapPause() { tapRef(957, 635); }
    void tapHelp() { tapRef(857, 635); }
    bool panelShown(FrameTestLevel* level) const {
        for (engine::Node* child : level->getChildren())
            if (dynamic_cast<CompleteScreen*>(child)) return true;
        return false;
    }
};
