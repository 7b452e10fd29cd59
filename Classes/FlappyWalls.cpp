/*
 * Lays out the flight level's course one wall at a time. Each call of next() takes the stored x,
 * makes a box or a rock by turn, draws the distance to the following wall, then places a cheese
 * formation and perhaps one extra relative to that same x. The turn, the x and the tag counters
 * are kept between calls and only move forward, so a plan that is dropped leaves a gap in the
 * course. Formations come from fixed tables and differ only in where their base lies.
 */
#include "FlappyWalls.h"

#include "engine/services/Random.h"

using engine::Vec2;

namespace {

// --- cheese formations (offsets from the base, reference units) ----------------------
// Pattern 5's right-hand point is 310, not 320; patterns 6 and 7 hold one
// spot twice (two pieces, two tags, collected on consecutive frames).

const Vec2 kFormation1[] = {{0, 0},   {80, 80},  {160, 160}, {-80, -80}, {-160, -160},
                            {240, 80}, {320, 0}, {400, -80}, {480, -160}};
const Vec2 kFormation2[] = {{0, 0}, {-80, 80}, {80, 80}, {-80, -80}, {80, -80}};
const Vec2 kFormation3[] = {{0, 0},    {-80, 80},   {-160, 160}, {80, 80},    {160, 160},
                            {-80, -80}, {-160, -160}, {80, -80},  {160, -160}};
const Vec2 kFormation4[] = {{0, 0}, {-80, 80}, {0, 80}, {80, 80}, {-80, 0}, {80, 0}, {-80, -80}, {80, -80}};
const Vec2 kFormation5[] = {{0, 0},     {-80, 80},  {-160, 160}, {-240, 80}, {-320, 0},
                            {-80, -80}, {-160, -160}, {-240, -80}, {80, 80},  {160, 160},
                            {240, 80},  {310, 0},   {80, -80},   {160, -160}};
const Vec2 kFormation6[] = {{0, 0},     {80, 0},    {-80, 80},   {-160, 80},   {80, 80},
                            {160, 80},  {-80, 0},   {-160, 0},   {80, 0},      {160, 0},
                            {0, -80},   {-80, -80}, {-160, -80}, {80, -80},    {0, -160},
                            {-80, -160}, {-160, -160}, {80, -160}, {160, -160}};
const Vec2 kFormation7[] = {{0, 0},      {0, 80},     {-80, 80},   {-160, 80},   {80, 80},
                            {160, 80},   {240, 80},   {-80, 0},    {160, 0},     {80, 0},
                            {160, 0},    {0, -320},   {-80, -320}, {-160, -320}, {160, -320},
                            {0, -400},   {-80, -400}, {-160, -400}, {-240, -400}, {-320, -400},
                            {80, -400},  {160, -400}, {240, -400}, {320, -400}};

// N is deduced from the array, so the count follows the table when an offset is added or removed.
// The parameter has to be a reference: as a plain pointer the array would lose its length.
template <int N>
constexpr CheeseFormation formationOf(const Vec2 (&offsets)[N]) {
    return {offsets, N};
}

// Formation p sits at index p - 1, so the order here is the numbering. The entries point into the
// tables above, which live as long as the program, so a returned CheeseFormation stays valid.
const CheeseFormation kFormations[FlappyWallPlanner::kFormationCount] = {
    formationOf(kFormation1), formationOf(kFormation2), formationOf(kFormation3), formationOf(kFormation4),
    formationOf(kFormation5), formationOf(kFormation6), formationOf(kFormation7),
};

// --- where walls and extras go (reference units) --------------------------------------
constexpr int kBoxLowY = 100, kBoxYSpread = 101;     // boxes: y 100..200
// A spread is used as a modulus and is therefore one more than the range: % 121 gives 0 to 120,
// which makes 680 the highest rock.
constexpr int kRockLowY = 560, kRockYSpread = 121;   // rocks: y 560..680
constexpr int kWallGap = 800, kWallGapSpread = 301;  // next wall 800..1100 further
constexpr float kFormationAhead = 500;               // formation base: wall x + 500
constexpr float kFormationY = 500;
constexpr int kClockAhead = 250, kClockXSpread = 26;  // clock x: box x + 250..275
constexpr int kClockHighDraw = 3, kClockLowDraw = 7;  // of 1..10: the two that carry a clock
constexpr int kBoostOneIn = 6, kBoostDraw = 3;        // one rock in six carries a boost

// A fresh draw in [0, 1).
float unit() { return static_cast<float>(engine::arc4random() * (1.0 / 4294967296.0)); }

}  // namespace

// Any other p gets count 0, so a loop over the result never touches the null offsets.
CheeseFormation FlappyWallPlanner::formation(int p) {
    if (p < 1 || p > kFormationCount) return {nullptr, 0};
    return kFormations[p - 1];
}

WallPlan FlappyWallPlanner::next() {
    WallPlan plan;
    const float x = m_nextWallX;
    if (m_alternation == 1) {
        m_alternation = 2;
        plan.kind = WallKind::Box;
        const float y = kBoxLowY + engine::arc4random() % kBoxYSpread;
        plan.wall = {{x, y}, m_nextBoxTag++};
    } else {
        m_alternation = 1;
        plan.kind = WallKind::Rock;
        const float y = kRockLowY + engine::arc4random() % kRockYSpread;
        plan.wall = {{x, y}, m_nextRockTag++};
    }
    // x was copied before this step, so the cheese and extras below still belong to the current
    // wall. With the first wall at 600, the second comes at 1400 to 1700.
    m_nextWallX += kWallGap + engine::arc4random() % kWallGapSpread;
    // For a wall at 600 the base is 1100. Formation 1 then spans x 940 to 1580, so its cheese can
    // reach past the next wall.
    const float baseX = x + kFormationAhead;
    placeFormation(plan, baseX);

    if (plan.kind == WallKind::Box) {
        // One draw settles both whether a clock comes and how high it hangs: 3 gives y 550 to 700,
        // 7 gives y 300 to 400, the other eight values give none.
        const int k = engine::arc4random() % 10 + 1;
        if (k == kClockHighDraw || k == kClockLowDraw) {
            const float cx = x + kClockAhead + engine::arc4random() % kClockXSpread;
            const float cy = k == kClockHighDraw ? 550 + engine::arc4random() % 151 : 300 + engine::arc4random() % 101;
            // The tag counter moves only when a clock is really placed, so clock tags stay
            // consecutive however many walls go without one. Boost tags below work the same way.
            plan.clock = PlacedPiece{{cx, cy}, m_nextClockTag++};
        }
    } else if (engine::arc4random() % kBoostOneIn == kBoostDraw) {
        // The boost floats shortly before the formation's base: for a base of 1100 it gets x 900
        // to 950 and y 450 to 490.
        const float bx = baseX - (150 + 50 * unit());
        const float by = kFormationY - (10 + 40 * unit());
        plan.boost = PlacedPiece{{bx, by}, m_nextBoostTag++};
    }
    return plan;
}

void FlappyWallPlanner::placeFormation(WallPlan& plan, float baseX) {
    plan.formation = static_cast<int>(engine::arc4random() % kFormationCount) + 1;
    const CheeseFormation f = formation(plan.formation);
    plan.cheese.reserve(f.count);
    for (int i = 0; i < f.count; ++i)
        plan.cheese.push_back({{baseX + f.offsets[i].x, kFormationY + f.offsets[i].y}, m_nextCheeseTag++});
}
