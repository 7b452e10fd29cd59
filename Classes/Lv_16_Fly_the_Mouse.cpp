#include "Lv_16_Fly_the_Mouse.h"

#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/core/Touch.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// One side's scenery and mouse; index kLeft (green) then kRight (blue).
// Reference units.
struct SideValues {
    Vec2 pumpAt, standAt, cutAt;
    const char* balloonPicture;
    Vec2 balloonAt;
    const char* partPicture;
    Vec2 partAt;
    bool flipped;        // pump, stand and cut face the other way
    Vec2 bodyAt;         // the mouse's body
    float sadEvery;      // its sad face from set-up, s
    float breathDelay;   // its breathing starts after this, s
    DuelResult wins;
};
const SideValues kSideValues[2] = {
    {{88, 170}, {193, 114}, {306, 257}, "Lv16_Balloon_Big_green.png", {311, 360}, "Lv16_Balloon_Part_green.png",
     {306, 354}, true, {235, 275}, 7.f, 0.5f, DuelResult::Green},
    {{931, 170}, {824, 114}, {709, 256}, "Lv16_Balloon_Big.png", {705, 360}, "Lv16_Balloon_Part.png", {705, 357},
     false, {780, 275}, 9.f, 1.f, DuelResult::Blue},
};

constexpr int kPumpZ = 6;
constexpr int kStandZ = 7;
constexpr int kBalloonZ = 8;
constexpr float kPumpFrameSeconds = 0.01f;
// After a pump, that side's sad face comes every this many seconds.
constexpr float kSadAfterPump = 8.f;

// The flight up after a release.
constexpr float kFlightRise = 1024;  // reference units, times sy
constexpr float kFlightSeconds = 5.f;
constexpr float kMouseSway = 1.f;     // degrees
constexpr float kBalloonSway = 10.f;  // degrees
constexpr float kSwaySeconds = 1.f;

// The result.
constexpr Vec2 kWinnerBodyAt{512, 275};
constexpr float kBannerX = 512;
constexpr int kBannerZ = 105;
constexpr float kBannerDelay = 0.5f;

LevelConfig raceValues() {
    LevelConfig c;
    c.level = Lv_16_Fly_the_Mouse::kLevel;
    c.multiTouch = true;  // both players at once
    c.screenName = "Lv16FlytheMouse";
    c.clearsScore = false;
    c.background.picture = "Lv16_Bg_ipad.jpg";
    c.clock.countdown = Countdown::None;
    c.topPanel.kind = TopPanelKind::ButtonsOnly;
    c.topPanel.menuZ = 20;
    c.hint.picture = "Hint_16.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Two player mode.Inflate your balloon\nfaster than your opponent!", 28},
        {"Two player mode.Inflate your balloon\nfaster than your opponent!", 30},
        {"Dos jugadores mode.Inflate su globo\nmás rápido que tu oponente!", 30},
        {"Два игрока mode.Inflate ваш шар\nбыстрее, чем ваш противник!", 30},
        {"二人対戦mode.Inflateあなたの風船\nあなたの対戦相手よりも速く!", 30});
    c.hint.darkScale = {1.1f, 1.f};
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    return c;
}

Sprite* addPiece(Node* level, const char* picture, Vec2 at, int z, bool flipped) {
    Sprite* s = KIVImage::imageAdd(picture);
    s->setPosition(ref::pt(at.x, at.y));
    s->setScale(ref::sx(), ref::sy());
    s->setFlipX(flipped);
    level->addChild(s, z);
    return s;
}

// The 5 s climb out of the screen from where node stands now.
FiniteTimeAction* flightUp(const Node* node) {
    const Vec2 at = node->getPosition();
    return KIVMoveTo::applyMove(kFlightSeconds, at.x, at.y + ref::y(kFlightRise));
}

Action* swayForever(float degrees) {
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVRotateTo::applyRotate(kSwaySeconds, degrees), KIVRotateTo::applyRotate(kSwaySeconds, 0), nullptr));
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------

Scene* Lv_16_Fly_the_Mouse::scene() { return sceneOf<Lv_16_Fly_the_Mouse>(); }

