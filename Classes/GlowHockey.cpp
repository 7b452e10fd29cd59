#include "GlowHockey.h"

#include <algorithm>
#include <string>

#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Menu.h"
#include "engine/services/Director.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "engine/core/TextureCache.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// The pitch's edges, reference units. The two mouth lines share the ball's
// negative group, so the ball passes them and the mallets do not.
struct Edge {
    float x1, y1, x2, y2;
    int group;
};
constexpr int kMouthGroup = -10;
const Edge kEdges[] = {
    {0, 0, 0, 183, 0},                      // left wall, below the mouth
    {0, 500, 0, 768, 0},                    // left wall, above the mouth
    {15, 183, 15, 500, kMouthGroup},        // left mouth line
    {1009, 183, 1009, 500, kMouthGroup},    // right mouth line
    {0, 621, 1024, 621, 0},                 // top
    {1024, 0, 1024, 183, 0},                // right wall, below the mouth
    {1024, 500, 1024, 768, 0},              // right wall, above the mouth
    {0, 0, 1024, 0, 0},                     // bottom
};
constexpr float kEdgeFriction = 0.2f;

// One player's mallet and mouse; index kRed (right) then kBlue (left).
struct MalletValues {
    const char* picture;
    int z;
    engine::Vec2 start;      // reference units; the body starts here
    engine::Vec2 reset;      // and every reset puts it here
    engine::Vec2 halfBox;    // SetAsBox half-extents, multiples of (sx, sy) metres
    engine::Vec2 mouseAt;    // the set-up position of its mouse
    int mouseColour;
    engine::Vec2 mouseLag;   // mouse layer = mallet − mouseLag (reference units)
    engine::Vec2 scoreAt;
};
// NOTE: the blue mallet starts at (255, 385) but every reset puts it at
// (250, 384); both are kept as the game has them.
const MalletValues kMallets[2] = {
    {"Playarea_player1.png", 1, {772, 384}, {772, 384}, {2.2f, 2.8f},
     {746, 365}, MouseColor::kRed, {750, 365}, {562, 654}},
    {"Playarea_player2.png", 5, {255, 385}, {250, 384}, {2.5f, 2.8f},
     {276, 348}, MouseColor::kBlue, {280, 365}, {462, 654}},
};
constexpr float kMalletDensity = 1.1f;
constexpr float kMalletFriction = 0.3f;
constexpr float kMalletDamping = 8.f;
// The drag: strong enough to pull the mallet to the finger within a step.
constexpr float kJointForcePerKg = 10000.f;
constexpr float kJointHertz = 100000.f;
constexpr float kJointDampingRatio = 0.1f;
// Reference x the finger's pull stops at: Red no further left, Blue no further right.
constexpr float kRedLeftmost = 602;
constexpr float kBlueRightmost = 412;

constexpr engine::Vec2 kBallStart{512, 354};
constexpr float kBallDensity = 0.5f;
constexpr float kBallFriction = 1.f;
constexpr float kBallRestitution = 0.9f;
constexpr float kBallLinearDamping = 0.55f;
constexpr float kBallAngularDamping = 0.5f;

// A goal when the ball's centre is this close to either end (reference x).
constexpr float kGoalDepth = 25;

// The goal text and its spin.
constexpr float kGoalFontSize = 200;
constexpr float kGoalLeftX = 45, kGoalRightX = 950;
constexpr int kGoalZ = 20;
constexpr float kGoalGrowSeconds = 0.3f;
constexpr float kGoalHoldSeconds = 1.f;
constexpr engine::Vec2 kGoalGone{64564656, 56456456};  // window points, far outside
constexpr float kPraiseDelay = 2.2f;
constexpr float kBannerDelay = 0.5f;

// WARNING: a frame longer than this is cut to it: after a stall the world
// does not jump several steps in one frame (the ball could tunnel a mallet).
constexpr float kMaxFrameSeconds = 1.f / 30.f;

const char* const kPraise[] = {
    "great keep it up.m4a", "great work.m4a", "hey buck up .m4a", "hey i won the game.m4a",
    "hey i won the match.m4a", "hey watch.m4a", "hey what a shot.m4a", "hurry up man quick quick.m4a",
    "hurry up.m4a", "superb.m4a", "you are amazing.m4a",
};

