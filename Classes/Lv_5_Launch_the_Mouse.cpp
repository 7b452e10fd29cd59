/*
 * Runs a game of tapping numbered asteroids from the lowest number to the highest. A deal fills
 * the arrays so that numbers rise with the index, which lets a tap be judged by comparing the hit
 * index with m_nextIndex. Finishing a deal advances m_stage and adds time, while a wrong tap
 * throws the deal away and repeats the stage. Both ways end in awaitNextDeal, which holds
 * m_dealPending until a timer calls fun_Generate_Numbers, and that resets the shared deal state.
 * Touch handlers call the LevelFrame versions first, because the touch points read afterwards come
 * from there.
 */
#include "Lv_5_Launch_the_Mouse.h"

#include <algorithm>
#include <string>

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// Where asteroids are dealt, in this order (reference units).
constexpr Vec2 kSpots[Lv_5_Launch_the_Mouse::kSpotCount] = {
    {377, 531}, {500, 557}, {694, 511}, {792, 545}, {921, 461}, {711, 360}, {703, 261},
    {322, 452}, {171, 483}, {296, 293}, {91, 342},  {504, 200}, {178, 236},
};

// Asteroids per stage. The last four entries ask for more asteroids than
// the level holds; dealSize() caps them.
constexpr int kStageTable[Lv_5_Launch_the_Mouse::kStageCount] = {3, 3, 4, 4, 5,  5,  6,  6,  7,  7,
                                                                 8, 8, 9, 9, 10, 10, 11, 11, 12, 12};

// Bar bands: below each limit, the rise of one right tap.
constexpr BarBand<double> kBarBands[] = {{20, 1.0}, {40, 2.0}, {60, 1.0}, {80, 0.8}, {100, 1.33}};

// Shared by the platform and the mouse, so both are placed on the same point, in reference units.
constexpr Vec2 kCentre{512, 384};
const char* const kDealtPicture = "L5_Candy_5.png";
const char* const kRightPicture = "L5_Right.png";
const char* const kWrongPicture = "L5_wrong.png";
// The spin of a dealt asteroid, so a new deal can replace it.
constexpr int kSpinTag = 5005;
// How long the tick or cross stays at full size.
constexpr float kRightHold = 0.5f;
constexpr float kWrongHold = 0.3f;

// The divisor is the largest 32-bit value, so the result runs from 0 to 1 with both ends included.
double unitRandom() { return engine::arc4random() / 4294967295.0; }

// The level's frame pieces.
LevelConfig launchValues() {
    LevelConfig c;
    c.level = Lv_5_Launch_the_Mouse::kLevel;
    c.screenName = "Lv5LaunchtheMouse";
    c.background.picture = "L5_Bg_ipad.jpg";
    c.clock.start = ClockStart::FirstTouch;
    c.bonus.text = LanguageTexts::englishForOthers({"+3 \n Seconds", 0}, {"+3 \n Seconds", 0},
                                                   {"+3 \n segundos", 0}, {"+3 \n секунды", 0},
                                                   {"+3 \n 秒", 0});
    c.bonus.fonts[0] = "Debussy";
    c.bonus.labelsAt = {572, 652};
    c.bonus.particleAt = {572, 652};
    c.hint.picture = "Hint_5.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Collect as many asteroids as you can!\nTap them in order\nfrom smallest to biggest.", 30},
        {"Collect as many asteroids as you can!\nTap them in order\nfrom smallest to biggest.", 30},
        {"Recoge todos los asteroides como puedas!\nToque en ellos para\nde menor a mayor.", 25},
        {"Собрать столько астероидов, как вы можете!\nНажмите их в порядке\nот меньшего к большему.", 23},
        {"あなたはできるだけ多くの小惑星を収集!\n順にタップします\n小さいものから最も大きいの。", 25});
    c.hint.labelAtFirstPlay = {510, 530};
    c.hint.labelFromHelp = {510, 521};
    c.end.unscheduleAll = true;  // a pending deal never comes
    return c;
}

}  // namespace

// --- tables ------------------------------------------------------------------------------

int Lv_5_Launch_the_Mouse::dealSize(int stage) {
    // m_stage keeps growing after the last table entry, so the clamp repeats that entry instead of
    // reading past the table. Stage 25, for instance, reads entry 19, which is 12, and the cap
    // below then lowers it to kAsteroidCount.
    const int entry = kStageTable[std::clamp(stage, 0, kStageCount - 1)];
    return std::min(entry, kAsteroidCount);
}

