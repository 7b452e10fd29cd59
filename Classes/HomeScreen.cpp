/*
 * Sets up the title screen in one pass through init(), then runs on one-shot timers, touches and
 * menu callbacks. Title taps are gated by m_titleLock, which a timer clears, while Play shuts off
 * input and leaves through a delayed fun_play(). The sound state lives in the global status_sound,
 * and the switch picture is derived from it each time it is shown.
 */
#include "HomeScreen.h"

#include "BannerRoom.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "LevelScreen.h"
#include "ReferenceFrame.h"
#include "demoClass.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr float kTitleLockSeconds = 1.5f;
constexpr float kVoiceDelay = 0.5f;
constexpr float kMusicVolume = 0.3f;
// Equals the two 0.2 s halves of the flip in fun_Play_Action(), so the map opens as the flip ends.
// Change them together.
constexpr float kPlayDelay = 0.4f;       // press to level map
constexpr float kMapFadeSeconds = 0.3f;

// Items sit in a menu standing at the window's centre: a reference point
// in the menu's own space.
Vec2 inMenu(float rx, float ry) { return ref::pt(rx, ry) - ref::pt(512, 384); }
}  // namespace

// The default row differs from the English one only in its last flag: the title stands still after
// set-up. A tap still starts pulse A there, because touchesBegan() reads only pulseB.
HomeScreen::TitleLook HomeScreen::titleLookFor(LanguageType language) {
    switch (language) {
        case LanguageType::English: return {"Main_Title.png", 100, 1.f, false, true};
        case LanguageType::Spanish: return {"title_Spanish.png", 195, 0.95f, true, true};
        case LanguageType::Russian: return {"title_Russian.png", 195, 0.95f, true, true};
        case LanguageType::Japanese: return {"title_Japnese.png", 195, 0.95f, true, true};
        default: return {"Main_Title.png", 100, 1.f, false, false};
    }
}

Scene* HomeScreen::scene() {
    Scene* s = Scene::create();
    // If create() yields null, the caller still gets a valid but empty scene.
    if (HomeScreen* layer = create()) s->addChild(layer);
    return s;
}

HomeScreen* HomeScreen::create() { return createWith<HomeScreen>(); }

// The order matters in places: the counter is added before its total is shown, addButtons() sets
// m_sound before showSoundSwitch() uses it, and m_title exists before touches are enabled, since
// touchesBegan() dereferences it.
bool HomeScreen::init() {
    if (!Layer::init()) return false;
    Game_pause = 0;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("HomeScreen");
    log("Home Start");
    demoClass::KIVPromotion_ShowHomeScreenPopup(true);

    // A fresh tour: every hint shows again and the level map replays its intro.
    m_titleLock = 1;
    resetAllHints();
    Level_Once = 0;

    addDecor();
    addTitle();
    m_counter = CheeseCounter::add(this, 5, 6);
    fun_countTotal_Cheeze();
    addButtons();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(HomeScreen::play_Sound), kVoiceDelay);

    showSoundSwitch(m_sound);
    if (status_sound == 1) {
        KIVSound::playMusic("BGM.mp3", true);
        KIVSound::applyMusicVolume(kMusicVolume);
    }

    setTouchEnabled(true);
    setKeypadEnabled(true);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(HomeScreen::fun_resettitle), kTitleLockSeconds);
    demoClass::KIVPromotion_ShowMoreButton();
    ScaleMyView_Init();
    schedule(schedule_selector(HomeScreen::ScaleMyView));
    return true;
}

void HomeScreen::addDecor() {
    Sprite* back = KIVImage::imageAdd("Main_ipad.png");
    back->setPosition(ref::pt(512, 384));
    back->setScale(ref::sx(), ref::sy());
    addChild(back, 1);

    Sprite* cheese = KIVImage::imageAdd("Main_Cheese.png");
    cheese->setPosition(ref::pt(512, 136));
    cheese->setScale(ref::sx(), ref::sy());
    addChild(cheese, 3);
}

