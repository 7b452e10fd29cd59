/*
 * Shows the paused-game panel on its own background and turns four buttons and the back key into
 * ways out or a sound switch. Play, Replay and Menu work in two steps: the tap clears Game_pause,
 * plays a sound, locks the buttons and schedules a second method, which changes the scene after a
 * short delay. The back key does its work in one step, and the sound button leaves the screen
 * open. The handlers rely on the item and menu pointers that init fills.
 */
#include "PauseScreen.h"

#include "Globals.h"
#include "GoogleAnalytics.h"
#include "HomeScreen.h"
#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "Navigation.h"
#include "ReferenceFrame.h"
#include "demoClass.h"
#include "engine/services/Director.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
// pressFeedback takes 0.1 + 0.1 = 0.2 s, so a delay below that would cut the button's movement
// short; Play and Replay leave 0.1 s over, Menu leaves none.
constexpr float kPlayDelay = 0.3f;
constexpr float kReplayDelay = 0.3f;
constexpr float kMenuDelay = 0.2f;
constexpr float kReplayFade = 0.5f;
constexpr float kMenuFade = 0.3f;
constexpr int kMenuZ = 4;
}  // namespace

// Leaving for good: Replay, Menu and the back key replace the whole scene
// stack (Navigation::Replace::All), so
// the frozen level is cleaned up and released with the pause scene and the
// new scene is the only one left. Only Play goes back to the frozen level.

Scene* PauseScreen::scene() {
    Scene* s = Scene::create();
    // A layer that fails to build gives an empty scene, not nullptr.
    if (PauseScreen* layer = create()) s->addChild(layer);
    return s;
}

PauseScreen* PauseScreen::create() { return createWith<PauseScreen>(); }

// Languages without a case of their own get the English title.
const char* PauseScreen::titleText() {
    switch (currentLanguage()) {
        case LanguageType::Spanish: return "Juego pausado";
        case LanguageType::Russian: return "игры Пауза";
        case LanguageType::Japanese: return "ゲームの一時停止";
        default: return "Game Paused";
    }
}

bool PauseScreen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("PauseScreen");

    const float sx = ref::sx(), sy = ref::sy();
    m_background = KIVImage::imageAdd("Lc_ipad_bg.jpg");
    m_background->setPosition(ref::pt(512, 384));
    m_background->setScale(sx, sy);
    addChild(m_background, 1);
    m_box = KIVImage::imageAdd("pause_BOx.png");
    m_box->setPosition(ref::pt(512, 384));
    m_box->setScale(sx, sy);
    addChild(m_box, 2);

    m_title = Label::create(titleText(), "Debussy", 50);
    m_title->setScale(sx);
    m_title->setScaleX(sy);
    m_title->setPosition(ref::pt(518, 570));
    m_title->setColor({15, 0, 183});
    addChild(m_title, 3);

    // Play is anchored at its bottom edge and the other three at their top edge, so it stands
    // above 324 and they hang below 302, whatever the heights of the pictures.
    m_play = addButton("pause_PLay.png", menu_selector(PauseScreen::fun_PlayAction), {0.5f, 0}, 507, 324, m_playMenu);
    m_replay =
        addButton("pause_Replay.png", menu_selector(PauseScreen::fun_RePlayAction), {0.5f, 1}, 324, 302, m_replayMenu);
    m_menu = addButton("pause_Menu.png", menu_selector(PauseScreen::fun_HomeAction), {0.5f, 1}, 507, 302, m_menuMenu);
    m_sound = addButton("Sound_on.png", menu_selector(PauseScreen::fun_SoundAction), {0.5f, 1}, 684, 302, m_soundMenu);
    HomeScreen::showSoundSwitch(m_sound);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    demoClass::KIVPromotion_ShowHomeScreenPopup(false);
    // No banner room here: the level frozen beneath keeps its own.
    return true;
}

