// The pause screen, pushed over a running level (which stays frozen beneath:
// not drawn, not ticking). Play pops it and the level runs on where it
// stopped; Replay, Menu and the back key end the pause screen and the frozen
// level together, so the next scene is the only one on the stack.
#pragma once

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

class KIVButton;

class PauseScreen : public engine::Layer {
public:
    /// A new scene holding a new pause screen; the caller pushes it.
    static engine::Scene* scene();
    static PauseScreen* create();
    bool init() override;
    const char* typeName() const override { return "PauseScreen"; }

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// Straight to the level map, no transition; the frozen level goes too.
    void keyBackClicked() override;

    void fun_PlayAction(engine::Ref* sender);
    void fun_RePlayAction(engine::Ref* sender);
    void fun_HomeAction(engine::Ref* sender);
    void fun_SoundAction(engine::Ref* sender);
    /// Pops the pause scene: the frozen level runs on.
    void fun_play(float dt);
    /// Starts the level named by Current_Level again through a 0.5 s fade.
    void fun_Replay(float dt);
    /// Empties the pause scene, then the level map through a 0.3 s fade.
    void fun_home(float dt);
    /// Switches off the layer's touches and all four menus.
    void fun_Disable_Buttond();

    /// The title of the device language.
    static const char* titleText();

    engine::Label* titleLabel() const { return m_title; }
    engine::MenuItemSprite* playItem() const { return m_play; }
    engine::MenuItemSprite* replayItem() const { return m_replay; }
    engine::MenuItemSprite* menuItem() const { return m_menu; }
    engine::MenuItemSprite* soundItem() const { return m_sound; }

private:
    engine::MenuItemSprite* addButton(const char* picture, engine::SelMenuHandler callback, engine::Vec2 anchor,
                                      float rx, float ry, KIVButton*& menu);
    void pressFeedback(engine::MenuItemSprite* item);
    void storeTouch(const engine::TouchList& touches, bool logIt);

    engine::Sprite* m_background = nullptr;  // borrowed: children of this layer
    engine::Sprite* m_box = nullptr;
    engine::Label* m_title = nullptr;
    engine::MenuItemSprite* m_play = nullptr;  // borrowed: items of the menus below
    engine::MenuItemSprite* m_replay = nullptr;
    engine::MenuItemSprite* m_menu = nullptr;
    engine::MenuItemSprite* m_sound = nullptr;
    KIVButton* m_playMenu = nullptr;  // borrowed: children of this layer
    KIVButton* m_replayMenu = nullptr;
    KIVButton* m_menuMenu = nullptr;
    KIVButton* m_soundMenu = nullptr;
    engine::Vec2 m_touchPoint;  // GL coordinates
};
