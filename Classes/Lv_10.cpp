/*
 * Runs a lane-driving level from a few repeating timers that start with the first touch or lane
 * press. A spawn timer queues hurdles and pickups as records with a fixed road position; each
 * scroll step moves the tiles and sprites, advances m_travelled, turns records that came near into
 * sprites and removes those that passed. A faster timer tests the sprites against the car in its
 * current lane, and a slower one turns passed hurdles into the score. The tag runs tie these
 * together: spawning, scrolling, hit tests and scoring find objects by tag, so tags must stay
 * consecutive for each kind.
 */
#include "Lv_10.h"

#include <cmath>
#include <cstdio>
#include <limits>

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

const char* const kDrivingSound = "new_driving.mp3";
const char* const kButtonSound = "more button.mp3";

// Lane line index 0 (top) .. 2 (bottom): where spawned objects run.
constexpr float kLaneLines[3] = {605, 455, 300};
// Car lane 1 (bottom) .. 3 (top): the lane line the car meets; an object
// is in the car's lane when its y lies strictly within one unit of it.
constexpr float kLaneBands[3] = {300, 455, 605};
constexpr float kBandHalfWidth = 1;

// The car climbs or drops this much per lane; the tyres and the shadow hang
// below it.
constexpr float kLaneRise = 140;
constexpr float kFrontTyreBelowCar = 79;
constexpr float kBackTyreBelowCar = 80;
constexpr float kShadowBelowCar = 80;

constexpr float kRoadStep = 200;      // units per normal scroll step
constexpr float kBoostedStep = 220;   // units per boosted step
// Slightly longer than kScrollInterval (0.19 s), so a step's move is still running when the next
// one starts and the road does not pause between them.
constexpr float kStepMoveSeconds = 0.2f;
// A tile this far left (points beyond one frame width) goes to the back.
constexpr float kTileRecycleSlack = 88;

// Each spawn puts a hurdle 1400 units further out, while the road moves only about 210 units in
// the same 0.2 s, so spawning stays ahead of the road and the queue of records grows during a run.
constexpr float kSpawnInterval = 0.2f;
constexpr float kCheckInterval = 0.1f;
constexpr float kFillInterval = 0.5f;
constexpr float kHurdleSpacing = 1400;
// Just inside kAheadHorizon (2048), so the first hurdle becomes a sprite as soon as it is spawned.
constexpr float kFirstHurdleX = 2024;
// Clocks and arrows land this far beyond the newest hurdle, plus up to kPickupSpread.
constexpr float kPickupAhead = 200;
// Pickups land 200 to just under 800 units past the newest hurdle, so they fall short of the next
// one at 1400.
constexpr float kPickupSpread = 600;

// Above the road layer (1) and below the car's parts (8 to 10); kHitZ lifts an object that was hit
// in front of the car.
constexpr int kObjectZ = 3;
constexpr int kHitZ = 15;
constexpr float kBonusRise = 100;  // the "+4" label rises this far from the clock
constexpr float kCrashDrop = 100;  // a crashed hurdle drops out of its lane

// engine::arc4random()·2^-32: [0, 1).
double unitDraw() { return engine::arc4random() * (1.0 / 4294967296.0); }

// Settings handed to the LevelFrame constructor. ClockStart::ByLevel goes with the startClock()
// call in fun_Start_game.
LevelConfig laneValues() {
    LevelConfig c;
    c.level = Lv_10::kLevel;
    c.screenName = "Lv10";
    c.clock.start = ClockStart::ByLevel;  // the first touch or lane press starts the game
    c.bonus = BonusValues::topCentre(25);
    c.bonus.text = LanguageTexts::creationForOthers({"+4 \n Seconds", 0}, {"+4 \n Seconds", 0},
                                                    {"+4 \n segundos", 0}, {"+4 \n секунды", 0},
                                                    {"+4 \n 秒", 0});
    c.hint.picture = "Hint_10.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Drive as far as you can!\nTap the buttons to change lanes.", 30},
        {"Drive as far as you can!\nTap the buttons to change lanes.", 35},
        {"Conducir tan lejos como puedas!\nToque los botones para cambiar de carril.", 25},
        {"Привод, как далеко, как вы можете!\nНажмите на кнопки, чтобы перестроиться в другой ряд.", 20},
        {"限りすることができますようにドライブ!\n車線を変更するボタンをタップします。", 25});
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.hint.parkedAt = {-kParkedX, kParkedY};
    c.end.unscheduleAll = true;
    c.end.pauseOffAfterBest = true;
    c.end.helpOffAfterBest = true;
    return c;
}

