/*
 * Runs the shared course of a level: set-up from configuration values, a countdown, the end with
 * its score, and the hint, pause and back-key handling. init() drives the build steps once, and a
 * level joins in through the virtual hooks between them. After that touches, button callbacks and
 * scheduled selectors carry control: when time is out fun_Timer calls endLevel(), which stops
 * play, stores the best score and shows the result. m_clockStarted, m_ended and m_decided gate
 * these paths and are never set back to false, so a replay needs a new level object.
 */
#include "LevelFrame.h"

#include "BannerRoom.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "LevelTable.h"
#include "Navigation.h"
#include "ReferenceFrame.h"
#include "demoClass.h"
#include "engine/core/Touch.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
const char* const kButtonSound = "more button.mp3";
// The press pulse shrinks a button to this share of s and back.
constexpr float kPulseScale = 0.9f;
constexpr float kPulseSeconds = 0.1f;
}  // namespace

LevelFrame::LevelFrame(const LevelConfig& config) : m_config(config) {}

LevelFrame::~LevelFrame() {
    for (auto& clear : m_lentGlobals) clear();
}

// --- set-up -----------------------------------------------------------------------

bool LevelFrame::init() {
    if (!Layer::init()) return false;
    if (m_config.level < 1 || m_config.level > LevelTable::kLevelCount)
        logAssert("LEVEL: level number %d outside 1..%d", m_config.level, LevelTable::kLevelCount);
    beginSetUp();
    setUpLevelState();
    buildLevel();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    finishSetUp();
    return true;
}

void LevelFrame::beginSetUp() {
    if (m_config.screenName) {
        GoogleAnalytics* analytics = GoogleAnalytics::create();
        addChild(analytics);
        analytics->call_google_analytics(m_config.screenName);
    }
    if (m_config.startLog) log("%s", m_config.startLog);
    Current_Level = m_config.level;
    if (m_config.clearsScore) Current_Level_Score = 0;
    // Must be set before buildLevel(), because fun_SetToppanel() hands m_time to the panel as its
    // first number. setUpLevelState() runs in between and can still change it with setTime().
    m_time = m_config.clock.startTime;
}

void LevelFrame::buildLevel() {
    addBackground();
    buildBonusLabel();
    buildPlayObjects();
    fun_SetToppanel();
    scheduleLevelSelectors();
    buildHint();
}

void LevelFrame::finishSetUp() {
    demoClass::KIVPromotion_ShowHomeScreenPopup(false);
    if (m_config.advertisementHook)
        KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelFrame::call_advertisement), kAdvertisementDelay);
    if (m_config.endLog) log("%s", m_config.endLog);
    ScaleMyView_Init();
    schedule(schedule_selector(LevelFrame::ScaleMyView));
}

void LevelFrame::addBackground() {
    const BackgroundValues& bg = m_config.background;
    if (!bg.picture) return;
    m_background = KIVImage::imageAdd(bg.picture);
    m_background->setPosition(ref::pt(bg.at.x, bg.at.y));
    m_background->setScale(ref::sx(), ref::sy());
    addChild(m_background, bg.z);
}

void LevelFrame::buildBonusLabel() { m_BonusLabel.build(this, m_config.bonus); }

void LevelFrame::fun_SetToppanel() {
    m_TopPanel.build(this, m_config.topPanel, m_time, this, menu_selector(LevelFrame::fun_Pause1Action),
                     menu_selector(LevelFrame::fun_HelpAction));
}

void LevelFrame::buildHint() {
    m_HintOverlay.build(this, m_config.hint, this, menu_selector(LevelFrame::fun_Hint_BlackAction));
    int* hint = hintValue();
    // Only 0 opens the hint by itself. A 1 left by an earlier set-up or a 10 left by the help
    // button keeps it parked.
    if (!hint || *hint != 0) return;
    // First play since the home screen: the clock has not started, so
    // nothing needs to stand still.
    *hint = 1;
    m_HintOverlay.showAtFirstPlay();
    // Reaches only menus that exist and are guarded by now, so a level has to call
    // guardUnderHint() before buildHint() runs.
    setHintGuardedMenusEnabled(false);
}

