/*
 * Shows the level map and runs it through its intro, swipes, taps and exits. init builds the decor
 * and the strip, then Level_Once decides between the intro and reopening at the remembered page.
 * Level_Position holds where each button belongs and outlives the layer, while the sprites may be
 * elsewhere during a drag or glide; a page turn changes Level_Position first and then moves the
 * sprites to it. A touch passes through m_start, m_last and m_current, and m_paged limits it to
 * one page. A tapped level or the back item leaves through a delayed timer with touches switched
 * off meanwhile.
 */
#include "LevelScreen.h"

#include <cmath>
#include <cstdio>

#include "BannerRoom.h"
#include "CheeseBar.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "HomeScreen.h"
#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "Preload.h"
#include "ReferenceFrame.h"
#include "demoClass.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"
#include "engine/services/Settings.h"

using namespace engine;

namespace {
constexpr float kIntroShift = 17 * LevelScreen::kPageWidth;  // 10880: level 18 centred
constexpr float kIntroDelay = 0.5f;     // set-up to the glide
constexpr float kIntroSeconds = 3.f;
// Counted from the start of fun_FirstScroll: its 0.2 s wait and 3 s glide end at 3.2 s, so input
// returns 0.8 s after the strip has come to rest. Lengthening the glide means raising this too.
constexpr float kTouchOnAfterIntro = 4.f;
constexpr float kSnapSeconds = 0.1f;
// Must outlast the press animations it covers: 0.2 s for a level button and 0.4 s for the back
// item.
constexpr float kNavigateDelay = 0.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr int kSnapTag = 7001;  // the strip's moves to its remembered page

// The two-player levels (11, 16, 18) keep no cheeses and show no bar.
bool showsCheeseBar(int index) { return cheeseKey(index + 1) != nullptr; }

// Measured in points, so callers compare it with thresholds already converted by ref::x.
float distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Swinging decor: to +deg, 0, -deg, 0, 1.5 s each, forever.
Action* swing(float degrees) {
    // One cycle takes 6 s and ends at 0, where the next one begins, so the repeat shows no jump.
    // The closing nullptr ends the argument list and must stay last.
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVRotateTo::applyRotate(1.5f, degrees), KIVRotateTo::applyRotate(1.5f, 0),
        KIVRotateTo::applyRotate(1.5f, -degrees), KIVRotateTo::applyRotate(1.5f, 0), nullptr));
}
}  // namespace

Scene* LevelScreen::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (LevelScreen* layer = create()) s->addChild(layer);
    return s;
}

LevelScreen* LevelScreen::create() { return createWith<LevelScreen>(); }

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    log("Lvel_Start");
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("LevelScreen");
    demoClass::ShowFullScreenAd();  // at every entry to the map
    KIVSound::stopAllEffects();

    addDecor();
    // The counter has to exist before fun_countTotal_Cheeze shows the total through it.
    m_counter = CheeseCounter::add(this, 15, 16);
    fun_countTotal_Cheeze();
    addBackItem();
    fun_CreateScroll();
    // The back menu and the strip must be built by now, since both branches use m_backMenu and
    // m_buttons.
    if (Level_Once == 0) startIntro();
    else placeFromMemory();

    demoClass::KIVPromotion_ShowHomeScreenPopup(false);
    demoClass::KIVPromotion_ShowMoreButton();
    ScaleMyView_Init();
    schedule(schedule_selector(LevelScreen::ScaleMyView));
    return true;
}

void LevelScreen::addDecor() {
    const float sx = ref::sx(), sy = ref::sy();
    Sprite* back = KIVImage::imageAdd("Lv_new_ipad.png");
    back->setPosition(ref::pt(512, 384));
    back->setScale(sx, sy);
    addChild(back, 1);

    Sprite* ring = KIVImage::imageAdd("LVL_RIng.png");
    ring->setPosition(ref::pt(512, 540));
    ring->setScale(ref::s());
    addChild(ring, 2);
    // 45 degrees a second makes a full turn in 8 s.
    ring->runAction(KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(1.f, 45)));

    Sprite* shadow = KIVImage::imageAdd("Lv_new_Shadow2.png");
    shadow->setPosition(ref::pt(512, 900));
    shadow->setScale(sx, sy);
    // Rotation turns about the anchor point, so the shadow swings from its top edge; the light
    // below pivots at 0.7 of its height.
    shadow->setAnchorPoint({0.5f, 1.f});
    addChild(shadow, 10);
    shadow->runAction(swing(10));

    Sprite* light = KIVImage::imageAdd("LVL_Light.png");
    light->setPosition(ref::pt(512, 790));
    light->setScale(sx, sy);
    light->setAnchorPoint({0.5f, 0.7f});
    addChild(light, 9);
    light->runAction(swing(20));
}