// Spent clocks and arrows wait here, left of everything, until trimmed.
Vec2 spentPoint() { return ref::pt(-kParkedX, kParkedY); }

}  // namespace

// --- the level -------------------------------------------------------------------------------

float Lv_10::laneBandY(int lane) { return lane >= 1 && lane <= 3 ? kLaneBands[lane - 1] : kLaneBands[0]; }

// An index out of range falls back to the bottom line, as laneBandY does for a lane out of range.
// Car lane n meets line index 3 - n: lane 1 and index 2 are both 300.
float Lv_10::laneLineY(int index) { return index >= 0 && index <= 2 ? kLaneLines[index] : kLaneLines[2]; }

Scene* Lv_10::scene() { return sceneOf<Lv_10>(); }

Lv_10* Lv_10::create() { return createWith<Lv_10>(); }

Lv_10::Lv_10() : LevelFrame(laneValues()) {}

// Each tag run starts empty, with first, next and made all at its base. m_newestHurdleRoadX needs
// no reset, because the hurdle spawned in buildLevel sets it.
void Lv_10::setUpLevelState() {
    m_gameStarted = false;
    m_lane = 1;
    m_hurdles = {kHurdleTagBase, kHurdleTagBase, kHurdleTagBase};
    m_clocks = {kClockTagBase, kClockTagBase, kClockTagBase};
    m_arrows = {kArrowTagBase, kArrowTagBase, kArrowTagBase};
    m_ahead.clear();
    m_travelled = 0;
    m_hurdlesRemoved = 0;
}

// The first hurdle must be made here: fun_Generate_Pattern places each new one relative to the
// newest. It stands on line index 2, the bottom lane, where the car also starts.
void Lv_10::buildLevel() {
    buildRoad();
    fun_Set_Character();
    buildCar();
    buildButtons();
    char picture[32];
    std::snprintf(picture, sizeof picture, "L10_Hurdle_%u.png", (engine::arc4random() & 3u) + 1u);
    spawn(RoadObject::Hurdle, picture, ref::x(kFirstHurdleX), kLaneLines[2]);
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

// Lays four tiles edge to edge. The anchor is at the left edge, so a tile's x is where it begins,
// and adding the scaled width gives the start of the next one.
void Lv_10::buildRoad() {
    m_world = Layer::create();
    addChild(m_world, 1);
    float x = 0;
    for (int i = 0; i < 4; ++i) {
        Sprite* tile = KIVImage::imageAdd("L10_IPad.jpg");
        tile->setScale(ref::sx(), ref::sy());
        tile->setAnchorPoint({0, 0.5f});
        tile->setFlipX(i % 2 == 1);  // tiles 2 and 4 mirrored, so the seams match
        tile->setPosition(x, ref::y(384));
        m_world->addChild(tile, 6);
        m_tiles[i] = tile;
        x += tile->boundingBox().size.width;
    }
}

void Lv_10::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    p.bodyPosition = ref::pt(300, 400);
    p.tapTarget = this;
    p.tapSelector = menu_selector(Lv_10::fun_CharacterAction);
    m_mouse = LevelMouse::create(this, p);
}

void Lv_10::fun_CharacterAction(Ref*) {}

