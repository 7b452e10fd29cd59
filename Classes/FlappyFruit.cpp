#include "FlappyFruit.h"

#include "Character.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Touch.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// Offsets from the pacer (reference units): the ship and the panel's pieces
// keep them, so they stand still on the screen while the world scrolls.
constexpr float kPacerStartX = 512, kPacerY = 384;
constexpr Vec2 kShipFromPacer{-200, -150};
constexpr float kTimePanelDx = -366, kColonDx = -405, kTimeLabelDx = -335;
constexpr float kPauseDx = 445, kHelpDx = 345, kBarBackDx = -370, kBarDx = -485;

// The ship's moves (reference units, seconds).
constexpr float kLift = 50, kLiftSeconds = 0.2f;
constexpr float kSinkTo = 200, kSinkSeconds = 1.3f;
constexpr float kLandedY = 140;
constexpr Vec2 kLaunchAt{310, 120};

// Cheese further behind the hit box than this is cleaned up (reference units).
constexpr float kCleanUpBehind = 400;
// From this tag on, a collected cheese also bursts (kept as the game has it).
constexpr int kBurstingCheeseTag = 75000;
// Where knocked obstacles and taken extras go (reference units).
constexpr float kKnockAhead = 1000, kKnockSeconds = 0.5f;
constexpr Vec2 kKnockedAway{1.1e8f, 1e9f};
constexpr Vec2 kTakenAway{1e7f, 1e7f};
constexpr float kClockRise = 100;  // the bonus label rises this far right of the clock

constexpr int kPieceZ = 3, kShipZ = 5, kLaunchZ = 4, kMouseZ = -1, kMouseTag = 1;
constexpr unsigned kBatchCapacity = 200;
constexpr float kBarStep = 0.2f;  // percent per cheese

const char* const kVoices[10] = {
    "be careful.mp3",       "good work.mp3",  "you collect lots of fruit.mp3",     "awesome.mp3",
    "correct move.mp3",     "superb.mp3",     "keep moving.mp3", "look there is a obstacle.mp3",
    "amazing.mp3",          "you doing a great job.mp3",
};

LevelConfig flightValues() {
    LevelConfig c;
    c.level = FlappyFruit::kLevel;
    c.screenName = "FlappyFruit";
    c.clock.start = ClockStart::ByLevel;  // the first tap
    c.clock.countdown = Countdown::CountThenShow;
    c.topPanel.colonText = "0:";
    c.topPanel.fontSize = 55;
    c.topPanel.perAxisScale = true;
    c.topPanel.panelZ = 5;
    c.topPanel.labelZ = 5;
    c.bonus = BonusValues::topCentre(25);
    c.bonus.text = LanguageTexts::creationForOthers({"+6 \n Seconds", 0}, {"+6 \n Seconds", 0},
                                                    {"+6 \n segundos", 0}, {"+6 \n секунды", 0},
                                                    {"+6 \n 秒", 0});
    c.hint.picture = "Hint_15.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Collect the Cheese!\nTap to fly higher!", 50}, {"Collect the Cheese!\nTap to fly higher!", 50},
        {"Recoger el queso!\nToque para volar más alto!", 35}, {"Собрать сыр!\nНажмите, чтобы летать выше!", 35},
        {"チーズを収集!\n高く飛ぶためにタップ!", 35});
    c.hint.darkScale = {1.1f, 1.f};
    c.hint.labelAtFirstPlay = {510, 521};
    c.end.unscheduleAll = true;  // walls, clean-up, flight and banner check stop
    return c;
}

Vec2 refPt(Vec2 r) { return ref::pt(r.x, r.y); }

// The endless pulse of cheese, clocks and boosts.
Action* pulseForever() {
    const float s = ref::s();
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVScaleTo::applyScale(0.1f, s, 0.9f * s), KIVScaleTo::applyScale(0.1f, 0.9f * s, s), nullptr));
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------

Scene* FlappyFruit::scene() { return sceneOf<FlappyFruit>(); }

