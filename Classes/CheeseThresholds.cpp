#include "CheeseThresholds.h"

namespace {

struct ThresholdRow {
    int level;
    int at[kMaxCheeses];  // score for the 1st .. 5th cheese
};

// One row per timed level, in map order.
constexpr ThresholdRow kThresholds[] = {
    {1, {30, 60, 90, 120, 150}},     // Lv_1_Pop_the_Mouse
    {2, {50, 100, 150, 200, 250}},   // FrogFun
    {3, {50, 100, 200, 250, 350}},   // Lv_3_Paint_the_Mouse
    {4, {100, 150, 220, 300, 400}},  // Lv_4_Rocket
    {5, {20, 30, 50, 75, 80}},       // Lv_5_Launch_the_Mouse
    {6, {20, 30, 40, 60, 80}},       // Lv_6_Candy
    {7, {50, 100, 200, 300, 400}},   // Lv_7_Build_with_Mouse
    {8, {20, 40, 60, 100, 150}},     // Lv_8_Treat_the_Mouse
    {9, {20, 40, 60, 100, 150}},     // Lv_9_Leap_the_Mouse
    {10, {20, 40, 60, 80, 100}},     // Lv_10
    {12, {50, 100, 200, 300, 400}},  // Lv_12_DoubleTap
    {13, {10, 20, 40, 60, 80}},      // Lv_13_catch_Candy
    {14, {20, 30, 40, 60, 80}},      // Lv_14_Bounce_the_Mouse
    {15, {100, 200, 300, 400, 500}}, // FlappyFruit
    {17, {20, 35, 75, 100, 125}},    // Lv_17_Place_the_Mouse
};

}  // namespace

const int* cheeseThresholds(int level) {
    for (const ThresholdRow& row : kThresholds)
        if (row.level == level) return row.at;
    return nullptr;
}

bool hasCheeseThresholds(int level) { return cheeseThresholds(level) != nullptr; }

int cheesesFor(int level, int score) {
    const int* at = cheeseThresholds(level);
    if (!at) return 0;
    int cheeses = 0;
    for (int i = 0; i < kMaxCheeses; ++i)
        if (score >= at[i]) ++cheeses;
    return cheeses;
}
