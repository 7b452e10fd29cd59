/*
 * Candies arc in from the left towards a paddle that two buttons slide sideways, and a caught one
 * flies on into the mouse's mouth for score and bar; a falling clock caught the same way adds
 * time. The first touch or button press goes through startOnce to game_Start, whose timers drive
 * the launches, the clock drops and the catch tests. Launch and test share m_caught, which keeps a
 * candy from counting twice in one flight. Paddle and hidden hit box slide together to
 * m_paddleTarget, and the tests look at the hit box.
 */
#include "Lv_13_catch_Candy.h"

#include "Globals.h"
#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

const char* const kBounceSound = "bounce candy.mp3";

// A candy (or the clock) must still be this far above the hit box's centre
// to be caught: it comes down onto the paddle, not against its side.
constexpr float kCatchAbove = 50;
// A press moves the paddle this far, or to the end stop once within kStopSlack of it.
constexpr float kPaddleStep = 70;
constexpr float kStopSlack = 50;
constexpr float kPaddleMoveSeconds = 0.1f;
// Marks the running slide on both the paddle and the hit box. Stopping by this tag spares the
// frame animation that catchCandy starts on the same paddle sprite.
constexpr int kPaddleMoveTag = 1301;
constexpr float kPaddleY = 150;

constexpr int kCandyZ = 15;
// Reference units; the negative x starts a candy outside the left edge, so it flies into view.
const Vec2 kLaunchPoint{-200, 500};
// End of a caught candy's flight. It belongs to the mouse's body position (900, 390) in
// fun_Set_Character, so the two have to be moved together.
const Vec2 kMouth{845, 401};

// engine::arc4random()·2^-32 in [0, 1) and engine::arc4random()/(2^32 - 1) in [0, 1].
float drawU() { return static_cast<float>(engine::arc4random() * (1.0 / 4294967296.0)); }
float drawV() { return static_cast<float>(engine::arc4random() / 4294967295.0); }

LevelConfig catchValues() {
    LevelConfig c;
    c.level = Lv_13_catch_Candy::kLevel;
    c.screenName = "Lv13catchCandy";
    c.background.picture = "L13_Background_Ipad.jpg";
    c.clock.start = ClockStart::ByLevel;  // the first touch or paddle press starts the game
    c.bonus = BonusValues::topCentre(25);
    c.bonus.text = LanguageTexts::creationForOthers({"+5 \n Seconds", 0}, {"+5 \n Seconds", 0},
                                                    {"+5 \n segundos", 0}, {"+5 \n секунды", 0},
                                                    {"+5 \n 秒", 0});
    c.bonus.riseFrom = {572, 602};
    c.bonus.riseTo = {572, 650};
    c.hint.picture = "Hint_13.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Eat as much candy as you can!\nTap the buttons to move the paddle!", 28},
        {"Eat as much candy as you can!\nTap the buttons to move the paddle!", 30},
        {"Comer tanto dulces como puedas!\nToque los botones para mover la paleta!", 25},
        {"Ешьте столько конфет, как вы можете!\nНажмите на кнопки для перемещения манипулятора!", 20},
        {"あなたはできるだけ多くのキャンディーを食べる!\nパドルを移動するためのボタンをタップします!", 20});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.end.unscheduleAll = true;  // launches, catch tests and drops stop; flights in the air go on
    return c;
}

// A candy's endless spin.
Action* spin() { return KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(0.2f, 45)); }

}  // namespace

// --- the level -------------------------------------------------------------------------------

float Lv_13_catch_Candy::paddleTargetLeft(float x) {
    return x - kStopSlack > kPaddleLeftStop ? x - kPaddleStep : kPaddleLeftStop;
}

// Mirror of the left rule, in reference units: 120 short of the stop a press gives x + 70, while
// 50 or less short it gives the stop itself. Pressing again at the stop returns the stop, so
// repeated presses do not drift.
float Lv_13_catch_Candy::paddleTargetRight(float x) {
    return x + kStopSlack < kPaddleRightStop ? x + kPaddleStep : kPaddleRightStop;
}

Scene* Lv_13_catch_Candy::scene() { return sceneOf<Lv_13_catch_Candy>(); }

Lv_13_catch_Candy* Lv_13_catch_Candy::create() { return createWith<Lv_13_catch_Candy>(); }