FlappyFruit* FlappyFruit::create() { return createWith<FlappyFruit>(); }

FlappyFruit::FlappyFruit() : LevelFrame(flightValues()) {}

void FlappyFruit::setUpLevelState() {
    m_heldForHelp = false;
    m_speedLevel = 1;
    m_started = 1;
    m_walls = FlappyWallPlanner();
    m_firstCheeseScanned = FlappyWallPlanner::kFirstCheeseTag;
}

void FlappyFruit::buildLevel() {
    const float sx = ref::sx(), sy = ref::sy();
    m_pacer = KIVImage::imageAdd("Icon.png");
    m_pacer->setPosition(ref::pt(kPacerStartX, kPacerY));
    m_pacer->setScale(sx, sy);
    m_pacer->setVisible(false);
    addChild(m_pacer, kShipZ);

    buildShip();

    Sprite* launch = KIVImage::imageAdd("L15_Ship_Part_2.png");
    launch->setPosition(refPt(kLaunchAt));
    launch->setScale(sx, sy);
    addChild(launch, kLaunchZ);

    m_hitBox = KIVImage::imageAdd("L15_Ship_Part_1_Touch.png");
    m_hitBox->setPosition(m_ship->getPosition());
    m_hitBox->setScale(sx, sy);
    m_hitBox->setVisible(false);
    addChild(m_hitBox, kShipZ);

    fun_SetToppanel();

    m_bgBatch = SpriteBatchNode::create("L15_Bg_ipad.jpg", kBatchCapacity);
    m_boxBatch = SpriteBatchNode::create("L15_Hurdle_box.png", kBatchCapacity);
    m_rockBatch = SpriteBatchNode::create("L15_Hurdle_Rock.png", kBatchCapacity);
    for (SpriteBatchNode* batch : {m_bgBatch, m_boxBatch, m_rockBatch}) {
        batch->setPosition(0, 0);
        addChild(batch, 0);
    }
    setupScroller();
    for (int i = 0; i < 5; ++i) Create_Wall();

    buildBonusLabel();
    buildHint();
}

void FlappyFruit::buildShip() {
    const float sx = ref::sx(), sy = ref::sy();
    const Vec2 pacer = m_pacer->getPosition();
    m_ship = KIVImage::imageAdd("L15_Ship_Part_1.png");
    m_ship->setPosition(pacer + ref::pt(kShipFromPacer.x, kShipFromPacer.y));
    m_ship->setScale(sx, sy);
    addChild(m_ship, kShipZ);

    // A tap on this mouse does nothing; the level calls its faces.
    Character* mouse = Character::create();
    if (!mouse) {
        log("LEVEL15: mouse not built");
        return;
    }
    const Size ship = m_ship->getContentSize();
    mouse->setPosition(ship.width / 2, ship.height / 2);
    mouse->L3_setCharacter(Vec2(260 * sx, 220 * sy), kMouseTag, MouseColor::kBlue);
    mouse->setScale(2.0f);
    // Its faces keep this level's time, so the end cancels their follow-ups.
    if (mouse->rootLayer) mouse->rootLayer->setClock(this);
    m_ship->addChild(mouse, kMouseZ, kMouseTag);
    lendMouseGlobal(ch1, mouse);
}

void FlappyFruit::setupScroller() {
    const Size win = ref::win();
    m_tiles.clear();
    Sprite* before = nullptr;
    for (int i = 0; i < kTileCount; ++i) {
        Sprite* tile = Sprite::createWithTexture(m_bgBatch->getTexture());
        tile->setScale(ref::sx(), ref::sy());
        const float x =
            before ? before->getPositionX() + ref::sx() * (before->getContentSize().width - 2) : win.width / 2;
        tile->setPosition(x, win.height / 2);
        m_bgBatch->addChild(tile);
        m_tiles.push_back(tile);
        before = tile;
    }
    m_lastTile = kTileCount - 1;
}

// --- walls and clean-up ------------------------------------------------------------------