// The starting heights match the offsets changeLane uses later: 355 - 79 = 276 for the front tyre,
// 355 - 80 = 275 for the back tyre and the shadow. Change them together, or the parts jump at the
// first lane change.
void Lv_10::buildCar() {
    const float sx = ref::sx(), sy = ref::sy(), s = ref::s();
    m_car = KIVImage::imageAdd(this, "L10_Car.png", ref::x(290), ref::y(355));
    m_car->setScale(sx, sy);
    reorderChild(m_car, 10);
    m_frontTyre = KIVImage::imageAdd(this, "L10_Tyre.png", ref::x(355), ref::y(276));
    m_frontTyre->setScale(s);
    reorderChild(m_frontTyre, 10);
    m_backTyre = KIVImage::imageAdd(this, "L10_Tyre.png", ref::x(228), ref::y(275));
    m_backTyre->setScale(s);
    reorderChild(m_backTyre, 9);
    m_shadow = KIVImage::imageAdd(this, "L10_Shadow.png", ref::x(228), ref::y(275));
    m_shadow->setScale(sx, sy);
    reorderChild(m_shadow, 8);
}

// The table carries pointers to the members to fill, so one loop builds both buttons. They stand
// 140 units from either side of a 1024-unit frame.
void Lv_10::buildButtons() {
    struct Button {
        const char* picture;
        SelMenuHandler action;
        float x;
        MenuItem** item;
        Menu** menu;
    };
    const Button buttons[] = {
        {"L10_Up.png", menu_selector(Lv_10::fun_btn_UpAction), 140, &m_upItem, &m_upMenu},
        {"L10_Down.png", menu_selector(Lv_10::fun_btn_DownAction), 884, &m_downItem, &m_downMenu},
    };
    for (const Button& b : buttons) {
        MenuItemImage* item = KIVButtonImage::imageAdd(b.picture, b.picture, this, b.action);
        item->setScale(ref::sx(), ref::sy());
        // Anchored at the bottom edge, so the squeeze in changeLane lowers the top and leaves the
        // foot where it is.
        item->setAnchorPoint({0.5f, 0});
        KIVButton* menu = KIVButton::btnAdd(item, nullptr, ref::x(b.x), ref::y(80), nullptr);
        addChild(menu, 30);
        *b.item = item;
        *b.menu = menu;
        // A press under the panel would move the car and restart the loop.
        switchOffAtEnd(menu);
    }
}

// --- start and scroll --------------------------------------------------------------------------

void Lv_10::fun_Start_game() {
    // Both callers set m_gameStarted before calling, which keeps the timers from being set up
    // twice. After the end, a first touch starts nothing.
    if (hasEnded()) return;
    m_drivingSound = KIVSound::playEffect(kDrivingSound, true);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_backGround_Move), kScrollInterval);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_Generate_Pattern), kSpawnInterval);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_Check_InterSect), kCheckInterval);
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_ProgressFill), kFillInterval);
    startClock();
    spinTyres();
}

// A quarter turn every 0.1 s, or 2.5 turns a second. Stopping a tyre's actions ends the spin, so
// changeLane calls this again after it does so.
void Lv_10::spinTyres() {
    for (Sprite* tyre : {m_frontTyre, m_backTyre})
        tyre->runAction(KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(0.1f, 90)));
}

void Lv_10::fun_backGround_Move(float) { scrollStep(kRoadStep); }

void Lv_10::fun_SpeedAction(float) { scrollStep(kBoostedStep); }

// Runs once, kBoostSeconds after the last arrow. Only the boosted timer is stopped; the normal
// step is scheduled again to carry on by itself.
void Lv_10::fun_Reset_Speed(float) {
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_10::fun_SpeedAction));
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_backGround_Move), kScrollInterval);
}