Lv_16_Fly_the_Mouse* Lv_16_Fly_the_Mouse::create() { return createWith<Lv_16_Fly_the_Mouse>(); }

Lv_16_Fly_the_Mouse::Lv_16_Fly_the_Mouse() : LevelFrame(raceValues()) {}

void Lv_16_Fly_the_Mouse::buildLevel() {
    addBackground();
    fun_Set_Character();
    m_sides[kLeft].mouse->Expression_Happy();
    fun_Set_Character2();
    m_sides[kRight].mouse->Expression_Happy();
    addScenery(kLeft);
    addScenery(kRight);
    fun_SetToppanel();
    for (Side side : {kLeft, kRight}) {
        LevelMouse* m = m_sides[side].mouse;
        scheduleSad(side, kSideValues[side].sadEvery);
        m->scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Breath), kSideValues[side].breathDelay);
    }
    buildHint();
}

void Lv_16_Fly_the_Mouse::fun_Set_Character() {
    m_sides[kLeft].mouse = buildMouse(kLeft, this, kSideValues[kLeft].bodyAt);
}

void Lv_16_Fly_the_Mouse::fun_Set_Character2() {
    m_sides[kRight].mouse = buildMouse(kRight, this, kSideValues[kRight].bodyAt);
}

LevelMouse* Lv_16_Fly_the_Mouse::buildMouse(Side side, Node* parent, Vec2 bodyAt) {
    MouseParams p = LevelMouse::levelParams(kLevel, side == kRight);
    p.bodyPosition = ref::pt(bodyAt.x, bodyAt.y);
    p.tapTarget = this;
    p.tapSelector = side == kLeft ? menu_selector(Lv_16_Fly_the_Mouse::fun_CharacterAction)
                                  : menu_selector(Lv_16_Fly_the_Mouse::fun_Character2Action);
    // The faces keep the level's clock, on whichever layer the mouse stands.
    return LevelMouse::create(parent, p, this);
}

void Lv_16_Fly_the_Mouse::addScenery(Side side) {
    const SideValues& v = kSideValues[side];
    Racer& r = m_sides[side];
    r.pump = addPiece(this, "Lv16_pump_1.png", v.pumpAt, kPumpZ, v.flipped);
    r.pumpFrames = KIVArray::create();
    r.pumpFrames->setObject(KIVString::string("Lv16_Pump_2.png"));
    r.pumpFrames->setObject(KIVString::string("Lv16_pump_1.png"));
    r.stand = addPiece(this, "Lv16_Stand_Rope.png", v.standAt, kStandZ, v.flipped);
    r.cut = addPiece(this, "Lv16_Cut.png", v.cutAt, kStandZ, v.flipped);

    // The balloon grows upward from its bottom centre.
    r.balloon = KIVImage::imageAdd(v.balloonPicture);
    r.balloon->setAnchorPoint({0.5f, 0.f});
    r.balloon->setPosition(ref::pt(v.balloonAt.x, v.balloonAt.y));
    r.balloon->setScale(ref::s() * kStartShare);
    addChild(r.balloon, kBalloonZ);
    r.part = KIVImage::imageAdd(v.partPicture);
    r.part->setPosition(ref::pt(v.partAt.x, v.partAt.y));
    r.part->setScale(ref::s());
    addChild(r.part, kStandZ);
}

void Lv_16_Fly_the_Mouse::scheduleSad(Side side, float every) {
    LevelMouse* m = m_sides[side].mouse;
    if (!m) return;
    m->unscheduleOnClock(schedule_selector(MouseParts::Expression_sad));
    m->scheduleOnClock(schedule_selector(MouseParts::Expression_sad), every, kRepeatForever, every);
}

void Lv_16_Fly_the_Mouse::fun_CharacterAction(Ref*) {}

void Lv_16_Fly_the_Mouse::fun_Character2Action(Ref*) {}

// --- the race --------------------------------------------------------------------------------

void Lv_16_Fly_the_Mouse::tapPump(Side side) {
    // Full size is s; a balloon that has reached it goes on the next tap.
    if (m_sides[side].balloon->getScale() < ref::s())
        inflate(side);
    else
        release(side);
}