void FlappyFruit::Create_Wall(float) {
    // While help holds the level, nothing is built ahead of the held pacer.
    if (m_heldForHelp) return;
    const WallPlan plan = m_walls.next();
    SpriteBatchNode* batch = plan.kind == WallKind::Box ? m_boxBatch : m_rockBatch;
    Sprite* wall = Sprite::createWithTexture(batch->getTexture());
    wall->setPosition(refPt(plan.wall.at));
    wall->setScale(ref::sx(), ref::sy());
    batch->addChild(wall, 0, plan.wall.tag);

    for (const PlacedPiece& piece : plan.cheese) addPulsing("L15_Cheese.png", piece);
    if (plan.clock) {
        Sprite* clock = addPulsing("L15_Time.png", *plan.clock);
        log("loc = %f,%f", clock->getPositionX(), clock->getPositionY());
    }
    if (plan.boost) addPulsing("L15_Force.png", *plan.boost);
}

Sprite* FlappyFruit::addPulsing(const char* picture, const PlacedPiece& piece) {
    Sprite* sprite = KIVImage::imageAdd(picture);
    sprite->setPosition(refPt(piece.at));
    sprite->setScale(ref::sx(), ref::sy());
    addChild(sprite, kPieceZ, piece.tag);
    sprite->runAction(pulseForever());
    return sprite;
}

void FlappyFruit::fun_Remove_Fruit(float) {
    const float behind = m_hitBox->getPositionX() - ref::x(kCleanUpBehind);
    const int end = m_walls.nextCheeseTag();
    for (int tag = m_firstCheeseScanned; tag < end; ++tag) {
        Node* cheese = getChildByTag(tag);
        if (cheese && cheese->getPositionX() < behind) removeChild(cheese, true);
    }
    // The scan starts past removed pieces only: a piece still present keeps
    // being looked at (and is cleaned up once it lies behind), so none leaks.
    while (m_firstCheeseScanned < end && !getChildByTag(m_firstCheeseScanned)) ++m_firstCheeseScanned;
}

// --- touches ------------------------------------------------------------------------------

void FlappyFruit::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    if (hasEnded()) return;
    // The touch that pressed help reaches the layer too; it must not fly
    // under the hint. The tap that closes the hint comes here unheld.
    if (m_heldForHelp) return;
    if (m_started == 1) startFlight();
    lift();
}

void FlappyFruit::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    log("%f,%f", touchPointInLevel().x, touchPointInLevel().y);
}

void FlappyFruit::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    log("X==%f ,%f", touchPointInLevel().x, touchPointInLevel().y);
}

void FlappyFruit::startFlight() {
    startClock();
    KIVTimer::KIVSchedule(this, schedule_selector(FlappyFruit::Create_Wall), kTickSeconds);
    KIVTimer::KIVSchedule(this, schedule_selector(FlappyFruit::fun_Remove_Fruit), kTickSeconds);
    KIVTimer::KIVSchedule(this, schedule_selector(FlappyFruit::fun_Flight));
    m_started = 2;
}

void FlappyFruit::lift() {
    KIVSound::playEffect("bounce ratty.mp3");
    m_ship->stopAllActions();
    const float x = m_ship->getPositionX(), y = m_ship->getPositionY();
    if (y > ref::y(kShipCeiling)) {
        m_ship->runAction(KIVMoveTo::applyMove(kSinkSeconds, x, 0));
        return;
    }
    m_ship->runAction(KIVSequence::applySequence(
        KIVSpawn::applySpawn(KIVMoveTo::applyMove(kLiftSeconds, x, y + ref::y(kLift)),
                             KIVRotateTo::applyRotate(kLiftSeconds, 0), nullptr),
        KIVMoveTo::applyMove(kSinkSeconds, x, ref::y(kSinkTo)), nullptr));
}

// --- the flight -----------------------------------------------------------------------------

