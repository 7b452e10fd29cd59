#include "CompleteScreen.h"

#include <cstdio>

#include "BannerRoom.h"
#include "CheeseThresholds.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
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
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
constexpr float kActionDelay = 0.3f;  // press to Menu or Replay
constexpr float kFadeSeconds = 0.5f;
constexpr int kButtonZ = 4;
constexpr Color3B kTitleColour{15, 0, 183};

void setNumber(Label* label, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}
}  // namespace

CompleteScreen::Texts CompleteScreen::textsFor(LanguageType language) {
    switch (language) {
        case LanguageType::English: return {"Level Completed !", 50, "Your Score", 50, "Best Score", 50};
        case LanguageType::Spanish: return {"nivel completado !", 40, "Su Puntuación", 40, "Mejor Puntuación", 40};
        case LanguageType::Russian: return {"Уровень завершен !", 40, "ваш счет", 40, "Лучший Счет", 40};
        case LanguageType::Japanese: return {"レベル完了 !", 50, "あなたのスコア", 40, "最高のスコア", 50};
        default: return {"Level Completed !", 50, "Score", 50, "Best Score", 50};
    }
}

CompleteScreen* CompleteScreen::create() { return createWith<CompleteScreen>(); }

bool CompleteScreen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("CompleteScreen");
    KIVSound::stopAllEffects();
    KIVSound::playEffect("Level complete.mp3");

    addBackground();
    addButtons();
    addBars();
    addLabels();
    applyLanguage();
    m_counter = CheeseCounter::add(this, 5, 6);
    fun_countTotal_Cheeze();

    setKeypadEnabled(true);
    setTouchEnabled(true);
    demoClass::KIVPromotion_ShowHomeScreenPopup(false);
    ScaleMyView_Init();
    schedule(schedule_selector(CompleteScreen::ScaleMyView));
    return true;
}

void CompleteScreen::addBackground() {
    // A full-screen button that does nothing: menus let touches through, so
    // it keeps nothing from the level beneath.
    m_backgroundItem = KIVButtonImage::imageAdd("Lc_ipad_bg.jpg", "Lc_ipad_bg.jpg", this,
                                                menu_selector(CompleteScreen::fun_backGroundAction));
    m_backgroundItem->setScale(ref::sx(), 2 * ref::sy());
    m_backgroundMenu = KIVButton::btnAdd(m_backgroundItem, this, ref::x(512), ref::y(384), nullptr);
    reorderChild(m_backgroundMenu, 1);

    m_panel = KIVImage::imageAdd("Lc_Levl_Background.png");
    m_panel->setPosition(ref::pt(512, 384));
    m_panel->setScale(ref::sx(), ref::sy());
    addChild(m_panel, 2);
}

void CompleteScreen::addButtons() {
    const float s = ref::s();
    m_menuItem = KIVButtonImage::imageAdd("Lc_Menu.png", "Lc_Menu.png", this, menu_selector(CompleteScreen::fun_MenuAction));
    m_menuItem->setScale(s);
    m_menuItem->setAnchorPoint({0.5f, 0});
    m_menuMenu = KIVButton::btnAdd(m_menuItem, this, ref::x(318), ref::y(153), nullptr);
    reorderChild(m_menuMenu, kButtonZ);

    m_replayItem = KIVButtonImage::imageAdd("pause_Replay.png", "pause_Replay.png", this,
                                            menu_selector(CompleteScreen::fun_RePlayAction));
    m_replayItem->setScale(s);
    m_replayItem->setAnchorPoint({0.5f, 0});
    m_replayMenu = KIVButton::btnAdd(m_replayItem, this, ref::x(661), ref::y(153), nullptr);
    reorderChild(m_replayMenu, kButtonZ);
}

void CompleteScreen::addBars() {
    CheeseBarPlacement place;
    place.scaleX = ref::sx();
    place.scaleY = ref::sy();
    place.barAnchor = {0, 0.5f};
    place.backZ = 10;
    place.barZ = 11;

    place.backPosition = ref::pt(328, 299);
    place.barPosition = ref::pt(213, 299);
    m_runBar = CheeseBar::add(this, place);
    m_runBar.addOneTenth();
    if (hasCheeseThresholds(Current_Level)) m_runBar.showCheeses(cheesesFor(Current_Level, Current_Level_Score));

    place.backPosition = ref::pt(666, 299);
    place.barPosition = ref::pt(550, 299);
    m_bestBar = CheeseBar::add(this, place);
    m_bestBar.addOneTenth();
    if (hasCheeseThresholds(Current_Level)) {
        // Written at every completion from the best score, so the key always
        // holds what the best score earns, even after a weaker run.
        const int cheeses = cheesesFor(Current_Level, Current_Level_BestScore);
        m_bestBar.showCheeses(cheeses);
        Settings::instance().setIntegerForKey(cheeseKey(Current_Level), cheeses);
        Settings::instance().flush();
    }
}