// Sprites glide by dx, while records stay untouched and come nearer because m_travelled grows by
// the same dx. It must grow before bringIntoReach, which compares against it. With a scale of 1, a
// record at roadX 3424 is at 2224 after six steps of 200 and at 2024 after the seventh, where it
// becomes a sprite.
void Lv_10::scrollStep(float distance) {
    const float dx = distance * ref::sx();
    for (Sprite* tile : m_tiles)
        tile->runAction(KIVMoveTo::applyMove(kStepMoveSeconds, tile->getPositionX() - dx, tile->getPositionY()));
    recycleTiles();
    for (RoadObject kind : {RoadObject::Hurdle, RoadObject::Clock, RoadObject::Arrow}) {
        const TagRun& r = run(kind);
        for (int tag = r.first; tag < r.made; ++tag)
            if (Sprite* o = object(tag))
                o->runAction(KIVMoveTo::applyMove(kStepMoveSeconds, o->getPositionX() - dx, o->getPositionY()));
    }
    m_travelled += dx;
    bringIntoReach();
    trimPassedObjects();
}

// The tiles form a ring: the one before tile i is (i + 3) % 4, so tile 0 follows tile 3. With a
// scale of 1, a tile whose left edge is at -1112 or less is placed right after its predecessor.
void Lv_10::recycleTiles() {
    const float limit = -(1024 * ref::sx() + kTileRecycleSlack);
    for (int i = 0; i < 4; ++i) {
        if (m_tiles[i]->getPositionX() > limit) continue;
        const Sprite* before = m_tiles[(i + 3) % 4];
        m_tiles[i]->setPositionX(before->getPositionX() + before->boundingBox().size.width);
    }
}

// --- objects on the road -------------------------------------------------------------------------

Lv_10::TagRun& Lv_10::run(RoadObject kind) {
    return kind == RoadObject::Hurdle ? m_hurdles : kind == RoadObject::Clock ? m_clocks : m_arrows;
}

const Lv_10::TagRun& Lv_10::run(RoadObject kind) const {
    return kind == RoadObject::Hurdle ? m_hurdles : kind == RoadObject::Clock ? m_clocks : m_arrows;
}

// The objects are children of the level itself and are found by tag alone. A tag without a child,
// or with a child that is no Sprite, gives nullptr.
Sprite* Lv_10::object(int tag) const { return dynamic_cast<Sprite*>(getChildByTag(tag)); }

// Looks for a sprite first, then through the waiting records. The NaN for a missing object
// compares unequal to everything, itself included, so callers need std::isnan.
float Lv_10::objectX(int tag) const {
    if (const Sprite* o = object(tag)) return o->getPositionX();
    for (const AheadObject& a : m_ahead)
        if (a.tag == tag) return a.roadX - m_travelled;
    return std::numeric_limits<float>::quiet_NaN();
}

// x is in points and counted from the current view, laneY in reference units. Adding m_travelled
// makes x a fixed road position: an object at 3424 after 1000 points of travel is stored as 4424.
// Even a near object passes through the queue, so tags and sprites keep the same order.
void Lv_10::spawn(RoadObject kind, const std::string& picture, float x, float laneY) {
    const int tag = run(kind).next++;
    if (kind == RoadObject::Hurdle) m_newestHurdleRoadX = x + m_travelled;
    m_ahead.push_back({kind, tag, picture, x + m_travelled, ref::y(laneY)});
    bringIntoReach();
}

void Lv_10::bringIntoReach() {
    // Records leave in the order they were made, so each kind's sprites keep
    // consecutive tags.
    const float horizon = ref::x(kAheadHorizon);
    // Only the front record is tested, so a nearer one behind it has to wait. An arrow 200 units
    // past a hurdle, queued after a clock 800 past it, enters with the clock, about 600 units
    // inside the horizon and still right of the 1024-unit frame.
    while (!m_ahead.empty() && m_ahead.front().roadX - m_travelled <= horizon) {
        // A copy, because pop_front destroys the record while its fields are still needed.
        const AheadObject o = m_ahead.front();
        m_ahead.pop_front();
        addObjectSprite(o.kind, o.tag, o.picture, {o.roadX - m_travelled, o.y});
    }
}

