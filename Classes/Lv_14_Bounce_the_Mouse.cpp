#include "Lv_14_Bounce_the_Mouse.h"

#include <algorithm>
#include <string>

#include "Character.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "MouseColor.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

const char* const kBubblePicture = "L14_Bubbl.png";

// Pictures' z-orders on the level layer.
constexpr int kStripZ = 2, kPickupZ = 14, kShadowZ = 14, kBubbleZ = 15;
constexpr float kShadowY = 90;                  // reference units
constexpr Vec2 kLeftStripAt{-5, 384}, kRightStripAt{1030, 384};
constexpr Color3B kStripTint{255, 0, 0};
constexpr float kCollectorScale = 0.85f;        // of s
constexpr Vec2 kMouseAt{370, 320};              // ×(sx, sy), in the bubble's own pixels
constexpr float kMouseScale = 2.0f;
constexpr int kMouseTag = 1;
constexpr float kBackgroundScaleY = 1.2f;       // of sy: the background is a little taller

// The edges: friction, restitution and density of floor, ceiling and left wall.
constexpr float kEdgeFriction = 0.1f, kEdgeRestitution = 0.4f, kEdgeDensity = 0.3f;
// The bubble's body.
constexpr float kBubbleDensity = 0.5f, kBubbleFriction = 1.0f, kBubbleRestitution = 0.05f;
constexpr int16 kBubbleGroup = -1;

// A tap's throw, m/s: sideways 10..30 away from the tapped side and up
// 20..40; a tap on the split line only lifts, 10..30.
constexpr float kThrowSide = 10, kThrowUp = 20, kLiftOnly = 10, kThrowSpread = 20;
// The strips' push, N·s.
constexpr float kStripImpulse = 5;

// Pickups: where they may lie (reference units) and how often a clock comes.
constexpr float kPickupLeft = 100, kPickupWidth = 800, kPickupLow = 200, kPickupHeight = 380;
constexpr unsigned kClockDraw = 4;  // of arc4random() % 10
constexpr int kCandyKinds = 7;

// A fresh draw in [0, 1).
float unit() { return static_cast<float>(engine::arc4random() * (1.0 / 4294967296.0)); }

LevelConfig bounceValues() {
    LevelConfig c;
    c.level = Lv_14_Bounce_the_Mouse::kLevel;
    c.screenName = nullptr;  // the level sends no screen view of its own
    c.clearsScore = true;
    c.background.picture = "L14_Ipad.jpg";
    c.clock.start = ClockStart::FirstTouch;  // any touch, on the bubble or not
    c.bonus = BonusValues::topCentre(70);
    c.bonus.text = LanguageTexts::creationForOthers({"+5 \n Seconds", 0}, {"+5 \n Seconds", 0},
                                                    {"+5 \n segundos", 0}, {"+5 \n секунды", 0},
                                                    {"+5 \n 秒", 0});
    c.bonus.riseFrom = {572, 652};
    c.bonus.riseTo = {572, 700};
    c.hint.picture = "Hint_14.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Collect as many candies as you can!\nTap the bubble to jump!", 28},
        {"Collect as many candies as you can!\nTap the bubble to jump!", 30},
        {"Recoge todos los caramelos como puedas!\nToca la burbuja para saltar!", 25},
        {"Собрать столько конфет, как вы можете!\nНажмите пузырь, чтобы перейти!", 25},
        {"あなたはできるだけ多くのキャンディーを収集!\nジャンプしてバブルをタップ!", 25});
    c.hint.darkScale = {1.f, 5.f};
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.end.unscheduleAll = true;  // the world stops stepping: the bubble freezes
    return c;
}

b2FixtureDef edgeMaterial() {
    b2FixtureDef f;
    f.friction = kEdgeFriction;
    f.restitution = kEdgeRestitution;
    f.density = kEdgeDensity;
    f.filter.categoryBits = 1;
    f.filter.maskBits = 0xFFFF;
    f.filter.groupIndex = 0;
    f.isSensor = false;
    return f;
}

// The squash of a bounce: wide, tall, round again.
Action* squashAction() {
    const float sx = ref::sx(), sy = ref::sy();
    return KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, 0.8f * sx, sy),
                                      KIVScaleTo::applyScale(0.2f, sx, 0.8f * sy),
                                      KIVScaleTo::applyScale(0.2f, ref::s()), nullptr);
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------

float Lv_14_Bounce_the_Mouse::barStep(float p) {
    if (p < 20) return 1;
    if (p < 60) return 2;
    if (p < 100) return 1;
    return 0;
}

Scene* Lv_14_Bounce_the_Mouse::scene() { return sceneOf<Lv_14_Bounce_the_Mouse>(); }

Lv_14_Bounce_the_Mouse* Lv_14_Bounce_the_Mouse::create() { return createWith<Lv_14_Bounce_the_Mouse>(); }

Lv_14_Bounce_the_Mouse::Lv_14_Bounce_the_Mouse() : LevelFrame(bounceValues()) {}

// NOTE: the world (and with it the bubble's body, which points at the bubble
// picture) goes with m_physics, before the layer lets go of its children.
Lv_14_Bounce_the_Mouse::~Lv_14_Bounce_the_Mouse() = default;

