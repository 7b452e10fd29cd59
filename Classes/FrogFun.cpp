/*
 * Runs a hopping level in which the mouse stays in one column and the lane of stands slides under
 * it. A jump slides the lane left and schedules a check; if a stand is then in the column, the
 * landing scores, collects clocks and extends the lane, otherwise the mouse falls in and the lane
 * slides back one single step. Stands and clocks are found by tag, between a first tag that is
 * itself excluded and a next tag not yet used. m_jumpEnabled keeps jumps from overlapping, and the
 * scenery must be built before the river timer and the first jump move it.
 */
#include "FrogFun.h"

#include <iterator>

#include "Globals.h"
#include "KIVAction.h"
#include "KIVButton.h"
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

// Scenery, reference units.
constexpr float kStandY = 228;
constexpr float kClockY = 285;
constexpr int kStandZ = 6;
constexpr int kClockZ = 12;
constexpr int kButtonZ = 30;
// In reference units, so positions are converted with refX before they are compared with it.
constexpr float kRemoveBelowX = -500;  // stands and clocks past this go
constexpr Vec2 kTimePanel{146, 636};   // where a collected clock flies
constexpr Vec2 kBonusFrom{512, 310}, kBonusTo{512, 510};
constexpr float kRiverStep = 50;  // per 0.5 s
constexpr float kRiverStripWidth = 2048;
constexpr float kTileStep = 10;        // per jump
constexpr float kTileWrapMargin = 88;  // points past the window's width
constexpr int kClockChance = 12;       // one stand in twelve...
constexpr int kClockDraw = 9;          // ...the one that draws 9

// Stand pictures by the count of stands made, fifty of each.
const char* const kStandPictures[] = {"Lv2_Paddle.png", "froge_stand_White.png", "froge_stand_Green.png",
                                      "froge_stand_GrennDark.png", "froge_stand_Red.png"};
const char* const kLastStandPicture = "froge_stand.png";
// Stands 1 to 50 show the first picture, 51 to 100 the second, and from 251 on kLastStandPicture
// is used.
constexpr int kStandsPerPicture = 50;

const char* const kFallVoices[] = {"frog_better luck next time.mp3", "frog_come on you can do better.mp3",
                                   "frog_oh.mp3", "frog_ops you fall in the water.mp3",
                                   "frog_you falled down under water.mp3"};

// What one jump kind does: its length, how fast the lane slides, when the
// mouse comes down, and what a landing is worth.
struct JumpKind {
    float length;       // reference units
    float laneSeconds;  // the lane's slide
    float airSeconds;   // the mouse's hop and the landing check
    int points;
    float barStep;  // percent
};
// airSeconds must stay longer than laneSeconds: the landing check reads stand positions, and the
// lane has to be at rest by then. Both kinds leave 0.1 s between the two. Points and bar keep the
// same rate, 0.4 percent a point, so 250 points are worth a full bar whichever jumps earn them.
// jump() and land() index this table with kind - 1.
constexpr JumpKind kJumps[] = {
    {FrogFun::kSingleJump, 0.1f, 0.2f, 1, 0.4f},
    {FrogFun::kDoubleJump, 0.3f, 0.4f, 2, 0.8f},
};