// One round is four 0.1 s scale steps and a 3 s pause, 3.4 s in all. The steps scale to absolute
// values, so a pulse may start from any current scale. Pulse A stays at (s, 1.1 s) during the
// pause, pulse B at (sx, 0.95 sy).
Action* HomeScreen::titlePulse(bool pulseB) const {
    const float s = ref::s();
    FiniteTimeAction* last =
        pulseB ? KIVScaleTo::applyScale(0.1f, ref::sx(), 0.95f * ref::sy()) : KIVScaleTo::applyScale(0.1f, s, 1.1f * s);
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVScaleTo::applyScale(0.1f, 1.3f * s, s), KIVScaleTo::applyScale(0.1f, s, 1.3f * s),
        KIVScaleTo::applyScale(0.1f, 1.1f * s, s), last, KIVDelayTime::applyDelayTime(3.f), nullptr));
}

void HomeScreen::addTitle() {
    m_title = KIVImage::imageAdd("Main_Title.png");
    m_title->setPosition(ref::pt(512, 100));
    m_title->setScale(ref::sx(), ref::sy());
    // Anchored at the middle of its bottom edge, so the pulse stretches the title upwards while
    // its foot stays at the set position.
    m_title->setAnchorPoint({0.5f, 0.f});
    addChild(m_title, 2);

    const TitleLook look = titleLookFor(currentLanguage());
    // Languages without a title of their own keep the English picture and placement set above and
    // get no action.
    if (!look.startsAtSetUp) return;
    const float restX = ref::sx(), restY = look.scaleYFactor * ref::sy();
    KIVImage::imageChange(m_title, look.picture);
    m_title->setPosition(ref::pt(512, look.y));
    m_title->setScale(restX, restY);
    // Runs alongside the pulse started below without competing for the scale: the pulse's steps
    // end at 0.4 s and its pause lasts until 3.4 s, while this settles the title between 1.0 and
    // 1.5 s. It shows only after pulse A, which leaves the title 1.1 s high; pulse B already ends
    // on the resting scale.
    m_title->runAction(
        KIVSequence::applySequence(KIVDelayTime::applyDelayTime(1.f), KIVScaleTo::applyScale(0.5f, restX, restY), nullptr));
    m_title->runAction(titlePulse(look.pulseB));
}

void HomeScreen::addButtons() {
    const float s = ref::s();
    m_play = KIVButtonImage::imageAdd("pause_PLay.png", "pause_PLay.png", this, menu_selector(HomeScreen::fun_Play_Action));
    // Scale 0 keeps the button invisible through the 1 s delay; it then spins once while growing,
    // with the slight overshoot of the back ease.
    m_play->setScale(0);
    m_play->setPosition(inMenu(512, 244));
    m_play->runAction(KIVSequence::applySequence(
        KIVDelayTime::applyDelayTime(1.f),
        KIVEaseBackOut::applyAction(KIVSpawn::applySpawn(KIVRotateBy::applyRotate(0.3f, 360),
                                                         KIVScaleTo::applyScale(0.3f, s), nullptr)),
        nullptr));

    m_sound = KIVButtonImage::imageAdd("Sound_on.png", "Sound_on.png", this, menu_selector(HomeScreen::fun_Sound_Action));
    m_sound->setScale(0);
    // Starts on the same spot as Play and slides out from there to its own place, 180 reference
    // units to the left (512 - 332).
    m_sound->setPosition(inMenu(512, 244));
    const Vec2 to = inMenu(332, 244);
    m_sound->runAction(KIVSequence::applySequence(
        KIVDelayTime::applyDelayTime(1.3f),
        KIVEaseBackOut::applyAction(KIVSpawn::applySpawn(KIVRotateBy::applyRotate(0.3f, 360),
                                                         KIVScaleTo::applyScale(0.3f, s),
                                                         KIVMoveTo::applyMove(0.3f, to.x, to.y), nullptr)),
        nullptr));

    m_menu = Menu::create(m_play, m_sound, nullptr);
    addChild(m_menu, 5);
}

void HomeScreen::fun_countTotal_Cheeze() { m_counter.showTotal(); }

