// Progress globals start from their initial values in every process; the
// settings keys outlive it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "Globals.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"
#include "support/GameFixture.h"

using engine::Settings;
using engine::Vec2;
using testing_support::GameFixture;

namespace {

// A row ties a global's address to the value it must have at launch. playALongWhile() writes
// through the pointer and expectInitialValues() reads through it, so a new row here is both
// disturbed and checked.
struct IntGlobal {
    const char* name;
    int* value;
    int initial;
};

const IntGlobal kIntGlobals[] = {
    {"Current_Level", &Current_Level, 0},
    {"Current_Level_Score", &Current_Level_Score, 0},
    {"Current_Level_BestScore", &Current_Level_BestScore, 0},
    {"Game_pause", &Game_pause, 0},
    {"status_sound", &status_sound, 1},
    {"Level_Once", &Level_Once, 0},
    {"Lv1_First_Tap", &Lv1_First_Tap, 0},
    {"Lv1_Char_No_Of_Tap", &Lv1_Char_No_Of_Tap, 0},
    {"Lv1_Char_Tap_Tag", &Lv1_Char_Tap_Tag, 0},
    {"L12_Touch1", &L12_Touch1, 0},
    {"L12_Touch1_tag", &L12_Touch1_tag, 0},
    {"L12_Touch2", &L12_Touch2, 0},
    {"L12_Touch2_tag", &L12_Touch2_tag, 0},
};

// Every global moved away from its initial value, as a long play would leave them.
void playALongWhile() {
    // Adding 7 moves every row off its start whatever that is: status_sound goes from 1 to 8, the
    // others from 0 to 7. A global left at its initial value would prove nothing after the
    // restart.
    for (const IntGlobal& g : kIntGlobals) *g.value = g.initial + 7;
    // levelHint() is dereferenced unchecked, so it must give a pointer for every level from 1 to
    // 18, including those without a stored score.
    for (int n = 1; n <= 18; ++n) *levelHint(n) = 10;
    for (auto& p : Level_Position) p = {12, 34};
    L12_point1 = L12_point2 = L17_Empty_Position = {5, 6};
    getposX = getposY = 99;
    ScalePixels = 80.f;
    IsScaleWithAnimation = true;
}

void expectInitialValues(const char* when) {
    for (const IntGlobal& g : kIntGlobals) EXPECT_EQ(*g.value, g.initial) << g.name << " " << when;
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(*levelHint(n), 0) << "L" << n << "_Hint " << when;
    for (const Vec2& p : Level_Position) EXPECT_EQ(p, Vec2()) << "Level_Position " << when;
    EXPECT_EQ(L12_point1, Vec2()) << when;
    EXPECT_EQ(L12_point2, Vec2()) << when;
    EXPECT_EQ(L17_Empty_Position, Vec2()) << when;
    EXPECT_EQ(getposX, 0.f) << when;
    EXPECT_EQ(getposY, 0.f) << when;
    // This value and the flag below are read with load(), unlike the plain globals above.
    EXPECT_EQ(ScalePixels.load(), 100.f) << when;
    EXPECT_FALSE(IsScaleWithAnimation.load()) << when;
    // playALongWhile() does not set these pointers, so for them the check is just that they are
    // null at launch and after the restart.
    EXPECT_EQ(ch1, nullptr) << when;
    EXPECT_EQ(Ch, nullptr) << when;
    EXPECT_EQ(Ch1, nullptr) << when;
    EXPECT_EQ(Ch2, nullptr) << when;
}

struct GlobalsTest : GameFixture {};

// The first check shows that the expected values hold at launch; without it, the second could not
// tell a restart that resets from a wrong table.
TEST_F(GlobalsTest, EveryLaunchStartsFromTheInitialValues) {
    boot();
    expectInitialValues("at the first launch");
    playALongWhile();
    restartProcess();
    expectInitialValues("after a restart");
}

TEST_F(GlobalsTest, LevelKeysReadZeroFirstAndSurviveARestart) {
    boot();
    for (int level : kScoredLevels) {
        EXPECT_EQ(Settings::instance().getIntegerForKey(bestScoreKey(level)), 0) << "level " << level;
        EXPECT_EQ(storedInteger(cheeseKey(level)), 0) << "level " << level;
    }
    for (int level : kScoredLevels) {
        // The score differs for every level, so two levels sharing a key would be noticed: level
        // 17 stores 117 and, as 17 % 6, cheese 5.
        storeInteger(bestScoreKey(level), 100 + level);
        storeInteger(cheeseKey(level), level % 6);
    }
    // Set without a store call, next to the stored keys, to show that a restart brings back the
    // keys and not the globals.
    Current_Level = 17;
    status_sound = 0;

    restartProcess();
    for (int level : kScoredLevels) {
        EXPECT_EQ(storedInteger(bestScoreKey(level)), 100 + level) << "level " << level;
        EXPECT_EQ(storedInteger(cheeseKey(level)), level % 6) << "level " << level;
    }
    EXPECT_EQ(Current_Level, 0) << "globals are not stored";
    EXPECT_EQ(status_sound, 1) << "the sound is on again at every launch";
}

TEST_F(GlobalsTest, AStoredIntegerIsOnDiskWhenTheCallReturns) {
    boot();
    storeInteger(L3_Earn_Cheeze, 4);
    // A second connection, as a process started after a kill would open it.
    sqlite3* db = nullptr;
    // A separate read-only connection sees committed data alone, so a value still waiting in an
    // open transaction of the game's own connection would not be found.
    ASSERT_EQ(sqlite3_open_v2(Settings::instance().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = 'L3_Earn_Cheeze'", -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 4);
    sqlite3_finalize(read);
    sqlite3_close(db);
}

TEST_F(GlobalsTest, StoringWithoutAKeyIsReportedAndStoresNothing) {
    // Emptied first, so that the count below belongs to this one call.
    engine::clearAssertionLog();
    storeInteger(nullptr, 3);
    EXPECT_EQ(engine::assertionLog().size(), 1u);
    EXPECT_EQ(storedInteger(nullptr), 0);
}

TEST_F(GlobalsTest, EachLevelKeyHoldsItsOwnName) {
    // The key texts are what finds a player's saved progress again, so they are built here from
    // the level number and compared letter by letter.
    for (int level : kScoredLevels) {
        const std::string n = std::to_string(level);
        EXPECT_STREQ(bestScoreKey(level), ("L" + n + "_Earn_Score").c_str());
        EXPECT_STREQ(cheeseKey(level), ("L" + n + "_Earn_Cheeze").c_str());
    }
    EXPECT_STREQ(L17_Earn_Cheeze, "L17_Earn_Cheeze");
    // Levels without a score give a null key, so a caller has to test the pointer before using it
    // as text.
    for (int level : {11, 16, 18}) {
        EXPECT_EQ(bestScoreKey(level), nullptr) << "level " << level << " stores nothing";
        EXPECT_EQ(cheeseKey(level), nullptr) << "level " << level << " stores nothing";
    }
    EXPECT_STREQ(kAdColonyAvailableKey, "isAdColonyAdAvailable");
}

}  // namespace
