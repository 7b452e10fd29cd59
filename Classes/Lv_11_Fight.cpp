#include "Lv_11_Fight.h"

#include <cmath>
#include <utility>

#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/core/Touch.h"
#include "engine/base/Log.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// One side's own values; index 0 the left (red) mouse, 1 the right (blue).
struct Side {
    Vec2 bodyAt;        // reference units
    const char* sound;  // its tap
    float toward;       // +1: the middle lies to the right
    DuelResult wins;    // when this side throws the other out
};
const Side kSides[2] = {
    {{302, 375}, "1 ratty.mp3", +1, DuelResult::Red},
    {{780, 375}, "2 ratty.mp3", -1, DuelResult::Blue},
};

constexpr float kStepSeconds = 0.1f;
constexpr float kSquashY = 0.95f;
constexpr float kFallY = -500;  // reference units below the frame
constexpr float kFallSeconds = 1.f;
constexpr float kFallDegrees = 90;
constexpr float kBoxScaleX = 0.7f;  // of sx
// A ring-out's result comes in after the loser has fallen a while.
constexpr float kRingOutScreenDelay = 1.0f;
constexpr float kRingOutBannerDelay = 1.1f;
constexpr float kTimeOutBannerDelay = 0.5f;

LevelConfig fightValues() {
    LevelConfig c;
    c.level = Lv_11_Fight::kLevel;
    c.multiTouch = true;  // both players at once
    c.screenName = "Lv11Fight";
    c.background.picture = "L11_Ipad.jpg";
    c.clock.startTime = 10;
    c.topPanel.kind = TopPanelKind::WithoutBar;
    c.topPanel.menuZ = 20;
    c.hint.picture = "Hint_11.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Two player mode.\nTap your mouse as fast as you can.\nTry to throw your opponent out of the ring.", 25},
        {"Two player mode.\nTap your mouse as fast as you can.\nTry to throw your opponent out of the ring.", 28},
        {"Modo de dos jugadores.\nToque en el puntero del ratón tan rápido como puedas.\nTrate de lanzar a tu "
         "oponente fuera del ring.",
         22},
        {"Два игрока режиме.\nНажмите мышку так быстро, как вы можете.\nПопробуйте бросить соперника из кольца.",
         22},
        {"二つのプレイヤーモード。\n早くすることができますようにマウスをタップします。\nリングの外に相手を投げてみてください。",
         20});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    // The ring-out stops only the clock; the time-out stops every selector itself.
    c.end.unscheduleAll = false;
    return c;
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------

Scene* Lv_11_Fight::scene() { return sceneOf<Lv_11_Fight>(); }

Lv_11_Fight* Lv_11_Fight::create() { return createWith<Lv_11_Fight>(); }

Lv_11_Fight::Lv_11_Fight() : LevelFrame(fightValues()) {}

void Lv_11_Fight::buildLevel() {
    addBackground();
    for (auto [picture, z] : {std::pair{"L11_Panel.png", 3}, std::pair{"L11_Shadow.png", 2}}) {
        Sprite* stage = KIVImage::imageAdd(this, picture, ref::x(512), ref::y(300));
        stage->setScale(ref::sx(), ref::sy());
        reorderChild(stage, z);
    }
    fun_Set_Character();
    fun_Set_Character2();
    m_banner.build(this, WinBanner::values());
    fun_SetToppanel();
    fun_Create_win_Screen();
    buildHint();
}

void Lv_11_Fight::fun_Set_Character() { addFighter(0, menu_selector(Lv_11_Fight::fun_CharacterAction)); }

void Lv_11_Fight::fun_Set_Character2() { addFighter(1, menu_selector(Lv_11_Fight::fun_Character2Action)); }

void Lv_11_Fight::addFighter(int side, SelMenuHandler tap) {
    MouseParams p = LevelMouse::levelParams(kLevel, side == 1);
    p.bodyPosition = ref::pt(kSides[side].bodyAt.x, kSides[side].bodyAt.y);
    p.tapTarget = this;
    p.tapSelector = tap;
    Fighter& f = m_fighters[side];
    f.mouse = LevelMouse::create(this, p, this);
    f.box = KIVImage::imageAdd("char-Touch.png");
    f.box->setScale(kBoxScaleX * ref::sx(), ref::sy());
    f.box->setVisible(false);
    addChild(f.box.get(), kBoxZ);
    placeBox(side);
}

void Lv_11_Fight::fun_Create_win_Screen() { m_winScreen = WinScreen::add(this, WinScreen::fightValues()); }

// --- the fight -----------------------------------------------------------------------------

void Lv_11_Fight::fun_CharacterAction(Ref*) { tapFighter(0); }

void Lv_11_Fight::fun_Character2Action(Ref*) { tapFighter(1); }

