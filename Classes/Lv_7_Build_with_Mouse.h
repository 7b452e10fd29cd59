// Level 7, "Build with the mouse": a floor of one to eight cheese blocks
// hangs from a hanger near the top and swings across the screen and back; a
// tap anywhere drops it. A block that comes down on the floor below stays and
// scores, the others fall off with a break sound. The next floor has as many
// blocks as have just landed (a drop that lands nothing is repeated at the
// same size). After a landing the world scrolls down, and every second
// landing in a row adds a second. No mouse character.
//
// The landing test never looks at the tower itself: eight hidden markers
// stand where the blocks of the top floor landed (first the ground row) and a
// falling block lands when its box meets a marker's. The markers do not
// scroll, so every floor after the first is judged at the height it falls to.
//
// Timing after a tap: the check 0.1 s later (the fall takes 0.1 s), the
// scroll 0.2 s after a check that landed something, the next floor 0.5 s
// after the tap whatever the check decided.
#pragma once

#include <array>

#include "LevelFrame.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class Lv_7_Build_with_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 7;
    /// Blocks of a full floor, and slots of the floor tables.
    static constexpr int kSlots = 8;
    /// Tag of the first ground block; tags count up and are never reused.
    static constexpr int kFirstTag = 10000;
    static constexpr float kCheckDelay = 0.1f;
    static constexpr float kScrollDelay = 0.2f;
    static constexpr float kNextFloorDelay = 0.5f;
    static constexpr float kCleanUpInterval = 3.0f;
    /// Heights a floor hangs at and falls to, and where a missed block goes (reference units).
    static constexpr float kHangY = 600.f;
    static constexpr float kDropY = 250.f;
    static constexpr float kFallOffY = -250.f;
    /// Blocks below this height are taken away by the clean-up.
    static constexpr float kCleanUpBelowY = -150.f;
    /// Grown on every side of a marker's box before the landing test, so
    /// boxes that just touch still meet whatever the float rounding.
    static constexpr float kMarkerSlack = 0.5f;

    static engine::Scene* scene();
    static Lv_7_Build_with_Mouse* create();
    Lv_7_Build_with_Mouse();
    const char* typeName() const override { return "Lv_7_Build_with_Mouse"; }

    /// Reference x of block 0 of a floor of 9 - code blocks at the start of
    /// its swing: from the left edge, or from the right.
    static float floorStartX(int code, bool fromRight);
    /// True when a falling block's box meets a marker's box (touching counts).
    static bool landsOn(const engine::Rect& block, const engine::Rect& marker);
    /// Bar step of one landing of n blocks at bar percentage p; returns the
    /// rise, 0 when the bar is full (and then nothing scores).
    static float barRise(float p, int n);

    /// Makes the next floor and starts its swing.
    void fun_Create_Cheeze(float dt);
    /// The swing of the hanger and the floor, with the looping pulley sound.
    void fun_Cheeze_Move_Action();
    /// 0.1 s after a drop: which blocks landed, streak and bonus, markers,
    /// next size, score; the scroll follows when something landed.
    void fun_Check_Cheeze_intersect(float dt);
    /// The world and the tower move down one floor.
    void fun_Move_View_Down(float dt);
    /// Every 3 s: blocks far below the screen are taken away.
    void fun_removeCheeze(float dt);
    /// Score and bar of the last landing.
    void fun_ProgressFill();

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;

    // --- state, for the tests and the tree dump -------------------------------------
    bool isHanging() const { return m_hanging; }
    /// 1..8; the next floor has 9 - code blocks.
    int floorSizeCode() const { return m_sizeCode; }
    int streak() const { return m_streak; }
    int landedCount() const { return m_landedCount; }
    int tagCounter() const { return m_tagCounter; }
    int removalMark() const { return m_removalMark; }
    /// 1: the floor swings from the left, 2: from the right.
    int swingDirection() const { return m_direction; }
    /// Tags of the hanging or dropped floor, left to right; 0 in empty slots.
    const std::array<int, kSlots>& currentFloor() const { return m_floor; }
    /// Tags of the blocks that landed in the last drop, per slot.
    const std::array<int, kSlots>& landedTags() const { return m_landed; }
    engine::Sprite* marker(int i) const { return m_markers[i].get(); }
    engine::Sprite* hanger() const { return m_hanger.get(); }
    engine::Layer* world() const { return m_world.get(); }
    engine::Sprite* wood() const { return m_wood.get(); }
    engine::Node* block(int tag) const { return getChildByTag(tag); }

protected:
    void setUpLevelState() override;
    /// Scenery, markers, ground row, hanger and first floor come before
    /// the bonus label, the panel and the hint.
    void buildLevel() override;

private:
    void buildWorld();
    void buildGround();
    engine::Sprite* addBlock();
    void drop();

    bool m_hanging = true;
    int m_sizeCode = 1;
    int m_direction = 1;
    int m_tagCounter = kFirstTag;
    int m_removalMark = kFirstTag;
    int m_streak = 0;
    int m_landedCount = 0;
    unsigned m_pulleySound = 0;
    std::array<int, kSlots> m_floor{};
    std::array<int, kSlots> m_landed{};
    std::array<engine::RefPtr<engine::Sprite>, kSlots> m_markers;
    engine::RefPtr<engine::Layer> m_world;
    engine::RefPtr<engine::Sprite> m_wood;
    engine::RefPtr<engine::Sprite> m_hanger;
};