Lv_13_catch_Candy::Lv_13_catch_Candy() : LevelFrame(catchValues()) {}

// m_paddleTarget has to match where buildLevel puts the paddle, because the first press counts its
// step from this value and not from the sprite.
void Lv_13_catch_Candy::setUpLevelState() {
    m_started = 0;
    for (int& c : m_caught) c = 0;
    m_paddleTarget = kPaddleStartX;
}

void Lv_13_catch_Candy::buildLevel() {
    const float sx = ref::sx(), sy = ref::sy(), s = ref::s();
    addBackground();

    Sprite* ring = KIVImage::imageAdd(this, "L13_Ring.png", ref::x(512), ref::y(384));
    ring->setScale(s);
    reorderChild(ring, 1);
    ring->runAction(KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(5, 180)));
    fun_CloudAction();
    Sprite* wood = KIVImage::imageAdd(this, "L13_wood.png", ref::x(512), ref::y(133));
    wood->setScale(sx, sy);
    reorderChild(wood, 1);
    for (Vec2 at : {Vec2{111, 160}, Vec2{913, 162}}) {
        Sprite* dispenser = KIVImage::imageAdd(this, "L13_Candy_Dropping.png", ref::x(at.x), ref::y(at.y));
        dispenser->setScale(sx, sy);
        reorderChild(dispenser, 2);
    }

    // The picture named "Right" sits on the left and moves the paddle left.
    struct Button {
        const char* picture;
        SelMenuHandler action;
        Vec2 at;
        Vec2 anchor;
        MenuItem** item;
        Menu** menu;
    };
    // The anchors pin the edge of each button that faces the paddle, x 220 on the left and 808 on
    // the right, so the squeeze and tilt of a press work about that edge. The item and menu
    // addresses let the loop below fill the level's own fields; pressPaddleButton needs the items.
    const Button buttons[] = {
        {"L13_Right.png", menu_selector(Lv_13_catch_Candy::fun_btn_LeftAction), {220, 193}, {1, 0.5f}, &m_leftItem,
         &m_leftMenu},
        {"L13_Left.png", menu_selector(Lv_13_catch_Candy::fun_btn_RightAction), {808, 193}, {0, 0.5f}, &m_rightItem,
         &m_rightMenu},
    };
    for (const Button& b : buttons) {
        MenuItemImage* item = KIVButtonImage::imageAdd(b.picture, b.picture, this, b.action);
        item->setScale(sx, sy);
        item->setAnchorPoint(b.anchor);
        KIVButton* menu = KIVButton::btnAdd(item, nullptr, ref::x(b.at.x), ref::y(b.at.y), nullptr);
        addChild(menu, 10);
        *b.item = item;
        *b.menu = menu;
        switchOffAtEnd(menu);  // a press under the panel would move the paddle
    }

    m_paddle = KIVImage::imageAdd(this, "L13_Paddle_1.png", ref::x(kPaddleStartX), ref::y(kPaddleY));
    m_paddle->setScale(sx, sy);
    reorderChild(m_paddle, 5);
    m_paddleFrames = KIVArray::create();
    for (int i = 1; i <= 8; ++i) m_paddleFrames->setObject(KIVString::stringWithFormat("L13_Paddle_%d.png", i));
    // The catch area is a separate sprite, a candy picture at half height, so the paddle's
    // changing frames do not alter it. It starts at the paddle's x and gets the same moves in
    // movePaddleTo; if the two came apart, catches would no longer match what the player sees.
    m_hitBox = KIVImage::imageAdd(this, "L13_Candy_1.png", ref::x(kPaddleStartX), ref::y(kPaddleY));
    m_hitBox->setScale(sx, 0.5f * sy);
    reorderChild(m_hitBox, 6);
    m_hitBox->setVisible(false);

    fun_Set_Character();

    // The picture number is just a start value, since launch draws a new one. The launch timers
    // use slots 1 to 3, so kSlots must not fall below 3.
    for (int i = 0; i < kSlots; ++i) {
        Sprite* candy = KIVImage::imageAdd(KIVString::stringWithFormat("L13_Candy_%d.png", i + 1)->c_str());
        candy->setScale(s);
        park(candy);
        addChild(candy, kCandyZ);
        m_candies[i] = candy;
    }
    m_clock = KIVImage::imageAdd("L13_Time.png");
    m_clock->setScale(sx, sy);
    // Near the top instead of the centre, so the clock swings like a pendulum. landsOnPaddle
    // compares the height of this same point, so changing the anchor also changes how late a clock
    // can be caught.
    m_clock->setAnchorPoint({0.5f, 0.8f});
    park(m_clock);
    addChild(m_clock, kCandyZ);

    buildBonusLabel();
    fun_SetToppanel();
    if (m_mouse) m_mouse->scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Breath), 1.0f);
    buildHint();
}