// The step depends on the band p lies in: at 38 a tap adds 2.0 and reaches 40, where the next band
// makes the following tap add 1.0. A result of 0 tells fun_ProgressFill that the bar is full.
double Lv_5_Launch_the_Mouse::barStep(float p) {
    return barBandStep(kBarBands, p);
}

Vec2 Lv_5_Launch_the_Mouse::spot(int i) { return kSpots[std::clamp(i, 0, kSpotCount - 1)]; }

// --- set-up ------------------------------------------------------------------------------

Scene* Lv_5_Launch_the_Mouse::scene() { return sceneOf<Lv_5_Launch_the_Mouse>(); }

Lv_5_Launch_the_Mouse* Lv_5_Launch_the_Mouse::create() { return createWith<Lv_5_Launch_the_Mouse>(); }

Lv_5_Launch_the_Mouse::Lv_5_Launch_the_Mouse() : LevelFrame(launchValues()) {}

// Stage 0 makes the first deal three asteroids. buildLevel already deals from m_stage, so these
// values must be set before it runs.
void Lv_5_Launch_the_Mouse::setUpLevelState() {
    m_stage = 0;
    m_nextIndex = 0;
    m_dealt = 0;
    m_dealPending = false;
}

// The order matters: fun_Generate_Numbers writes to the sprites and labels that buildAsteroids
// stores, so the asteroids must exist before the first deal. The single feedback sprite is made
// here once and reused for every tick and cross.
void Lv_5_Launch_the_Mouse::buildLevel() {
    addBackground();
    m_platform = KIVImage::imageAdd("L5_mouse_Stand.png");
    m_platform->setPosition(ref::pt(kCentre.x, kCentre.y));
    m_platform->setScale(ref::s());
    addChild(m_platform, kPlatformZ);
    fun_Set_Character();
    buildAsteroids();
    fun_Generate_Numbers();
    m_feedback = KIVImage::imageAdd(kRightPicture);
    park(m_feedback);
    m_feedback->setScale(ref::sx(), ref::sy());
    addChild(m_feedback, kFeedbackZ);
    buildBonusLabel();
    fun_SetToppanel();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_5_Launch_the_Mouse::Expression_Breath), 1.0f);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_5_Launch_the_Mouse::fun_Random_Expression),
                          kRandomFaceInterval);
    buildHint();
}

// The body stands at the platform's centre. The tap handler named here is deliberately empty in
// this level, so tapping the mouse changes nothing in the game.
void Lv_5_Launch_the_Mouse::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    p.bodyPosition = ref::pt(kCentre.x, kCentre.y);
    p.tapTarget = this;
    p.tapSelector = menu_selector(Lv_5_Launch_the_Mouse::fun_CharacterAction);
    m_mouse = LevelMouse::create(this, p);
}

void Lv_5_Launch_the_Mouse::fun_CharacterAction(Ref*) {}

// Creates the whole pool once; later deals reuse these sprites and labels rather than making new
// ones. A label is a child of its asteroid, so it moves, scales and spins along with it.
void Lv_5_Launch_the_Mouse::buildAsteroids() {
    // One kind for all ten; every deal shows them as kind 5 all the same.
    const int kind = static_cast<int>(engine::arc4random() % 7 + 1);
    const std::string picture = "L5_Candy_" + std::to_string(kind) + ".png";
    for (int i = 0; i < kAsteroidCount; ++i) {
        Sprite* asteroid = KIVImage::imageAdd(picture);
        park(asteroid);
        asteroid->setScale(ref::s());
        addChild(asteroid, kAsteroidZ);
        Label* label = Label::create("1", "CHUBBY", 60);
        label->setColor({0, 0, 0});
        const Size size = asteroid->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        asteroid->addChild(label);
        m_asteroids[i] = asteroid;
        m_labels[i] = label;
    }
}

// --- deals -------------------------------------------------------------------------------

void Lv_5_Launch_the_Mouse::drawNumbers(int n) {
    // One number per decade, so they ascend with the index: 1-9, 10-19, ...
    for (int i = 0; i < n; ++i)
        m_numbers[i] = i == 0 ? static_cast<int>(engine::arc4random() % 9 + 1)
                              : 10 * i + static_cast<int>(engine::arc4random() % 10);
}