void FlappyFruit::fun_Flight(float dt) {
    if (!m_heldForHelp) advancePacer(dt);
    // The ship's x follows the pacer; its y is its actions'.
    m_ship->setPositionX(m_pacer->getPositionX() + ref::x(kShipFromPacer.x));
    m_hitBox->setPosition(m_ship->getPosition());
    keepPanelAtCamera();
    placeCamera();
    recycleTiles();

    knockObstacles(m_boxBatch, FlappyWallPlanner::kFirstBoxTag, m_walls.nextBoxTag());
    knockObstacles(m_rockBatch, FlappyWallPlanner::kFirstRockTag, m_walls.nextRockTag());
    collectCheese();
    collectClock();
    takeBoost();
}

void FlappyFruit::advancePacer(float dt) {
    // The speed is per 1/60 s, so the flight is as fast at any frame rate.
    const float v = m_speedLevel == 2 ? kBoostedSpeed : kSpeed;
    m_pacer->setPositionX(m_pacer->getPositionX() + ref::x(v * 60.f * dt));
}

void FlappyFruit::keepPanelAtCamera() {
    const float px = m_pacer->getPositionX();
    auto place = [px](Node* n, float dx, float y) {
        if (n) n->setPosition(px + ref::x(dx), ref::y(y));
    };
    TopPanel& panel = topPanel();
    place(panel.timePanel(), kTimePanelDx, 636);
    place(panel.colonLabel(), kColonDx, 640);
    place(panel.TimeLabel(), kTimeLabelDx, 640);
    place(panel.pauseMenu(), kPauseDx, 635);
    place(panel.helpMenu(), kHelpDx, 635);
    place(cheeseBar().background, kBarBackDx, 552);
    place(cheeseBar().indicator, kBarDx, 552);
}

void FlappyFruit::placeCamera() {
    // The layer is placed from the pacer each frame: the pacer stands at the
    // window's centre. (One position a frame, no follow action per frame.)
    setPosition(ref::win().width / 2 - m_pacer->getPositionX(), 0);
}

void FlappyFruit::recycleTiles() {
    // A tile wholly left of the window goes after the rightmost one, so a
    // long flight never runs out of background.
    const float left = m_pacer->getPositionX() - ref::win().width / 2;
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        Sprite* tile = m_tiles[i];
        if (tile->boundingBox().maxX() >= left) continue;
        const Sprite* last = m_tiles[m_lastTile];
        tile->setPositionX(last->getPositionX() + ref::sx() * (last->getContentSize().width - 2));
        m_lastTile = i;
    }
}

// --- collisions -------------------------------------------------------------------------------

void FlappyFruit::knockObstacles(SpriteBatchNode* batch, int firstTag, int endTag) {
    const Rect hit = m_hitBox->boundingBox();
    const float hx = m_hitBox->getPositionX();
    for (int tag = firstTag; tag < endTag; ++tag) {
        Node* obstacle = batch->getChildByTag(tag);
        // One already knocked is still flying off: it reacts only once.
        if (!obstacle || obstacle->numberOfRunningActions() > 0) continue;
        if (!obstacle->boundingBox().intersectsRect(hit) || obstacle->getPositionX() <= hx) continue;
        KIVSound::playEffect("accident.mp3");
        if (ch1) ch1->Expression_sad();
        m_speedLevel = 1;
        obstacle->runAction(KIVSequence::applySequence(KIVMoveBy::applyMove(kKnockSeconds, ref::x(kKnockAhead), 0),
                                                       KIVHide::create(), Place::create(refPt(kKnockedAway)),
                                                       nullptr));
    }
}

void FlappyFruit::collectCheese() {
    const Rect hit = m_hitBox->boundingBox();
    for (int tag = m_firstCheeseScanned; tag < m_walls.nextCheeseTag(); ++tag) {
        Node* cheese = getChildByTag(tag);
        if (!cheese || !cheese->isVisible() || !cheese->boundingBox().intersectsRect(hit)) continue;
        if (ch1) ch1->Expression_Happy();
        cheese->setVisible(false);  // the clean-up removes it once it lies behind
        KIVSound::playEffect(kVoices[engine::arc4random() % 10]);
        if (tag >= kBurstingCheeseTag) KIVSound::playEffect("ballon burst.mp3");
        KIVSound::playEffect("coin collect.mp3");
        fun_ProgressFill();
        return;  // one a frame
    }
}