// --- clock ----------------------------------------------------------------------------

bool LevelFrame::startClock() {
    // With FirstTouch every new touch comes through here, and m_clockStarted keeps it from
    // scheduling again. The flag stays true after stopClock(), so a touch cannot restart a stopped
    // clock; that takes resumeClock().
    if (m_clockStarted || m_ended || m_config.clock.countdown == Countdown::None) return false;
    m_clockStarted = true;
    KIVTimer::KIVSchedule(this, schedule_selector(LevelFrame::fun_Timer), kTickSeconds);
    return true;
}

bool LevelFrame::stopClock() {
    if (!clockRunning()) return false;
    m_clockStopped = true;
    KIVTimer::KIVUnschedule(this, schedule_selector(LevelFrame::fun_Timer));
    return true;
}

bool LevelFrame::resumeClock() {
    if (!m_clockStopped || m_ended) return false;
    m_clockStopped = false;
    KIVTimer::KIVSchedule(this, schedule_selector(LevelFrame::fun_Timer), kTickSeconds);
    return true;
}

void LevelFrame::addTime(int seconds) {
    // Under ShowThenCount m_time already holds the next number to show. After a tick that showed
    // 20 it is 19, so addTime(5) shows 24 at once and the next tick shows 24 again.
    m_time += seconds;
    showTime();
}

void LevelFrame::fun_Timer(float) {
    if (m_ended) return;
    if (m_config.clock.countdown == Countdown::CountThenShow) {
        // From 20, ticks 1 to 20 show 19 down to 0, and tick 21 finds 0 and falls through to
        // endLevel().
        if (m_time > 0) {
            --m_time;
            showTime();
            return;
        }
    } else {
        showTime();
        // The test uses the value just shown, not the decremented one. When 0 was shown, old is 0
        // and play goes on with m_time at -1; the next tick shows -1 and ends the level.
        const int old = m_time--;
        if (old >= 0) return;
    }
    endLevel();
}

// --- end ------------------------------------------------------------------------------

bool LevelFrame::stopPlay() {
    if (m_ended) return false;
    // The end's own close of the hint comes first, while play still runs, so
    // it switches pause, help and the guarded menus on as a tap would.
    fun_Hint_BlackAction(nullptr);
    m_ended = true;
    KIVTimer::KIVUnschedule(this, schedule_selector(LevelFrame::fun_Timer));
    // This takes ScaleMyView off too, since it is scheduled on the same layer.
    if (m_config.end.unscheduleAll) KIVTimer::KIVUnscheduleAllSelectors(this);
    setTouchEnabled(false);
    // Has to follow the hint's close above, which switches the guarded menus on: a menu that is
    // both guarded and listed here must finish off.
    for (auto& menu : m_offAtEnd) menu->setTouchEnabled(false);
    return true;
}

bool LevelFrame::decide() {
    if (m_decided) return false;
    m_decided = true;
    return true;
}

void LevelFrame::endLevel() {
    if (m_decided) return;
    stopPlay();  // the level may have stopped play itself already
    if (m_config.end.loopedSound) KIVSound::playEffect(m_config.end.loopedSound, true);
    onLevelEnd();
    // onLevelEnd() may call decide() itself to announce its own result. In that case the best
    // score, the later hooks and the panel are all skipped.
    if (!decide()) return;
    Current_Level_BestScore = storeBestScore();
    // Closing the hint in stopPlay() switched pause and help on, so without these two settings
    // they still take touches under the panel.
    if (m_config.end.pauseOffAfterBest && m_TopPanel.pauseMenu()) m_TopPanel.pauseMenu()->setTouchEnabled(false);
    if (m_config.end.helpOffAfterBest && m_TopPanel.helpMenu()) m_TopPanel.helpMenu()->setTouchEnabled(false);
    onBestScoreStored();
    showCompleteScreen();
}

