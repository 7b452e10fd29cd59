/*
 * Defines the shared globals and maps a level number to its hint flag and settings keys. Hints use
 * a dense table indexed by level, while keys use a searched table because some levels store
 * nothing. A key found by bestScoreKey or cheeseKey is then passed to storeInteger or
 * storedInteger, which reach the settings store. resetGlobalsToInitialValues repeats the initial
 * values given here, so the two must change together.
 */
#include "Globals.h"

#include "engine/base/Log.h"
#include "engine/services/Settings.h"

int Current_Level = 0;
int Current_Level_Score = 0;
int Current_Level_BestScore = 0;
int Game_pause = 0;
int status_sound = 1;
int Level_Once = 0;
engine::Vec2 Level_Position[18];
std::atomic<float> ScalePixels{100.f};
std::atomic<bool> IsScaleWithAnimation{false};

int L1_Hint = 0, L2_Hint = 0, L3_Hint = 0, L4_Hint = 0, L5_Hint = 0, L6_Hint = 0, L7_Hint = 0, L8_Hint = 0,
    L9_Hint = 0;
int L10_Hint = 0, L11_Hint = 0, L12_Hint = 0, L13_Hint = 0, L14_Hint = 0, L15_Hint = 0, L16_Hint = 0,
    L17_Hint = 0, L18_Hint = 0;

int Lv1_First_Tap = 0;
int Lv1_Char_No_Of_Tap = 0;
int Lv1_Char_Tap_Tag = 0;
int L12_Touch1 = 0, L12_Touch1_tag = 0, L12_Touch2 = 0, L12_Touch2_tag = 0;
engine::Vec2 L12_point1, L12_point2;
engine::Vec2 L17_Empty_Position;
float getposX = 0, getposY = 0;
Character* ch1 = nullptr;
Character* Ch = nullptr;
Character* Ch1 = nullptr;
Character* Ch2 = nullptr;
Character* character = nullptr;

const char* L1_Earn_Score = "L1_Earn_Score";
const char* L2_Earn_Score = "L2_Earn_Score";
const char* L3_Earn_Score = "L3_Earn_Score";
const char* L4_Earn_Score = "L4_Earn_Score";
const char* L5_Earn_Score = "L5_Earn_Score";
const char* L6_Earn_Score = "L6_Earn_Score";
const char* L7_Earn_Score = "L7_Earn_Score";
const char* L8_Earn_Score = "L8_Earn_Score";
const char* L9_Earn_Score = "L9_Earn_Score";
const char* L10_Earn_Score = "L10_Earn_Score";
const char* L12_Earn_Score = "L12_Earn_Score";
const char* L13_Earn_Score = "L13_Earn_Score";
const char* L14_Earn_Score = "L14_Earn_Score";
const char* L15_Earn_Score = "L15_Earn_Score";
const char* L17_Earn_Score = "L17_Earn_Score";
const char* L1_Earn_Cheeze = "L1_Earn_Cheeze";
const char* L2_Earn_Cheeze = "L2_Earn_Cheeze";
const char* L3_Earn_Cheeze = "L3_Earn_Cheeze";
const char* L4_Earn_Cheeze = "L4_Earn_Cheeze";
const char* L5_Earn_Cheeze = "L5_Earn_Cheeze";
const char* L6_Earn_Cheeze = "L6_Earn_Cheeze";
const char* L7_Earn_Cheeze = "L7_Earn_Cheeze";
const char* L8_Earn_Cheeze = "L8_Earn_Cheeze";
const char* L9_Earn_Cheeze = "L9_Earn_Cheeze";
const char* L10_Earn_Cheeze = "L10_Earn_Cheeze";
const char* L12_Earn_Cheeze = "L12_Earn_Cheeze";
const char* L13_Earn_Cheeze = "L13_Earn_Cheeze";
const char* L14_Earn_Cheeze = "L14_Earn_Cheeze";
const char* L15_Earn_Cheeze = "L15_Earn_Cheeze";
const char* L17_Earn_Cheeze = "L17_Earn_Cheeze";
const char* const kAdColonyAvailableKey = "isAdColonyAdAvailable";

