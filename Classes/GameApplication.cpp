/*
 * Sets up the director and view at launch, runs the scene chosen through the file-local
 * g_firstScreen, and silences or restores sound as the game leaves and regains the foreground.
 * Sound runs on two paths, Audio and KIVSound, so both handlers have to address both.
 */
#include "GameApplication.h"

#include "Design.h"
#include "Globals.h"
#include "KIVSound.h"
#include "Preload.h"
#include "SplashActivity.h"
#include "demoClass.h"
#include "engine/services/Audio.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

using namespace engine;

namespace {
GameApplication::FirstScreen g_firstScreen = GameApplication::FirstScreen::Splash;
}  // namespace

void GameApplication::setFirstScreen(FirstScreen screen) { g_firstScreen = screen; }

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    GLView& view = GLView::shared();
    director.setProjection2D();
    director.setOpenGLView(&view);
    view.setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    director.runWithScene(g_firstScreen == FirstScreen::Design ? Design::scene() : SplashActivity::scene());
    Preload::screens();  // decoded while the first screen shows
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    Audio::instance().pauseMusic();
    Audio::instance().pauseAllEffects();
    KIVSound::pauseMusic();
    // If the sound switch is off on return, the foreground handler leaves this volume at 0.
    KIVSound::applyEffectsVolume(0);
}

void GameApplication::applicationWillEnterForeground() {
    // Runs before the switch test, because the early return would otherwise leave a muted game
    // with its frame loop stopped.
    Director::instance().startAnimation();
    if (status_sound != 1) return;  // the sound switch keeps music paused and effects silent
    Audio::instance().resumeMusic();
    Audio::instance().resumeAllEffects();
    KIVSound::resumeMusic();
    KIVSound::applyEffectsVolume(1.0f);
}

void GameApplication::ShowFullScreenAd() { demoClass::showInterstitialAd(); }