void LevelScreen::addBackItem() {
    m_backItem = KIVButtonImage::imageAdd("LVL_Next.png", "LVL_Next.png", this, menu_selector(LevelScreen::fun_backAction));
    m_backItem->setScale(ref::s());
    m_backItem->setAnchorPoint({1.f, 0.5f});
    m_backMenu = KIVButton::btnAdd(m_backItem, this, ref::x(130), ref::y(205), nullptr);
    reorderChild(m_backMenu, 15);
}

void LevelScreen::fun_CreateScroll() {
    const float sx = ref::sx(), sy = ref::sy();
    Settings& settings = Settings::instance();
    for (int i = 0; i < kButtonCount; ++i) {
        char file[32];
        // Pictures are numbered from 1 and the arrays from 0: index 0 loads LVL_Level_1.png. The
        // same i + 1 is used for cheese keys and for LevelTable.
        std::snprintf(file, sizeof file, "LVL_Level_%d.png", i + 1);
        Sprite* b = KIVImage::imageAdd(file);
        b->setScale(sx, sy);
        // In reference units, level 1 stands at 512 and level 18 at 512 + 17 * 640 = 11392.
        b->setPosition(ref::pt(512 + kPageWidth * i, 384));
        if (i == 9) b->setFlipX(true);  // level 10's picture faces the other way
        addChild(b, 5, i);
        m_buttons[i] = b;

        if (showsCheeseBar(i)) {
            // The bar is a child of the button, so its place is given in the button's own unscaled
            // size: the middle across and one sixth of the way up.
            const Size size = b->getContentSize();
            const Vec2 at(size.width / 2, size.height / 6);
            CheeseBarPlacement place;
            place.backPosition = at;
            place.barPosition = at;
            place.barZ = 26;
            CheeseBar::add(b, place).showCheeses(settings.getIntegerForKey(cheeseKey(i + 1)));
        }

        Sprite* sh = KIVImage::imageAdd("LVL_level_shadoe.png");
        sh->setScale(sx, sy);
        sh->setPosition(ref::pt(512 + kPageWidth * i, 384 - kShadowDrop));
        addChild(sh, 5);
        m_shadows[i] = sh;

        // Written only for the first map, so that later ones keep their page. This relies on the
        // strip being built before startIntro raises Level_Once.
        if (Level_Once == 0) Level_Position[i] = ref::pt(512 + kPageWidth * i, 384);
    }
}

void LevelScreen::startIntro() {
    Level_Once = 1;
    const float shift = ref::x(kIntroShift);
    // Level 18 moves from 11392 to 512, the centre, and level 1 to -10368. Level_Position is left
    // alone and already describes the page where the glide will end.
    for (Sprite* b : m_buttons) b->setPositionX(b->getPositionX() - shift);
    // The shadows stay: the buttons glide onto them.
    m_backMenu->setEnabled(false);
    setTouchEnabled(false);
    // Touches and the back item stay off through the whole intro; the chain from fun_FirstScroll
    // to fun_TouchOn switches them on again.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelScreen::fun_FirstScroll), kIntroDelay);
}

void LevelScreen::placeFromMemory() {
    for (int i = 0; i < kButtonCount; ++i) {
        // Overrides the places fun_CreateScroll gave the sprites, which always show level 1
        // centred.
        m_buttons[i]->setPosition(Level_Position[i]);
        m_shadows[i]->setPosition(Level_Position[i].x, Level_Position[i].y - ref::y(kShadowDrop));
    }
    fun_TouchOn(0);
}