// Gives back two handles: the item, which pressFeedback scales, and through menu the KIVButton,
// which fun_Disable_Buttond switches off.
MenuItemSprite* PauseScreen::addButton(const char* picture, SelMenuHandler callback, Vec2 anchor, float rx, float ry,
                                       KIVButton*& menu) {
    MenuItemSprite* item = KIVButtonImage::imageAdd(picture, picture, this, callback);
    item->setScale(ref::s());
    item->setAnchorPoint(anchor);
    menu = KIVButton::btnAdd(item, this, ref::x(rx), ref::y(ry), nullptr);
    reorderChild(menu, kMenuZ);
    return item;
}

void PauseScreen::pressFeedback(MenuItemSprite* item) {
    // The sound button stays enabled, so a second tap can come within the 0.2 s. Stopping the old
    // sequence keeps two from scaling at once, and the fixed end scale restores full size from
    // wherever the item stood.
    item->stopAllActions();
    item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, 0.8f * ref::s()),
                                               KIVScaleTo::applyScale(0.1f, ref::s()), nullptr));
}

void PauseScreen::fun_Disable_Buttond() {
    // Without this a second tap during the delay could start another way out. Nothing in this
    // class switches the buttons on again, so call it only when leaving.
    setTouchEnabled(false);
    for (KIVButton* m : {m_playMenu, m_replayMenu, m_menuMenu, m_soundMenu}) m->setEnabled(false);
}

// --- buttons --------------------------------------------------------------------

void PauseScreen::fun_PlayAction(Ref*) {
    Game_pause = 0;
    KIVSound::playEffect("play button.mp3");
    pressFeedback(m_play);
    fun_Disable_Buttond();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(PauseScreen::fun_play), kPlayDelay);
}

void PauseScreen::fun_RePlayAction(Ref*) {
    Game_pause = 0;
    KIVSound::playEffect("more button.mp3");
    fun_Disable_Buttond();
    pressFeedback(m_replay);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(PauseScreen::fun_Replay), kReplayDelay);
}

void PauseScreen::fun_HomeAction(Ref*) {
    Game_pause = 0;
    KIVSound::playEffect("more button.mp3");
    fun_Disable_Buttond();
    pressFeedback(m_menu);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(PauseScreen::fun_home), kMenuDelay);
}

void PauseScreen::fun_SoundAction(Ref*) {
    pressFeedback(m_sound);
    HomeScreen::flipSoundSwitch(m_sound);
}

void PauseScreen::fun_play(float) { KIVNavigation::popView(); }

void PauseScreen::fun_Replay(float) {
    Game_pause = 0;
    // Stopped here and not in the tap method, so that the button's sound can be heard during the
    // delay.
    KIVSound::stopAllEffects();
    Navigation::replayCurrentLevel(kReplayFade, Navigation::Replace::All);
}

void PauseScreen::fun_home(float) {
    // The pause screen vanishes at once; the fade starts from its empty scene.
    Scene* pauseScene = dynamic_cast<Scene*>(getParent());
    // This layer is one of those children, so the call takes it off the scene as well. The line
    // after it uses constants only; keep it that way and touch no member from here on.
    if (pauseScene) pauseScene->removeAllChildren();
    Navigation::toLevelMap(kMenuFade, Navigation::Replace::All);
}

void PauseScreen::keyBackClicked() {
    Game_pause = 0;
    KIVSound::stopAllEffects();
    Navigation::toLevelMap(Navigation::Replace::All);
    log("Tested OK");
}

// --- touches ----------------------------------------------------------------------

void PauseScreen::storeTouch(const TouchList& touches, bool logIt) {
    // Only the first touch is stored, and front() on an empty list would be undefined.
    if (touches.empty()) return;
    m_touchPoint = Director::instance().convertToGL(touches.front()->getLocationInView());
    if (logIt) log("%f,%f", m_touchPoint.x, m_touchPoint.y);
}

void PauseScreen::touchesBegan(const TouchList& touches, Event*) { storeTouch(touches, true); }
void PauseScreen::touchesMoved(const TouchList& touches, Event*) { storeTouch(touches, true); }
void PauseScreen::touchesEnded(const TouchList& touches, Event*) { storeTouch(touches, false); }