void Lv_13_catch_Candy::fun_CloudAction() {
    for (int i = 0; i < 3; ++i) addCloud();
}

void Lv_13_catch_Candy::addCloud() {
    // Each cloud draws its heights, pause and speed once and repeats them.
    const float startY = 360 + 310 * drawU();
    Sprite* cloud = KIVImage::imageAdd(this, "L13_Clouds.png", ref::x(-500), ref::y(startY));
    cloud->setScale(ref::s());
    reorderChild(cloud, 1);
    // The wait of 3 to 10 s comes at the start of each round: first at x -500, later at x 1300
    // where the last drift ended.
    const float pause = 3 + 7 * drawV();
    const float fromY = 360 + 310 * drawU();
    const float toY = 360 + 310 * drawU();
    const float seconds = 15 + 15 * drawV();
    // The zero-second move is a jump back to the left. Without it the second round would drift
    // from x 1300 to x 1300, and the cloud would stand still for good.
    cloud->runAction(KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVDelayTime::applyDelayTime(pause), KIVMoveTo::applyMove(0, ref::x(-200), ref::y(fromY)),
        KIVMoveTo::applyMove(seconds, ref::x(1300), ref::y(toY)), nullptr)));
}

void Lv_13_catch_Candy::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    p.bodyPosition = ref::pt(900, 390);
    p.tapTarget = this;
    p.tapSelector = menu_selector(Lv_13_catch_Candy::fun_CharacterAction);
    m_mouse = LevelMouse::create(this, p);
}

// Tapping the mouse changes nothing in this level; the empty handler is there as the target of
// p.tapSelector.
void Lv_13_catch_Candy::fun_CharacterAction(Ref*) {}

// Slots count from 1 here and in launch and catchCandy, while the arrays count from 0; a slot out
// of range gives null.
Sprite* Lv_13_catch_Candy::candy(int slot) const {
    return slot >= 1 && slot <= kSlots ? m_candies[slot - 1] : nullptr;
}

// --- start and launches -------------------------------------------------------------------------

void Lv_13_catch_Candy::startOnce() {
    // Touches and both buttons all come through here, so the flag keeps a second set of timers
    // from being started. The hasEnded test keeps a late touch from launching candies after the
    // result.
    if (m_started != 0 || hasEnded()) return;
    game_Start();
    m_started = 1;
    startClock();
}

void Lv_13_catch_Candy::game_Start() {
    // Called directly so that a candy flies at once instead of after the first interval. The three
    // intervals are drawn once and hold for the whole game: 1.7 to 2.0 s, 2.7 to 3.0 s and 3.7 to
    // 4.1 s.
    fun_CandyAction();
    const float every1 = 1.7f + 0.3f * drawV();
    const float every2 = 2.7f + 0.3f * drawV();
    const float every3 = 3.7f + 0.4f * drawV();
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_CandyAction), every1);
    // One call each: the first launch after its delay, then every interval.
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_CandyAction2), every2, kRepeatForever, 0.5f);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_CandyAction3), every3, kRepeatForever, 1.0f);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_Check_intersect));
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_ClockAction), kClockInterval);
}

void Lv_13_catch_Candy::fun_CandyAction(float) { launch(1); }

void Lv_13_catch_Candy::fun_CandyAction2(float) { launch(2); }

void Lv_13_catch_Candy::fun_CandyAction3(float) { launch(3); }