void LevelScreen::fun_FirstScroll(float) {
    // Must equal the shift taken off in startIntro, or the buttons would miss their shadows and
    // Level_Position.
    const float shift = ref::x(kIntroShift);
    for (Sprite* b : m_buttons)
        b->runAction(KIVSequence::applySequence(
            KIVDelayTime::applyDelayTime(0.2f),
            KIVMoveTo::applyMove(kIntroSeconds, b->getPositionX() + shift, b->getPositionY()), nullptr));
    KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelScreen::fun_TouchOn), kTouchOnAfterIntro);
}

void LevelScreen::setInputOn(bool on) {
    // Leaves the back key alone, so once fun_TouchOn has enabled it, it keeps answering while
    // touches are off.
    m_backMenu->setEnabled(on);
    setTouchEnabled(on);
}

void LevelScreen::fun_TouchOn(float) {
    setInputOn(true);
    setKeypadEnabled(true);
}

void LevelScreen::fun_countTotal_Cheeze() { m_counter.showTotal(); }

// --- touches ------------------------------------------------------------------
// One touch at a time, in GL coordinates. Distances are straight lines in
// points against thresholds of k·sx (k reference units measured across).

bool LevelScreen::isCentred(float x) { return x > ref::x(511) && x < ref::x(513); }

Vec2 LevelScreen::glTouch(const TouchList& touches) const {
    // Callers check for an empty list first, because front() needs at least one touch. Further
    // fingers are ignored.
    return Director::instance().convertToGL(touches.front()->getLocationInView());
}

void LevelScreen::touchesBegan(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    // m_start stays fixed for the whole touch, whereas m_last follows the finger. m_paged is
    // cleared when a touch ends or is cancelled, not here.
    m_start = m_last = m_current = glTouch(touches);
}

void LevelScreen::touchesMoved(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    m_current = glTouch(touches);
    if (m_paged) {
        // this touch already turned its page
    } else if (distance(m_start, m_current) < ref::x(kPageTravel)) {
        // The length is the whole step of the finger and only the sign comes from x: 3 points left
        // and 4 down make d = 5 to the left. A purely vertical step moves nothing.
        const float d = distance(m_last, m_current);
        if (m_current.x < m_last.x) dragBy(-d * ref::sx());
        else if (m_current.x > m_last.x) dragBy(d * ref::sx());
    } else {
        turnPage();
    }
    m_last = m_current;
}

void LevelScreen::dragBy(float dx) {
    for (int i = 0; i < kButtonCount; ++i) {
        Sprite* b = m_buttons[i];
        b->setPositionX(b->getPositionX() + dx);
        // The shadow is placed from its button instead of being shifted itself, so the two cannot
        // drift apart.
        m_shadows[i]->setPosition(b->getPositionX(), b->getPositionY() - ref::y(kShadowDrop));
    }
}

void LevelScreen::turnPage() {
    // Set even when no page can be turned, so the rest of this touch no longer drags the strip.
    m_paged = 1;
    float step = 0;
    if (m_start.x > m_current.x) {
        // Asks the remembered page, not the sprites, which the drag has already carried away. On
        // the last page the step stays 0 and the move below simply springs the strip back; the
        // first page does the same in the other direction.
        if (!isCentred(Level_Position[kButtonCount - 1].x)) step = -ref::x(kPageWidth);
    } else if (m_current.x > m_start.x) {
        if (!isCentred(Level_Position[0].x)) step = ref::x(kPageWidth);
    } else {
        return;  // straight up or down: no side to turn to
    }
    // Every entry shifts by the same step, which keeps the spacing. Going from level 1 to level 2
    // takes level 2 from 1152 to 512 reference units.
    for (Vec2& p : Level_Position) p.x += step;
    moveToMemory(kSnapSeconds);
}

// Moves stack in this engine: two moves to the same page running together
// (a page turned and then the spring-back of the same touch, or a touch
// right after another) would carry the strip a page too far. A new move to
// the remembered page therefore replaces the one still running.
void LevelScreen::moveToMemory(float seconds) {
    auto glide = [seconds](Node* n, Vec2 to) {
        n->stopActionByTag(kSnapTag);
        Action* move = KIVMoveTo::applyMove(seconds, to.x, to.y);
        move->setTag(kSnapTag);
        n->runAction(move);
    };
    for (int i = 0; i < kButtonCount; ++i) {
        // The targets are absolute, so the strip lands on its page from wherever the drag left it.
        const Vec2 p = Level_Position[i];
        glide(m_buttons[i], p);
        glide(m_shadows[i], {p.x, p.y - ref::y(kShadowDrop)});
    }
}

