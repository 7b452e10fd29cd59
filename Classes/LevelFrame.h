// The shell every level scene shares.
//
// A level derives from LevelFrame, hands its values to the constructor and
// writes only its rules:
//
//   class Lv_3_Paint_the_Mouse : public LevelFrame {
//   public:
//       static engine::Scene* scene() { return sceneOf<Lv_3_Paint_the_Mouse>(); }
//       static Lv_3_Paint_the_Mouse* create() { return engine::createWith<Lv_3_Paint_the_Mouse>(); }
//       Lv_3_Paint_the_Mouse() : LevelFrame(paintValues()) {}
//   protected:
//       void setUpLevelState() override;   // its counters
//       void buildPlayObjects() override;  // its mice
//       ...
//   };
//
// What the frame does, from the values (LevelConfig.h):
//
// Set-up (init), in this order: the engine layer's set-up; the analytics
// screen view and the start log line; Current_Level = n, Current_Level_Score
// = 0, time = the start time, the level's own state (setUpLevelState); then
// buildLevel(), which by default runs background, bonus label and burst,
// buildPlayObjects(), fun_SetToppanel(), scheduleLevelSelectors() and the
// hint (shown when the level's hint value is 0); then touch and back key on;
// the promotion pop-up off and the end log line; the banner room
// (ScaleMyView_Init, ScaleMyView every frame). A level whose pieces come in
// another order overrides buildLevel() and calls the same steps itself.
//
// Clock: startClock() schedules fun_Timer every second, once. ClockStart
// FirstTouch starts it on the first touch that begins on the layer; ByLevel
// leaves it to the level. With ShowThenCount a tick writes the time, then
// decrements it, and ends the level on the tick after the label showed 0,
// which writes "-1": 20, 20, 19 ... 0, -1, the 22nd tick ends. A bonus of k
// seconds (addTime) adds k ticks. CountThenShow decrements while the time is
// above 0 and shows it (19 ... 0), and the tick that finds 0 ends the level.
//
// End, in two steps. stopPlay() stops play once: the hint closes as its
// dark button would (pause, help and the guarded menus on, the layer
// resumed), the ended flag is set, fun_Timer stops (every selector when the
// values say so), touch goes off and the menus given to switchOffAtEnd go
// off. Then the result, announced once (decide()): endLevel(), which the
// closing tick calls, adds the looped end sound and the level's own end
// steps (onLevelEnd), stores the best score when beaten (storeBestScore),
// copies it into Current_Level_BestScore, switches off the menus the values
// name, runs onBestScoreStored and adds the level-complete panel at z 500.
// A duel decides once (a ring-out, a released balloon, a third goal) and
// shows its own result; most also stop play then (air hockey plays on under
// it), and one with a clock overrides endLevel() for its time-out. The level
// stays alive beneath its result.
//
// After the end, the end stands: the clock calls refuse, and the hint opened
// by help and closed again only parks and resumes the layer; touch, pause,
// help and the level's own menus are left as they were when help opened.
//
// Hint: at set-up, when the level's hint value is 0 it becomes 1 and the hint
// shows with the pause and help menus (and the menus the level guarded with
// guardUnderHint) off; the help button sets 10, shows it, switches the same
// menus off and pauses the layer's own selectors and actions (its children
// keep theirs; a level that holds less overrides holdForHelp). A tap on the
// dark button parks it, switches those menus and the layer's touch on and
// resumes the layer; that same tap goes on to the level, since menus let
// touches through.
//
// Pause button: ignored while Game_pause is set; else sets it, pulses and
// pushes the pause screen over the frozen level. Back key: straight to the
// level map, no transition, in every state of the level.
//
// Touches: the frame stores the point of each phase (touchPoint, in the
// scene; touchPointInLevel, in this layer's own space, which is what hit
// tests against children's boxes need, since the banner room scales the
// layer about its top edge). A cancelled touch reaches touchesCancelled.
//
// Leaving: a level with multiTouch switches the Java view's multi-touch on
// whenever it comes on screen and off whenever it leaves it; mouse globals lent with
// lendMouseGlobal are cleared when the level goes, if they still name its mouse.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "BonusLabel.h"
#include "HintOverlay.h"
#include "LevelConfig.h"
#include "TopPanel.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class LevelFrame : public engine::Layer {
public:
    /// Z-order of the level-complete panel on the level layer.
    static constexpr int kCompleteScreenZ = 500;
    /// Seconds between two ticks of the clock.
    static constexpr float kTickSeconds = 1.0f;

    /// A new scene holding a new level L (from engine::createWith<L>()).
    template <class L>
    static engine::Scene* sceneOf() {
        engine::Scene* scene = engine::Scene::create();
        if (L* level = engine::createWith<L>()) scene->addChild(level);
        return scene;
    }

    /// Runs the set-up in the frame's order (see above). Fails only when
    /// the engine layer's own set-up fails.
    bool init() final;
    ~LevelFrame() override;
    const char* typeName() const override { return "LevelFrame"; }
    void onEnter() override;
    void onExit() override;

    // --- frame members: selectors, callbacks and handlers ------------------------
    /// Builds the TopPanel from the values, showing the start time.
    void fun_SetToppanel();
    /// One tick of the clock (see Countdown in LevelConfig.h).
    void fun_Timer(float dt);
    /// The pause button.
    virtual void fun_Pause1Action(engine::Ref* sender);
    /// The help button: shows the hint and freezes the layer.
    virtual void fun_HelpAction(engine::Ref* sender);
    /// The dark button: closes the hint and lets the layer run. Also the
    /// first step of the end; harmless when the hint is closed.
    virtual void fun_Hint_BlackAction(engine::Ref* sender);
    /// The bonus feedback, once; a selector so a level may schedule it.
    virtual void fun_1SecPlusAction(float dt);
    void ScaleMyView_Init();
    void ScaleMyView(float dt);
    /// The advertisement hook, once, kAdvertisementDelay after set-up when
    /// the values ask for it. It asks the platform for nothing.
    virtual void call_advertisement(float) {}
    static constexpr float kAdvertisementDelay = 1.0f;

    /// Back key: Game_pause = 0 when the values say so, then the level map
    /// at once, no transition; logs "Tested OK".
    void keyBackClicked() override;
    /// Each stores the touch point (GL coordinates of any one touch of the
    /// set); began also starts the clock when it starts on the first touch.
    /// Levels that add to them call these first.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the frame holds -----------------------------------------------------
    const LevelConfig& config() const { return m_config; }
    /// Seconds on the clock.
    int time() const { return m_time; }
    bool clockStarted() const { return m_clockStarted; }
    /// True while fun_Timer ticks: started, not stopped, play not over.
    bool clockRunning() const { return m_clockStarted && !m_clockStopped && !m_ended; }
    /// True once play has stopped (stopPlay).
    bool hasEnded() const { return m_ended; }
    /// True once a result was announced (decide).
    bool isDecided() const { return m_decided; }
    /// The last touch's point in the scene (GL coordinates).
    engine::Vec2 touchPoint() const { return m_touchPoint; }
    /// The same point in this layer's own space: the space of its children's
    /// positions and bounding boxes.
    engine::Vec2 touchPointInLevel() const { return toLevelSpace(m_touchPoint); }
    /// A scene point in this layer's own space.
    engine::Vec2 toLevelSpace(engine::Vec2 scenePoint) const { return convertToNodeSpace(scenePoint); }
    engine::Sprite* background() const { return m_background.get(); }
    TopPanel& topPanel() { return m_TopPanel; }
    HintOverlay& hintOverlay() { return m_HintOverlay; }
    BonusLabel& bonusLabel() { return m_BonusLabel; }
    /// The TopPanel's CheeseBar (its nodes are nullptr in a panel without one).
    CheeseBar& cheeseBar() { return m_TopPanel.cheeseBar(); }

    /// Moves node to the parking point far outside the frame (1000000,
    /// 1000000 reference units), where hidden objects wait.
    static void park(engine::Node* node);
    static bool isParked(const engine::Node* node);