void Lv_11_Fight::placeBox(int side) {
    const Fighter& f = m_fighters[side];
    if (!f.mouse || !f.box) return;
    // In this layer's own space, where both boxes live, so the banner room's
    // scale of the layer changes neither contact nor distances.
    f.box->setPosition(toLevelSpace(f.mouse->convertToWorldSpace(f.mouse->bodyPosition())));
}

void Lv_11_Fight::tapFighter(int side) {
    Fighter& me = m_fighters[side];
    const int otherSide = 1 - side;
    Fighter& other = m_fighters[otherSide];
    if (!me.mouse || !other.mouse) return;
    const float toward = kSides[side].toward;
    const float step = kStep * ref::sx();

    KIVSound::playEffect(kSides[side].sound);
    startClock();  // the first tap may come before the layer hears the touch
    me.mouse->Expression_Happy();
    const Vec2 at = me.mouse->getPosition();
    me.mouse->runAction(KIVSequence::applySequence(
        KIVSpawn::applySpawn(KIVMoveTo::applyMove(kStepSeconds, at.x + toward * step, at.y),
                             KIVScaleTo::applyScale(kStepSeconds, 1, kSquashY), nullptr),
        KIVScaleTo::applyScale(kStepSeconds, 1), nullptr));
    placeBox(side);  // the step has not moved the mouse yet: the box trails it

    if (!me.box->boundingBox().intersectsRect(other.box->boundingBox())) return;
    other.mouse->Expression_sad();
    const Vec2 otherAt = other.mouse->getPosition();
    other.mouse->runAction(KIVMoveTo::applyMove(kStepSeconds, otherAt.x + toward * step, otherAt.y));
    placeBox(otherSide);
    // Read before this push: a mouse on or in front of its start only steps back.
    if (toward * otherAt.x <= 0) return;
    ringOut(otherSide, otherAt);
}

void Lv_11_Fight::ringOut(int loser, Vec2 loserStart) {
    if (!stopPlay()) return;  // a result stands already
    KIVSound::playEffect("fall.mp3");
    fun_Touch_Off();
    LevelMouse* falling = m_fighters[loser].mouse;
    const float winnerToward = kSides[1 - loser].toward;
    falling->runAction(KIVSpawn::applySpawn(KIVMoveTo::applyMove(kFallSeconds, loserStart.x, ref::y(kFallY)),
                                            KIVRotateTo::applyRotate(kFallSeconds, winnerToward * kFallDegrees),
                                            nullptr));
    // stopPlay closed the hint as a tap would; the decided fight takes
    // pause and help away.
    topPanel().setButtonsTouchEnabled(false);
    if (!decide()) return;
    announce(kSides[1 - loser].wins, kRingOutScreenDelay);
    if (m_bannerFlag) return;
    m_bannerFlag = true;
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_11_Fight::fun_1SecPlusAction), kRingOutBannerDelay);
}

void Lv_11_Fight::endLevel() {
    if (!stopPlay()) return;  // the fight was decided by a ring-out
    KIVTimer::KIVUnscheduleAllSelectors(this);
    fun_Touch_Off();
    const int red = redDistance();
    log("red = %d", red);
    const int blue = blueDistance();
    log("blue = %d", blue);
    if (!decide()) return;
    announce(judge(red, blue), 0);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_11_Fight::fun_1SecPlusAction), kTimeOutBannerDelay);
}

void Lv_11_Fight::announce(DuelResult result, float screenDelay) {
    m_banner.setResult(result);
    if (m_winScreen) m_winScreen->showResult(result, screenDelay);
}

DuelResult Lv_11_Fight::judge(int red, int blue) {
    if (blue < red) return DuelResult::Blue;
    if (red < blue) return DuelResult::Red;
    return DuelResult::Draw;
}

int Lv_11_Fight::redDistance() const {
    return static_cast<int>(std::trunc(ref::x(kRedMark) - m_fighters[0].box->getPositionX()));
}

int Lv_11_Fight::blueDistance() const {
    return static_cast<int>(std::trunc(m_fighters[1].box->getPositionX() - ref::x(kBlueMark)));
}

void Lv_11_Fight::fun_Touch_Off() {
    setTouchEnabled(false);
    for (const Fighter& f : m_fighters)
        if (f.mouse && f.mouse->bodyMenu) f.mouse->bodyMenu->setTouchEnabled(false);
}

void Lv_11_Fight::fun_1SecPlusAction(float) { m_banner.raise(); }

// --- touches --------------------------------------------------------------------------------

void Lv_11_Fight::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // stores the point, starts the clock
    for (const Fighter& f : m_fighters) {
        f.mouse->touchPoint = touchPoint();
        f.mouse->fun_EyeRotateStart();
    }
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_11_Fight::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    for (const Fighter& f : m_fighters) {
        f.mouse->touchPoint = touchPoint();
        f.mouse->fun_EyeRotateStart();
    }
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_11_Fight::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    for (const Fighter& f : m_fighters) f.mouse->fun_EyeRotateStop();
}