// The level's frame pieces.
LevelConfig frogValues() {
    // The bonus label rises 200 units from the middle of the screen, while its particles burst at
    // kTimePanel, the spot where a collected clock arrives.
    LevelConfig c;
    c.level = FrogFun::kLevel;
    c.screenName = "FrogFun";
    c.clearsScore = false;                   // the level keeps its own score until the end
    c.clock.start = ClockStart::FirstTouch;  // or the first jump
    c.bonus.text = LanguageTexts::englishForOthers({"+3 \n Seconds", 0}, {"+3 \n Seconds", 0}, {"+3 \n segundos", 0},
                                                   {"+3 \n секунды", 0}, {"+3 \n 秒", 0});
    for (const char*& font : c.bonus.fonts) font = "impact_3";
    c.bonus.labelsAt = kBonusFrom;
    c.bonus.z[0] = 6;
    c.bonus.z[1] = 5;
    c.bonus.z[2] = 7;
    c.bonus.riseFrom = kBonusFrom;
    c.bonus.riseTo = kBonusTo;
    c.bonus.particleFile = "new_Frog_Small_Particle.plist";
    c.bonus.particleAt = kTimePanel;
    c.bonus.particleZ = 50;
    c.hint.picture = "Hint_2.png";
    const char* const english = "Jump as far as you can!\nuse single and double jump\nbuttons to hop.";
    c.hint.text = LanguageTexts::englishForOthers(
        {english, 40}, {english, 40},
        {"Saltar tan lejos como puedas\nutilizar única y doble salto\nbotones de salto.", 35},
        {"Перейти насколько вы можете!\nиспользовать единую и двойной прыжок\nКнопки прыгать.", 25},
        {"限りすることができますようにジャンプ!\nシングルとダブルジャンプを使用する\nボタンがホップする。", 25});
    c.hint.labelAtFirstPlay = {510, 530};
    c.hint.labelFromHelp = {510, 521};
    c.end.loopedSound = "magic stars.mp3";
    c.end.pauseOffAfterBest = true;  // the jump buttons go off when play stops
    return c;
}

// A fraction from 0 to 1 in single precision.
float unitFloat() { return static_cast<float>(engine::arc4random()) * (1.f / 4294967296.f); }

// The resting place of pictures that are not in use: the splash between falls, and clocks once
// collected.
Vec2 parkedPoint() { return ref::pt(kParkedX, kParkedY); }

}  // namespace

// --- creation --------------------------------------------------------------------------------

const char* FrogFun::standPicture(int n) {
    // Guards the index: a count far enough below 1 would give a negative band. Counts beyond the
    // last band fall through to kLastStandPicture.
    if (n < 1) return kStandPictures[0];
    const int band = (n - 1) / kStandsPerPicture;
    if (band < static_cast<int>(std::size(kStandPictures))) return kStandPictures[band];
    return kLastStandPicture;
}

Scene* FrogFun::scene() { return sceneOf<FrogFun>(); }

FrogFun* FrogFun::create() { return createWith<FrogFun>(); }

FrogFun::FrogFun() : LevelFrame(frogValues()) {}

// Both first tags are exclusive, so with next = first + 1 the ranges start out empty and the first
// stand gets kFirstStandTag + 1. m_collected has to be emptied with them: clock tags start over,
// and an old entry would make a new clock count as taken.
void FrogFun::setUpLevelState() {
    KIVSound::stopAllEffects();
    m_score = 0;
    m_jumpEnabled = true;
    m_lastJumpKind = 0;
    m_gameOver = false;
    m_firstStandTag = kFirstStandTag;
    m_nextStandTag = kFirstStandTag + 1;
    m_firstClockTag = kFirstClockTag;
    m_nextClockTag = kFirstClockTag + 1;
    m_standsMade = 0;
    m_collected.clear();
}

// The order matters. fun_RiverMove uses the strips that addScenery creates, the second
// fun_GenerateStand measures from the stand placed by the first, and the loop over the menus needs
// the pointers that addJumpButtons stores.
void FrogFun::buildLevel() {
    addScenery();
    KIVTimer::KIVSchedule(this, schedule_selector(FrogFun::fun_RiverMove), 0.5f);
    fun_GenerateStand();  // the first stand and the mouse
    fun_GenerateStand();  // the first batch
    addSplashAndRing();
    buildBonusLabel();
    addJumpButtons();
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_StartSound), 0.5f);
    fun_SetToppanel();
    for (Menu* menu : {m_jump1Menu.get(), m_jump2Menu.get()}) {
        guardUnderHint(menu);
        switchOffAtEnd(menu);
    }
    buildHint();
}

