// Level 17, "Place the mouse": coloured balls lie on spots, grey mice tinted
// in the balls' colours stand on the wrong spots, and one spot is free. A tap
// on any mouse makes it jump onto the free spot, and the spot it left becomes
// free. When every mouse stands on the ball of its own colour, the pattern is
// solved: its mice go, the clock gains a second, the bar fills and the next
// pattern is dealt. Twelve patterns are fixed; after the twelfth, patterns 5
// to 12 come round again until the clock runs out.
//
// The mouse (Character, level-17 set-up) does the jump itself, through the
// free spot in L17_Empty_Position, and tells this level, which runs the
// solved test on the next frame. Once the level has ended the test does
// nothing, so a mouse tapped under the panel scores nothing.
//
// The clock starts on the first touch anywhere (a tap on a mouse or the one
// that closes the hint included).
#pragma once

#include <vector>

#include "Character.h"
#include "LevelFrame.h"

/// One ball of a pattern: its MouseColor id (0 for the ball that belongs to
/// no mouse) and its spot, reference units.
struct PlaceBall {
    int colour;
    engine::Vec2 spot;
};

/// One mouse of a pattern: its colour and the spot it is dealt on.
struct PlaceMouse {
    int colour;
    engine::Vec2 spot;
};

/// A pattern: its balls (the colourless one first), its mice in the order
/// they are made, and the spot left free.
struct PlacePattern {
    std::vector<PlaceBall> balls;
    std::vector<PlaceMouse> mice;
    engine::Vec2 freeSpot;
};

class Lv_17_Place_the_Mouse : public LevelFrame, public CharacterHost {
public:
    static constexpr int kLevel = 17;
    static constexpr int kPatternCount = 12;
    /// After the last pattern the deal goes on from this one.
    static constexpr int kLoopFrom = 5;
    static constexpr int kFirstTag = 10000;
    static constexpr int kMouseZ = 10;
    static constexpr int kBallZ = 4;

    /// Pattern n (1..12), reference units.
    static const PlacePattern& pattern(int n);
    /// The bar's rise for a solved pattern of k mice at bar percentage p
    /// (k, 1.33k, 0.5k or 0.8k by bands; 0 from 100, when the score stands too).
    static double barStep(float p, int k);

    static engine::Scene* scene();
    static Lv_17_Place_the_Mouse* create();
    Lv_17_Place_the_Mouse();
    const char* typeName() const override { return "Lv_17_Place_the_Mouse"; }

    /// Converts every ball spot of the twelve patterns to window points (set-up).
    void fun_Create_Pattern();
    /// Deals the current pattern: its balls and its mice, and the free spot.
    void fun_Generate_Pattern();
    /// Next frame after a jump: when every mouse stands on its own ball, the
    /// mice go, a second is added and the next pattern is dealt.
    void fun_Check_Pattern_Complete(float dt);
    /// The score and bar step of one solved pattern.
    void fun_ProgressFill();

    /// A mouse jumped: the solved test runs on the next frame (once).
    void characterJumped(Character& mouse) override;

    /// The pattern on screen (1..12).
    int patternNumber() const { return m_pattern; }
    /// The tag the next mouse takes; the mice ever made carry kFirstTag .. tagCounter() - 1.
    int tagCounter() const { return m_tagCounter; }
    /// Mice of the pattern on screen.
    int miceCount() const { return m_miceCount; }
    /// The spot table: every pattern's ball spots in window points, pattern by pattern.
    const std::vector<engine::Vec2>& spots() const { return m_spots; }
    /// True when every mouse of the pattern on screen stands on the ball of its colour.
    bool patternSolved() const;
    /// The ball picture of a colour (0: the colourless ball).
    engine::Sprite* ball(int colour) const;

protected:
    void setUpLevelState() override;
    /// Background, balls, the first pattern, bonus label, panel, hint.
    void buildLevel() override;

private:
    /// Where pattern n's balls start in the spot table.
    int firstSpotOf(int n) const;

    int m_pattern = 1;
    int m_tagCounter = kFirstTag;
    int m_miceCount = 0;
    std::vector<engine::Vec2> m_spots;
    engine::RefPtr<engine::Sprite> m_balls[5];  // by colour id; owned, also children of this layer
};