void Lv_14_Bounce_the_Mouse::setUpLevelState() {
    KIVSound::stopAllEffects();
    m_nextCandyTag = kFirstCandyTag;
    m_nextClockTag = kFirstClockTag;
    m_leftFlag = m_rightFlag = 0;
}

void Lv_14_Bounce_the_Mouse::buildLevel() {
    buildWorld();
    buildBubble();
    buildMouse();
    addBackground();
    // The background is a little taller than the frame (y 1.2·sy).
    if (background()) background()->setScaleY(kBackgroundScaleY * ref::sy());
    buildStrips();
    fun_generate_Candy();
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_14_Bounce_the_Mouse::fun_Step));
}

void Lv_14_Bounce_the_Mouse::buildWorld() {
    PhysicsValues values;
    values.gravity = {0, -kGravity};
    m_physics = std::make_unique<PhysicsWorld>(values, std::make_unique<MyContactListener>());
    // Shapes, joints, boxes, broad-phase pairs and centres of mass. The
    // level's own drawing would lie under the opaque background, so only a
    // host's physics view (--physics-debug) shows it, over the game.
    m_physics->setDebugDraw(std::make_unique<PhysicsDebugDraw>(0x1f));
    m_physics->setSpaceNode(this);

    b2BodyDef ground;
    ground.position.Set(0, 0);
    m_ground = m_physics->createBody(ground);
    const b2FixtureDef material = edgeMaterial();
    m_physics->addEdge(m_ground, ref::pt(0, kFloorY), ref::pt(1024, kFloorY), material);
    m_physics->addEdge(m_ground, ref::pt(0, kCeilingY), ref::pt(1024, kCeilingY), material);
    m_physics->addEdge(m_ground, ref::pt(0, kCeilingY), ref::pt(0, 0), material);
    // The right wall takes Box2D's default friction and restitution (0.2 and
    // 0): the bubble hardly bounces off it, unlike the other three.
    b2EdgeShape right;
    right.SetTwoSided(physics::toMetres(ref::pt(1024, kCeilingY)), physics::toMetres(ref::pt(1024, 0)));
    m_ground->CreateFixture(&right, 0.f);
}

void Lv_14_Bounce_the_Mouse::buildBubble() {
    const float s = ref::s(), sx = ref::sx();
    m_bubble = KIVImage::imageAdd(kBubblePicture);
    m_bubble->setScale(s);
    m_bubble->setPosition(ref::pt(kBubbleStartX, kBubbleStartY));
    addChild(m_bubble, kBubbleZ);
    const float width = m_bubble->getContentSize().width;
    log("image content  = %f", sx * width);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = physics::toMetres(ref::pt(kBubbleStartX, kBubbleStartY));
    def.angle = 0;
    def.linearDamping = 0;
    def.angularDamping = 0;
    def.awake = true;
    def.bullet = true;
    def.allowSleep = true;
    def.fixedRotation = false;
    def.gravityScale = 1;
    PhysicsWorld::setUserNode(def, m_bubble);
    m_bubbleBody = m_physics->createBody(def);

    // NOTE: the circle takes sx while the picture is drawn at s, so the body
    // is a little wider than the picture.
    b2CircleShape circle;
    circle.m_radius = sx * width / 2 * physics::kMetresPerPoint;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kBubbleDensity;
    fixture.friction = kBubbleFriction;
    fixture.restitution = kBubbleRestitution;
    fixture.filter.groupIndex = kBubbleGroup;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    m_bubbleFixture = m_bubbleBody->CreateFixture(&fixture);
    m_bubbleBody->SetAwake(true);
    m_bubbleBody->SetEnabled(true);
    log("content =  %f", width / 2);

    m_shadow = KIVImage::imageAdd("L14_Character_Shadow_movable.png");
    m_shadow->setScale(s);
    m_shadow->setPosition(m_bubble->getPositionX(), ref::y(kShadowY));
    addChild(m_shadow, kShadowZ);

    m_collector = KIVImage::imageAdd(kBubblePicture);
    m_collector->setPosition(m_bubble->getPosition());
    m_collector->setScale(kCollectorScale * s);
    m_collector->setVisible(false);
    addChild(m_collector, kShadowZ);
}

void Lv_14_Bounce_the_Mouse::buildMouse() {
    // A tap on this mouse does nothing; the level calls its faces.
    Character* mouse = Character::create();
    if (!mouse) {
        log("LEVEL14: mouse not built");
        return;
    }
    mouse->L3_setCharacter(Vec2(kMouseAt.x * ref::sx(), kMouseAt.y * ref::sy()), kMouseTag, MouseColor::kBlue);
    mouse->setScale(kMouseScale);
    // Its faces keep this level's time, so help and the end hold them.
    if (mouse->rootLayer) mouse->rootLayer->setClock(this);
    m_bubble->addChild(mouse);
    lendMouseGlobal(Ch, mouse);
}