void LevelFrame::switchOffAtEnd(Menu* menu) {
    if (!menu) {
        logAssert("LEVEL: no menu to switch off at the end");
        return;
    }
    // The list holds a RefPtr, so the menu is still valid in stopPlay() even if the level removed
    // it from its parent earlier.
    m_offAtEnd.emplace_back(menu);
}

int LevelFrame::storeBestScore() {
    const char* key = bestScoreKey(m_config.level);
    if (!key) {
        logAssert("LEVEL: level %d keeps no best score", m_config.level);
        return Current_Level_Score;
    }
    Settings& settings = Settings::instance();
    const int stored = settings.getIntegerForKey(key, 0);
    // A tie writes nothing: with 300 stored, a score of 300 returns 300 without a flush, while 350
    // is stored and returned. A score of 0 under a key never written is not stored either.
    if (Current_Level_Score <= stored) return stored;
    settings.setIntegerForKey(key, Current_Level_Score);
    settings.flush();
    return Current_Level_Score;
}

Layer* LevelFrame::showCompleteScreen() {
    Layer* panel = Navigation::completeScreen();
    // When endLevel() gets here the result is already decided, so a panel that could not be built
    // is not tried again.
    if (!panel) {
        log("LEVEL: level-complete panel not built (level %d)", m_config.level);
        return nullptr;
    }
    panel->setPosition(completeScreenPosition());
    addChild(panel, kCompleteScreenZ);
    return panel;
}

// --- buttons and keys --------------------------------------------------------------

void LevelFrame::fun_Pause1Action(Ref*) {
    // A second press before the pause screen shows finds the guard set.
    if (Game_pause != 0) return;
    // The frame itself sets this back to 0 only in keyBackClicked(), and only when
    // backKeyClearsPause is set.
    Game_pause = 1;
    KIVSound::playEffect(kButtonSound);
    pulse(m_TopPanel.pauseItem());
    Navigation::pushPause();
}

void LevelFrame::fun_HelpAction(Ref*) {
    KIVSound::playEffect(kButtonSound);
    pulse(m_TopPanel.helpItem());
    if (int* hint = hintValue()) *hint = 10;
    m_HintOverlay.showFromHelp();
    // The empty test keeps the first snapshot. If help is called again while the hint is open, the
    // menus are already off, and recording them then would lose the states to restore.
    if (m_ended && m_menusAtHelp.empty()) {
        // Closing it again must give back what the end left, not open play.
        auto remember = [this](Menu* menu) {
            if (menu) m_menusAtHelp.emplace_back(menu, menu->isTouchEnabled());
        };
        remember(m_TopPanel.pauseMenu());
        remember(m_TopPanel.helpMenu());
        for (auto& menu : m_hintGuarded) remember(menu.get());
        m_touchAtHelp = isTouchEnabled();
    }
    // Must come after the snapshot above, which reads the states this call overwrites.
    setHintGuardedMenusEnabled(false);
    // The dark button now lies under this very touch, and menus switched on
    // again since it was registered hear a touch before it: it would close
    // the hint at once. Registered anew, it first hears the next touch.
    if (Menu* dark = m_HintOverlay.darkMenu()) {
        dark->setTouchEnabled(false);
        dark->setTouchEnabled(true);
    }
    holdForHelp();
}

// The pause also holds fun_Timer, but no clock flag changes, so clockRunning() still returns true
// while help is open.
void LevelFrame::holdForHelp() { KIVTimer::KIVPauseSchedulerAndActions(this); }

// Serves both as the button's callback and as the first step of stopPlay(), which passes nullptr,
// so an override must not rely on the sender.
void LevelFrame::fun_Hint_BlackAction(Ref*) {
    closeHintPieces();
    KIVTimer::KIVResumeSchedulerAndActions(this);
}