// Draws again until the spot is not among the first i choices: with 4 and 9 already taken, another
// 9 is rejected. This can only finish while kAsteroidCount is no larger than kSpotCount. Spots are
// drawn for the whole pool, even when the deal uses fewer.
void Lv_5_Launch_the_Mouse::drawSpots() {
    for (int i = 0; i < kAsteroidCount; ++i) {
        int pick;
        do {
            pick = static_cast<int>(engine::arc4random() % kSpotCount);
        } while (std::find(m_chosen.begin(), m_chosen.begin() + i, pick) != m_chosen.begin() + i);
        m_chosen[i] = pick;
    }
}

// Starts a deal for the current m_stage and lifts the block set by awaitNextDeal. It serves the
// first deal, the next stage and the repeat after a wrong tap. A repeat has the same size, so
// asteroids left over from the spoilt deal are all dealt again and none stays behind with an old
// number.
void Lv_5_Launch_the_Mouse::fun_Generate_Numbers() {
    m_nextIndex = 0;
    m_dealPending = false;
    setTouchEnabled(true);
    const int n = dealSize(m_stage);
    m_dealt = n;
    drawNumbers(n);
    drawSpots();
    const float s = ref::s();
    for (int i = 0; i < n; ++i) {
        Sprite* asteroid = m_asteroids[i];
        KIVImage::imageChange(asteroid, kDealtPicture);
        const Vec2 at = kSpots[m_chosen[i]];
        asteroid->setPosition(ref::pt(at.x, at.y));
        // Scale 0 lets the asteroid grow in from nothing, and asteroidAt skips it until the growth
        // has begun.
        asteroid->setScale(0);
        reorderChild(asteroid, kAsteroidZ);
        m_labels[i]->setString(std::to_string(m_numbers[i]));
        asteroid->runAction(ScaleTo::create(0.5f, s));
        // An untapped asteroid of a deal spoilt by a wrong tap still spins:
        // its new spin replaces the old one.
        asteroid->stopActionByTag(kSpinTag);
        // One spin step lasts 10 to 20 seconds and turns by -360 to 360 degrees, so the sign picks
        // the direction. A random value at half its range gives 720 * 0.5 - 360 = 0, an asteroid
        // that stands still.
        const float seconds = static_cast<float>(10 + 10 * unitRandom());
        const float degrees = static_cast<float>(720 * (engine::arc4random() / 4294967296.0) - 360);
        Action* spin = RepeatForever::create(RotateBy::create(seconds, degrees));
        spin->setTag(kSpinTag);
        asteroid->runAction(spin);
    }
}

// Timer callback for awaitNextDeal. Whether it brings a new stage or the same one depends on
// whether rightTap raised m_stage beforehand.
void Lv_5_Launch_the_Mouse::fun_Shift_Pattern(float) { fun_Generate_Numbers(); }

// Closes a deal, finished or spoilt. Touch is switched off and the flag is set as well, because
// touch can be switched on again from elsewhere before the timer fires.
void Lv_5_Launch_the_Mouse::awaitNextDeal() {
    m_dealPending = true;
    setTouchEnabled(false);
    // Touch off in the middle of a touch: its end never reaches this layer.
    fingerLifted();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_5_Launch_the_Mouse::fun_Shift_Pattern), kShiftDelay);
}

// --- taps --------------------------------------------------------------------------------

int Lv_5_Launch_the_Mouse::asteroidAt(Vec2 point) const {
    // Where boxes overlap, the lowest index wins, which is the smallest number still in play. If 1
    // and 2 overlap and 0 is gone, a tap on the shared area counts as 1 and is right.
    for (int i = 0; i < kAsteroidCount; ++i)
        // A shrunk asteroid's empty box still sits on its spot.
        if (m_asteroids[i]->getScale() != 0 && m_asteroids[i]->boundingBox().containsPoint(point))
            return i;
    return -1;
}

void Lv_5_Launch_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // the touch point; the clock on the first touch
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    // Random faces pause while the finger is down; fingerLifted schedules them again.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_5_Launch_the_Mouse::fun_Random_Expression));
    // Between a deal's end and the next deal, and after the end, the old
    // deal's asteroids take no taps (closing the hint switches touch on).
    if (!m_dealPending && !hasEnded()) {
        // The banner room scales the layer, so boxes are tested in its space.
        const int i = asteroidAt(touchPointInLevel());
        if (i >= 0) {
            log("candy = %f,%f", m_asteroids[i]->getPositionX(), m_asteroids[i]->getPositionY());
            if (i == m_nextIndex) rightTap(i);
            else wrongTap(i);
        }
    }
    log("%f,%f", touchPoint().x, touchPoint().y);
}

