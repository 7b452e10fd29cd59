// Level 13, catch the candy: candies are tossed in from the left, bounce
// once on the rim of a dispenser and fall across the screen; two buttons
// move a trampoline paddle left and right so a falling candy lands on it,
// and a caught candy flies into the mouth of the mouse at the right edge.
// Every caught candy scores a point and fills the bar (full, and the score
// capped, at 80); a bonus clock falls every 7 s and adds 5 s when caught.
//
// Three candy slots launch on their own intervals. A candy is caught when
// its box meets the paddle's hidden hit box while its centre is still more
// than 50 units above the hit box's: it must come down onto the paddle, not
// touch it from the side. At most one candy is caught per frame, lower slot
// first.
//
// The game starts on the first touch that begins on the level or the first
// press of a paddle button. The paddle buttons are not switched off by the
// hint, so a press under it moves the paddle (and may start the game).
#pragma once

#include "KIVString.h"
#include "LevelFrame.h"
#include "LevelMouse.h"

class Lv_13_catch_Candy : public LevelFrame {
public:
    static constexpr int kLevel = 13;
    static constexpr int kSlots = 3;
    /// The paddle's x (reference units) at set-up and at its two end stops.
    static constexpr float kPaddleStartX = 512;
    static constexpr float kPaddleLeftStop = 310;
    static constexpr float kPaddleRightStop = 710;
    /// Seconds a caught clock adds.
    static constexpr int kClockBonus = 5;
    /// Seconds between two clock drops.
    static constexpr float kClockInterval = 7.f;

    /// The paddle's next target x (reference units) after a press: 70 to the
    /// side, or the end stop once within 50 of it.
    static float paddleTargetLeft(float x);
    static float paddleTargetRight(float x);

    static engine::Scene* scene();
    static Lv_13_catch_Candy* create();
    Lv_13_catch_Candy();
    const char* typeName() const override { return "Lv_13_catch_Candy"; }

    // --- play ---------------------------------------------------------------------------
    /// Launches, catch test and clocks; once.
    void game_Start();
    /// Launch the candy of slot 1, 2, 3 (selectors: dt is ignored).
    void fun_CandyAction(float dt = 0);
    void fun_CandyAction2(float dt = 0);
    void fun_CandyAction3(float dt = 0);
    /// Every frame: catches at most one falling candy.
    void fun_Check_intersect(float dt);
    /// Every 7 s: drops the bonus clock and watches it.
    void fun_ClockAction(float dt);
    void fun_Check_Clock_Intersect(float dt);
    void fun_btn_LeftAction(engine::Ref* sender);
    void fun_btn_RightAction(engine::Ref* sender);
    /// The score and bar step of one caught candy (nothing once full).
    void fun_ProgressFill();
    /// Starts the three drifting clouds (set-up).
    void fun_CloudAction();
    void Sound_Candy_Bounce();
    void Sound_ratty_eat();

    // --- the mouse (its faces keep this layer's clock) -----------------------------------
    void fun_Set_Character();
    void fun_CharacterAction(engine::Ref* sender);

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds -------------------------------------------------------------
    bool started() const { return m_started != 0; }
    /// Slot 1..3; nullptr for another slot.
    engine::Sprite* candy(int slot) const;
    bool caught(int slot) const { return slot >= 1 && slot <= kSlots && m_caught[slot - 1] != 0; }
    engine::Sprite* paddle() const { return m_paddle; }
    engine::Sprite* hitBox() const { return m_hitBox; }
    engine::Sprite* clock() const { return m_clock; }
    /// Where the paddle is heading (reference units).
    float paddleTarget() const { return m_paddleTarget; }
    engine::Menu* leftMenu() const { return m_leftMenu; }
    engine::Menu* rightMenu() const { return m_rightMenu; }
    LevelMouse* mouse() const { return m_mouse; }

protected:
    void setUpLevelState() override;
    /// Scenery, buttons, paddle, mouse, candies, bonus label, top panel, hint.
    void buildLevel() override;

private:
    void launch(int slot);
    bool landsOnPaddle(const engine::Sprite* s) const;
    void catchCandy(int slot);
    void movePaddleTo(float x);
    void pressPaddleButton(engine::MenuItem* item, float degrees);
    void startOnce();
    void addCloud();

    int m_started = 0;
    engine::Sprite* m_candies[kSlots] = {};  // borrowed children, here and below
    int m_caught[kSlots] = {};
    engine::Sprite *m_paddle = nullptr, *m_hitBox = nullptr, *m_clock = nullptr;
    engine::RefPtr<KIVArray> m_paddleFrames;
    engine::MenuItem *m_leftItem = nullptr, *m_rightItem = nullptr;
    engine::Menu *m_leftMenu = nullptr, *m_rightMenu = nullptr;
    LevelMouse* m_mouse = nullptr;
    float m_paddleTarget = kPaddleStartX;
};
