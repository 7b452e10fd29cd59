// Level 1, "Pop the mouse": a pattern of mice stands on the screen and the
// player pops them by tapping. When every mouse of the pattern has popped,
// the next pattern is placed and the clock gains a second. Later patterns
// put caps on some mice (two taps to pop) and then helmets (three taps).
// Every pop scores one point; the bar is full at 150 points and scoring goes
// on past it.
//
// The mouse (Character, level-1 set-up) handles its own taps: on the popping
// tap it adds the point, writes Lv1_Char_Tap_Tag and Lv1_Char_No_Of_Tap and
// tells this level, which schedules fun_CheckTap 0.4 s later. One check can follow
// several pops, so the check compares counts, not children.
//
// The clock waits for Lv1_First_Tap, which the first touch anywhere on the
// level or the first tap on a mouse sets; fun_StartTimer polls it every
// frame, so a touch made while the help hint froze the layer starts the
// clock only once the hint is closed.
#pragma once

#include <vector>

#include "Character.h"
#include "LevelFrame.h"

/// What a level-1 mouse wears; its tag decides it.
enum class PopDress { Plain, Cap, Helmet };

/// One mouse of a pattern: its index in the pattern's grid and its tag.
struct PopMouse {
    int place;
    int tag;
};

/// The run of patterns of the popping level: which pattern comes next, the
/// picks it draws and the tags its mice take. Tags are never reused in a run.
class PopPatternSequence {
public:
    /// First tag of each kind; each kind counts up from its base.
    static constexpr int kPlainTagBase = 10000;
    static constexpr int kCapTagBase = 20000;
    static constexpr int kHelmetTagBase = 30000;

    /// The dress a tag gives: 20000..29999 a cap, 30000 and above a helmet,
    /// anything else none.
    static PopDress dressOf(int tag);
    /// The dress that pattern k (0..16) puts on its picked mice.
    static PopDress dressOfPattern(int k);

    /// Draws the picks of the next pattern, gives each of its mice the next
    /// tag of its kind (in grid order) and moves on; after pattern 16
    /// pattern 0 comes again.
    std::vector<PopMouse> takeNext();
    /// The pattern the next takeNext() builds (0 at first).
    int nextPattern() const { return m_k; }

private:
    int m_k = 0;
    int m_plainTag = kPlainTagBase;
    int m_capTag = kCapTagBase;
    int m_helmetTag = kHelmetTagBase;
};

class Lv_1_Pop_the_Mouse : public LevelFrame, public CharacterHost {
public:
    /// Percent of the bar per point: 0.67, so the bar is full from 150 points.
    static constexpr double kBarPercentPerPoint = 0.67;
    /// Z-order of the mice on the level layer.
    static constexpr int kMouseZ = 10;

    /// A new scene with a new level 1; the level map, Replay and the table use it.
    /// The level's number on the map; the table and the values read it.
    static constexpr int kLevel = 1;

    static engine::Scene* scene();
    static Lv_1_Pop_the_Mouse* create();
    Lv_1_Pop_the_Mouse();
    const char* typeName() const override { return "Lv_1_Pop_the_Mouse"; }

    /// Converts the grids of the seventeen patterns to window points (set-up).
    void fun_CreatePattern();
    /// Places the next pattern's mice on the layer and counts its size.
    void fun_GeneratePattern();
    /// After pops: removes the mouse popped last and, when the whole pattern
    /// has popped, places the next one and adds a second. Runs once.
    void fun_CheckTap(float dt);
    /// Every frame until the clock starts: starts it once Lv1_First_Tap is 1.
    void fun_StartTimer(float dt);
    /// Every frame: the bar shows the score times 0.67 percent.
    void fun_ProgressFill(float dt);

    /// Stores the touch point, logs it, and marks the first touch.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;

    /// A mouse popped: fun_CheckTap runs 0.4 s later (a pending one keeps its time).
    void characterPopped(Character& mouse) override;

    /// Mice of the pattern on screen.
    int patternSize() const { return m_patternSize; }
    /// The pattern the next fun_GeneratePattern places.
    int nextPattern() const { return m_patterns.nextPattern(); }

protected:
    void setUpLevelState() override;
    void buildPlayObjects() override;
    void scheduleLevelSelectors() override;

private:
    void addMouse(engine::Vec2 at, int tag);

    std::vector<std::vector<engine::Vec2>> m_grids;  // window points, per pattern
    PopPatternSequence m_patterns;
    int m_patternSize = 0;
};