void HomeScreen::play_Sound(float) { KIVSound::playEffect("whiskerby.mp3"); }

void HomeScreen::fun_resettitle(float) { m_titleLock = 0; }

// --- touches and keys -----------------------------------------------------------

void HomeScreen::storeTouch(const TouchList& touches, bool logIt) {
    // An empty list leaves the last stored point as it was; otherwise only the first touch counts.
    if (touches.empty()) return;
    m_touchPoint = Director::instance().convertToGL(touches.front()->getLocationInView());
    if (logIt) log("%f,%f", m_touchPoint.x, m_touchPoint.y);
}

void HomeScreen::touchesBegan(const TouchList& touches, Event*) {
    storeTouch(touches, true);
    // The stored point is refreshed even when the tap is ignored. A tap counts only when the lock
    // is open and the point lies in the title's current box, which grows and shrinks with the
    // pulse.
    if (touches.empty() || m_titleLock != 0 || !m_title->boundingBox().containsPoint(m_touchPoint)) return;
    KIVTimer::KIVScheduleOnce(this, schedule_selector(HomeScreen::fun_resettitle), kTitleLockSeconds);
    m_titleLock = 1;
    KIVSound::playEffect("whiskerby.mp3");
    // The running pulse repeats forever, so without this stop each tap would add another one
    // fighting over the scale.
    m_title->stopAllActions();
    m_title->runAction(titlePulse(titleLookFor(currentLanguage()).pulseB));
}

void HomeScreen::touchesMoved(const TouchList& touches, Event*) { storeTouch(touches, true); }
void HomeScreen::touchesEnded(const TouchList& touches, Event*) { storeTouch(touches, false); }

void HomeScreen::keyBackClicked() { demoClass::getInstance(); }

// --- buttons --------------------------------------------------------------------

void HomeScreen::fun_Play_Action(Ref*) {
    m_play->stopAllActions();
    // The x scale passes through zero to a negative value, so the button appears to turn over and
    // then back.
    m_play->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.2f, -0.5f * ref::sx(), ref::sy()),
                                                 KIVScaleTo::applyScale(0.2f, ref::s()), nullptr));
    KIVSound::playEffect("play button.mp3");
    // Touches and menu go off for the 0.4 s until the map opens; otherwise a second press could
    // schedule fun_play() again or flip the sound on the way out.
    setTouchEnabled(false);
    m_menu->setEnabled(false);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(HomeScreen::fun_play), kPlayDelay);
}

void HomeScreen::fun_play(float) {
    KIVNavigation::presentView(LevelScreen::scene(), KIVTransitionFade, kMapFadeSeconds);
}

void HomeScreen::fun_Sound_Action(Ref*) {
    m_sound->stopAllActions();
    m_sound->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, ref::sx(), -ref::sy()),
                                                  KIVScaleTo::applyScale(0.2f, ref::s()), nullptr));
    flipSoundSwitch(m_sound);
}

void HomeScreen::showSoundSwitch(MenuItemSprite* item) {
    const char* file = status_sound == 1 ? "Sound_on.png" : "Sound_off.png";
    // Both states get the same file, so pressing the item does not change its look.
    KIVButtonImage::changeSelectedImage(item, file);
    KIVButtonImage::changeNormalImage(item, file);
}

void HomeScreen::flipSoundSwitch(MenuItemSprite* item) {
    if (status_sound == 1) {
        // The flag changes before showSoundSwitch() is called, because that picks the picture from
        // it.
        status_sound = 0;
        showSoundSwitch(item);
        KIVSound::pauseMusic();
        KIVSound::applyEffectsVolume(0);
    } else {
        status_sound = 1;
        showSoundSwitch(item);
        KIVSound::resumeMusic();
        // The volume comes back before the click is played; at the 0 left by switching off, it
        // would be silent.
        KIVSound::applyEffectsVolume(1);
        KIVSound::playEffect("more button.mp3");
    }
}

void HomeScreen::ScaleMyView_Init() { BannerRoom::init(this); }
void HomeScreen::ScaleMyView(float) { BannerRoom::check(this); }
