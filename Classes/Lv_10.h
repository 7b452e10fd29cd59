// Level 10, the lane drive: the mouse sits in a car at the left, the road
// scrolls to the left, and the Up and Down buttons move the car one lane up
// or down among three. Hurdles, clocks and arrows come along the lanes:
// driving into a hurdle saddens the mouse and flips the hurdle, a clock adds
// 4 seconds, an arrow speeds the road up for 5 seconds. The score is the
// number of hurdles that have left the screen on the left, crashed into or
// not; the bar shows it as a percentage and the score keeps counting past a
// full bar.
//
// Spawning runs far ahead of the road (a hurdle 1400 units beyond the last
// one every 0.2 s, while the road moves about 200 units every 0.19 s). Objects
// further out than kAheadHorizon wait as plain records that move with the
// road and become sprites when they come within it; objects that have
// scrolled more than kTrimBehind past the left edge are removed in tag order.
// So the level holds a handful of sprites however long a run lasts; removed
// hurdles still count in the score.
//
// Lanes: the car's lane index runs 1 (bottom) to 3 (top); the lane lines of
// spawned objects run index 0 (top) to 2 (bottom). They are two tables.
#pragma once

#include <deque>
#include <string>

#include "LevelFrame.h"
#include "LevelMouse.h"

/// The three kinds of object that come along the lanes.
enum class RoadObject { Hurdle, Clock, Arrow };

class Lv_10 : public LevelFrame {
public:
    static constexpr int kLevel = 10;
    /// First tag of each kind; each kind counts up from its base.
    static constexpr int kHurdleTagBase = 10000;
    static constexpr int kClockTagBase = 20000;
    static constexpr int kArrowTagBase = 30000;
    /// Seconds between scroll steps, normal and boosted alike.
    static constexpr float kScrollInterval = 0.19f;
    /// Seconds an arrow's boost lasts, from the last arrow.
    static constexpr float kBoostSeconds = 5.f;
    /// Seconds a clock adds.
    static constexpr int kClockBonus = 4;
    /// Objects beyond this x (reference units) are records, not sprites yet.
    static constexpr float kAheadHorizon = 2048.f;
    /// Objects this far left of x = 0 (reference units) are removed.
    static constexpr float kTrimBehind = 200.f;

    /// The car's lane band: the lane line the car meets in lane 1..3 (reference y).
    static float laneBandY(int lane);
    /// y of lane line index 0..2 (reference units): 605 top, 455, 300 bottom.
    static float laneLineY(int index);

    static engine::Scene* scene();
    static Lv_10* create();
    Lv_10();
    const char* typeName() const override { return "Lv_10"; }

    // --- play -------------------------------------------------------------------------
    /// Starts the driving sound, the steps and the clock; once.
    void fun_Start_game();
    /// One scroll step of 200 units; fun_SpeedAction is the same with 220.
    void fun_backGround_Move(float dt);
    void fun_SpeedAction(float dt);
    /// The boost ends: back to the normal step alone.
    void fun_Reset_Speed(float dt);
    /// Every 0.2 s: a hurdle, maybe a clock, maybe an arrow.
    void fun_Generate_Pattern(float dt);
    /// Every 0.1 s: the first hurdle, clock and arrow the car meets.
    void fun_Check_InterSect(float dt);
    /// The score (hurdles past the left edge) and the bar.
    void fun_ProgressFill(float dt);
    void fun_btn_UpAction(engine::Ref* sender);
    void fun_btn_DownAction(engine::Ref* sender);

    // --- the mouse --------------------------------------------------------------------
    void fun_Set_Character();
    /// The mouse's body takes taps and does nothing with them.
    void fun_CharacterAction(engine::Ref* sender);

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// Silences every sound (the driving loop) before leaving.
    void keyBackClicked() override;