void Lv_14_Bounce_the_Mouse::buildStrips() {
    auto strip = [this](Vec2 at) {
        Sprite* s = KIVImage::imageAdd("L14_hr_border.png");
        s->setPosition(ref::pt(at.x, at.y));
        s->setScale(ref::sx(), 1.f);
        s->setColor(kStripTint);
        addChild(s, kStripZ);
        return s;
    };
    m_leftStrip = strip(kLeftStripAt);
    m_rightStrip = strip(kRightStripAt);
}

// --- pickups ----------------------------------------------------------------------------

void Lv_14_Bounce_the_Mouse::fun_generate_Candy() {
    const unsigned k = engine::arc4random() % 10;
    log("random = %d", int(k + 1));
    const bool clock = k == kClockDraw;
    const std::string picture =
        clock ? "L14_Time.png" : "L14_Candy_" + std::to_string(engine::arc4random() % kCandyKinds + 1) + ".png";
    Sprite* pickup = KIVImage::imageAdd(picture);
    pickup->setScale(ref::s());
    const float x = kPickupLeft + kPickupWidth * unit();
    const float y = kPickupLow + kPickupHeight * unit();
    pickup->setPosition(ref::pt(x, y));
    const int tag = clock ? m_nextClockTag++ : m_nextCandyTag++;
    addChild(pickup, kPickupZ, tag);
    m_pickup = pickup;
}

void Lv_14_Bounce_the_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const float step = barStep(p);
    if (step == 0) return;  // full: no score
    Current_Level_Score += 1;
    cheeseBar().setPercentage(std::min(100.f, p + step));
}

bool Lv_14_Bounce_the_Mouse::collect(int firstTag, int endTag) {
    const Rect reach = m_collector->boundingBox();
    for (int tag = firstTag; tag < endTag; ++tag) {
        Node* pickup = getChildByTag(tag);
        if (!pickup || !pickup->boundingBox().intersectsRect(reach)) continue;
        KIVSound::playEffect("point.mp3");
        if (Ch) Ch->Expression_Happy();
        if (tag >= kFirstClockTag) {
            addTime(kClockBonus);
            fun_1SecPlusAction(0);
        } else {
            fun_ProgressFill();
        }
        removeChild(pickup, true);
        fun_generate_Candy();
        return true;
    }
    return false;
}

// --- touches -------------------------------------------------------------------------------

void Lv_14_Bounce_the_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);  // any touch starts the clock, once
    if (touches.empty() || !m_bubbleFixture) return;
    // In the layer's own space (the banner room scales the layer), then metres.
    const b2Vec2 p = physics::toMetres(touchPointInLevel());
    if (!m_bubbleFixture->TestPoint(p)) return;
    KIVSound::playEffect("bounce ratty bubble.mp3");
    m_leftFlag = m_rightFlag = 0;
    squash();
    throwBubble(p.x);
}

void Lv_14_Bounce_the_Mouse::squash() {
    m_bubble->stopAllActions();
    m_bubble->runAction(squashAction());
}

void Lv_14_Bounce_the_Mouse::throwBubble(float tapX) {
    const float split = m_bubbleBody->GetPosition().x + kSplitRight * ref::sx() * physics::kMetresPerPoint;
    const b2Vec2 v = m_bubbleBody->GetLinearVelocity();
    b2Vec2 next = v;
    // The draws come in the order written: sideways first, then up. The
    // velocity is added to, so quick taps build up speed.
    if (tapX > split) {
        next.x = v.x - (kThrowSide + kThrowSpread * unit());
        next.y = v.y + (kThrowUp + kThrowSpread * unit());
    } else if (tapX < split) {
        next.x = v.x + (kThrowSide + kThrowSpread * unit());
        next.y = v.y + (kThrowUp + kThrowSpread * unit());
    } else {
        next.y = v.y + (kLiftOnly + kThrowSpread * unit());
    }
    m_bubbleBody->SetLinearVelocity(next);
}

// --- every frame -----------------------------------------------------------------------------

void Lv_14_Bounce_the_Mouse::fun_Step(float dt) {
    // Fixed 1/60 s steps whatever the frame's dt.
    m_physics->advance(dt);
    // The bubble picture follows its body at the end of this step, so the
    // shadow and the collector lag it by one frame.
    m_shadow->setPosition(m_bubble->getPositionX(), ref::y(kShadowY));
    m_collector->setPosition(m_bubble->getPosition());
    pushFromStrip(m_leftStrip, m_leftFlag, kStripImpulse);
    pushFromStrip(m_rightStrip, m_rightFlag, -kStripImpulse);
    collect(kFirstCandyTag, m_nextCandyTag);
    collect(kFirstClockTag, m_nextClockTag);
    m_physics->placeNodes();
}

void Lv_14_Bounce_the_Mouse::pushFromStrip(Sprite* strip, int& flag, float impulse) {
    // Once per strip until the next tap on the bubble, not until it leaves.
    if (flag != 0 || !m_bubble->boundingBox().intersectsRect(strip->boundingBox())) return;
    if (Ch) Ch->Expression_sad();
    flag = 1;
    squash();
    if (m_bubbleBody->GetType() == b2_dynamicBody)
        m_bubbleBody->ApplyLinearImpulse(b2Vec2(impulse, 0), m_bubbleBody->GetPosition(), true);
}