void LevelScreen::touchesEnded(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    m_current = glTouch(touches);
    const float travel = distance(m_start, m_current);
    if (travel <= ref::x(kTapTravel)) tapTest();
    // A touch that turned its page and ended beyond the page distance already has its move
    // running. If the finger turned a page and then came back within 400 units, the move is
    // started again, towards the new page.
    if (!(travel > ref::x(kPageTravel) && m_paged)) {
        moveToMemory(kSnapSeconds);
        log(travel > ref::x(kPageTravel) ? "End 400 2" : "End 400");
    }
    m_paged = 0;
}

// Without this the strip stayed off its page: the next tap on the centred
// button only snapped, and with the paged flag left set the next swipe
// turned no page.
void LevelScreen::touchesCancelled(const TouchList&, Event*) {
    moveToMemory(kSnapSeconds);
    m_paged = 0;
}

void LevelScreen::tapTest() {
    for (int i = 0; i < kButtonCount; ++i) {
        Sprite* b = m_buttons[i];
        // isCentred accepts only 511 to 513 reference units, so a neighbour showing at the edge,
        // or a strip still gliding, starts no level. m_current is the point where the touch ended.
        if (!b->boundingBox().containsPoint(m_current) || !isCentred(b->getPositionX())) continue;
        // A level whose scene is not built yet keeps the map as it is.
        if (!LevelTable::hasLevel(i + 1)) {
            log("LEVELS: level %d is not built yet, the map stays", i + 1);
            return;
        }
        KIVSound::playEffect("more button.mp3");
        // Comes after the check for a missing level, whose early return would otherwise leave the
        // map locked. It also stops a second tap from choosing another level during the delay.
        setInputOn(false);
        const float s = ref::s(), sx = ref::sx(), sy = ref::sy();
        // Button and shadow shrink together and return to sx and sy, the scale they were built
        // with.
        for (Node* n : {static_cast<Node*>(b), static_cast<Node*>(m_shadows[i])})
            n->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, 0.9f * s),
                                                    KIVScaleTo::applyScale(0.1f, sx, sy), nullptr));
        // The timer hands over nothing but a time, so fun_navigation reads the choice from here.
        m_selected = i;
        Preload::level(i + 1);  // decoded during the delay, joined before the level is built
        KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelScreen::fun_navigation), kNavigateDelay);
        log(" IF ");
        return;
    }
}

// --- leaving ------------------------------------------------------------------

void LevelScreen::fun_navigation(float) {
    log("Navigate Start");
    if (m_selected < 0 || m_selected >= kButtonCount) return;
    Scene* level = LevelTable::sceneForLevel(m_selected + 1);
    if (!level) {
        fun_TouchOn(0);  // nothing to start: the map stays usable
        return;
    }
    KIVNavigation::presentView(level, KIVTransitionFade, kFadeSeconds);
    hideMore();
}

void LevelScreen::fun_backAction(Ref*) {
    KIVSound::playEffect("more button.mp3");
    setInputOn(false);
    m_backItem->stopAllActions();
    // Widens the item and then returns it to the even scale from addBackItem; stopping older
    // actions first keeps two such animations from mixing.
    m_backItem->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.2f, 1.2f * ref::sx(), ref::sy()),
                                                     KIVScaleTo::applyScale(0.2f, ref::s()), nullptr));
    KIVTimer::KIVScheduleOnce(this, schedule_selector(LevelScreen::fun_back), kNavigateDelay);
}

void LevelScreen::fun_back(float) { KIVNavigation::presentView(HomeScreen::scene(), KIVTransitionFade, kFadeSeconds); }

void LevelScreen::keyBackClicked() {
    // Leaves at once, with no sound, delay or switching off of input, unlike fun_backAction.
    KIVNavigation::presentView(HomeScreen::scene());
    log("Tested OK");
}

void LevelScreen::hideMore() { demoClass::KIVPromotion_HideMoreButton(); }

void LevelScreen::ScaleMyView_Init() { BannerRoom::init(this); }
void LevelScreen::ScaleMyView(float) { BannerRoom::check(this); }
