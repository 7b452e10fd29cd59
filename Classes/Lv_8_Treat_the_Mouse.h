// Level 8, "Treat the mouse": twelve logs in three rows of four; the level's
// own mouse stands on one. A tap on a log next to it (or on its own log)
// makes it jump there; three candies of one kind lie on three other logs and
// the mouse eats one by landing on its log. A set of three eaten adds a
// second, and the next set is laid out around the mouse half a second later
// (touch is off meanwhile). A tap on a log too far away shows a cross and a
// sad face, nothing more.
//
// Logs are numbered row by row from the top left: log = row·4 + column.
// A touch is on a log when it lies in the log's hidden hit area; where two
// areas overlap the lower-numbered log takes it.
#pragma once

#include <array>

#include "LevelFrame.h"
#include "LevelMouse.h"
#include "engine/core/Sprite.h"

class Lv_8_Treat_the_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 8;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kLogs = kColumns * kRows;
    static constexpr int kCandies = 3;
    static constexpr int kKinds = 7;
    static constexpr float kNextSetDelay = 0.5f;
    static constexpr float kJumpSeconds = 0.2f;

    static engine::Scene* scene();
    static Lv_8_Treat_the_Mouse* create();
    Lv_8_Treat_the_Mouse();
    const char* typeName() const override { return "Lv_8_Treat_the_Mouse"; }

    /// The centre of log i, reference units.
    static engine::Vec2 logPoint(int log);
    /// Where the mouse's root goes for log i, reference units.
    static engine::Vec2 jumpTarget(int log);
    /// True when log b lies in the 3x3 block of logs around log a (a itself
    /// included), by row and column.
    static bool isNeighbour(int a, int b);
    /// Bar rise of one candy at bar percentage p (0 once full: no score then).
    static float barRise(float p);

    /// Lays out the next set of three candies.
    void fun_Generate_Pattern(float dt);
    /// After a candy: a complete set adds a second and the next set follows.
    void fun_Check_Complete_pattern();
    /// Score and bar of one candy.
    void fun_ProgressFill();

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- state, for the tests ----------------------------------------------------------
    int currentLog() const { return m_currentLog; }
    bool isReachable(int log) const { return log >= 0 && log < kLogs && m_reachable[log]; }
    engine::Sprite* hitArea(int log) const { return m_hitAreas[log].get(); }
    engine::Sprite* candy(int j) const { return m_candies[j].get(); }
    bool isEaten(int j) const { return m_eaten[j]; }
    /// The logs the candies of the set on screen were laid on.
    const std::array<int, kCandies>& candyLogs() const { return m_candyLogs; }
    int candyKind() const { return m_kind; }
    engine::Sprite* wrongMark() const { return m_wrong.get(); }
    LevelMouse* mouse() const { return m_mouse; }
    /// The log whose hit area holds the level-space point, or -1.
    int logAt(engine::Vec2 levelPoint) const;

protected:
    void setUpLevelState() override;
    /// Scenery, hit areas, mouse, candies and the first set, then the
    /// bonus label, the panel and the hint.
    void buildLevel() override;

private:
    void fun_Set_Character();
    void jumpTo(int log);
    void missAt(int log);
    void eatAt(int log);

    int m_currentLog = 0;
    int m_kind = 1;
    std::array<bool, kLogs> m_reachable{};
    std::array<bool, kCandies> m_eaten{};
    std::array<int, kCandies> m_candyLogs{};
    std::array<engine::RefPtr<engine::Sprite>, kLogs> m_hitAreas;
    std::array<engine::RefPtr<engine::Sprite>, kCandies> m_candies;
    engine::RefPtr<engine::Sprite> m_wrong;
    LevelMouse* m_mouse = nullptr;  // borrowed: a child of this layer
};
