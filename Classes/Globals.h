// Progress state that outlives a scene, and the names of the settings keys.
//
// Every global takes its initial value when the game loads and keeps it for
// the whole process; none of them is stored. Best scores and cheese counts
// live in the settings store under the key names below.
#pragma once

#include <atomic>

#include "engine/base/Geometry.h"

class Character;

// --- progress ------------------------------------------------------------------
extern int Current_Level;            // 1..18, the level being played
extern int Current_Level_Score;      // score of the current run
extern int Current_Level_BestScore;  // max(stored best, this run), set at the end of a run
extern int Game_pause;               // 1 while the pause screen is up
extern int status_sound;             // sound switch: 1 on, 0 off; 1 at every launch
extern int Level_Once;               // 0: the level map has not been shown since home
extern engine::Vec2 Level_Position[18];  // level-map button positions

// Banner room, written from the Java side's thread (see BannerRoom.h).
extern std::atomic<float> ScalePixels;           // vertical scale in percent, 100 until a report
extern std::atomic<bool> IsScaleWithAnimation;   // a report waits to be applied

// Per level n (1..18): 0 hint not shown since home, 1 shown at play start, 10 opened by help.
extern int L1_Hint, L2_Hint, L3_Hint, L4_Hint, L5_Hint, L6_Hint, L7_Hint, L8_Hint, L9_Hint;
extern int L10_Hint, L11_Hint, L12_Hint, L13_Hint, L14_Hint, L15_Hint, L16_Hint, L17_Hint, L18_Hint;
/// The hint global of level n (1..18), or nullptr for another n.
int* levelHint(int level);
/// Sets every hint back to 0.
void resetAllHints();

// --- state of one level or of the mouse ------------------------------------------
extern int Lv1_First_Tap;
extern int Lv1_Char_No_Of_Tap;
extern int Lv1_Char_Tap_Tag;
extern int L12_Touch1, L12_Touch1_tag, L12_Touch2, L12_Touch2_tag;
extern engine::Vec2 L12_point1, L12_point2;
extern engine::Vec2 L17_Empty_Position;
extern float getposX, getposY;  // touch-end point of the last scrolling-menu tap
extern Character* ch1;          // borrowed: the mouse of the flight level
extern Character* Ch;           // borrowed: the mouse of the bounce level
extern Character* Ch1;          // borrowed: the two decorative mice of air hockey
extern Character* Ch2;
extern Character* character;    // borrowed: the mouse of the placing level

// --- settings keys -----------------------------------------------------------------
extern const char* L1_Earn_Score;
extern const char* L2_Earn_Score;
extern const char* L3_Earn_Score;
extern const char* L4_Earn_Score;
extern const char* L5_Earn_Score;
extern const char* L6_Earn_Score;
extern const char* L7_Earn_Score;
extern const char* L8_Earn_Score;
extern const char* L9_Earn_Score;
extern const char* L10_Earn_Score;
extern const char* L12_Earn_Score;
extern const char* L13_Earn_Score;
extern const char* L14_Earn_Score;
extern const char* L15_Earn_Score;
extern const char* L17_Earn_Score;
extern const char* L1_Earn_Cheeze;
extern const char* L2_Earn_Cheeze;
extern const char* L3_Earn_Cheeze;
extern const char* L4_Earn_Cheeze;
extern const char* L5_Earn_Cheeze;
extern const char* L6_Earn_Cheeze;
extern const char* L7_Earn_Cheeze;
extern const char* L8_Earn_Cheeze;
extern const char* L9_Earn_Cheeze;
extern const char* L10_Earn_Cheeze;
extern const char* L12_Earn_Cheeze;
extern const char* L13_Earn_Cheeze;
extern const char* L14_Earn_Cheeze;
extern const char* L15_Earn_Cheeze;
extern const char* L17_Earn_Cheeze;
extern const char* const kAdColonyAvailableKey;  // "isAdColonyAdAvailable"

/// The timed levels that keep a best score and a cheese count, in map order.
constexpr int kScoredLevels[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17};
/// Best-score key of level n, or nullptr for a level that stores nothing (11, 16, 18).
const char* bestScoreKey(int level);
/// Cheese-count key of level n, or nullptr for a level that stores nothing.
const char* cheeseKey(int level);

/// Stores value under key in the settings store and flushes at once: every
/// settings write of the game goes through here. A null key is an assertion.
void storeInteger(const char* key, int value);
/// The integer stored under key; 0 when absent (a first launch) or null.
int storedInteger(const char* key);

/// Puts every global back to its initial value (a fresh process; tests).
void resetGlobalsToInitialValues();
