/*
 * Builds the next scene first and then has it take the place of the running scene or of the whole
 * stack, or, for the pause screen, pushes it on top. The two show helpers make the choice between
 * top and stack for the map and the replays, and a null scene makes them leave the screen as it
 * is.
 */
#include "Navigation.h"

#include "CompleteScreen.h"
#include "Globals.h"
#include "KIVNavigation.h"
#include "LevelScreen.h"
#include "LevelTable.h"
#include "PauseScreen.h"
#include "engine/services/Director.h"

using namespace engine;

namespace Navigation {

namespace {
void show(Scene* scene, Replace replace) {
    if (!scene) return;
    if (replace == Replace::All) Director::instance().replaceAllScenes(scene);
    else KIVNavigation::presentView(scene);
}

void show(Scene* scene, Replace replace, int kind, float seconds) {
    if (!scene) return;
    if (replace == Replace::All) KIVNavigation::presentViewAlone(scene, kind, seconds);
    else KIVNavigation::presentView(scene, kind, seconds);
}
}  // namespace

void toLevelMap(Replace replace) { show(LevelScreen::scene(), replace); }

void toLevelMap(float fadeSeconds, Replace replace) {
    show(LevelScreen::scene(), replace, KIVTransitionFade, fadeSeconds);
}

void pushPause() { KIVNavigation::pushView(PauseScreen::scene()); }

namespace {
// Only a built level is asked for: an unknown number logs once and the
// screen stays where it is.
Scene* currentLevelScene() {
    // Levels count from 1, so 0 and kLevelCount + 1 both end here without reaching sceneForLevel.
    if (Current_Level < 1 || Current_Level > LevelTable::kLevelCount) return nullptr;
    return LevelTable::sceneForLevel(Current_Level);
}
}  // namespace

bool replayCurrentLevel(float seconds, Replace replace, int kind) {
    Scene* level = currentLevelScene();
    // show would skip a null scene silently; the test here lets the caller learn that no change
    // was started.
    if (!level) return false;
    show(level, replace, kind, seconds);
    return true;
}

bool replayCurrentLevel(Replace replace) {
    Scene* level = currentLevelScene();
    if (!level) return false;
    show(level, replace);
    return true;
}

Layer* completeScreen() { return CompleteScreen::create(); }

}  // namespace Navigation
