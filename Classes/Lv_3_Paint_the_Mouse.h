// Level 3, "Paint the mouse": a pattern of grey mice tinted in two colours
// stands on the screen, and every tap on a mouse paints it in the other
// colour of the pair. When all mice of the pattern share one colour (either
// of the two), the pattern is solved: its mice go, the score and the bar rise
// by the number of mice, the clock gains a second, and 0.2 s later the next
// pattern is placed. Once the bar is full, solved patterns still give the
// second but no score.
//
// The mouse (Character, level-3 set-up) repaints itself on a tap, resumes
// this layer and tells this level, which schedules fun_Check_PatternComplete
// once, 0.1 s later; taps within that 0.1 s share the one check.
//
// The clock starts on the first touch of the layer or at the first pattern
// check, whichever comes first.
#pragma once

#include <vector>

#include "Character.h"
#include "LevelFrame.h"

/// One mouse of a pattern: its index in the pattern's grid, its tag and its
/// MouseColor id.
struct PaintMouse {
    int place;
    int tag;
    int colour;
};

/// The run of patterns of the painting level: which pattern comes next, the
/// picks it draws, the colours and the tags. Tags count up from 10000 and
/// are never reused in a run.
class PaintPatternSequence {
public:
    static constexpr int kFirstTag = 10000;

    /// Draws the picks of the next pattern; picked mice take the pattern's
    /// first colour, the others its second. The mice take the tags from
    /// nextTag() on, in grid order; then the sequence moves on (pattern 0
    /// again after pattern 16).
    std::vector<PaintMouse> takeNext();
    /// The pattern the next takeNext() builds (0 at first).
    int nextPattern() const { return m_k; }
    /// Tag of the first mouse of the pattern taken last (0 before any).
    int firstTag() const { return m_firstTag; }
    /// The tag the next mouse takes; the last pattern's mice carry
    /// firstTag() .. nextTag() - 1.
    int nextTag() const { return m_nextTag; }

private:
    int m_k = 0;
    int m_firstTag = 0;
    int m_nextTag = kFirstTag;
};

class Lv_3_Paint_the_Mouse : public LevelFrame, public CharacterHost {
public:
    /// Seconds from a solved pattern to the next one.
    static constexpr float kNextPatternDelay = 0.2f;
    /// Z-order of the mice on the level layer.
    static constexpr int kMouseZ = 10;

    /// The bar's rise per mouse of a solved pattern at bar percentage p:
    /// 0.4 below 40, 0.2 from 40, 0.4 from 60, 0.2 from 80, and 0 from 100
    /// (a full bar takes no score either).
    static double barStepPerMouse(float p);

    /// A new scene with a new level 3; the level map, Replay and the table use it.
    /// The level's number on the map; the table and the values read it.
    static constexpr int kLevel = 3;

    static engine::Scene* scene();
    static Lv_3_Paint_the_Mouse* create();
    Lv_3_Paint_the_Mouse();
    const char* typeName() const override { return "Lv_3_Paint_the_Mouse"; }

    /// Converts the grids of the seventeen patterns to window points (set-up).
    void fun_CreatePattern();
    /// Places the next pattern's mice on the layer.
    void fun_GeneratePattern(float dt);
    /// 0.1 s after a tap: closes the hint, starts the clock if it waits, and
    /// when every mouse of the pattern has one colour removes them, scores,
    /// adds a second and places the next pattern 0.2 s later.
    void fun_Check_PatternComplete(float dt);
    /// The score and bar step of one solved pattern (by bands; nothing once full).
    void fun_ProgressFill();

    /// Mice of the pattern on screen.
    int patternSize() const { return m_patternSize; }
    /// Tags of the pattern on screen: firstTag() .. nextTag() - 1.
    int firstTag() const { return m_patterns.firstTag(); }
    int nextTag() const { return m_patterns.nextTag(); }
    /// The pattern the next fun_GeneratePattern places.
    int nextPattern() const { return m_patterns.nextPattern(); }
    /// True when the mice of the pattern on screen all have one colour.
    bool patternSolved() const;

    /// A mouse took its new colour: the pattern check runs 0.1 s later,
    /// once (taps while it is pending add none).
    void characterPainted(Character& mouse) override;

protected:
    void setUpLevelState() override;
    /// Background, mice, bonus label, top panel, hint: this level's order.
    void buildLevel() override;

private:
    void addMouse(engine::Vec2 at, int tag, int colour);
    void closeHintForCheck();

    std::vector<std::vector<engine::Vec2>> m_grids;  // window points, per pattern
    PaintPatternSequence m_patterns;
    int m_patternSize = 0;
};