const char* goalText(LanguageType language) {
    switch (language) {
        case LanguageType::Spanish: return "META";
        case LanguageType::Russian: return "ЦЕЛЬ";
        case LanguageType::Japanese: return "ゴール";
        default: return "GOAL";
    }
}

LevelConfig hockeyValues() {
    LevelConfig c;
    c.level = GlowHockey::kLevel;
    c.multiTouch = true;  // one finger per mallet
    c.screenName = "GlowHockey";
    c.clearsScore = false;
    c.background.picture = "Lv_18_bg.jpg";
    c.background.z = -1;
    c.clock.countdown = Countdown::None;
    c.topPanel.kind = TopPanelKind::ButtonsOnly;
    c.topPanel.menuZ = 20;
    c.hint.picture = "Hint_18.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Two player mode.\nMove your mouse to hit the ball!", 35},
        {"Two player mode.\nMove your mouse to hit the ball!", 35},
        {"Modo de dos jugadores.\nMueva su ratón para golpear la bola!", 28},
        {"Два игрока режиме.\nНаведите курсор, чтобы отбить мяч!", 25},
        {"二つのプレイヤーモード。\nボールを打つためにマウスを移動!", 25});
    c.hint.darkScale = {1.1f, 1.f};
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    return c;
}

b2FixtureDef material(float density, float friction, float restitution, int group) {
    b2FixtureDef f;
    f.density = density;
    f.friction = friction;
    f.restitution = restitution;
    f.filter.categoryBits = 1;
    f.filter.maskBits = 0xFFFF;
    f.filter.groupIndex = static_cast<int16>(group);
    return f;
}

}  // namespace

// --- the mallet's sprite ------------------------------------------------------------

