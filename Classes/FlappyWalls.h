// What the flight level places ahead of the ship: walls, cheese formations,
// clocks and boosts.
//
// Each wall is a box standing near the ground or a rock hanging near the top,
// alternately, 800 to 1100 units further right than the last. After it comes
// one of seven cheese formations, 500 units on, and by chance a clock (after
// a box, 2 in 10) or a boost (after a rock, 1 in 6).
//
// This unit only plans: FlappyWallPlanner::next() draws the next wall from
// the game's random source and says where every piece goes, with its tag.
// FlappyFruit::Create_Wall puts the sprites there. Positions are reference
// units in the level layer's world (it scrolls).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

/// Formation offsets from the formation base, in creation (and tag) order.
struct CheeseFormation {
    const engine::Vec2* offsets;
    int count;
};

/// One piece placed with its tag.
struct PlacedPiece {
    engine::Vec2 at;  // reference units, world
    int tag;
};

enum class WallKind { Box, Rock };

/// Everything one wall brings.
struct WallPlan {
    WallKind kind = WallKind::Box;
    PlacedPiece wall;                  // the box (batch of boxes) or the rock (batch of rocks)
    int formation = 1;                 // 1..7
    std::vector<PlacedPiece> cheese;   // the formation's pieces
    std::optional<PlacedPiece> clock;  // boxes only
    std::optional<PlacedPiece> boost;  // rocks only
};

class FlappyWallPlanner {
public:
    static constexpr int kFormationCount = 7;
    static constexpr int kFirstBoxTag = 10000;
    static constexpr int kFirstRockTag = 300000;
    static constexpr int kFirstCheeseTag = 50000;
    static constexpr int kFirstClockTag = 100000;
    static constexpr int kFirstBoostTag = 200000;
    static constexpr float kFirstWallX = 600;  // reference units

    /// Formation p (1..7); an empty one for another p.
    static CheeseFormation formation(int p);

    /// Draws the next wall and moves the counters on.
    WallPlan next();

    // The counters: the next tag of each kind and the next wall's x.
    int nextBoxTag() const { return m_nextBoxTag; }
    int nextRockTag() const { return m_nextRockTag; }
    int nextCheeseTag() const { return m_nextCheeseTag; }
    int nextClockTag() const { return m_nextClockTag; }
    int nextBoostTag() const { return m_nextBoostTag; }
    float nextWallX() const { return m_nextWallX; }
    /// True when the next wall is a box.
    bool boxIsNext() const { return m_alternation == 1; }

private:
    void placeFormation(WallPlan& plan, float baseX);

    int m_alternation = 1;  // 1: a box comes next, 2: a rock
    float m_nextWallX = kFirstWallX;
    int m_nextBoxTag = kFirstBoxTag;
    int m_nextRockTag = kFirstRockTag;
    int m_nextCheeseTag = kFirstCheeseTag;
    int m_nextClockTag = kFirstClockTag;
    int m_nextBoostTag = kFirstBoostTag;
};