void Lv_10::addObjectSprite(RoadObject kind, int tag, const std::string& picture, Vec2 at) {
    // Advanced before the picture is loaded, so a tag whose sprite could not be built still counts
    // as handled, and the trimming steps over it.
    run(kind).made = tag + 1;
    Sprite* o = KIVImage::imageAdd(picture);
    if (!o) {
        log("LEVEL10: object %d not built", tag);
        return;
    }
    if (kind == RoadObject::Clock)
        o->setScale(ref::s());
    else
        o->setScale(ref::sx(), ref::sy());
    o->setPosition(at);
    addChild(o, kObjectZ, tag);
}

// Works from the oldest tag and stops at the first sprite still within reach, so first .. made - 1
// stays one unbroken run. An object that has already passed waits until the older ones of its kind
// are gone.
void Lv_10::trimPassedObjects() {
    const float limit = -ref::x(kTrimBehind);
    for (RoadObject kind : {RoadObject::Hurdle, RoadObject::Clock, RoadObject::Arrow}) {
        TagRun& r = run(kind);
        while (r.first < r.made) {
            Sprite* o = object(r.first);
            if (o && o->getPositionX() >= limit) break;
            if (o) removeChild(o, true);
            if (kind == RoadObject::Hurdle) ++m_hurdlesRemoved;
            ++r.first;
        }
    }
}

// Needs at least one hurdle to have been made. A sprite gives its actual position, which may be
// partway through a move; a hurdle still waiting gives its road position less the travel.
float Lv_10::newestHurdleX() const {
    if (const Sprite* newest = object(m_hurdles.next - 1)) return newest->getPositionX();
    return m_newestHurdleRoadX - m_travelled;
}

// Spawns one hurdle per call and perhaps pickups. The hurdle goes first because the pickups are
// measured from it. The distance and lane of a pickup are drawn only when it appears, so a call
// uses from four to eight random numbers.
void Lv_10::fun_Generate_Pattern(float) {
    const float sx = ref::sx();
    // The draws come in this order: lane, picture, then per pickup its
    // chance, its distance and its lane.
    const uint32_t a = engine::arc4random();
    char picture[32];
    std::snprintf(picture, sizeof picture, "L10_Hurdle_%u.png", (engine::arc4random() & 3u) + 1u);
    spawn(RoadObject::Hurdle, picture, newestHurdleX() + kHurdleSpacing * sx, kLaneLines[a % 3]);

    const uint32_t m = engine::arc4random();
    // One remainder in six, so about every sixth hurdle brings a clock. A unitDraw of 0.5 puts it
    // 0.5 * 600 + 200 = 500 units past the hurdle.
    if (m % 6 == 2) {
        const float x = newestHurdleX() + sx * static_cast<float>(unitDraw() * kPickupSpread + kPickupAhead);
        spawn(RoadObject::Clock, "L10_Watch.png", x, kLaneLines[engine::arc4random() % 3]);
    }
    const uint32_t o = engine::arc4random();
    // Two of eight values, so about one hurdle in four brings an arrow, independently of the
    // clock.
    if ((o & 7) == 2 || (o & 7) == 5) {
        const float x = newestHurdleX() + sx * static_cast<float>(unitDraw() * kPickupSpread + kPickupAhead);
        spawn(RoadObject::Arrow, "L10_aRROW.png", x, kLaneLines[engine::arc4random() % 3]);
    }
}

// --- collisions --------------------------------------------------------------------------------

bool Lv_10::inCarLane(const Sprite* o) const {
    const float band = laneBandY(m_lane);
    const float y = o->getPositionY();
    // The limits are exclusive: in lane 2 only a y between 454 and 456 passes. An object in
    // another lane is no hit, even where its box overlaps the car's.
    if (y <= ref::y(band - kBandHalfWidth) || y >= ref::y(band + kBandHalfWidth)) return false;
    return m_car->boundingBox().intersectsRect(o->boundingBox());
}

