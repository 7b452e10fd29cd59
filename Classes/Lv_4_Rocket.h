// Level 4, "Rocket": a rocket with the mouse in its window stands near the
// bottom of the screen. Two flight buttons move it sideways and, with every
// tap, lift it by scrolling the whole sky 150 units down. The sky is a tall
// world of 34 tiles on which 600 bubbles hang in 60 screen-high groups;
// flying into a cheese bubble scores a point and fills the bar, flying into
// one of the eleven time bubbles adds 4 seconds.
//
// The first flight tap starts the clock, the per-frame collection and the
// looped flight sound, which stops 2 s after the last tap (and whenever
// pause or help is pressed or the level leaves).
//
// Sideways moves do not stack: a new tap stops the running one and aims
// from where the rocket stands at that moment, so the rocket never leaves
// x 50..1000. The world's scroll does stack, so quick taps lift faster.
#pragma once

#include <vector>

#include "KIVString.h"
#include "LevelFrame.h"
#include "LevelMouse.h"
#include "engine/core/MenuItem.h"

class Lv_4_Rocket : public LevelFrame {
public:
    static constexpr int kLevel = 4;

    /// Bubbles in the world: 60 groups of 10.
    static constexpr int kBubbleCount = 600;
    static constexpr int kBubblesPerGroup = 10;
    /// Tiles of the world, each stacked on the one before.
    static constexpr int kTileCount = 34;
    /// Tags: every cheese bubble has kCheeseTag, time bubbles count up from kFirstTimeTag.
    static constexpr int kCheeseTag = 10000;
    static constexpr int kFirstTimeTag = 20000;
    /// Every 50th bubble (but the first) is a time bubble, worth this many seconds.
    static constexpr int kTimeBubbleEvery = 50;
    static constexpr int kTimeBonus = 4;
    /// A flight tap scrolls the world this far down (reference units) in kScrollSeconds.
    static constexpr float kScrollStep = 150;
    static constexpr float kScrollSeconds = 1.0f;
    /// Sideways: a step per tap, and the two edges the rocket stops at (reference units).
    static constexpr float kSideStep = 100;
    static constexpr float kRightEdge = 1000;
    static constexpr float kLeftEdge = 50;
    /// The flight sound stops this long after the last tap, s.
    static constexpr float kSoundTail = 2.0f;

    /// The bar after one cheese bubble at percentage p (p itself from 100 on).
    static float barAfterCheese(float p);
    /// Where a bubble stands in the world before any scroll, reference units.
    static engine::Vec2 bubblePlace(int index);
    static bool isTimeBubble(int index) { return index > 0 && index % kTimeBubbleEvery == 0; }

    static engine::Scene* scene();
    static Lv_4_Rocket* create();
    Lv_4_Rocket();
    const char* typeName() const override { return "Lv_4_Rocket"; }

    // --- selectors and callbacks -------------------------------------------------------
    void fun_btn_LeftAction(engine::Ref* sender);
    void fun_btn_RightAction(engine::Ref* sender);
    /// The first flight tap: the collection every frame and the clock.
    void fun_StartGame();
    /// Collects the first bubble (in creation order) inside the rocket's box.
    void fun_Check_Cheeze_Intersect(float dt);
    /// Stops the looped flight sound; the next tap starts it again.
    void fun_Stop_Rocket_Sound(float dt);
    /// The burst, and the third bonus label rising from the rocket.
    void fun_1SecPlusAction(float dt) override;
    /// Pause and help first silence the flight.
    void fun_Pause1Action(engine::Ref* sender) override;
    void fun_HelpAction(engine::Ref* sender) override;

    /// The mouse's eyes follow the finger.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// Leaving (or being covered by the pause screen) silences the flight.
    void onExit() override;

    // --- what the level holds (borrowed children of the level or the world) -------------
    engine::Layer* world() const { return m_world; }
    engine::Sprite* rocket() const { return m_rocket; }
    engine::Sprite* rocketBack() const { return m_rocketBack; }
    engine::Sprite* flame() const { return m_flame; }
    LevelMouse* mouse() const { return m_mouse; }
    engine::Sprite* bubble(int index) const;
    const std::vector<engine::Sprite*>& tiles() const { return m_tiles; }
    engine::MenuItem* leftItem() const { return m_leftItem; }
    engine::MenuItem* rightItem() const { return m_rightItem; }
    engine::Menu* leftMenu() const { return m_leftMenu; }
    engine::Menu* rightMenu() const { return m_rightMenu; }
    bool gameStarted() const { return m_gameStarted != 0; }
    bool flightSoundOn() const { return m_soundFlag != 0; }
    unsigned flightSoundId() const { return m_soundId; }
    int nextTimeTag() const { return m_nextTimeTag; }

protected:
    void setUpLevelState() override;
    /// The world, the rocket, the mouse, the bubbles, the buttons, then the
    /// frame's bonus label, panel and hint.
    void buildLevel() override;
    void onLevelEnd() override;

private:
    void buildWorld();
    engine::Sprite* addTile(const char* picture, int number);
    void addFliers();
    void addPlanets(float tile3Y);
    void addDecorations(float tileY);
    void fun_Set_Cloud();
    void buildRocket();
    void fun_Set_Character();
    void fun_Create_Cheeze();
    void buildFlightButtons();
    void flightTap(engine::MenuItem* item, bool right);
    void moveSideways(bool right);
    void collect(engine::Sprite* bubble);
    void stopFlightSound();
    engine::Vec2 inLevelSpace(const engine::Node* child) const;

    int m_soundFlag = 0;  // 1 while the looped flight sound plays
    unsigned m_soundId = 0;
    int m_gameStarted = 0;
    int m_nextTimeTag = kFirstTimeTag;

    engine::Layer* m_world = nullptr;  // everything that scrolls
    std::vector<engine::Sprite*> m_tiles;
    std::vector<engine::Sprite*> m_clouds;
    std::vector<engine::Sprite*> m_bubbles;       // creation order
    std::vector<engine::Vec2> m_patternPoints;    // window points, pattern-major
    engine::Sprite* m_rocket = nullptr;
    engine::Sprite* m_rocketBack = nullptr;
    engine::Sprite* m_flame = nullptr;             // child of the rocket
    engine::RefPtr<KIVArray> m_flameFrames;        // owned: the 13 frame names
    LevelMouse* m_mouse = nullptr;
    engine::MenuItem* m_leftItem = nullptr;
    engine::MenuItem* m_rightItem = nullptr;
    engine::Menu* m_leftMenu = nullptr;
    engine::Menu* m_rightMenu = nullptr;
};
