// The level map: a sideways strip of eighteen level buttons, one centred at
// a time, each scored level with its cheese bar; a button back home and the
// cheese total.
//
// The strip follows the finger (drag), turns one page of 640 reference
// units per touch once the finger is 400 units from where it began, and
// springs back to the remembered page when the touch ends or is cancelled. A tap (at most
// 20 units of travel) on the centred button starts that level 0.5 s later.
// The first map after a home visit glides in from level 18 to level 1; later
// ones reopen at the page kept in Level_Position.
#pragma once

#include "CheeseCounter.h"
#include "LevelTable.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

class KIVButton;

class LevelScreen : public engine::Layer {
public:
    static constexpr int kButtonCount = LevelTable::kLevelCount;
    /// Reference units between neighbouring buttons.
    static constexpr float kPageWidth = 640.f;
    /// Finger travel (reference units, measured with sx) that turns a page.
    static constexpr float kPageTravel = 400.f;
    /// Longest travel (reference units) that still counts as a tap.
    static constexpr float kTapTravel = 20.f;
    /// How far below its button a shadow sits (reference units).
    static constexpr float kShadowDrop = 270.f;

    /// A new scene holding a new level map.
    static engine::Scene* scene();
    static LevelScreen* create();
    bool init() override;
    const char* typeName() const override { return "LevelScreen"; }

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// A cancelled drag (the app left the screen mid-touch) springs the
    /// strip back to its page and starts nothing.
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;
    /// Straight home, no transition.
    void keyBackClicked() override;

    /// Builds the buttons, their cheese bars and shadows.
    void fun_CreateScroll();
    /// The intro: every button glides 17 pages to the right in 3 s.
    void fun_FirstScroll(float dt);
    /// Switches the back item, touches and the back key on.
    void fun_TouchOn(float dt);
    /// Starts the level of the selected button through a 0.5 s fade.
    void fun_navigation(float dt);
    void fun_backAction(engine::Ref* sender);
    /// Home through a 0.5 s fade.
    void fun_back(float dt);
    void fun_countTotal_Cheeze();
    void hideMore();
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    engine::Sprite* button(int i) const { return (i >= 0 && i < kButtonCount) ? m_buttons[i] : nullptr; }
    engine::Sprite* shadow(int i) const { return (i >= 0 && i < kButtonCount) ? m_shadows[i] : nullptr; }
    engine::MenuItemSprite* backItem() const { return m_backItem; }
    KIVButton* backMenu() const { return m_backMenu; }
    int selectedIndex() const { return m_selected; }
    const CheeseCounter& counter() const { return m_counter; }

private:
    void addDecor();
    void addBackItem();
    void placeFromMemory();
    void startIntro();
    void dragBy(float dx);
    void turnPage();
    void tapTest();
    void snapBack();
    void moveToMemory(float seconds);
    void setInputOn(bool on);
    static bool isCentred(float x);
    engine::Vec2 glTouch(const engine::TouchList& touches) const;

    engine::Sprite* m_buttons[kButtonCount] = {};  // borrowed: children of this layer
    engine::Sprite* m_shadows[kButtonCount] = {};
    engine::MenuItemSprite* m_backItem = nullptr;  // borrowed: the item of m_backMenu
    KIVButton* m_backMenu = nullptr;               // borrowed: a child of this layer
    CheeseCounter m_counter;
    engine::Vec2 m_current, m_start, m_last;       // GL coordinates
    int m_paged = 0;                               // 1: this touch already turned a page
    int m_selected = 0;                            // index of the button to start
};