void FrogFun::addScenery() {
    addPicture("Lv2_sKY.jpg", ref::pt(512, 577), 4);
    // The sun's place is drawn anew for each build: x 312 to 667, y 608 to 694.
    const float a = unitFloat(), b = unitFloat();
    addPicture("Lv2_Sun.png", ref::pt(312 + 355 * a, 608 + 86 * b), 6);

    // Four tiles edge to edge, every other one mirrored so the seams match.
    float x = 0;
    // Anchored at the left edge, so x is where a tile begins and the next one starts at x plus the
    // scaled width. The number of tiles must stay even: when tile 0 wraps round behind tile 3, a
    // plain tile still follows a mirrored one.
    for (int i = 0; i < 4; ++i) {
        Sprite* tile = addPicture("LV2_Bg.png", Vec2(x, ref::y(384)), 6);
        tile->setAnchorPoint({0, 0.5f});
        tile->setFlipX(i % 2 == 1);
        m_tiles[i] = tile;
        x += tile->boundingBox().size.width;
    }

    fun_setCloud();
    addPicture("Lv2_wATER.png", ref::pt(512, 384), 4);
    fun_SetRiverAnimation();
}

// The position is in points, already converted by the caller; only the size is fitted here, with
// separate factors for width and height. The layer holds the sprite as its child, and the returned
// pointer is for further set-up.
Sprite* FrogFun::addPicture(const char* file, Vec2 at, int z) {
    Sprite* sprite = KIVImage::imageAdd(file);
    sprite->setPosition(at);
    sprite->setScale(ref::sx(), ref::sy());
    addChild(sprite, z);
    return sprite;
}

void FrogFun::fun_setCloud() {
    // Each cloud draws its two heights and its duration once, so it repeats the same path for the
    // whole level. It covers 2500 units in 30 to 60 seconds, about 42 to 83 units a second. The
    // move of length 0 puts it back at the left at the start of every round.
    for (int i = 0; i < 5; ++i) {
        Sprite* cloud = addPicture("Lv2_cLLOD.png", Vec2(), 5);
        const float y1 = 619 + 113 * unitFloat();
        const double d = 30 + 30 * (engine::arc4random() / 4294967295.0);
        const float y2 = 619 + 113 * unitFloat();
        cloud->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(0, ref::pt(-500, y1)), MoveTo::create(static_cast<float>(d), ref::pt(2000, y2)), nullptr)));
    }
}

void FrogFun::fun_SetRiverAnimation() {
    // The strips lie end to end at x 0, 2048 and 4096, anchored left, so fun_RiverMove can treat x
    // as a strip's left edge.
    for (int i = 0; i < 3; ++i) {
        Sprite* strip = addPicture("Frog_river_animtion.png", ref::pt(kRiverStripWidth * i, 217), 5);
        strip->setAnchorPoint({0, 0.5f});
        m_strips[i] = strip;
    }
}

void FrogFun::addSplashAndRing() {
    m_splash = addPicture("Frog_Down_Water_Anim1.png", parkedPoint(), 7);
    m_splashFrames = KIVArray::create();
    for (int i = 1; i <= 10; ++i)
        m_splashFrames->setObject(KIVString::stringWithFormat("Frog_Down_Water_Anim%d.png", i));

    // The frames run from Water_Ring_Anim11 to Water_Ring_Anim18, so the ring rests on the same
    // picture its animation ends with.
    m_ring = addPicture("Water_Ring_Anim18.png", ref::pt(512, 210), 5);
    m_ringFrames = KIVArray::create();
    for (int i = 1; i <= 8; ++i) m_ringFrames->setObject(KIVString::stringWithFormat("Water_Ring_Anim1%d.png", i));
}

