// Level 11, the push fight: two players, one screen. The red mouse stands on
// the left of a round stage, the blue one on the right; each player taps his
// own mouse, and each tap steps it 20 units towards the middle. When the two
// touch, the tap also pushes the other mouse one step back, and a mouse
// pushed while it already stands behind its start falls off the stage: the
// pusher wins at once. Otherwise the 10-second clock decides (it starts on
// the first touch and reads 10, 10, 9 ... 0, -1): the mouse that came closer
// to the middle wins, equal distances are a draw. Nothing is scored.
//
// Contact is judged on two invisible hit boxes, not on the mice: a tap moves
// its mouse's box to where the mouse stood before this tap (the box is
// placed before the step takes effect), so the boxes trail the mice by one
// step. The time-out measures the boxes too.
//
// The result is the duels' WinScreen and WinBanner: a ring-out stops play
// (the clock with it), throws the loser off, and brings the result in after
// 1 s and the banner after 1.1 s, with pause and help off; the time-out stops
// every selector, shows the result at once and the banner 0.5 s later, and
// leaves pause and help on beneath it.
#pragma once

#include "LevelFrame.h"
#include "LevelMouse.h"
#include "WinScreen.h"
#include "engine/core/Sprite.h"

class Lv_11_Fight : public LevelFrame {
public:
    static constexpr int kLevel = 11;
    /// Reference units a tap steps a mouse, or a push throws it back.
    static constexpr float kStep = 20;
    /// Where each box's distance is measured from (reference x).
    static constexpr float kRedMark = 512;
    static constexpr float kBlueMark = 570;
    static constexpr int kBoxZ = 50;

    static engine::Scene* scene();
    static Lv_11_Fight* create();
    Lv_11_Fight();
    const char* typeName() const override { return "Lv_11_Fight"; }

    /// The left (red) and the right (blue) mouse with their hit boxes.
    void fun_Set_Character();
    void fun_Set_Character2();
    /// The parked result layer.
    void fun_Create_win_Screen();
    /// A tap on the left mouse, and on the right one.
    void fun_CharacterAction(engine::Ref* sender);
    void fun_Character2Action(engine::Ref* sender);
    /// Touch of the layer and of both mice off.
    void fun_Touch_Off();
    /// Raises the winner banner.
    void fun_1SecPlusAction(float dt) override;

    /// Both mice look at the touch; began also starts the clock; ended looks back.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    /// The time-out's judgement of two distances (smaller came further).
    static DuelResult judge(int red, int blue);
    /// Whole window points from each box to its mark, as the time-out reads them.
    int redDistance() const;
    int blueDistance() const;

    LevelMouse* leftMouse() const { return m_fighters[0].mouse; }
    LevelMouse* rightMouse() const { return m_fighters[1].mouse; }
    engine::Sprite* redBox() const { return m_fighters[0].box.get(); }
    engine::Sprite* blueBox() const { return m_fighters[1].box.get(); }
    WinScreen* winScreen() const { return m_winScreen.get(); }
    WinBanner& banner() { return m_banner; }
    /// Set once a ring-out has scheduled the banner.
    bool bannerFlag() const { return m_bannerFlag; }

protected:
    void buildLevel() override;
    /// The time-out: judged by the boxes' distances.
    void endLevel() override;

private:
    // One side of the fight; index 0 is the left (red) mouse, 1 the right.
    struct Fighter {
        LevelMouse* mouse = nullptr;         // borrowed: a child of this layer
        engine::RefPtr<engine::Sprite> box;  // owned; also a child of this layer
    };

    void addFighter(int side, engine::SelMenuHandler tap);
    void tapFighter(int side);
    void placeBox(int side);
    void ringOut(int loser, engine::Vec2 loserStart);
    /// The result's banner text and picture; the result layer in after screenDelay.
    void announce(DuelResult result, float screenDelay);

    Fighter m_fighters[2];
    engine::RefPtr<WinScreen> m_winScreen;
    WinBanner m_banner;
    bool m_bannerFlag = false;
};
