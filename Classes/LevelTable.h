// The one way from a level number to its scene.
//
// The level map, the pause screen's Replay and the level-complete panel's
// Replay all start levels through here, so a level is listed once.
#pragma once

#include <vector>

namespace engine {
class Scene;
}

namespace LevelTable {

/// A level's scene factory: its class's static scene().
using SceneFactory = engine::Scene* (*)();

/// Number of levels on the map.
constexpr int kLevelCount = 18;

/// A new scene of level n (1..18), or nullptr when n is out of range or the
/// level is not built yet. Building the scene runs the level's set-up.
engine::Scene* sceneForLevel(int n);

/// True when sceneForLevel(n) would give a scene; builds nothing.
bool hasLevel(int n);

/// The numbers of the levels in the table, in its order (no test stand-ins).
std::vector<int> builtLevels();

/// Tests only: puts factory in place of level n's entry (nullptr takes the
/// stand-in away again). Out-of-range n is ignored.
void overrideForTests(int n, SceneFactory factory);

/// Tests only: the stand-in that makes a level read as not built yet,
/// overrideForTests(n, &LevelTable::notBuiltForTests). Builds nothing.
engine::Scene* notBuiltForTests();

}  // namespace LevelTable