void Lv_16_Fly_the_Mouse::inflate(Side side) {
    Racer& r = m_sides[side];
    KIVSound::playEffect("fill air.mp3");
    r.mouse->Expression_Happy();
    scheduleSad(side, kSadAfterPump);
    r.pump->runAction(KIVFrameAnimation::applyFrame(kPumpFrameSeconds, r.pumpFrames.get()));
    // Not stopped first: a tap before the last one's growth is over starts
    // from where that growth stands, and the later scale-to decides.
    r.balloon->runAction(KIVScaleTo::applyScale(kPumpSeconds, r.balloon->getScale() + kPumpStep));
}

void Lv_16_Fly_the_Mouse::release(Side side) {
    // The first release wins; nothing after it can release again.
    if (m_winner != 0 || !stopPlay() || !decide()) return;
    Racer& r = m_sides[side];
    Racer& other = m_sides[1 - side];
    KIVSound::playEffect("ballon release.mp3");
    other.mouse->Expression_sad();
    r.mouse->Expression_Happy();
    m_winner = side + 1;

    // The breathing ends, and one not started yet never starts.
    r.mouse->unscheduleOnClock(schedule_selector(MouseParts::Expression_Breath));
    r.mouse->stopAllActions();
    r.mouse->runAction(swayForever(kMouseSway));
    r.mouse->runAction(flightUp(r.mouse));
    r.cut->stopAllActions();
    r.cut->runAction(flightUp(r.cut));
    for (Sprite* s : {r.balloon, r.part}) {
        s->stopAllActions();
        s->runAction(swayForever(kBalloonSway));
        s->runAction(flightUp(s));
    }
    topPanel().setButtonsTouchEnabled(false);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_16_Fly_the_Mouse::fun_WinningAction), kResultDelay);
}

void Lv_16_Fly_the_Mouse::fun_WinningAction(float) {
    if (m_winner == 0 || m_winScreen) return;  // the result is built once
    for (const Racer& r : m_sides) r.mouse->unscheduleOnClock(schedule_selector(MouseParts::Expression_sad));

    m_winScreen = WinScreen::add(this, WinScreen::raceValues());
    if (!m_winScreen) return;
    m_banner.build(this, WinBanner::values(kBannerX, kBannerZ));

    // A fresh copy of the winner on the result; the released one flies on,
    // owned by this layer, and the level's member now names the copy.
    const Side side = m_winner == 1 ? kLeft : kRight;
    m_sides[side].mouse = buildMouse(side, m_winScreen.get(), kWinnerBodyAt);
    if (m_sides[side].mouse) m_sides[side].mouse->Expression_Normal();
    m_banner.setResult(kSideValues[side].wins);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_16_Fly_the_Mouse::fun_1SecPlusAction), kBannerDelay);
}

void Lv_16_Fly_the_Mouse::fun_1SecPlusAction(float) { m_banner.raise(); }

// --- touches --------------------------------------------------------------------------------

void Lv_16_Fly_the_Mouse::lookAt(Vec2 glPoint) {
    for (const Racer& r : m_sides) {
        r.mouse->touchPoint = glPoint;
        r.mouse->fun_EyeRotateStart();
    }
}

// Both players tap at once, so every touch of the event counts, each as a
// tap of its own.
void Lv_16_Fly_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    for (const Touch* touch : touches) {
        const Vec2 gl = Director::instance().convertToGL(touch->getLocationInView());
        lookAt(gl);
        const Vec2 at = toLevelSpace(gl);
        if (!hasEnded()) {
            if (m_sides[kLeft].pump->boundingBox().containsPoint(at))
                tapPump(kLeft);
            else if (m_sides[kRight].pump->boundingBox().containsPoint(at))
                tapPump(kRight);
        }
        log("%f,%f", gl.x, gl.y);
    }
}

void Lv_16_Fly_the_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    lookAt(touchPoint());
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_16_Fly_the_Mouse::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    for (const Racer& r : m_sides) r.mouse->fun_EyeRotateStop();
}