// Builds both buttons from one table whose last two columns say which members keep the item and
// the menu. jump() later squashes the item, and buildLevel passes on the menu.
void FrogFun::addJumpButtons() {
    struct Button {
        const char* picture;
        SelMenuHandler action;
        float x;
        RefPtr<MenuItem>* item;
        RefPtr<Menu>* menu;
    };
    const Button buttons[] = {
        {"Lv2_1Step.png", menu_selector(FrogFun::fun_Jump1Action), 140, &m_jump1Item, &m_jump1Menu},
        {"Lv2_2Step.png", menu_selector(FrogFun::fun_Jump2Action), 884, &m_jump2Item, &m_jump2Menu},
    };
    for (const Button& b : buttons) {
        MenuItemImage* item = KIVButtonImage::imageAdd(b.picture, b.picture, this, b.action);
        item->setScale(ref::sx(), ref::sy());
        // Anchored at the bottom edge, so the squash in jump() presses the button down from above
        // while its foot stays put.
        item->setAnchorPoint({0.5f, 0});
        KIVButton* menu = KIVButton::btnAdd(item, this, ref::x(b.x), ref::y(102));
        reorderChild(menu, kButtonZ);
        *b.item = item;
        *b.menu = menu;
    }
}

// --- stands ------------------------------------------------------------------------------------

void FrogFun::addStand(float x, const char* picture) {
    Sprite* stand = addPicture(picture, Vec2(x, ref::y(kStandY)), kStandZ);
    stand->setTag(m_nextStandTag);
}

// The first call is special: with no mouse yet, it places one stand in the column and the mouse,
// and returns. Later calls append a batch of 1 to 5 stands on the right. As each landing calls
// this, at least one stand then lies ahead.
void FrogFun::fun_GenerateStand() {
    if (!m_mouse) {
        addStand(ref::x(kColumnX), standPicture(1));
        ++m_nextStandTag;
        m_standsMade = 1;
        MouseParams p = LevelMouse::levelParams(kLevel);
        p.bodyPosition = ref::pt(512, 318);
        m_mouse = LevelMouse::create(this, p);
        return;
    }
    m_batchSize = static_cast<int>(engine::arc4random() % 5) + 1;
    for (int i = 0; i < m_batchSize; ++i) {
        ++m_standsMade;
        // Read afresh for every stand, since the one just added becomes the next one's neighbour.
        // The lane must not be sliding here, or the distance would be measured from a passing
        // position.
        Sprite* last = stand(m_nextStandTag - 1);
        if (!last) log("LEVEL2: last stand %d is gone; the batch starts at the mouse", m_nextStandTag - 1);
        const float lastX = last ? last->getPositionX() : ref::x(kColumnX);
        // A batch opens with a double-jump gap and goes on in single steps. With three stands
        // after one at L, they stand at L + double, L + double + single and L + double + 2
        // singles.
        const float x = lastX + ref::x(i == 0 ? kDoubleJump : kSingleJump);
        addStand(x, standPicture(m_standsMade));
        // The draw runs from 1 to 12. The clock takes its stand's x, already in points, so the
        // same column test finds both, and it uses up a tag only when it is made.
        if (static_cast<int>(engine::arc4random() % kClockChance) + 1 == kClockDraw) {
            Sprite* clock = KIVImage::imageAdd("Lv2_tIMR.png");
            clock->setPosition(x, ref::y(kClockY));
            clock->setScale(ref::s());
            addChild(clock, kClockZ, m_nextClockTag++);
        }
        ++m_nextStandTag;
    }
}

// Moving the first tag up to the removed one keeps later scans short. This works because stands
// are made from left to right: whatever has a lower tag lies further left and went earlier.
void FrogFun::fun_RemoveStand() {
    for (int tag = m_firstStandTag + 1; tag < m_nextStandTag; ++tag) {
        Sprite* s = stand(tag);
        if (!s || refX(s) >= kRemoveBelowX) continue;
        removeChild(s, true);
        m_firstStandTag = tag;
    }
    for (int tag = m_firstClockTag + 1; tag < m_nextClockTag; ++tag) {
        Sprite* c = clock(tag);
        // Collected clocks are left out because their own action takes them to the parked point,
        // so their x no longer says how far the lane has moved. Clocks that the mouse jumped over
        // leave through here.
        if (!c || isCollected(tag) || refX(c) >= kRemoveBelowX) continue;
        removeChild(c, true);
        m_firstClockTag = tag;
    }
}