namespace {
// Holds addresses, so a write through levelHint changes the named global itself. The order
// matters: level n sits at index n - 1.
int* const kHints[18] = {&L1_Hint,  &L2_Hint,  &L3_Hint,  &L4_Hint,  &L5_Hint,  &L6_Hint,
                         &L7_Hint,  &L8_Hint,  &L9_Hint,  &L10_Hint, &L11_Hint, &L12_Hint,
                         &L13_Hint, &L14_Hint, &L15_Hint, &L16_Hint, &L17_Hint, &L18_Hint};

// The key fields point to the key variables, not to their text, so a lookup reads whatever string
// the variable holds at that moment.
struct LevelKeys {
    int level;
    const char** score;
    const char** cheese;
};
// Position does not follow from level: after 10 comes 12, so index 10 holds level 12. Look entries
// up through keysOf.
const LevelKeys kKeys[15] = {
    {1, &L1_Earn_Score, &L1_Earn_Cheeze},    {2, &L2_Earn_Score, &L2_Earn_Cheeze},
    {3, &L3_Earn_Score, &L3_Earn_Cheeze},    {4, &L4_Earn_Score, &L4_Earn_Cheeze},
    {5, &L5_Earn_Score, &L5_Earn_Cheeze},    {6, &L6_Earn_Score, &L6_Earn_Cheeze},
    {7, &L7_Earn_Score, &L7_Earn_Cheeze},    {8, &L8_Earn_Score, &L8_Earn_Cheeze},
    {9, &L9_Earn_Score, &L9_Earn_Cheeze},    {10, &L10_Earn_Score, &L10_Earn_Cheeze},
    {12, &L12_Earn_Score, &L12_Earn_Cheeze}, {13, &L13_Earn_Score, &L13_Earn_Cheeze},
    {14, &L14_Earn_Score, &L14_Earn_Cheeze}, {15, &L15_Earn_Score, &L15_Earn_Cheeze},
    {17, &L17_Earn_Score, &L17_Earn_Cheeze},
};

// Compares level numbers one by one; 12 matches the eleventh entry, while 11 matches none and
// yields nullptr.
const LevelKeys* keysOf(int level) {
    for (const auto& k : kKeys)
        if (k.level == level) return &k;
    return nullptr;
}
}  // namespace

// The range test comes before the indexing: 18 reads kHints[17], while 0 and 19 give nullptr, so
// callers must check the result.
int* levelHint(int level) { return level >= 1 && level <= 18 ? kHints[level - 1] : nullptr; }

void resetAllHints() {
    for (int* h : kHints) *h = 0;
}

// The null result for a level without keys can go straight into storedInteger, which reads it as
// 0, but not into storeInteger, which asserts.
const char* bestScoreKey(int level) {
    const LevelKeys* k = keysOf(level);
    return k ? *k->score : nullptr;
}

const char* cheeseKey(int level) {
    const LevelKeys* k = keysOf(level);
    return k ? *k->cheese : nullptr;
}

void storeInteger(const char* key, int value) {
    // Returns after the assertion is logged, so a null key never reaches the settings store.
    if (!key) {
        engine::logAssert("SETTINGS: integer %d stored without a key", value);
        return;
    }
    engine::Settings& settings = engine::Settings::instance();
    settings.setIntegerForKey(key, value);
    // Each call flushes, so storing a score and a cheese count costs two flushes.
    settings.flush();
}

int storedInteger(const char* key) {
    if (!key) return 0;
    return engine::Settings::instance().getIntegerForKey(key, 0);
}

// Leaves the key name variables and the stored settings alone, so best scores survive. A new
// global needs a line here too.
void resetGlobalsToInitialValues() {
    Current_Level = Current_Level_Score = Current_Level_BestScore = 0;
    Game_pause = 0;
    status_sound = 1;
    Level_Once = 0;
    for (auto& p : Level_Position) p = {};
    // Back to 100 percent, not 0, to match its definition; status_sound likewise returns to 1.
    ScalePixels = 100.f;
    IsScaleWithAnimation = false;
    resetAllHints();
    Lv1_First_Tap = Lv1_Char_No_Of_Tap = Lv1_Char_Tap_Tag = 0;
    L12_Touch1 = L12_Touch1_tag = L12_Touch2 = L12_Touch2_tag = 0;
    L12_point1 = L12_point2 = L17_Empty_Position = {};
    getposX = getposY = 0;
    // These pointers are borrowed, so they are only cleared and nothing is freed.
    ch1 = Ch = Ch1 = Ch2 = character = nullptr;
}
