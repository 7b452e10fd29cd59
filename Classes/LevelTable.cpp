#include "LevelTable.h"

#include <array>

#include "engine/base/Log.h"

// Level scenes go here as their units land.
#include "FrogFun.h"
#include "GlowHockey.h"
#include "Lv_17_Place_the_Mouse.h"
#include "Lv_1_Pop_the_Mouse.h"
#include "Lv_3_Paint_the_Mouse.h"
#include "Lv_4_Rocket.h"
#include "Lv_5_Launch_the_Mouse.h"
#include "Lv_6_Candy.h"
#include "Lv_7_Build_with_Mouse.h"
#include "Lv_8_Treat_the_Mouse.h"
#include "Lv_9_Leap_the_Mouse.h"
#include "Lv_10.h"
#include "Lv_11_Fight.h"
#include "Lv_12_DoubleTap.h"
#include "Lv_13_catch_Candy.h"
#include "Lv_14_Bounce_the_Mouse.h"
#include "FlappyFruit.h"
#include "Lv_16_Fly_the_Mouse.h"

namespace LevelTable {

namespace {

struct Entry {
    int level;
    SceneFactory scene;
};

// A level's entry: its own number and its scene, both from its class.
template <class L>
constexpr Entry entryFor() {
    return {L::kLevel, &L::scene};
}

// Level number -> scene factory. One line per level, in map order.
const Entry kLevels[] = {
    entryFor<Lv_1_Pop_the_Mouse>(),
    entryFor<FrogFun>(),
    entryFor<Lv_3_Paint_the_Mouse>(),
    entryFor<Lv_4_Rocket>(),
    entryFor<Lv_5_Launch_the_Mouse>(),
    entryFor<Lv_6_Candy>(),
    entryFor<Lv_7_Build_with_Mouse>(),
    entryFor<Lv_8_Treat_the_Mouse>(),
    entryFor<Lv_9_Leap_the_Mouse>(),
    entryFor<Lv_10>(),
    entryFor<Lv_11_Fight>(),
    entryFor<Lv_12_DoubleTap>(),
    entryFor<Lv_13_catch_Candy>(),
    entryFor<Lv_14_Bounce_the_Mouse>(),
    entryFor<FlappyFruit>(),
    entryFor<Lv_16_Fly_the_Mouse>(),
    entryFor<Lv_17_Place_the_Mouse>(),
    entryFor<GlowHockey>(),
};

// Test stand-ins by level number (index n - 1); empty outside tests.
std::array<SceneFactory, kLevelCount>& overrides() {
    static std::array<SceneFactory, kLevelCount> table{};
    return table;
}

SceneFactory factoryFor(int n) {
    if (n < 1 || n > kLevelCount) return nullptr;
    if (SceneFactory f = overrides()[n - 1]) return f == &notBuiltForTests ? nullptr : f;
    // Matched by the entry's number, not its position, so reordering the table changes builtLevels
    // but not this lookup.
    for (const Entry& e : kLevels)
        if (e.level == n) return e.scene;
    return nullptr;
}

}  // namespace

engine::Scene* sceneForLevel(int n) {
    SceneFactory f = factoryFor(n);
    if (!f) {
        engine::log("LEVELS: level %d is not built yet", n);
        return nullptr;
    }
    return f();
}

bool hasLevel(int n) { return factoryFor(n) != nullptr; }

std::vector<int> builtLevels() {
    std::vector<int> out;
    for (const Entry& e : kLevels) out.push_back(e.level);
    return out;
}

engine::Scene* notBuiltForTests() { return nullptr; }

void overrideForTests(int n, SceneFactory factory) {
    if (n >= 1 && n <= kLevelCount) overrides()[n - 1] = factory;
}

}  // namespace LevelTable