// Gives null for a tag whose stand has been removed, so callers test the result before using it.
Sprite* FrogFun::stand(int tag) const { return dynamic_cast<Sprite*>(getChildByTag(tag)); }

Sprite* FrogFun::clock(int tag) const { return dynamic_cast<Sprite*>(getChildByTag(tag)); }

float FrogFun::refX(const Node* node) { return node->getPositionX() / ref::sx(); }

// Two positions that went through scaling and sliding rarely match exactly, so one unit either
// side of the column still counts.
bool FrogFun::inColumn(const Node* node) {
    const float x = refX(node);
    return x > kColumnX - 1 && x < kColumnX + 1;
}

Sprite* FrogFun::standInColumn() const {
    for (int tag = m_firstStandTag + 1; tag < m_nextStandTag; ++tag)
        if (Sprite* s = stand(tag); s && inColumn(s)) return s;
    return nullptr;
}

// Slides all stands, and the clocks not yet collected, by the same distance, so a clock stays
// above its stand. dx is in reference units, negative to the left. The target is worked out now
// and not when the delay is over, so the lane must be at rest at the time of the call. A collected
// clock is passed over because the slide would disturb its flight to the panel.
void FrogFun::moveLane(float dx, float seconds, float delay) {
    auto slide = [&](Node* n) {
        const Vec2 to(n->getPositionX() + ref::x(dx), n->getPositionY());
        if (delay > 0)
            n->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(seconds, to), nullptr));
        else
            n->runAction(MoveTo::create(seconds, to));
    };
    for (int tag = m_firstStandTag + 1; tag < m_nextStandTag; ++tag)
        if (Sprite* s = stand(tag)) slide(s);
    for (int tag = m_firstClockTag + 1; tag < m_nextClockTag; ++tag)
        if (Sprite* c = clock(tag); c && !isCollected(tag)) slide(c);
}

// --- jumps -------------------------------------------------------------------------------------

void FrogFun::fun_Jump1Action(Ref*) { jump(1); }

void FrogFun::fun_Jump2Action(Ref*) { jump(2); }

// Starts a jump; kind must be 1 or 2. The mouse itself only hops on the spot while the lane moves
// left beneath it. Whether it lands is decided later, in fun_ShowMainFrog, and until then further
// taps are ignored.
void FrogFun::jump(int kind) {
    if (!m_jumpEnabled) return;
    const JumpKind& k = kJumps[kind - 1];
    m_lastJumpKind = kind;
    setLip("mouse_lip_happy.png");

    if (Node* item = (kind == 1 ? m_jump1Item : m_jump2Item).get()) {
        const float sx = ref::sx(), sy = ref::sy();
        item->stopAllActions();
        // Back to full size first, so a tap during the last squash does not start from a flattened
        // button.
        item->setScale(sx, sy);
        item->runAction(Sequence::create(ScaleTo::create(0.1f, sx, sy * 0.9f), ScaleTo::create(0.1f, sx, sy), nullptr));
    }
    // The id is shared with the splash sound of fall(), so a new jump also silences a splash still
    // playing.
    KIVSound::stopEffect(m_jumpSoundId);
    m_jumpSoundId = KIVSound::playEffect("ratty jumps front.mp3");
    fun_backGround_Move();
    startClock();  // the same start as the first touch's: once
    m_jumpEnabled = false;
    if (m_mouse) {
        m_mouse->stopAllActions();
        // A hop cut short could have left the mouse in mid-air. JumpBy with a zero offset returns
        // to its starting point, so it has to start from 0, 0.
        m_mouse->setPosition(0, 0);
        m_mouse->runAction(JumpBy::create(k.airSeconds, Vec2(0, 0), ref::y(80), 1));
    }
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_ShowMainFrog), k.airSeconds);
    moveLane(-k.length, k.laneSeconds);
}

