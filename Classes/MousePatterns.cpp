/*
 * Holds nine fixed grids of standing places and gives out, for a pattern number, its grid, its
 * mouse count and the pattern that follows. It also draws distinct random indices into such a
 * grid. The lookup functions wrap the number before they read the tables, and a compile-time check
 * keeps the two tables in step. The current pattern is not stored here, so the caller holds it.
 */
#include "MousePatterns.h"

#include <algorithm>

#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using engine::Vec2;

namespace MousePatterns {

namespace {

// --- grids (reference units, pick order) ------------------------------------------------

constexpr Vec2 kG0[] = {{442, 464}, {442, 304}, {582, 464}, {582, 304}};
constexpr Vec2 kG1[] = {{512, 464}, {512, 304}, {392, 464}, {392, 304}, {632, 464}, {632, 304}};
constexpr Vec2 kG2[] = {{442, 464}, {442, 304}, {582, 464}, {582, 304},
                        {312, 464}, {312, 304}, {712, 464}, {712, 304}};
constexpr Vec2 kG3[] = {{512, 544}, {512, 224}, {392, 544}, {392, 224}, {632, 544},
                        {632, 224}, {512, 384}, {392, 384}, {632, 384}};
constexpr Vec2 kG4[] = {{512, 464}, {512, 304}, {392, 464}, {392, 304}, {632, 464},
                        {632, 304}, {272, 464}, {272, 304}, {752, 464}, {752, 304}};
constexpr Vec2 kG5[] = {{442, 384}, {582, 384}, {312, 384}, {712, 384}, {442, 544}, {582, 544},
                        {312, 544}, {712, 544}, {442, 224}, {582, 224}, {312, 224}, {712, 224}};
constexpr Vec2 kG6[] = {{512, 304}, {392, 304}, {272, 304}, {152, 304}, {632, 304}, {752, 304}, {872, 304},
                        {512, 464}, {392, 464}, {272, 464}, {152, 464}, {632, 464}, {752, 464}, {872, 464}};
constexpr Vec2 kG7[] = {{532, 384}, {412, 384}, {292, 384}, {652, 384}, {772, 384},
                        {532, 224}, {412, 224}, {292, 224}, {652, 224}, {772, 224},
                        {532, 544}, {412, 544}, {292, 544}, {652, 544}, {772, 544}};
constexpr Vec2 kG8[] = {{452, 384}, {332, 384}, {212, 384}, {92, 384},
                        {572, 384}, {692, 384}, {812, 384}, {932, 384}};

// N is taken from the array, so a place added to a grid changes its count by itself; kMouseCounts
// and kMicePerPass must then follow, or the static_assert stops the build.
template <size_t N>
constexpr Grid grid(const Vec2 (&points)[N]) {
    return {points, static_cast<int>(N)};
}

// Pattern k -> grid: G0 .. G8, then G0 .. G7 once more.
constexpr Grid kGridOfPattern[kPatternCount] = {
    grid(kG0), grid(kG1), grid(kG2), grid(kG3), grid(kG4), grid(kG5), grid(kG6), grid(kG7), grid(kG8),
    grid(kG0), grid(kG1), grid(kG2), grid(kG3), grid(kG4), grid(kG5), grid(kG6), grid(kG7),
};

// Mice of each pattern: every place of its grid holds one mouse.
constexpr int kMouseCounts[kPatternCount] = {4, 6, 8, 9, 10, 12, 14, 15, 8, 4, 6, 8, 9, 10, 12, 14, 15};

constexpr bool countsMatchGrids() {
    int total = 0;
    for (int k = 0; k < kPatternCount; ++k) {
        if (kMouseCounts[k] != kGridOfPattern[k].count) return false;
        total += kMouseCounts[k];
    }
    return total == kMicePerPass;
}
static_assert(countsMatchGrids(), "a pattern's mice fill its grid, 164 per pass");

// In C++ the result of % keeps the sign of a negative number, hence the second step: -1 stays -1,
// then becomes 16, while 17 gives 0.
int wrapped(int k) { return ((k % kPatternCount) + kPatternCount) % kPatternCount; }

// How many different values a draw can give.
uint32_t rangeOf(const PickRule& rule) {
    // For Mask this holds only when operand is 2^n - 1: 7 gives the 8 values 0 to 7, but 5 gives
    // just 0, 1, 4 and 5. drawPicks relies on this figure for its loop to end.
    return rule.draw == Draw::Mask ? rule.operand + 1 : rule.operand;
}

int drawOne(const PickRule& rule) {
    const uint32_t r = engine::arc4random();
    return static_cast<int>(rule.draw == Draw::Mask ? (r & rule.operand) : (r % rule.operand));
}

}  // namespace

Grid gridOf(int k) { return kGridOfPattern[wrapped(k)]; }

int miceOf(int k) { return kMouseCounts[wrapped(k)]; }

int nextPattern(int k) { return wrapped(k + 1); }

std::vector<std::vector<Vec2>> windowGrids() {
    std::vector<std::vector<Vec2>> grids(kPatternCount);
    for (int k = 0; k < kPatternCount; ++k) {
        const Grid g = gridOf(k);
        // Order is kept, so a pick names the same place here as in gridOf.
        for (int i = 0; i < g.count; ++i) grids[k].push_back(ref::pt(g.points[i].x, g.points[i].y));
    }
    return grids;
}

std::vector<int> drawPicks(const PickRule& rule) {
    std::vector<int> picks;
    if (rule.count <= 0) return picks;
    const uint32_t range = rangeOf(rule);
    int count = rule.count;
    // Range 0 has to be caught before the loop, since Modulo with operand 0 would divide by zero;
    // count then becomes 0 and nothing is drawn.
    if (range == 0 || static_cast<uint32_t>(count) > range) {
        engine::logAssert("PATTERN: %d distinct picks asked of a range of %u", rule.count, range);
        count = static_cast<int>(range);
    }
    // Repeats are thrown away, so the number of random draws varies: for 2 picks by Modulo 4,
    // draws of 3, 3, 1 give {3, 1}.
    while (static_cast<int>(picks.size()) < count) {
        const int pick = drawOne(rule);
        if (!isPicked(picks, pick)) picks.push_back(pick);
    }
    return picks;
}

bool isPicked(const std::vector<int>& picks, int index) {
    return std::find(picks.begin(), picks.end(), index) != picks.end();
}

}  // namespace MousePatterns