    // --- what the level holds ------------------------------------------------------------
    bool gameStarted() const { return m_gameStarted; }
    /// 1 bottom .. 3 top.
    int lane() const { return m_lane; }
    unsigned drivingSoundId() const { return m_drivingSound; }
    engine::Sprite* car() const { return m_car; }
    engine::Sprite* frontTyre() const { return m_frontTyre; }
    engine::Sprite* backTyre() const { return m_backTyre; }
    engine::Sprite* shadow() const { return m_shadow; }
    engine::Layer* world() const { return m_world; }
    engine::Sprite* tile(int i) const { return i >= 0 && i < 4 ? m_tiles[i] : nullptr; }
    LevelMouse* mouse() const { return m_mouse; }
    engine::Menu* upMenu() const { return m_upMenu; }
    engine::Menu* downMenu() const { return m_downMenu; }
    engine::MenuItem* upItem() const { return m_upItem; }
    engine::MenuItem* downItem() const { return m_downItem; }
    /// Tags still on the road of a kind: firstTag .. nextTag - 1 (some of
    /// the newest may still be records beyond the horizon).
    int firstTag(RoadObject kind) const { return run(kind).first; }
    int nextTag(RoadObject kind) const { return run(kind).next; }
    /// The sprite of a tag, or nullptr (removed, or still ahead as a record).
    engine::Sprite* object(int tag) const;
    /// x in points of an object on the road, sprite or record; NaN when gone.
    float objectX(int tag) const;
    /// Objects still waiting beyond the horizon.
    std::size_t objectsAhead() const { return m_ahead.size(); }
    /// Hurdles removed behind the car (all counted in the score).
    int hurdlesRemoved() const { return m_hurdlesRemoved; }

protected:
    void setUpLevelState() override;
    /// Road, mouse, car, buttons, first hurdle, bonus label, top panel, hint.
    void buildLevel() override;
    /// The bar once more.
    void onLevelEnd() override;
    /// The driving loop stops.
    void onBestScoreStored() override;

private:
    /// First and next tag of a kind; sprites carry first .. made - 1.
    struct TagRun {
        int first = 0;
        int next = 0;
        int made = 0;  // the first tag not yet a sprite
    };
    /// An object beyond the horizon: its x is roadX - m_travelled.
    struct AheadObject {
        RoadObject kind;
        int tag;
        std::string picture;
        float roadX;
        float y;
    };

    TagRun& run(RoadObject kind);
    const TagRun& run(RoadObject kind) const;
    void buildRoad();
    void buildCar();
    void buildButtons();
    void scrollStep(float distance);
    void recycleTiles();
    void spawn(RoadObject kind, const std::string& picture, float x, float laneY);
    void bringIntoReach();
    void addObjectSprite(RoadObject kind, int tag, const std::string& picture, engine::Vec2 at);
    void trimPassedObjects();
    float newestHurdleX() const;
    bool inCarLane(const engine::Sprite* object) const;
    engine::Sprite* firstHit(RoadObject kind) const;
    void crashInto(engine::Sprite* hurdle);
    void pickUpClock(engine::Sprite* clock);
    void pickUpArrow(engine::Sprite* arrow);
    void changeLane(int step, engine::MenuItem* item);
    void restartDrivingSound();
    void spinTyres();

    engine::Layer* m_world = nullptr;  // borrowed children, here and below
    engine::Sprite* m_tiles[4] = {};
    engine::Sprite *m_car = nullptr, *m_frontTyre = nullptr, *m_backTyre = nullptr, *m_shadow = nullptr;
    engine::MenuItem *m_upItem = nullptr, *m_downItem = nullptr;
    engine::Menu *m_upMenu = nullptr, *m_downMenu = nullptr;
    LevelMouse* m_mouse = nullptr;
    int m_lane = 1;
    bool m_gameStarted = false;
    unsigned m_drivingSound = 0;
    TagRun m_hurdles, m_clocks, m_arrows;
    std::deque<AheadObject> m_ahead;  // in the order they were made
    float m_travelled = 0;             // points the road has been moved in all
    float m_newestHurdleRoadX = 0;     // the newest hurdle's x + m_travelled when it was made
    int m_hurdlesRemoved = 0;
};