void FrogFun::fun_ShowMainFrog(float) {
    if (standInColumn())
        land();
    else
        fall();
}

// Clearing m_lastJumpKind after scoring lets each jump count once. A double jump adds 2 points and
// 0.8 percent. New stands come after the clocks are collected, and those that have left the screen
// go last.
void FrogFun::land() {
    if (m_lastJumpKind == 1 || m_lastJumpKind == 2) {
        const JumpKind& k = kJumps[m_lastJumpKind - 1];
        cheeseBar().setPercentage(cheeseBar().percentage() + k.barStep);
        m_score += k.points;
    }
    m_lastJumpKind = 0;
    setLip("mouse_lip_normal.png");
    m_jumpEnabled = true;
    playRing();
    dipStandInColumn();
    collectClocksInColumn();
    fun_GenerateStand();
    fun_RemoveStand();
}

// No points and no new stands, but play goes on. The voice follows at 0.5 s; at 2.0 s the mouse
// shows again below its place and the lane begins to slide back; at 2.1 s the lane rests, at 2.2 s
// the mouse is up, and at 2.3 s the stand under it is checked. These times depend on each other
// and must be changed together.
void FrogFun::fall() {
    setLip("mouse_lip_sad.png");
    KIVSound::stopEffect(m_jumpSoundId);
    m_jumpSoundId = KIVSound::playEffect("fall in water.mp3");
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_Frog_In_Water), 0.5f);
    m_jumpEnabled = false;
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_TapOn), kFallSeconds);

    if (m_splash && m_splashFrames) {
        m_splash->setPosition(ref::pt(512, 280));
        // The splash is parked again afterwards, so one sprite serves every fall.
        m_splash->runAction(Sequence::create(KIVFrameAnimation::applyFrame(0.15f, m_splashFrames.get()),
                                             Place::create(parkedPoint()), nullptr));
    }
    if (m_mouse) {
        m_mouse->stopAllActions();
        m_mouse->runAction(Sequence::create(
            Hide::create(), DelayTime::create(2.0f), Show::create(), Place::create(Vec2(0, ref::y(-100))),
            JumpTo::create(0.2f, Vec2(0, 0), ref::y(100), 1), Place::create(Vec2(0, 0)), nullptr));
    }
    // Always one single step to the right, after a failed double jump too. After a failed single
    // jump this brings the lane back to where it was.
    moveLane(kSingleJump, 0.1f, 2.0f);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_Check_Back_Coin_Time), 2.3f);
}

// The landing effects without the score: a clock above the stand that slid back is still
// collected.
void FrogFun::fun_Check_Back_Coin_Time(float) {
    playRing();
    dipStandInColumn();
    collectClocksInColumn();
}

void FrogFun::fun_TapOn(float) { m_jumpEnabled = true; }

void FrogFun::playRing() {
    if (m_ring && m_ringFrames) m_ring->runAction(KIVFrameAnimation::applyFrame(0.05f, m_ringFrames.get()));
}

// The negative height makes the hop a dip of 5 units that ends at the starting height, so repeated
// landings do not sink the stand.
void FrogFun::dipStandInColumn() {
    if (Sprite* s = standInColumn()) s->runAction(JumpBy::create(0.1f, Vec2(0, 0), ref::y(-5), 1));
}

// --- clocks ------------------------------------------------------------------------------------

void FrogFun::collectClocksInColumn() {
    for (int tag = m_firstClockTag + 1; tag < m_nextClockTag; ++tag)
        if (Sprite* c = clock(tag); c && !isCollected(tag) && inColumn(c)) collect(c);
}