// Scores the tap, then checks for the end of the deal. With three dealt, the third right tap
// raises m_nextIndex to 3, which equals m_dealt, so the stage advances before awaitNextDeal and
// the coming deal uses the new size.
void Lv_5_Launch_the_Mouse::rightTap(int i) {
    KIVSound::playEffect("candy tap.mp3");
    ++m_nextIndex;
    Sprite* asteroid = m_asteroids[i];
    const Vec2 at = asteroid->getPosition();
    vanish(asteroid);
    showFeedback(kRightPicture, at, kRightHold);
    fun_ProgressFill();
    m_mouse->Expression_Happy();
    if (m_nextIndex != m_dealt) return;
    ++m_stage;
    fun_1SecPlusAction(0);
    addTime(kStageBonus);
    awaitNextDeal();
}

// Costs neither score nor bar. m_stage stays as it is, so the next deal has the same size but
// fresh numbers and spots.
void Lv_5_Launch_the_Mouse::wrongTap(int i) {
    KIVSound::playEffect("wrong answer.mp3");
    m_mouse->Expression_sad();
    Sprite* asteroid = m_asteroids[i];
    const Vec2 at = asteroid->getPosition();
    vanish(asteroid);
    showFeedback(kWrongPicture, at, kWrongHold);
    awaitNextDeal();  // the same stage again
}

// Stopping all actions ends the spin and any growth still running, which would otherwise keep
// changing the scale against the shrink. The move to the parking place comes after the shrink, so
// the asteroid disappears where it was tapped.
void Lv_5_Launch_the_Mouse::vanish(Sprite* asteroid) {
    asteroid->stopAllActions();
    asteroid->runAction(Sequence::create(ScaleTo::create(0.1f, 0), MoveTo::create(0, ref::pt(kParkedX, kParkedY)),
                                         nullptr));
}

void Lv_5_Launch_the_Mouse::showFeedback(const char* picture, Vec2 at, float hold) {
    m_feedback->stopAllActions();
    KIVImage::imageChange(m_feedback, picture);
    m_feedback->runAction(Sequence::create(MoveTo::create(0, at), ScaleTo::create(0, 0),
                                           ScaleTo::create(0.2f, ref::s()), DelayTime::create(hold),
                                           ScaleTo::create(0.1f, 0), MoveTo::create(0, ref::pt(kParkedX, kParkedY)),
                                           nullptr));
}

// Each counted tap is worth one point whatever the bar's step is, so score and percentage do not
// rise in proportion.
void Lv_5_Launch_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const double step = barStep(p);
    if (step == 0) return;  // full: no score either
    Current_Level_Score += 1;
    cheeseBar().setPercentage(static_cast<float>(p + step));
}

// --- the rest of a touch ----------------------------------------------------------------

void Lv_5_Launch_the_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_5_Launch_the_Mouse::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    m_mouse->touchPoint = touchPoint();
    fingerLifted();
}

// A cancelled touch needs the same clean-up as a lifted finger, or the random faces stopped in
// touchesBegan would stay off.
void Lv_5_Launch_the_Mouse::touchesCancelled(const TouchList& touches, Event* event) {
    LevelFrame::touchesCancelled(touches, event);
    fingerLifted();
}

// Reached from a normal end, a cancel and awaitNextDeal. The eyes are stopped even after the level
// has ended, but the repeating face timer must not be started again then.
void Lv_5_Launch_the_Mouse::fingerLifted() {
    m_mouse->fun_EyeRotateStop();
    if (hasEnded()) return;  // the end stopped the faces for good
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_5_Launch_the_Mouse::fun_Random_Expression), kRandomFaceInterval);
}

// The timer calls a method of this layer with a float, so this and the next method pass the call
// on to the mouse.
void Lv_5_Launch_the_Mouse::fun_Random_Expression(float) { m_mouse->fun_Random_Expression(); }

void Lv_5_Launch_the_Mouse::Expression_Breath(float) { m_mouse->Expression_Breath(); }
