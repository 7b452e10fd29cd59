// Level 6, "Candy": candies of five colours ride a belt towards the mouse,
// and five colour buttons stand below it. The button of the front candy's
// colour feeds it to the mouse: it flies into the mouth, the belt moves one
// place on, a new random candy joins at the back, the mouse chews, one point
// is scored and the bar fills; every 10th right tap adds 3 seconds. Another
// colour only makes the mouse sad, at most once a second. Scoring goes on
// past a full bar.
//
// After a right tap the colour buttons are off for 0.12 s, so the belt has
// stopped before the next tap is judged. The clock starts on the first touch
// of the layer or the first colour tap.
#pragma once

#include <array>
#include <vector>

#include "LevelFrame.h"
#include "LevelMouse.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

/// The candy colours, in button order.
enum class CandyColour { Red, Purple, Green, Blue, Orange };

class Lv_6_Candy : public LevelFrame {
public:
    static constexpr int kLevel = 6;
    static constexpr int kColourCount = 5;
    /// Candies on the belt at any time.
    static constexpr int kBeltLength = 4;
    /// Where the front candy stands, and the belt's step (reference units).
    static constexpr float kMouthX = 575;
    static constexpr float kBeltY = 542;
    static constexpr float kBeltStep = 162;
    /// Right taps per +3 s.
    static constexpr int kBonusEvery = 10;
    static constexpr int kBonusSeconds = 3;
    /// The bar's rise per right tap, percent.
    static constexpr float kBarStep = 1.25f;
    /// After a right tap: the new candy, the buttons back on, the chewing (s).
    static constexpr float kNewCandyDelay = 0.1f;
    static constexpr float kButtonsOffSeconds = 0.12f;
    static constexpr float kEatDelay = 0.15f;
    /// The sad face comes at most once in this many seconds.
    static constexpr float kSadLockSeconds = 1.0f;
    static constexpr int kBeltBackZ = 2;
    static constexpr int kMouseZ = 2;
    static constexpr int kCandyZ = 3;
    static constexpr int kBeltZ = 4;
    static constexpr int kButtonZ = 5;

    /// The first tag of a colour's candies (10000, 20000, ... 50000).
    static int firstTagOf(CandyColour colour);

    static engine::Scene* scene();
    static Lv_6_Candy* create();
    Lv_6_Candy();
    const char* typeName() const override { return "Lv_6_Candy"; }

    /// The colour buttons; each feeds the front candy when it has its colour.
    void fun_Thumb_RedAction(engine::Ref* sender);
    void fun_Thumb_PurpleAction(engine::Ref* sender);
    void fun_Thumb_greenAction(engine::Ref* sender);
    void fun_Thumb_BlueAction(engine::Ref* sender);
    void fun_Thumb_OrangeAction(engine::Ref* sender);
    /// One new random candy at the back of the belt.
    void fun_Generate_Buttons(float dt = 0);
    /// Moves every candy still on the belt one place towards the mouse.
    void fun_Shift_Candy();
    /// The five colour menus off / on (on does nothing after the end).
    void fun_Disable_Buttons();
    void fun_Enable_Buttons(float dt = 0);
    /// Ends the sad lock.
    void fun_Sad_Exp_on(float dt);
    /// The +3 s feedback.
    void fun_3SecPlusAction();
    /// Builds the mouse at the belt's mouth.
    void fun_Create_Charater();
    /// The mouse's body: taps on it do nothing of their own.
    void fun_bodyAction(engine::Ref* sender);
    /// The chewing face, timed on this layer.
    void Expression_Eat(float dt);

    /// Closing the hint switches them on again, unless the belt is still
    /// moving after a right tap (its own timer does it then) or the level
    /// has ended.
    void fun_Hint_BlackAction(engine::Ref* sender) override;

    /// Eyes follow the finger; ended (and cancelled) puts them back.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds --------------------------------------------------------
    /// Candies made so far of a colour (eaten ones included), by tag order.
    const std::vector<engine::Sprite*>& candiesOf(CandyColour colour) const {
        return m_candies[static_cast<int>(colour)];
    }
    /// The candy with tag, or nullptr.
    engine::Sprite* candy(int tag) const;
    /// The candies on the belt, front first.
    std::vector<engine::Sprite*> belt() const;
    int lastCandyTag() const { return m_lastTag; }
    int eatenTag() const { return m_eatenTag; }
    int rightCount() const { return m_rightCount; }
    bool sadLocked() const { return m_sadLock; }
    /// True from a right tap until the colour menus come back.
    bool beltStepPending() const { return m_beltStepPending; }
    engine::MenuItem* button(CandyColour colour) const { return m_buttons[static_cast<int>(colour)]; }
    engine::Menu* buttonMenu(CandyColour colour) const { return m_menus[static_cast<int>(colour)]; }
    LevelMouse* mouse() const { return m_mouse; }

protected:
    void setUpLevelState() override;
    /// Background, buttons, belt, mouse, four candies, top panel, bonus
    /// label, hint: this level's order.
    void buildLevel() override;
    /// The five colour menus off with the pause menu.
    void onBestScoreStored() override;

private:
    void colourTap(CandyColour colour);
    /// The colour's candy standing at the mouth, or nullptr.
    engine::Sprite* frontCandyOf(CandyColour colour) const;
    void setButtonsTouchEnabled(bool enabled);

    std::array<std::vector<engine::Sprite*>, kColourCount> m_candies;  // borrowed children, never removed
    std::array<std::vector<bool>, kColourCount> m_eaten;               // by candy, as m_candies
    std::array<engine::MenuItem*, kColourCount> m_buttons{};  // borrowed: children of their menus
    std::array<engine::Menu*, kColourCount> m_menus{};        // borrowed: children of this layer
    int m_lastTag = 0;
    bool m_firstCandyPlaced = false;
    int m_eatenTag = 0;
    int m_rightCount = 0;
    bool m_sadLock = false;
    bool m_beltStepPending = false;
    LevelMouse* m_mouse = nullptr;
};
