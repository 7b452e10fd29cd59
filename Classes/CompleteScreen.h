// The level-complete panel: a finished timed level adds it to itself at
// z-order 500. It turns this run's score and the best score into cheeses,
// shows both as bars with their numbers and the cheese total, stores the
// best score's cheese count under the level's cheese key, and offers Menu
// (the level map) and Replay (the same level again).
//
// Reads Current_Level, Current_Level_Score and Current_Level_BestScore at
// set-up; the level sets the best score just before it adds the panel.
#pragma once

#include "CheeseBar.h"
#include "CheeseCounter.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Language.h"

class KIVButton;

class CompleteScreen : public engine::Layer {
public:
    /// The panel's texts and sizes in one language.
    struct Texts {
        const char* title;
        float titleSize;
        const char* run;
        float runSize;
        const char* best;
        float bestSize;
    };
    static Texts textsFor(engine::LanguageType language);

    /// A new panel, or nullptr when its set-up fails; the caller adds it as
    /// a child at z-order 500.
    static CompleteScreen* create();
    bool init() override;
    const char* typeName() const override { return "CompleteScreen"; }

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// Straight to the level map, no transition.
    void keyBackClicked() override;

    void fun_MenuAction(engine::Ref* sender);
    /// The level map through a 0.5 s fade.
    void fun_Menu(float dt);
    void fun_RePlayAction(engine::Ref* sender);
    /// The level of Current_Level again through a 0.5 s fade.
    void fun_replay(float dt);
    /// The full-screen background's item: does nothing.
    void fun_backGroundAction(engine::Ref* sender);
    /// Does nothing: both buttons stay pressable (see the .cpp).
    void fun_Disable_Buttond();
    void fun_countTotal_Cheeze();
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    const CheeseBar& runBar() const { return m_runBar; }
    const CheeseBar& bestBar() const { return m_bestBar; }
    engine::Label* titleLabel() const { return m_title; }
    engine::Label* runLabel() const { return m_runLabel; }
    engine::Label* bestLabel() const { return m_bestLabel; }
    engine::Label* runScoreLabel() const { return m_runScore; }
    engine::Label* bestScoreLabel() const { return m_bestScore; }
    engine::MenuItemSprite* menuItem() const { return m_menuItem; }
    engine::MenuItemSprite* replayItem() const { return m_replayItem; }
    const CheeseCounter& counter() const { return m_counter; }

private:
    void addBackground();
    void addButtons();
    void addBars();
    void addLabels();
    void applyLanguage();
    void pulse(engine::MenuItemSprite* item);
    engine::Label* addLabel(const char* text, float size, float rx, float ry, bool squeezed);
    void storeTouch(const engine::TouchList& touches);

    engine::MenuItemSprite* m_backgroundItem = nullptr;  // borrowed: items of the menus below
    engine::MenuItemSprite* m_menuItem = nullptr;
    engine::MenuItemSprite* m_replayItem = nullptr;
    KIVButton* m_backgroundMenu = nullptr;  // borrowed: children of this layer
    KIVButton* m_menuMenu = nullptr;
    KIVButton* m_replayMenu = nullptr;
    engine::Sprite* m_panel = nullptr;  // borrowed: children of this layer
    engine::Label* m_title = nullptr;
    engine::Label* m_runLabel = nullptr;
    engine::Label* m_bestLabel = nullptr;
    engine::Label* m_runScore = nullptr;
    engine::Label* m_bestScore = nullptr;
    CheeseBar m_runBar, m_bestBar;
    CheeseCounter m_counter;
    engine::Vec2 m_touchPoint;  // GL coordinates
};
