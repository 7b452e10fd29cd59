// The seventeen patterns of mice that the popping level (1) and the painting
// level (3) place one after another: nine grids of standing places, which
// grid each pattern uses, and how a pattern draws its "picks" (the mice it
// dresses or paints differently).
//
// Both levels walk the same seventeen patterns in the same order; each keeps
// its own table of picks (Lv_1_Pop_the_Mouse.cpp, Lv_3_Paint_the_Mouse.cpp).
// Points are reference units (1024x768 frame); the order of a grid's points
// matters, because picks are indices into it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace MousePatterns {

/// Patterns in one pass; after the last one the first comes again.
constexpr int kPatternCount = 17;
/// Mice in one pass through the seventeen patterns.
constexpr int kMicePerPass = 164;

/// The standing places of one pattern, in pick order.
struct Grid {
    const engine::Vec2* points;
    int count;
};

/// The grid of pattern k (0..16; other values wrap into that range).
Grid gridOf(int k);
/// Mice of pattern k: 4, 6, 8, 9, 10, 12, 14, 15, 8, then 4 ... 15 again.
int miceOf(int k);
/// The pattern after k: k + 1, and 0 after pattern 16.
int nextPattern(int k);

/// The grids of the seventeen patterns in window points, by pattern.
std::vector<std::vector<engine::Vec2>> windowGrids();

/// How one pick is drawn from the engine's random source.
enum class Draw {
    Modulo,  // arc4random() % operand: 0 .. operand - 1
    Mask,    // arc4random() & operand: 0 .. operand (operand is 2^n - 1)
};

/// The picks of a pattern: count distinct indices, each drawn as given and
/// drawn again until it differs from the ones already made.
struct PickRule {
    int count = 0;
    Draw draw = Draw::Modulo;
    uint32_t operand = 1;
};

/// Draws the picks of rule from engine::arc4random(), in draw order. A rule
/// that asks for more distinct picks than its range holds is a programmer
/// error: logged, and only as many picks as the range holds are made.
std::vector<int> drawPicks(const PickRule& rule);

/// True when index is among picks.
bool isPicked(const std::vector<int>& picks, int index);

}  // namespace MousePatterns