// A full flight takes at most 0.1 + 0.7 + 0.8 = 1.6 s, less than the shortest interval of 1.7 s. A
// catch adds up to 0.6 s, so a relaunch can cut a flight to the mouth short; the steps below
// therefore reset the candy completely.
void Lv_13_catch_Candy::launch(int slot) {
    Sprite* c = m_candies[slot - 1];
    // Makes the slot catchable again after the last flight's catch.
    m_caught[slot - 1] = 0;
    KIVImage::imageChange(c, KIVString::stringWithFormat("L13_Candy_%u.png", engine::arc4random() % 5 + 1)->c_str());
    // A spin or a mouth jump left from the last flight would stack on this one.
    c->stopAllActions();
    c->setPosition(ref::pt(kLaunchPoint.x, kLaunchPoint.y));
    c->runAction(spin());
    // Between 54 and 167, which spreads the bounce around the left dispenser at x 111.
    const float rimX = 54 + 113 * drawU();
    const float toRim = 0.4f + 0.3f * drawV();
    const float landX = 400 + 340 * drawU();
    const float height = 100 + 100 * drawU();
    const float toLand = 0.5f + 0.3f * drawV();
    // Two jumps: down to the rim at y 333, where the bounce sounds, then on to a landing point
    // below the frame. A missed candy thus leaves the picture by itself and needs no clean-up.
    // KIVShow undoes the KIVHide that ended a caught flight.
    c->runAction(KIVSequence::applySequence(
        KIVDelayTime::applyDelayTime(0.1f), KIVShow::create(),
        KIVJumpTo::applyJump(toRim, ref::x(rimX), ref::y(333), ref::y(100), 1),
        KIVCallFunc::create(this, callfunc_selector(Lv_13_catch_Candy::Sound_Candy_Bounce)),
        KIVJumpTo::applyJump(toLand, ref::x(landX), ref::y(-50), ref::y(height), 1), nullptr));
}

void Lv_13_catch_Candy::Sound_Candy_Bounce() { KIVSound::playEffect(kBounceSound); }

void Lv_13_catch_Candy::Sound_ratty_eat() { KIVSound::playEffect("ratty eat.mp3"); }

// --- catching ---------------------------------------------------------------------------------

bool Lv_13_catch_Candy::landsOnPaddle(const Sprite* s) const {
    // Visibility plays no part, so a parked or hidden sprite has to stay clear of the hit box. In
    // reference units, with the box at y 150, an overlapping candy at 210 counts and one at 190
    // does not.
    return s->boundingBox().intersectsRect(m_hitBox->boundingBox()) &&
           s->getPositionY() > m_hitBox->getPositionY() + ref::y(kCatchAbove);
}

void Lv_13_catch_Candy::fun_Check_intersect(float) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        // A caught candy is skipped because its flight to the mouth starts inside the catch area
        // and would count again on the next frame. Candies not yet launched are tested too.
        if (m_caught[slot - 1] != 0 || !landsOnPaddle(m_candies[slot - 1])) continue;
        catchCandy(slot);
        return;  // one catch a frame
    }
}

void Lv_13_catch_Candy::catchCandy(int slot) {
    Sprite* c = m_candies[slot - 1];
    Sound_Candy_Bounce();
    m_caught[slot - 1] = 1;
    fun_ProgressFill();
    // The fall must end before the jump to the mouth begins, or both would move the candy; the
    // spin is stopped with it and so has to be started again.
    c->stopAllActions();
    c->runAction(spin());
    // The flight lasts 0.3 to 0.6 s. The face is timed 0.1 s before its end, so the mouth opens
    // just ahead of the candy, and the eating sound follows on arrival.
    const float d = 0.3f + 0.3f * drawV();
    // On the level's clock: help's pause holds the face back with the flight.
    if (m_mouse) m_mouse->scheduleOnceOnClock(schedule_selector(MouseParts::Expression_Eat), d - 0.1f);
    c->runAction(KIVSequence::applySequence(
        KIVJumpTo::applyJump(d, ref::x(kMouth.x), ref::y(kMouth.y), ref::y(50), 1),
        KIVCallFunc::create(this, callfunc_selector(Lv_13_catch_Candy::Sound_ratty_eat)), KIVHide::create(), nullptr));
    m_paddle->runAction(KIVFrameAnimation::applyFrame(0.01f, m_paddleFrames.get()));
}

void Lv_13_catch_Candy::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    if (p >= 100) return;  // full: the score stops too
    ++Current_Level_Score;
    // From an empty bar, 20 catches reach 40 and 60 more reach 100, so the score gains 80 points
    // before both stop.
    cheeseBar().setPercentage(p + (p < 40 ? 2.f : 1.f));
}