// Tags are tried oldest first, and records beyond the horizon are left out. One object of a kind
// is returned per check; a second one has to wait for the next check.
Sprite* Lv_10::firstHit(RoadObject kind) const {
    const TagRun& r = run(kind);
    for (int tag = r.first; tag < r.made; ++tag)
        if (Sprite* o = object(tag); o && inCarLane(o)) return o;
    return nullptr;
}

// The hurdle comes before the arrow, so when both are met in one check, the crash ends the old
// boost and the arrow then starts a new one.
void Lv_10::fun_Check_InterSect(float) {
    if (Sprite* hurdle = firstHit(RoadObject::Hurdle)) crashInto(hurdle);
    if (Sprite* clock = firstHit(RoadObject::Clock)) pickUpClock(clock);
    if (Sprite* arrow = firstHit(RoadObject::Arrow)) pickUpArrow(arrow);
}

void Lv_10::crashInto(Sprite* hurdle) {
    KIVSound::playEffect("accident.mp3");
    m_mouse->Expression_sad();
    // Stops the unfinished scroll move, which would otherwise set the position along with the
    // drop. The drop takes 605, 455 and 300 to 505, 355 and 200, none of them within a unit of a
    // lane line.
    hurdle->stopAllActions();
    reorderChild(hurdle, kHitZ);
    // It drops below the band, so it is hit once; later steps still scroll it.
    hurdle->runAction(KIVSpawn::applySpawn(
        KIVRotateTo::applyRotate(0.5f, 180),
        KIVMoveTo::applyMove(0.1f, hurdle->getPositionX(), hurdle->getPositionY() - ref::y(kCrashDrop)), nullptr));
    // A crash ends a boost at once.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_10::fun_SpeedAction));
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_backGround_Move), kScrollInterval);
}

void Lv_10::pickUpClock(Sprite* clock) {
    KIVSound::playEffect("time collect.mp3");
    m_mouse->Expression_Happy();
    clock->stopAllActions();
    reorderChild(clock, kHitZ);
    // Read before the clock is sent away, because the burst and the rising label start where it
    // was met.
    const Vec2 at = clock->getPosition();
    const Vec2 spent = spentPoint();
    // Hiding alone would not be enough: inCarLane looks at the position and not at visibility, so
    // the clock also has to leave the car's box.
    clock->runAction(KIVSequence::applySequence(KIVHide::create(), KIVMoveTo::applyMove(0, spent.x, spent.y), nullptr));
    addTime(kClockBonus);
    if (ParticleSystem* burst = bonusLabel().burst().system()) burst->setPosition(at);
    bonusLabel().burst().restart();
    bonusLabel().rise(0, at, at + Vec2(0, ref::y(kBonusRise)));
}

void Lv_10::pickUpArrow(Sprite* arrow) {
    m_mouse->Expression_Happy();
    arrow->stopAllActions();
    reorderChild(arrow, kHitZ);
    const Vec2 spent = spentPoint();
    arrow->runAction(KIVSequence::applySequence(KIVHide::create(), KIVMoveTo::applyMove(0, spent.x, spent.y), nullptr));
    // Takes one boosted step at once instead of waiting for the timer's first interval.
    fun_SpeedAction(0);
    // The normal step is not unscheduled, so both run during a boost and the road covers 200 + 220
    // = 420 units every 0.19 s.
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_10::fun_SpeedAction), kScrollInterval);
    // A pending reset would keep its old time, so a second arrow re-arms it:
    // the boost lasts until 5 s after the last arrow.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_10::fun_Reset_Speed));
    // With arrows at 10 s and 12 s, the first reset, due at 15 s, is dropped and the boost ends at
    // 17 s.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_10::fun_Reset_Speed), kBoostSeconds);
}

// --- score -------------------------------------------------------------------------------------