GameSprite* GameSprite::gameSpriteWidthFile(const std::string& file) {
    auto* sprite = new GameSprite();
    Texture2D* texture = TextureCache::instance().addImage(file);
    const Rect whole = texture ? Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())) : Rect();
    if (!texture || !sprite->initWithTexture(texture, whole)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void GameSprite::setPosition(const Vec2& p) {
    Sprite::setPosition(p);
    if (p != m_nextPosition) m_nextPosition = p;
}

// --- set-up ------------------------------------------------------------------------------

Scene* GlowHockey::scene() { return sceneOf<GlowHockey>(); }

GlowHockey* GlowHockey::create() { return createWith<GlowHockey>(); }

GlowHockey::GlowHockey() : LevelFrame(hockeyValues()) {}

// The world (and with it every body and joint) goes before the sprites the
// bodies point at; the unit itself destroys the world before its listener.
GlowHockey::~GlowHockey() { m_physics.reset(); }

void GlowHockey::buildLevel() {
    buildWorld();
    addBackground();
    buildPitch();
    addMallet(kRed);
    addMallet(kBlue);
    addBall();
    fun_Create_win_Screen();
    startStepping();
    m_banner.build(this, WinBanner::values());
    fun_SetToppanel();
    buildHint();
}

void GlowHockey::buildWorld() {
    PhysicsValues v;
    v.gravity = {0, 0};
    v.continuous = true;
    m_physics = std::make_unique<PhysicsWorld>(v, std::make_unique<CContactListener>());
    m_physics->setSpaceNode(this);
}

void GlowHockey::buildPitch() {
    Sprite* frame = KIVImage::imageAdd("Playarea_box.png");
    frame->setPosition(ref::pt(512, 646));
    frame->setScale(ref::sx(), ref::sy());
    addChild(frame, 0);
    for (Mallet& m : m_mallets) {
        const MalletValues& v = kMallets[&m - m_mallets];
        m.scoreLabel = Label::create("0", "SFComicScript", 40);
        m.scoreLabel->setColor({255, 255, 255});
        m.scoreLabel->setPosition(ref::pt(v.scoreAt.x, v.scoreAt.y));
        m.scoreLabel->setScale(ref::sx(), ref::sy());
        addChild(m.scoreLabel.get(), 0);
    }

    b2BodyDef ground;
    ground.position.Set(0, 0);
    m_ground = m_physics->createBody(ground);
    for (const Edge& e : kEdges) createEdge(e.x1, e.y1, e.x2, e.y2, e.group);
}

void GlowHockey::createEdge(float x1, float y1, float x2, float y2, int group) {
    if (!m_ground) return;
    m_physics->addEdge(m_ground, ref::pt(x1, y1), ref::pt(x2, y2), material(0, kEdgeFriction, 0, group));
}

void GlowHockey::addMallet(Side side) {
    const MalletValues& v = kMallets[side];
    Mallet& m = m_mallets[side];

    // Its mouse first, beneath the mallet; Ch2 the red one, Ch1 the blue one.
    m.mouse = Character::create();
    if (m.mouse) {
        if (side == kRed)
            m.mouse->L182_setCharacter(ref::pt(v.mouseAt.x, v.mouseAt.y), 1, v.mouseColour);
        else
            m.mouse->L18_setCharacter(ref::pt(v.mouseAt.x, v.mouseAt.y), 1, v.mouseColour);
        m.mouse->setPosition(0, 0);
        addChild(m.mouse, 0);
        lendMouseGlobal(side == kRed ? Ch2 : Ch1, m.mouse);
    }

    m.sprite = GameSprite::gameSpriteWidthFile(v.picture);
    if (!m.sprite) {
        // Never a null child: an empty sprite still carries the tag the rules read.
        log("HOCKEY: no mallet picture '%s', an empty sprite stands in", v.picture);
        m.sprite = createWith<GameSprite>();
    }
    m.sprite->setScale(ref::s());
    m.sprite->setVisible(false);
    addChild(m.sprite, v.z, kMalletTag);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The heights are the window's middle, as at the reset.
    def.position = physics::toMetres({ref::x(v.start.x), side == kRed ? ref::win().height / 2 : ref::y(v.start.y)});
    def.linearDamping = kMalletDamping;
    def.bullet = true;
    PhysicsWorld::setUserNode(def, m.sprite);
    m.body = m_physics->createBody(def);
    b2PolygonShape box;
    box.SetAsBox(v.halfBox.x * ref::sx(), v.halfBox.y * ref::sy());
    b2FixtureDef f = material(kMalletDensity, kMalletFriction, 0, 0);
    f.shape = &box;
    m.fixture = m.body->CreateFixture(&f);
}

void GlowHockey::addBall() {
    m_ballSprite = KIVImage::imageAdd("L18_Ball.png");
    m_ballSprite->setScale(ref::s());
    addChild(m_ballSprite, 1, kBallTag);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = physics::toMetres({ref::win().width / 2, ref::y(kBallStart.y)});
    def.linearDamping = kBallLinearDamping;
    def.angularDamping = kBallAngularDamping;
    def.bullet = true;
    PhysicsWorld::setUserNode(def, m_ballSprite);
    m_ballBody = m_physics->createBody(def);
    b2CircleShape circle;
    // The shown ball's half height.
    circle.m_radius = m_ballSprite->getContentSize().height * 0.5f * ref::s() * physics::kMetresPerPoint;
    b2FixtureDef f = material(kBallDensity, kBallFriction, kBallRestitution, kMouthGroup);
    f.shape = &circle;
    m_ballBody->CreateFixture(&f);
}

void GlowHockey::fun_Create_win_Screen() { m_winScreen = WinScreen::add(this, WinScreen::hockeyValues()); }

// --- the world's step --------------------------------------------------------------------------

void GlowHockey::startStepping() {
    m_stepping = true;
    schedule(schedule_selector(GlowHockey::fun_Step));
}

void GlowHockey::stopStepping() {
    m_stepping = false;
    unschedule(schedule_selector(GlowHockey::fun_Step));
}

void GlowHockey::fun_Step(float dt) {
    m_physics->advance(std::min(dt, kMaxFrameSeconds));
    m_physics->placeNodes();
    // A mallet moves only while its joint pulls it within a step: it keeps
    // no speed from one frame to the next.
    for (Mallet& m : m_mallets) {
        m.body->SetLinearVelocity({0, 0});
        m.body->SetFixedRotation(true);
    }

    const float ballX = m_ballSprite->getPositionX();
    if (ballX >= ref::win().width - ref::x(kGoalDepth)) {
        playerScore(2);
        Goal_Animation(2);
        stopStepping();
    }
    if (ballX <= ref::x(kGoalDepth)) {
        playerScore(1);
        Goal_Animation(1);
        stopStepping();
    }
    followMallets();
    soundContacts();
}

void GlowHockey::followMallets() {
    for (const Mallet& m : m_mallets) {
        if (!m.mouse) continue;
        const MalletValues& v = kMallets[&m - m_mallets];
        const Vec2 at = physics::toPoints(m.body->GetPosition());
        m.mouse->setPosition(at.x - ref::x(v.mouseLag.x), at.y - ref::y(v.mouseLag.y));
    }
}

// Once when the ball meets a mallet, not every frame they touch: a sound a
// frame would fill the mixer and drop the goal and praise sounds.
void GlowHockey::soundContacts() {
    for (const ContactPair& c : m_physics->contacts().begun()) {
        Node* a = PhysicsWorld::userNode(c.a->GetBody());
        Node* b = PhysicsWorld::userNode(c.b->GetBody());
        if (!a || !b) continue;
        const bool ballAndMallet = (a->getTag() == kBallTag && b->getTag() == kMalletTag) ||
                                   (a->getTag() == kMalletTag && b->getTag() == kBallTag);
        if (!ballAndMallet) continue;
        log("Collision");
        KIVSound::playEffect("football movement.mp3");
    }
}

// --- goals -----------------------------------------------------------------------------------

void GlowHockey::playerScore(int player) {
    Mallet& scorer = m_mallets[player == 1 ? kRed : kBlue];
    ++scorer.goals;
    scorer.scoreLabel->setString(std::to_string(scorer.goals));
    // The pitch plays on under the result: only the first third goal decides.
    if (scorer.goals != kGoalsToWin || !decide()) return;
    const DuelResult result = player == 1 ? DuelResult::Red : DuelResult::Blue;
    m_banner.setResult(result);
    KIVTimer::KIVScheduleOnce(this, schedule_selector(GlowHockey::fun_1SecPlusAction), kBannerDelay);
    topPanel().setButtonsTouchEnabled(false);
    if (m_winScreen) m_winScreen->showResult(result, 0);
}

void GlowHockey::Goal_Animation(int player) {
    // Disabled, not touch-off: the reset enables it again, and a decided
    // match keeps its touch off beneath the result.
    if (Menu* pause = topPanel().pauseMenu()) pause->setEnabled(false);
    KIVSound::playEffect("wow i did a goal.m4a");
    dropJoints();

    Label* label = Label::create(goalText(currentLanguage()), "SFComicScript", kGoalFontSize);
    label->setPosition(ref::x(player == 1 ? kGoalLeftX : kGoalRightX), ref::win().height / 2);
    label->setColor({255, 255, 255});
    label->setScale(0);
    addChild(label, kGoalZ);
    const Vec2 centre{ref::win().width / 2, ref::win().height / 2};
    label->runAction(KIVSpawn::applySpawn(KIVScaleTo::applyScale(kGoalGrowSeconds, ref::s()),
                                          KIVMoveTo::applyMove(kGoalGrowSeconds, centre.x, centre.y), nullptr));
    label->runAction(KIVSequence::applySequence(
        KIVRotateBy::applyRotate(kGoalGrowSeconds, 360), KIVDelayTime::applyDelayTime(kGoalHoldSeconds),
        KIVMoveTo::applyMove(0, kGoalGone.x, kGoalGone.y),
        CallFuncN::create(this, callfuncN_selector(GlowHockey::fun_GoalOver)), nullptr));
    runAction(KIVSequence::applySequence(KIVDelayTime::applyDelayTime(kPraiseDelay),
                                         CallFunc::create(this, callfunc_selector(GlowHockey::PlayAppreciation)),
                                         nullptr));
}

// Each goal makes its own text; it goes here, or play after the win would
// pile them up without end.
void GlowHockey::fun_GoalOver(Node* label) {
    if (label) label->removeFromParentAndCleanup(true);
    gameReset();
}

void GlowHockey::gameReset() {
    if (Menu* pause = topPanel().pauseMenu()) pause->setEnabled(true);
    const float middle = ref::win().height / 2;
    for (Mallet& m : m_mallets) {
        const MalletValues& v = kMallets[&m - m_mallets];
        m.body->SetLinearVelocity({0, 0});
        m.body->SetTransform(physics::toMetres({ref::x(v.reset.x), middle}), 0);
    }
    m_ballBody->SetLinearVelocity({0, 0});
    m_ballBody->SetTransform(physics::toMetres({ref::win().width / 2, ref::y(kBallStart.y)}), 0);
    m_ballBody->SetAngularVelocity(0);
    // Touches made during the goal pause grabbed the mallets; those joints go.
    dropJoints();
    startStepping();
}

void GlowHockey::PlayAppreciation() {
    const unsigned index = engine::arc4random() % (sizeof(kPraise) / sizeof(kPraise[0]));
    KIVSound::playEffect(kPraise[index]);
}

void GlowHockey::fun_1SecPlusAction(float) { m_banner.raise(); }

// --- joints and touches ----------------------------------------------------------------------

void GlowHockey::grab(Mallet& mallet, int id, const b2Vec2& target) {
    mallet.joint = m_physics->createMouseJoint(m_ground, mallet.body, target, kJointForcePerKg * mallet.body->GetMass(),
                                               kJointHertz, kJointDampingRatio, true);
    if (!mallet.joint) return;
    mallet.touchId = id;
    mallet.body->SetAwake(true);
}

void GlowHockey::dropJoint(Mallet& mallet) {
    if (mallet.joint) m_physics->destroyJoint(mallet.joint);
    mallet.joint = nullptr;
    mallet.touchId = kNoTouch;
}

void GlowHockey::dropJoints() {
    for (Mallet& m : m_mallets) dropJoint(m);
}

void GlowHockey::stopMallets() {
    for (Mallet& m : m_mallets) {
        m.body->SetLinearVelocity({0, 0});
        m.body->SetAngularVelocity(0);
    }
}

Vec2 GlowHockey::pointOf(const Touch* touch) const {
    return toLevelSpace(Director::instance().convertToGL(touch->getLocationInView()));
}

void GlowHockey::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    if (touches.size() > 2) return;
    for (const Touch* touch : touches) {
        const Vec2 t = pointOf(touch);
        const b2Vec2 target = physics::toMetres(t);
        Mallet& red = m_mallets[kRed];
        if (!red.joint && red.fixture->TestPoint(target)) grab(red, touch->getID(), target);
        Mallet& blue = m_mallets[kBlue];
        if (!blue.joint && blue.fixture->TestPoint(target)) {
            // Seen only while the world stands still; the next step puts the
            // mouse back beside its mallet.
            if (blue.mouse) blue.mouse->setPosition((t.x + 255) / 32, (t.y + 385) / 32);
            grab(blue, touch->getID(), target);
        }
    }
}

