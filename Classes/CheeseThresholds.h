// How many cheeses (0 to 5) a score earns in each timed level.
//
// Each of the fifteen timed levels has five thresholds; a score earns one
// cheese for every threshold it reaches (score >= threshold). The two-player
// levels (11, 16, 18) have none.
#pragma once

/// Cheeses per full bar; a bar shows 20 percent per cheese.
constexpr int kMaxCheeses = 5;

/// True when the level has a row of thresholds (1..10, 12..15, 17).
bool hasCheeseThresholds(int level);

/// The cheeses score earns in level: 0..5; 0 for a level without thresholds.
int cheesesFor(int level, int score);

/// The five thresholds of level, or nullptr for a level without a row.
const int* cheeseThresholds(int level);