// The tag is recorded first; from then on the lane slide, the clean-up and the column check all
// pass this clock over, so it pays out once.
void FrogFun::collect(Sprite* c) {
    m_collected.insert(c->getTag());
    KIVSound::playEffect("frog_time increase.mp3");
    // At 0 nothing is added, so a clock taken at the very end does not bring the time back.
    if (time() > 0) setTime(time() + 3);
    c->stopAllActions();
    c->runAction(Sequence::create(MoveTo::create(0.3f, ref::pt(kTimePanel.x, kTimePanel.y)), Hide::create(),
                                  Place::create(parkedPoint()), nullptr));
    // Timed to the clock's flight of 0.3 s: the panel shows the new time and the burst plays as it
    // arrives.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(FrogFun::fun_ResertTimerParticle), 0.3f);
    bonusLabel().riseAlongPath(0);
}

void FrogFun::fun_ResertTimerParticle(float) {
    // The level may end while the clock is in flight, and then the panel is left as it is.
    if (m_gameOver) return;
    showTime();
    bonusLabel().burst().restart();
}

// --- scenery in motion -------------------------------------------------------------------------

void FrogFun::fun_RiverMove(float) {
    for (auto& strip : m_strips)
        strip->runAction(MoveTo::create(0.5f, Vec2(strip->getPositionX() - ref::x(kRiverStep), strip->getPositionY())));
    // A strip whose left edge is at -2048 or further has left the window and goes behind its left
    // neighbour, counted in a ring: (i + 2) % 3 gives strip 2 for strip 0. After 41 steps strip 0
    // is at -2050 and strip 2 at 2046, so strip 0 moves to 4094.
    for (int i = 0; i < 3; ++i) {
        Sprite* strip = m_strips[i].get();
        if (refX(strip) > -kRiverStripWidth) continue;
        const Sprite* before = m_strips[(i + 2) % 3].get();
        strip->setPositionX(before->getPositionX() + ref::x(kRiverStripWidth));
    }
}

// Moves the hills by the same 10 units for either kind of jump, far less than the stands, which
// gives depth.
void FrogFun::fun_backGround_Move() {
    for (auto& tile : m_tiles)
        tile->runAction(MoveTo::create(0.2f, Vec2(tile->getPositionX() - ref::x(kTileStep), tile->getPositionY())));
    // In points, unlike the river's limit: a window 1024 points wide gives -1112. A tile must not
    // be wider than this distance, or it would still be in view when it wraps.
    const float wrapAt = -(ref::win().width + kTileWrapMargin);
    for (int i = 0; i < 4; ++i) {
        Sprite* tile = m_tiles[i].get();
        if (tile->getPositionX() > wrapAt) continue;
        const Sprite* before = m_tiles[(i + 3) % 4].get();
        // Uses the neighbour's scaled width, as addScenery does, so the tiles stay edge to edge.
        tile->setPositionX(before->getPositionX() + before->boundingBox().size.width);
    }
}

// --- sounds, face and eyes ---------------------------------------------------------------------

void FrogFun::fun_StartSound(float) { KIVSound::playEffect("frog_hey collect the coins.mp3"); }

// Stops the previous remark first, so two falls in quick succession do not talk over each other.
void FrogFun::fun_Frog_In_Water(float) {
    KIVSound::stopEffect(m_voiceId);
    m_voiceId = KIVSound::playEffect(kFallVoices[engine::arc4random() % std::size(kFallVoices)]);
}

void FrogFun::setLip(const char* picture) {
    if (m_mouse && m_mouse->lip) KIVImage::imageChange(m_mouse->lip, picture);
}

// Called on touch and on every move, handing the mouse the current point each time so the eyes
// keep following the finger.
void FrogFun::fun_EyeRotateStart() {
    if (!m_mouse) return;
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
}

void FrogFun::fun_EyeRotateStop() {
    if (m_mouse) m_mouse->fun_EyeRotateStop();
}

void FrogFun::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    log("Frog");
    fun_EyeRotateStart();
}

void FrogFun::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    fun_EyeRotateStart();
}

void FrogFun::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    fun_EyeRotateStop();
}

// --- end ---------------------------------------------------------------------------------------

void FrogFun::onLevelEnd() {
    m_gameOver = true;
    Current_Level_Score = m_score;
    log("%d", storedInteger(bestScoreKey(kLevel)));
}
