// The title screen: the spoken title, the cheese total, Play (to the level
// map) and the sound switch. Entering it starts a fresh tour: the pause
// guard, every level's hint and the level map's intro are reset, and the
// background music starts when sound is on.
#pragma once

#include "CheeseCounter.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"
#include "engine/services/Language.h"

class HomeScreen : public engine::Layer {
public:
    /// How the title looks and pulses in one language.
    struct TitleLook {
        const char* picture;
        float y;             // reference units; x is 512
        float scaleYFactor;  // resting scale (sx, factor·sy)
        bool pulseB;         // pulse B (ends on the resting scale) instead of pulse A
        bool startsAtSetUp;  // settles and pulses from set-up on
    };
    /// The title of a device language: English, Spanish, Russian and Japanese
    /// have their own; every other language shows the English picture still.
    static TitleLook titleLookFor(engine::LanguageType language);

    /// A new scene holding a new home screen.
    static engine::Scene* scene();
    static HomeScreen* create();
    bool init() override;
    const char* typeName() const override { return "HomeScreen"; }

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// Hands the back key to the Java side; the home screen stays.
    void keyBackClicked() override;

    /// Plays the title voice "whiskerby.mp3".
    void play_Sound(float dt);
    /// Lets the title answer taps again.
    void fun_resettitle(float dt);
    void fun_Play_Action(engine::Ref* sender);
    /// Opens the level map through a 0.3 s fade.
    void fun_play(float dt);
    void fun_Sound_Action(engine::Ref* sender);
    void fun_countTotal_Cheeze();
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    /// Shows "Sound_on.png" or "Sound_off.png" on the switch item (normal
    /// and selected) by status_sound.
    static void showSoundSwitch(engine::MenuItemSprite* item);
    /// The sound switch of the home and pause screens: off pauses the music
    /// and silences effects; on resumes the music, restores the effects
    /// volume and plays "more button.mp3". Flips status_sound (never stored).
    static void flipSoundSwitch(engine::MenuItemSprite* item);

    engine::Sprite* titleSprite() const { return m_title; }
    engine::MenuItemSprite* playItem() const { return m_play; }
    engine::MenuItemSprite* soundItem() const { return m_sound; }
    engine::Menu* menu() const { return m_menu; }
    const CheeseCounter& counter() const { return m_counter; }
    bool titleLocked() const { return m_titleLock != 0; }

private:
    void addDecor();
    void addTitle();
    void addButtons();
    void storeTouch(const engine::TouchList& touches, bool logIt);
    engine::Action* titlePulse(bool pulseB) const;

    engine::Sprite* m_title = nullptr;         // borrowed: children of this layer
    int m_titleLock = 0;                       // 1 while a title tap plays
    engine::MenuItemSprite* m_play = nullptr;  // borrowed: items of m_menu
    engine::MenuItemSprite* m_sound = nullptr;
    engine::Menu* m_menu = nullptr;            // borrowed: a child of this layer
    CheeseCounter m_counter;
    engine::Vec2 m_touchPoint;                 // GL coordinates
};