void Lv_10::fun_ProgressFill(float) {
    int score = m_hurdlesRemoved;
    for (int tag = m_hurdles.first; tag < m_hurdles.made; ++tag)
        if (const Sprite* o = object(tag); o && o->getPositionX() < 0) ++score;
    Current_Level_Score = score;
    log("%d", score);
    cheeseBar().setPercentage(static_cast<float>(score));
}

// --- lanes ---------------------------------------------------------------------------------------

void Lv_10::fun_btn_UpAction(Ref*) { changeLane(+1, m_upItem); }

void Lv_10::fun_btn_DownAction(Ref*) { changeLane(-1, m_downItem); }

// Shared by both buttons, with step +1 for up and -1 for down. The first press starts the game
// even when the car cannot move that way, as with Down in lane 1; such a press plays no button
// sound and moves nothing.
void Lv_10::changeLane(int step, MenuItem* item) {
    if (!m_gameStarted) {
        m_gameStarted = true;
        fun_Start_game();
    }
    if (step > 0 ? m_lane >= 3 : m_lane <= 1) return;
    KIVSound::playEffect(kButtonSound);
    restartDrivingSound();

    const float sx = ref::sx(), sy = ref::sy();
    // Back to full size first, so a quick second press does not start from a half-squeezed button.
    item->stopAllActions();
    item->setScale(sx, sy);
    item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, sx, 0.9f * sy),
                                               KIVScaleTo::applyScale(0.1f, sx, sy), nullptr));

    for (Node* n : {static_cast<Node*>(m_car), static_cast<Node*>(m_frontTyre), static_cast<Node*>(m_backTyre),
                    static_cast<Node*>(m_shadow), static_cast<Node*>(m_mouse)})
        if (n) n->stopAllActions();
    // The car climbs 140 units while the lane lines lie 150 and 155 apart, so its y (355, 495,
    // 635) does not tell its lane. The hit test goes by m_lane, which must change together with
    // the position.
    const float dy = step * ref::y(kLaneRise);
    m_car->setPositionY(m_car->getPositionY() + dy);
    // Set from the car's new height instead of being moved by dy, so the parts keep their
    // distance: at 495 the front tyre is at 416, the back tyre and the shadow at 415.
    m_frontTyre->setPositionY(m_car->getPositionY() - ref::y(kFrontTyreBelowCar));
    m_backTyre->setPositionY(m_car->getPositionY() - ref::y(kBackTyreBelowCar));
    m_shadow->setPositionY(m_car->getPositionY() - ref::y(kShadowBelowCar));
    if (m_mouse) m_mouse->setPositionY(m_mouse->getPositionY() + dy);
    spinTyres();
    m_lane += step;
}

// The old loop is stopped before its id is overwritten; without the id it could no longer be
// stopped by itself.
void Lv_10::restartDrivingSound() {
    KIVSound::stopEffect(m_drivingSound);
    m_drivingSound = KIVSound::playEffect(kDrivingSound, true);
}

// --- touches, keys and the end ----------------------------------------------------------------------

void Lv_10::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStart();
    }
    // A touch anywhere can start the game. The flag is set before the call, so later touches and
    // lane presses do not start it again.
    if (!m_gameStarted) {
        m_gameStarted = true;
        fun_Start_game();
    }
}

void Lv_10::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStart();
    }
}

void Lv_10::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    if (m_mouse) {
        m_mouse->touchPoint = touchPoint();
        m_mouse->fun_EyeRotateStop();
    }
}

void Lv_10::keyBackClicked() {
    // The driving loop would play on over the level map.
    KIVSound::stopAllEffects();
    LevelFrame::keyBackClicked();
}

// The fill timer runs only every 0.5 s, so the score may be slightly old when the level ends; this
// brings it up to date.
void Lv_10::onLevelEnd() { fun_ProgressFill(0); }

// restartDrivingSound stores each new id, so this one belongs to the loop started last.
void Lv_10::onBestScoreStored() { KIVSound::stopEffect(m_drivingSound); }
