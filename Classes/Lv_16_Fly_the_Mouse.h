// Level 16, the balloon race: two players, one screen. Each player taps his
// own pump (green on the left, blue on the right); each pump blows the
// balloon up by 0.05 of scale over 0.5 s, from s·0.3 towards full size s.
// Once a balloon has reached s, the next tap on its pump releases it: the
// mouse, the balloon, its knot and the cut rope fly up out of the screen,
// and that player has won. Four seconds later the result covers the level
// with a fresh copy of the winner's mouse and the banner rises. No clock,
// no score.
//
// NOTE: a pump's scale-to is never stopped, so taps less than 0.5 s apart
// each start from a balloon that has not finished growing and add less:
// rapid taps take more than eight pumps to release.
//
// Ownership: the mice, pumps, balloons and their pieces are children of the
// level layer (the winner's new mouse a child of the result layer); the
// level keeps them as borrowed pointers. The pump frame names are owned.
#pragma once

#include "KIVString.h"
#include "LevelFrame.h"
#include "LevelMouse.h"
#include "WinScreen.h"
#include "engine/core/Sprite.h"

class Lv_16_Fly_the_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 16;
    /// Scale a pump adds to its balloon, and the seconds it takes.
    static constexpr float kPumpStep = 0.05f;
    static constexpr float kPumpSeconds = 0.5f;
    /// The balloon's starting scale, a share of s (full size is s).
    static constexpr float kStartShare = 0.3f;
    /// Seconds from a release to the result.
    static constexpr float kResultDelay = 4.f;

    enum Side { kLeft = 0, kRight = 1 };

    static engine::Scene* scene();
    static Lv_16_Fly_the_Mouse* create();
    Lv_16_Fly_the_Mouse();
    const char* typeName() const override { return "Lv_16_Fly_the_Mouse"; }

    /// The left (green) mouse and the right (blue) one, on the level.
    void fun_Set_Character();
    void fun_Set_Character2();
    /// The bodies' taps: nothing.
    void fun_CharacterAction(engine::Ref* sender);
    void fun_Character2Action(engine::Ref* sender);
    /// The result, 4 s after the release; built once.
    void fun_WinningAction(float dt);
    /// Raises the winner banner.
    void fun_1SecPlusAction(float dt) override;

    /// Each touch that begins pumps or releases the balloon under it; all
    /// three phases point both mice's eyes.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds ------------------------------------------------------------
    /// 0 while racing, 1 when the left balloon went, 2 the right one.
    int winner() const { return m_winner; }
    LevelMouse* mouse(Side side) const { return m_sides[side].mouse; }
    engine::Sprite* pump(Side side) const { return m_sides[side].pump; }
    engine::Sprite* stand(Side side) const { return m_sides[side].stand; }
    engine::Sprite* cut(Side side) const { return m_sides[side].cut; }
    engine::Sprite* balloon(Side side) const { return m_sides[side].balloon; }
    engine::Sprite* balloonPart(Side side) const { return m_sides[side].part; }
    WinScreen* winScreen() const { return m_winScreen.get(); }
    WinBanner& banner() { return m_banner; }

protected:
    void buildLevel() override;

private:
    // One player's pieces; index kLeft (green) or kRight (blue).
    struct Racer {
        LevelMouse* mouse = nullptr;       // borrowed: a child of this layer (or of the result)
        engine::Sprite* pump = nullptr;    // borrowed: children of this layer
        engine::Sprite* stand = nullptr;
        engine::Sprite* cut = nullptr;
        engine::Sprite* balloon = nullptr;
        engine::Sprite* part = nullptr;
        engine::RefPtr<KIVArray> pumpFrames;  // owned: the pump's two picture names
    };

    LevelMouse* buildMouse(Side side, engine::Node* parent, engine::Vec2 bodyAt);
    void addScenery(Side side);
    void scheduleSad(Side side, float every);
    void tapPump(Side side);
    void inflate(Side side);
    void release(Side side);
    void lookAt(engine::Vec2 glPoint);

    Racer m_sides[2];
    int m_winner = 0;
    engine::RefPtr<WinScreen> m_winScreen;
    WinBanner m_banner;
};