protected:
    explicit LevelFrame(const LevelConfig& config);

    // --- set-up steps ---------------------------------------------------------------
    /// The level's own counters and flags, right after the frame's globals.
    virtual void setUpLevelState() {}
    /// Background, bonus label, play objects, top panel, level selectors,
    /// hint: the frame's order. Override to build in another order.
    virtual void buildLevel();
    /// The level's play objects (after the bonus label, before the panel).
    virtual void buildPlayObjects() {}
    /// The level's own selectors (after the panel, before the hint).
    virtual void scheduleLevelSelectors() {}
    /// The background picture of the values (nothing without one).
    void addBackground();
    /// The three bonus labels and the burst from the values.
    void buildBonusLabel();
    /// Builds the hint parked and shows it when the hint value is 0 (then 1).
    void buildHint();

    // --- clock ------------------------------------------------------------------------
    /// Schedules fun_Timer every second unless it already started (or the
    /// level has no clock, or has ended); returns true when this call started it.
    bool startClock();
    /// Stops a started clock where it stands; false when it was not running
    /// or the level has ended.
    bool stopClock();
    /// Starts a stopped clock again (its next tick a full second later);
    /// false when it was not stopped or the level has ended.
    bool resumeClock();
    /// Adds seconds to the time and shows it at once.
    void addTime(int seconds);
    /// Sets the time without showing it.
    void setTime(int seconds) { m_time = seconds; }
    /// Writes the time into the TimeLabel.
    void showTime() { m_TopPanel.showTime(m_time); }

    // --- end ---------------------------------------------------------------------------
    /// Stops play (see above); false, doing nothing, when it had stopped already.
    bool stopPlay();
    /// True the first time only: the one announcement of a result.
    bool decide();
    /// The end of a timed level (see above); called by the closing tick.
    /// Does nothing once a result was announced.
    virtual void endLevel();
    /// The level's own end steps: after touch off and the looped sound,
    /// before the best score is read.
    virtual void onLevelEnd() {}
    /// After Current_Level_BestScore is set, before the panel is added.
    virtual void onBestScoreStored() {}
    /// Reads the best score under the level's key (0 when absent); when
    /// Current_Level_Score beats it, stores and flushes it. Returns the best.
    int storeBestScore();
    /// Adds a level-complete panel at kCompleteScreenZ, placed at
    /// completeScreenPosition(); returns it (or nullptr).
    engine::Layer* showCompleteScreen();
    /// Where the panel stands in this layer (a layer that scrolls its own
    /// camera puts it in view); the origin by default.
    virtual engine::Vec2 completeScreenPosition() const { return {0, 0}; }
    /// One more menu stopPlay switches off.
    void switchOffAtEnd(engine::Menu* menu);

    /// Points global at mouse for the level's life; when the level goes,
    /// global is cleared if it still points at mouse (a replay's new level
    /// may have set it first).
    template <class M>
    void lendMouseGlobal(M*& global, M* mouse) {
        global = mouse;
        m_lentGlobals.emplace_back([&global, mouse] {
            if (global == mouse) global = nullptr;
        });
    }

    // --- hint ---------------------------------------------------------------------------
    /// One more menu the hint switches off while it shows, as pause and help.
    void guardUnderHint(engine::Menu* menu);
    /// Touch of pause, help and the guarded menus on or off.
    void setHintGuardedMenusEnabled(bool enabled);
    /// The level's hint global (L<n>_Hint), or nullptr for a bad level number.
    int* hintValue() const;

    /// The press pulse of a button: stops its actions, scales to 0.9·s in
    /// 0.1 s and back to s in 0.1 s.
    static void pulse(engine::Node* item);

    /// What stands still while the hint opened by help shows: by default
    /// the layer's own selectors and actions (its children keep theirs).
    /// fun_Hint_BlackAction resumes the layer.
    virtual void holdForHelp();

    /// The hint's pieces parked; before the end also pause, help, the
    /// guarded menus and the layer's touch back on. Leaves the layer's pause
    /// alone (fun_Hint_BlackAction resumes it).
    void closeHintPieces();

private:
    void beginSetUp();
    void finishSetUp();
    void storeTouch(const engine::TouchList& touches);
    void switchMultiTouch(bool on);

    LevelConfig m_config;
    int m_time = 0;
    bool m_clockStarted = false;
    bool m_clockStopped = false;
    bool m_ended = false;
    bool m_decided = false;
    bool m_multiTouchOn = false;
    engine::Vec2 m_touchPoint;
    engine::RefPtr<engine::Sprite> m_background;  // owned; also a child of this layer
    TopPanel m_TopPanel;
    HintOverlay m_HintOverlay;
    BonusLabel m_BonusLabel;
    std::vector<engine::RefPtr<engine::Menu>> m_hintGuarded;  // the level's own menus the hint switches off
    std::vector<engine::RefPtr<engine::Menu>> m_offAtEnd;     // menus stopPlay switches off
    // Touch states of the menus (and the layer) when help opened after the end.
    std::vector<std::pair<engine::RefPtr<engine::Menu>, bool>> m_menusAtHelp;
    bool m_touchAtHelp = false;
    std::vector<std::function<void()>> m_lentGlobals;  // each clears one lent global
};