void GlowHockey::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    for (const Touch* touch : touches) {
        const Vec2 t = pointOf(touch);
        const Mallet& red = m_mallets[kRed];
        if (red.joint && touch->getID() == red.touchId)
            red.joint->SetTarget(physics::toMetres({std::max(t.x, ref::x(kRedLeftmost)), t.y}));
        const Mallet& blue = m_mallets[kBlue];
        const float blueX = t.x < ref::x(kBlueRightmost) ? t.x : ref::x(kBlueRightmost);
        if (blue.joint && touch->getID() == blue.touchId) blue.joint->SetTarget(physics::toMetres({blueX, t.y}));
    }
}

void GlowHockey::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    release(touches);
}

// A cancelled finger is lifted too: its joint must not wait for the next
// touch that happens to get the same id.
void GlowHockey::touchesCancelled(const TouchList& touches, Event* event) {
    LevelFrame::touchesCancelled(touches, event);
    release(touches);
}

void GlowHockey::release(const TouchList& touches) {
    for (const Touch* touch : touches) {
        const Vec2 t = pointOf(touch);
        log("X==%f ,%f", t.x, t.y);
        for (Mallet& m : m_mallets)
            if (m.joint && touch->getID() == m.touchId) dropJoint(m);
        stopMallets();
    }
}

void GlowHockey::fun_Pause1Action(Ref* sender) {
    dropJoints();
    LevelFrame::fun_Pause1Action(sender);
}

void GlowHockey::onExit() {
    // Under the pause screen and when the level goes, no finger holds a mallet.
    dropJoints();
    LevelFrame::onExit();
}