Label* CompleteScreen::addLabel(const char* text, float size, float rx, float ry, bool squeezed) {
    Label* label = Label::create(text, "Debussy", size);
    if (squeezed) {
        // Both axes first, then the horizontal one: sy wide, sx tall.
        label->setScale(ref::sx());
        label->setScaleX(ref::sy());
    } else {
        label->setScale(ref::sx(), ref::sy());
    }
    label->setPosition(ref::pt(rx, ry));
    label->setColor({255, 255, 255});
    addChild(label, 3);
    return label;
}

void CompleteScreen::addLabels() {
    m_title = addLabel("Level Completed !", 100, 518, 640, true);
    m_title->setColor(kTitleColour);
    m_runLabel = addLabel("Your Score", 50, 324, 471, false);
    m_bestLabel = addLabel("Best Score", 50, 671, 465, false);
    m_runScore = addLabel("00", 50, 318, 363, false);
    setNumber(m_runScore, Current_Level_Score);
    m_bestScore = addLabel("0", 50, 658, 361, true);
    setNumber(m_bestScore, Current_Level_BestScore);
}

void CompleteScreen::applyLanguage() {
    const Texts t = textsFor(currentLanguage());
    m_title->setString(t.title);
    m_title->setFontSize(t.titleSize);
    m_runLabel->setString(t.run);
    m_runLabel->setFontSize(t.runSize);
    m_bestLabel->setString(t.best);
    m_bestLabel->setFontSize(t.bestSize);
}

void CompleteScreen::fun_countTotal_Cheeze() { m_counter.showTotal(); }

// --- buttons --------------------------------------------------------------------
// Both buttons stay pressable until the scene goes. A second press plays the
// sound and the pulse again but schedules nothing new: the pending once-only
// call is kept. Menu and Replay pressed in the same 0.3 s both ask for a new
// scene; the director takes the last request of a frame, and once one scene
// change has started the panel no longer ticks, so only one level or map
// ever starts.

void CompleteScreen::pulse(MenuItemSprite* item) {
    item->stopAllActions();
    item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, 0.8f * ref::s()),
                                               KIVScaleTo::applyScale(0.1f, ref::s()), nullptr));
}

void CompleteScreen::fun_MenuAction(Ref*) {
    KIVSound::playEffect("more button.mp3");
    pulse(m_menuItem);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(CompleteScreen::fun_Menu), kActionDelay);
}

void CompleteScreen::fun_Menu(float) { Navigation::toLevelMap(kFadeSeconds); }

void CompleteScreen::fun_RePlayAction(Ref*) {
    KIVSound::playEffect("more button.mp3");
    pulse(m_replayItem);
    fun_Disable_Buttond();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(CompleteScreen::fun_replay), kActionDelay);
}

void CompleteScreen::fun_replay(float) {
    KIVSound::stopAllEffects();
    Navigation::replayCurrentLevel(kFadeSeconds);
}

void CompleteScreen::fun_backGroundAction(Ref*) {}

void CompleteScreen::fun_Disable_Buttond() {}

// The level beneath keeps its own back key and hears the same press first
// (it registered first); both ask for the level map and the later request,
// this one, wins. The other map is released without ever entering.
void CompleteScreen::keyBackClicked() {
    KIVSound::stopAllEffects();
    Navigation::toLevelMap();
    log("Tested OK");
}

// --- touches: only recorded ---------------------------------------------------------

void CompleteScreen::storeTouch(const TouchList& touches) {
    if (touches.empty()) return;
    m_touchPoint = Director::instance().convertToGL(touches.front()->getLocationInView());
}

void CompleteScreen::touchesBegan(const TouchList& touches, Event*) { storeTouch(touches); }
void CompleteScreen::touchesMoved(const TouchList& touches, Event*) { storeTouch(touches); }
void CompleteScreen::touchesEnded(const TouchList& touches, Event*) { storeTouch(touches); }

void CompleteScreen::ScaleMyView_Init() { BannerRoom::init(this); }
void CompleteScreen::ScaleMyView(float) { BannerRoom::check(this); }
