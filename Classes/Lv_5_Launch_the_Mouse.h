// Level 5, "Launch the mouse": numbered asteroids spin on free places around
// the mouse's platform, and the player taps them in ascending order. Each
// right tap clears one, scores a point and fills the bar; clearing a deal
// gives 3 seconds and, half a second later, a larger deal. A wrong tap shows
// a cross, makes the mouse sad and, half a second later, deals the same
// stage again with new numbers and places. Between that tap and the new
// deal the level takes no taps.
//
// The clock starts on the first touch that begins on the layer. The mouse is
// the level's own (LevelMouse): it breathes, pulls a random face every 10 s
// while no finger is down, and its eyes follow the finger.
#pragma once

#include <array>

#include "LevelFrame.h"
#include "LevelMouse.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

class Lv_5_Launch_the_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 5;
    /// Asteroids (and numbers) the level holds; no deal is larger.
    static constexpr int kAsteroidCount = 10;
    /// Places an asteroid can be dealt to.
    static constexpr int kSpotCount = 13;
    /// Entries of the stage table; later stages deal as the last one.
    static constexpr int kStageCount = 20;
    /// Seconds from a deal's last tap (or a wrong tap) to the next deal.
    static constexpr float kShiftDelay = 0.5f;
    /// Seconds a cleared deal adds to the clock.
    static constexpr int kStageBonus = 3;
    /// Seconds between two random faces while no finger is down.
    static constexpr float kRandomFaceInterval = 10.f;
    static constexpr int kPlatformZ = 2;
    static constexpr int kMouseZ = 5;
    static constexpr int kAsteroidZ = 6;
    static constexpr int kFeedbackZ = 10;

    /// Asteroids dealt in stage (0 on): the stage table's entry, the last
    /// entry past the table, and never more than the level holds.
    static int dealSize(int stage);
    /// The bar's rise for one right tap at percentage p (each rise also
    /// scores a point); 0 once the bar is full.
    static double barStep(float p);
    /// Spot i (0..12), reference units.
    static engine::Vec2 spot(int i);

    static engine::Scene* scene();
    static Lv_5_Launch_the_Mouse* create();
    Lv_5_Launch_the_Mouse();
    const char* typeName() const override { return "Lv_5_Launch_the_Mouse"; }

    /// Deals the current stage: new numbers, one per decade and ascending,
    /// for the first dealSize(stage) asteroids, ten different spots, and
    /// each dealt asteroid grows in at its spot with a fresh spin. Touch on.
    void fun_Generate_Numbers();
    /// The deal that follows a cleared deal or a wrong tap.
    void fun_Shift_Pattern(float dt);
    /// Builds the mouse on its platform.
    void fun_Set_Character();
    /// The mouse's body: taps on it do nothing of their own.
    void fun_CharacterAction(engine::Ref* sender);
    /// The mouse's random face and breathing, timed on this layer.
    void fun_Random_Expression(float dt);
    void Expression_Breath(float dt);

    /// Began: eyes follow, random faces wait, the clock starts, and a touch
    /// on an asteroid is a right or a wrong tap. Moved: eyes follow. Ended
    /// (and cancelled): eyes back, random faces again every 10 s.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds --------------------------------------------------------
    int stage() const { return m_stage; }
    /// The index of the asteroid to tap next.
    int nextIndex() const { return m_nextIndex; }
    /// Asteroids the last deal dealt.
    int dealt() const { return m_dealt; }
    /// True from a deal's last or a wrong tap until the next deal.
    bool dealPending() const { return m_dealPending; }
    int number(int i) const { return m_numbers[i]; }
    engine::Sprite* asteroid(int i) const { return m_asteroids[i]; }
    engine::Label* numberLabel(int i) const { return m_labels[i]; }
    /// The spot index asteroid i took in the last deal.
    int spotOf(int i) const { return m_chosen[i]; }
    engine::Sprite* feedback() const { return m_feedback; }
    LevelMouse* mouse() const { return m_mouse; }

protected:
    void setUpLevelState() override;
    /// Background, platform, mouse, asteroids, first deal, feedback sprite,
    /// bonus label, top panel, the mouse's timers, hint: this level's order.
    void buildLevel() override;

private:
    void buildAsteroids();
    void drawNumbers(int n);
    void drawSpots();
    /// The first asteroid, by index, whose box holds the level-space point, or -1.
    int asteroidAt(engine::Vec2 point) const;
    void rightTap(int i);
    void wrongTap(int i);
    void vanish(engine::Sprite* asteroid);
    void showFeedback(const char* picture, engine::Vec2 at, float hold);
    void fun_ProgressFill();
    /// Touch off until the next deal, which comes kShiftDelay later.
    void awaitNextDeal();
    void fingerLifted();

    int m_stage = 0;
    int m_nextIndex = 0;
    int m_dealt = 0;
    bool m_dealPending = false;
    std::array<int, kAsteroidCount> m_numbers{};
    std::array<int, kAsteroidCount> m_chosen{};
    // Borrowed: children of this layer (labels: of their asteroid), never removed.
    std::array<engine::Sprite*, kAsteroidCount> m_asteroids{};
    std::array<engine::Label*, kAsteroidCount> m_labels{};
    engine::Sprite* m_platform = nullptr;
    engine::Sprite* m_feedback = nullptr;
    LevelMouse* m_mouse = nullptr;
};