void LevelFrame::closeHintPieces() {
    m_HintOverlay.park();
    if (!m_ended) {
        setHintGuardedMenusEnabled(true);
        setTouchEnabled(true);
        return;
    }
    for (auto& [menu, enabled] : m_menusAtHelp) menu->setTouchEnabled(enabled);
    // An empty list means help was not opened after the end. m_touchAtHelp then holds no snapshot,
    // and the layer's touch stays as stopPlay() left it.
    if (!m_menusAtHelp.empty()) setTouchEnabled(m_touchAtHelp);
    // Cleared last, because the test above needs the list; once empty, it lets the next help press
    // take a new snapshot.
    m_menusAtHelp.clear();
}

// Plays the feedback only. The seconds themselves are added by addTime(), which a level calls
// separately.
void LevelFrame::fun_1SecPlusAction(float) { m_BonusLabel.play(); }

void LevelFrame::keyBackClicked() {
    if (m_config.backKeyClearsPause) Game_pause = 0;
    Navigation::toLevelMap();
    log("Tested OK");
}

void LevelFrame::ScaleMyView_Init() { BannerRoom::init(this); }

void LevelFrame::ScaleMyView(float) { BannerRoom::check(this); }

// --- touches ---------------------------------------------------------------------------

void LevelFrame::storeTouch(const TouchList& touches) {
    // An empty set keeps the last point, and with several fingers only the first touch in the set
    // counts.
    if (touches.empty()) return;
    m_touchPoint = Director::instance().convertToGL(touches.front()->getLocationInView());
}

void LevelFrame::touchesBegan(const TouchList& touches, Event*) {
    storeTouch(touches);
    if (m_config.clock.start == ClockStart::FirstTouch) startClock();
}

void LevelFrame::touchesMoved(const TouchList& touches, Event*) { storeTouch(touches); }

void LevelFrame::touchesEnded(const TouchList& touches, Event*) { storeTouch(touches); }

void LevelFrame::touchesCancelled(const TouchList& touches, Event*) { storeTouch(touches); }

// --- on screen and off --------------------------------------------------------------------

void LevelFrame::onEnter() {
    Layer::onEnter();
    // On screen, and back from the pause screen: the fingers are the level's.
    // Not at set-up: a replayed level is built before the old one leaves,
    // and the old one's switch-off would come last.
    if (m_config.multiTouch && !m_multiTouchOn) switchMultiTouch(true);
}

void LevelFrame::onExit() {
    // Tests the flag rather than the configuration, so leaving undoes only a switch that this
    // level made in onEnter().
    if (m_multiTouchOn) switchMultiTouch(false);
    Layer::onExit();
}

void LevelFrame::switchMultiTouch(bool on) {
    m_multiTouchOn = on;
    demoClass::setMultiTouchOn(on);
}

// --- helpers -------------------------------------------------------------------------------

void LevelFrame::guardUnderHint(Menu* menu) {
    if (!menu) {
        logAssert("LEVEL: no menu to guard under the hint");
        return;
    }
    m_hintGuarded.emplace_back(menu);
}

void LevelFrame::setHintGuardedMenusEnabled(bool enabled) {
    m_TopPanel.setButtonsTouchEnabled(enabled);
    for (auto& menu : m_hintGuarded) menu->setTouchEnabled(enabled);
}

int* LevelFrame::hintValue() const {
    int* hint = levelHint(m_config.level);
    if (!hint) logAssert("LEVEL: no hint value for level %d", m_config.level);
    return hint;
}

void LevelFrame::pulse(Node* item) {
    if (!item) return;
    const float s = ref::s();
    // Without this, a quick second press would leave two scale sequences running on one button.
    // Both targets are absolute, so a pulse cut off halfway still ends at s.
    item->stopAllActions();
    item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(kPulseSeconds, s * kPulseScale),
                                               KIVScaleTo::applyScale(kPulseSeconds, s), nullptr));
}

void LevelFrame::park(Node* node) {
    if (node) node->setPosition(ref::pt(kParkedX, kParkedY));
}

// The exact comparison works because park() sets the very same ref::pt() result; a node moved from
// there by any amount no longer counts as parked, and a null node never does.
bool LevelFrame::isParked(const Node* node) { return node && node->getPosition() == ref::pt(kParkedX, kParkedY); }
