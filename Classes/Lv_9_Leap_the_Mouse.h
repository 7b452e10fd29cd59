// Level 9, "Leap the mouse": the level's own mouse climbs a tower of 300
// rows of stands, rows of three and of four in turn, each 200 units above the
// last and shifted by half a stand. Two buttons leap up-left or up-right; the
// mouse keeps its height on screen while the tower moves down a row. A broken
// stand drops the mouse, which half a second later jumps back onto the
// leftmost sound stand of that row. A clock above a stand adds two seconds
// when the mouse lands beneath it. Every landing on a sound stand scores.
//
// After a press both buttons stay off until the stand check 0.1 s later; a
// fall keeps them off through the recovery (on 0.75 s after the check, the
// recovery's own check at 0.8 s), and presses are ignored while it is pending.
#pragma once

#include <array>
#include <vector>

#include "LevelFrame.h"
#include "LevelMouse.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

class Lv_9_Leap_the_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 9;
    static constexpr int kColumns = 7;
    /// Pairs of rows (a three-stand row, then a four-stand row).
    static constexpr int kRowPairs = 150;
    static constexpr int kPatterns = 15;
    static constexpr int kFirstSoundTag = 10000;
    static constexpr int kFirstBrokenTag = 20000;
    static constexpr int kFirstClockTag = 30000;
    /// Heights on screen of the stand under the mouse and of a clock above it (reference units).
    static constexpr float kStandY = 250.f;
    static constexpr float kClockY = 300.f;
    static constexpr float kRowStep = 200.f;
    static constexpr float kCheckDelay = 0.1f;
    static constexpr float kRecoveryDelay = 0.5f;

    static engine::Scene* scene();
    static Lv_9_Leap_the_Mouse* create();
    Lv_9_Leap_the_Mouse();
    const char* typeName() const override { return "Lv_9_Leap_the_Mouse"; }

    /// Reference x of column c (1..7).
    static float columnX(int column);
    /// 1 for a sound stand, 0 for a broken one: stand i of pattern p's
    /// three-stand row (i < 3) or four-stand row (i < 4).
    static int patternStand(int pattern, bool fourRow, int i);
    /// Bar rise of one landing at bar percentage p (0 once full: no score then).
    static float barRise(float p);

    void fun_btn_LeftAction(engine::Ref* sender);
    void fun_btn_RightAction(engine::Ref* sender);
    /// Builds the whole tower (set-up).
    void fun_Generate_Pattern();
    /// The tower and the world move down one row; the check follows.
    void fun_Move_bg_Down();
    /// What happens where the mouse landed: clock, fall, or a scored landing.
    void fun_Stand_Check(float dt);
    /// 0.5 s after a fall: the jump back onto the row's leftmost sound stand.
    void fun_find_new_Stand(float dt);
    void fun_Touch_off(float dt = 0);
    void fun_Toouch_On(float dt = 0);
    void fun_ProgressFill();

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- state, for the tests ----------------------------------------------------------
    int column() const { return m_column; }
    bool isRecovering() const { return m_recovering; }
    LevelMouse* mouse() const { return m_mouse; }
    engine::Menu* leftMenu() const { return m_leftMenu.get(); }
    engine::Menu* rightMenu() const { return m_rightMenu.get(); }
    engine::Layer* world() const { return m_world.get(); }
    /// Stands and clocks in the order they were made (their tags count up from the first tag).
    const std::vector<engine::RefPtr<engine::Sprite>>& soundStands() const { return m_sound; }
    const std::vector<engine::RefPtr<engine::Sprite>>& brokenStands() const { return m_broken; }
    const std::vector<engine::RefPtr<engine::Sprite>>& clocks() const { return m_clocks; }

protected:
    void setUpLevelState() override;
    /// World, buttons, mouse and tower come before the bonus label, the
    /// panel and the hint.
    void buildLevel() override;
    void onBestScoreStored() override;

private:
    void buildWorld();
    void buildButtons();
    void fun_Set_Character();
    void buildRow(bool fourRow, float y, bool withClock);
    void jump(int direction, engine::MenuItem* item);
    /// True when node stands within 1 reference unit of (x, y) on each axis.
    static bool standsAt(const engine::Node* node, float x, float y);

    int m_column = 4;
    bool m_recovering = false;
    int m_pattern = 0;
    float m_lastSoundY = 0;  // reference y of the sound stand made last
    std::vector<engine::RefPtr<engine::Sprite>> m_sound, m_broken, m_clocks;
    engine::RefPtr<engine::Layer> m_world;
    engine::RefPtr<engine::Menu> m_leftMenu, m_rightMenu;
    engine::RefPtr<engine::MenuItemImage> m_leftItem, m_rightItem;
    LevelMouse* m_mouse = nullptr;  // borrowed: a child of this layer
};