void FlappyFruit::collectClock() {
    const Rect hit = m_hitBox->boundingBox();
    for (int tag = FlappyWallPlanner::kFirstClockTag; tag < m_walls.nextClockTag(); ++tag) {
        Node* clock = getChildByTag(tag);
        if (!clock || !clock->boundingBox().intersectsRect(hit)) continue;
        KIVSound::playEffect("time collect.mp3");
        clock->setVisible(false);
        if (ch1) ch1->Expression_Happy();
        addTime(kClockBonus);
        const Vec2 at = clock->getPosition();
        if (ParticleSystem* burst = bonusLabel().burst().system()) burst->setPosition(at);
        bonusLabel().burst().restart();
        bonusLabel().rise(0, at, at + Vec2(ref::x(kClockRise), 0));
        clock->setPosition(refPt(kTakenAway));
        log("Timer get");
        return;
    }
}

void FlappyFruit::takeBoost() {
    const Rect hit = m_hitBox->boundingBox();
    for (int tag = FlappyWallPlanner::kFirstBoostTag; tag < m_walls.nextBoostTag(); ++tag) {
        Node* boost = getChildByTag(tag);
        if (!boost || !boost->boundingBox().intersectsRect(hit)) continue;
        boost->setVisible(false);
        boost->setPosition(refPt(kTakenAway));
        if (ch1) ch1->Expression_Happy();
        m_speedLevel = 2;
        // A boost taken while one runs keeps the pending end (the scheduler
        // keeps a pending selector's time), so boosts do not add up.
        KIVTimer::KIVScheduleOnce(this, schedule_selector(FlappyFruit::changeSpeed), kBoostSeconds);
        log("Timer get");
        return;
    }
}

void FlappyFruit::changeSpeed(float) { m_speedLevel = 1; }

void FlappyFruit::fun_ProgressFill() {
    KIVSound::playEffect("point collect.mp3");
    const float p = cheeseBar().percentage();
    if (p >= 100) return;
    Current_Level_Score += 1;
    cheeseBar().setPercentage(std::min(100.f, p + kBarStep));
}

// --- hint, clock and end ---------------------------------------------------------------------

void FlappyFruit::fun_HelpAction(Ref* sender) {
    LevelFrame::fun_HelpAction(sender);
    // Shown where the camera stands.
    const float px = m_pacer->getPositionX();
    hintOverlay().show(Vec2(px, ref::y(384)), Vec2(px - ref::x(2), ref::y(521)));
}

void FlappyFruit::holdForHelp() {
    // NOTE: the pacer is placed directly each frame and has no moves in
    // flight, so holding it needs no nudge to make up for stopped moves.
    KIVTimer::KIVUnschedule(this, schedule_selector(FlappyFruit::fun_Flight));
    m_heldForHelp = true;
    stopClock();
}

void FlappyFruit::fun_Hint_BlackAction(Ref*) {
    // Before the end: pause, help and touch back on. After it the end stands:
    // no flight, clock, touch or buttons come back.
    closeHintPieces();
    m_heldForHelp = false;
    if (hasEnded()) return;
    if (m_started == 2 && time() > 1) KIVTimer::KIVSchedule(this, schedule_selector(FlappyFruit::fun_Flight));
    // Before the first tap the clock waits for it (the closing tap itself).
    resumeClock();
}

void FlappyFruit::onLevelEnd() {
    fun_ProgressFill();
    m_ship->stopAllActions();
    m_ship->setPositionY(ref::y(kLandedY));
}

Vec2 FlappyFruit::completeScreenPosition() const {
    return {m_pacer->getPositionX() - ref::x(513), m_pacer->getPositionY() - ref::y(384)};
}