void Lv_13_catch_Candy::fun_ClockAction(float) {
    // The swing repeats forever, so after a missed drop it is still running and has to be stopped
    // before a new one starts.
    m_clock->stopAllActions();
    m_clock->setPosition(ref::pt(310 + 410 * drawU(), 1000));
    m_clock->runAction(KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVRotateTo::applyRotate(0.5f, 20), KIVRotateTo::applyRotate(0.5f, 0), nullptr)));
    const float toX = 310 + 410 * drawU();
    // A fall takes 4 to 6 s; a kClockInterval shorter than that would snatch the clock back to the
    // top in mid-air.
    const float seconds = 4 + 2 * drawV();
    m_clock->runAction(
        KIVSequence::applySequence(KIVShow::create(), KIVMoveTo::applyMove(seconds, ref::x(toX), ref::y(-200)), nullptr));
    // Runs until a catch. After a miss it goes on, but a clock resting at y -200 lies below the
    // hit box and fails the height test.
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_13_catch_Candy::fun_Check_Clock_Intersect));
}

void Lv_13_catch_Candy::fun_Check_Clock_Intersect(float) {
    if (!landsOnPaddle(m_clock)) return;
    Sound_Candy_Bounce();
    if (m_mouse) m_mouse->Expression_Happy();
    // One catch per drop.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_13_catch_Candy::fun_Check_Clock_Intersect));
    addTime(kClockBonus);
    fun_1SecPlusAction(0);
    // Stopped before parking, because a fall still running would pull the clock away from its
    // parking place. The next drop's KIVShow makes it visible again.
    m_clock->stopAllActions();
    park(m_clock);
    m_clock->setVisible(false);
}

// --- the paddle -------------------------------------------------------------------------------

void Lv_13_catch_Candy::fun_btn_LeftAction(Ref*) {
    pressPaddleButton(m_leftItem, -1);
    // The step counts from the target, not from where the paddle is in its slide, so two quick
    // presses from x 500, with the stop far off, aim at 430 and then 360 and lose nothing.
    movePaddleTo(paddleTargetLeft(m_paddleTarget));
}

void Lv_13_catch_Candy::fun_btn_RightAction(Ref*) {
    pressPaddleButton(m_rightItem, 1);
    movePaddleTo(paddleTargetRight(m_paddleTarget));
}

void Lv_13_catch_Candy::pressPaddleButton(MenuItem* item, float degrees) {
    KIVSound::playEffect("more button.mp3");
    startOnce();
    const float sx = ref::sx(), sy = ref::sy();
    // A quick second press breaks off the first animation. The sequence ends on fixed values, full
    // scale and zero rotation, so the button comes to rest straight however often it is
    // interrupted.
    item->stopAllActions();
    item->runAction(KIVSequence::applySequence(
        KIVSpawn::applySpawn(KIVScaleTo::applyScale(0.1f, 0.95f * sx, sy), KIVRotateTo::applyRotate(0.1f, degrees),
                             nullptr),
        KIVSpawn::applySpawn(KIVScaleTo::applyScale(0.1f, sx, sy), KIVRotateTo::applyRotate(0.1f, 0), nullptr),
        nullptr));
}

void Lv_13_catch_Candy::movePaddleTo(float x) {
    // Moves stack, so a new press replaces the running move instead of adding
    // to it; the paddle's frame animation runs on.
    m_paddleTarget = x;
    for (Sprite* s : {m_paddle, m_hitBox}) {
        s->stopActionByTag(kPaddleMoveTag);
        // The sprite's own y is kept, so the slide is purely sideways.
        Action* move = KIVMoveTo::applyMove(kPaddleMoveSeconds, ref::x(x), s->getPositionY());
        move->setTag(kPaddleMoveTag);
        s->runAction(move);
    }
}

// --- touches and the end ------------------------------------------------------------------------

void Lv_13_catch_Candy::touchesBegan(const TouchList& touches, Event* event) {
    // The base class goes first because it stores the point that touchPoint() hands to the eyes
    // below.
    LevelFrame::touchesBegan(touches, event);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStart();
    }
    startOnce();
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_13_catch_Candy::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStart();
    }
    log("%f,%f", touchPoint().x, touchPoint().y);
}

// Lifting a finger just ends the eye tracking; the paddle and the timers do not depend on it.
void Lv_13_catch_Candy::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStop();
    }
}
