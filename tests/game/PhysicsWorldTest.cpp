// The physics levels' world: fixed steps, recorded contacts, make and
// destroy outside a step, teardown order, debug drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestLevel.h"
#include "KIVImage.h"
#include "PhysicsWorld.h"
#include "engine/core/Renderer.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr float kGroundY = 100;  // points
constexpr float kBallRadius = 10;
// The ball's centre starts 200 points above the ground, so its underside has 190 points to fall.
// An x of 240 is the middle of the 480-point edge.
const Vec2 kBallStart{240, 300};

// A ground edge across the window and a ball above it, in points.
struct Drop {
    // Borrowed pointers: the world owns its bodies and fixtures, so these dangle once the world
    // dies or the body is destroyed.
    b2Body* ground = nullptr;
    b2Body* ball = nullptr;
    b2Fixture* floor = nullptr;
    b2Fixture* ballFixture = nullptr;
};

// Call this outside a step, because createBody returns null during one. The optional node is
// stored on the ball's body so that placeNodes can move the picture along with it.
Drop buildDrop(PhysicsWorld& w, Node* ballNode = nullptr) {
    Drop d;
    // A default body definition is static and sits at the origin, so the edge's end points can be
    // given directly in the level's points.
    b2BodyDef groundDef;
    d.ground = w.createBody(groundDef);
    b2FixtureDef material;
    material.friction = 0.5f;
    d.floor = w.addEdge(d.ground, {0, kGroundY}, {480, kGroundY}, material);
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    // Box2D works in metres, so the position and the radius below are converted, while addEdge
    // takes points.
    ballDef.position = physics::toMetres(kBallStart);
    PhysicsWorld::setUserNode(ballDef, ballNode);
    d.ball = w.createBody(ballDef);
    // A shape on the stack is enough, since CreateFixture clones it.
    b2CircleShape circle;
    circle.m_radius = kBallRadius * physics::kMetresPerPoint;
    b2FixtureDef ballFixture;
    ballFixture.shape = &circle;
    ballFixture.density = 1;
    // A little bounce means the ball leaves the ground and touches it again before it rests, so
    // contact can begin more than once.
    ballFixture.restitution = 0.3f;
    d.ballFixture = d.ball->CreateFixture(&ballFixture);
    return d;
}

PhysicsValues fallingValues() {
    PhysicsValues v;
    v.gravity = {0, -50};
    return v;
}

// Box2D may report the two fixtures of a contact in either order, so both are accepted. Only
// addresses are compared.
bool pairJoins(const ContactPair& p, const b2Fixture* x, const b2Fixture* y) {
    return (p.a == x && p.b == y) || (p.a == y && p.b == x);
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    // The assertion log outlives a single test. Tests below expect it to be empty or to hold an
    // exact number of entries, so each one starts from a clear log.
    void SetUp() override { clearAssertionLog(); }
};

// --- stepping ----------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    float dt;
    int stepsPerFrame;
};

// Replays one fall with different frame lengths against heights recorded step by step. After a
// frame, the ball must be where the reference was at the same step count. The 240 reference steps
// divide evenly by 1, 2 and 4, so each case stops exactly at 240 and never reads past the
// recording.
TEST_F(PhysicsWorldTest, TheWorldStepsBySixtiethsWhateverTheFrame) {
    // The ball's height after each whole step, from 1/60 s frames.
    std::vector<float> reference;
    {
        PhysicsWorld w(fallingValues());
        Drop d = buildDrop(w);
        for (int i = 0; i < 240; ++i) {
            ASSERT_EQ(w.advance(1.f / 60), 1);
            reference.push_back(d.ball->GetPosition().y);
        }
    }
    const FrameCase cases[] = {
        {"1/60 s frames", 1.f / 60, 1},
        {"1/30 s frames", 1.f / 30, 2},
        {"0.1 s frames: four steps, the rest dropped", 0.1f, 4},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(fallingValues());
        Drop d = buildDrop(w);
        while (w.stepCount() < long(reference.size())) {
            ASSERT_EQ(w.advance(c.dt), c.stepsPerFrame);
            // Same step, same place: the frame's length never enters the solver.
            ASSERT_FLOAT_EQ(d.ball->GetPosition().y, reference[std::size_t(w.stepCount() - 1)]);
        }
        // Simulated time counts steps, not frame time. With 0.1 s frames, 60 frames add up to 6 s,
        // yet 4 of each frame's 6 steps run and the world has lived 4 s.
        EXPECT_DOUBLE_EQ(w.simulatedTime(), 240 / 60.0);
    }
}

// Follows the remainder between frames. Two halves of a step make one. Then 2/3 gives nothing, 4/3
// gives one step and leaves 1/3, and the last frame's 2 1/3 gives two, for a total of 4.
TEST_F(PhysicsWorldTest, ShortFramesAddUpAndAZeroFrameStepsNothing) {
    PhysicsWorld w(fallingValues());
    buildDrop(w);
    EXPECT_EQ(w.advance(0), 0);
    EXPECT_EQ(w.advance(1.f / 120), 0);
    EXPECT_EQ(w.advance(1.f / 120), 1);
    EXPECT_EQ(w.advance(1.f / 90), 0);
    EXPECT_EQ(w.advance(1.f / 90), 1);  // 2/90 = 1.33 steps: a third carries over
    EXPECT_EQ(w.advance(1.f / 30), 2);
    EXPECT_EQ(w.stepCount(), 4);
}

// --- a ball on the ground ------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ABallFallsComesToRestOnTheEdgeAndItsContactIsRecorded) {
    PhysicsWorld w(fallingValues());
    Drop d = buildDrop(w);
    long landedAt = -1;
    // Four seconds of steps leave time for the small bounces to die out after the first landing.
    for (int i = 0; i < 240; ++i) {
        w.advance(1.f / 60);
        // The begun list covers the latest frame only, so it has to be read after each advance.
        // Just the first landing is kept, as bounces begin the contact again.
        for (const ContactPair& p : w.contacts().begun())
            if (landedAt < 0 && pairJoins(p, d.floor, d.ballFixture)) landedAt = w.stepCount();
    }
    // Free fall of 190 points (5.94 m) at 50 m/s² lasts about 0.49 s.
    EXPECT_GT(landedAt, 25);
    // 0.49 s is about 29 steps, so the window leaves a few steps on either side.
    EXPECT_LT(landedAt, 35);
    // At rest the centre lies one radius above the edge, at 110 points. The half point of
    // tolerance covers the small gap or overlap the solver allows between touching shapes.
    EXPECT_NEAR(physics::toPoints(d.ball->GetPosition()).y, kGroundY + kBallRadius, 0.5f);
    EXPECT_NEAR(d.ball->GetLinearVelocity().Length(), 0, 0.05f);
    ASSERT_EQ(w.contacts().touching().size(), 1u);
    const ContactPair& now = w.contacts().touching()[0];
    EXPECT_TRUE(pairJoins(now, d.floor, d.ballFixture));
    EXPECT_TRUE(now.involves(d.ball));
    // Given one body of the pair, other() answers with the fixture on the opposite side.
    EXPECT_EQ(now.other(d.ball), d.floor);
    EXPECT_TRUE(w.contacts().begun().empty()) << "nothing new began in the last frame";
    EXPECT_TRUE(assertionLog().empty());
}

TEST_F(PhysicsWorldTest, AContactEndsWhenTheBallLeavesOrItsBodyGoes) {
    PhysicsWorld w(fallingValues());
    Drop d = buildDrop(w);
    // Two seconds are enough to land and settle, so the single contact is a resting one.
    for (int i = 0; i < 120; ++i) w.advance(1.f / 60);
    ASSERT_EQ(w.contacts().touching().size(), 1u);
    // Setting a non-zero velocity also wakes a body that has gone to sleep. After 10 steps at 30
    // m/s against gravity of 50, the ball is about 4 m up, well clear of the edge.
    d.ball->SetLinearVelocity({0, 30});
    for (int i = 0; i < 10; ++i) w.advance(1.f / 60);
    EXPECT_TRUE(w.contacts().touching().empty()) << "thrown up, off the ground";
    // The throw comes down after 2·30/50 = 1.2 s, or 72 steps. The rest lets the ball settle
    // again.
    for (int i = 0; i < 240; ++i) w.advance(1.f / 60);
    ASSERT_EQ(w.contacts().touching().size(), 1u);
    // Outside a step the body goes at once, and its contacts with it. d.ball must not be used
    // after this line.
    w.destroyBody(d.ball);
    EXPECT_TRUE(w.contacts().touching().empty()) << "no record points at a destroyed fixture";
}

// A listener that, as a level must not, tries to change the world from
// inside the step.
class MeddlingRecorder : public ContactRecorder {
public:
    // The base class records the contact first, so the test can also see that this record
    // disappears with the ball. The done flag limits the meddling to the first contact, and a null
    // world switches it off.
    void BeginContact(b2Contact* contact) override {
        ContactRecorder::BeginContact(contact);
        if (!world || done) return;
        done = true;
        b2BodyDef def;
        madeDuringStep = world->createBody(def);
        b2MouseJointDef jointDef;
        jointDef.bodyA = ground;
        jointDef.bodyB = ball;
        jointMadeDuringStep = world->createJoint(jointDef);
        world->destroyBody(ball);
        world->destroyBody(ball);  // asked twice, destroyed once
    }
    // Filled in by the test after construction, because the recorder has to exist before the world
    // it is handed to.
    PhysicsWorld* world = nullptr;
    b2Body* ground = nullptr;
    b2Body* ball = nullptr;
    bool done = false;
    // A non-null marker that is never dereferenced. A null here later proves that the call was
    // made and refused, not that it was skipped.
    b2Body* madeDuringStep = reinterpret_cast<b2Body*>(1);
    b2Joint* jointMadeDuringStep = reinterpret_cast<b2Joint*>(1);
};

// Lets a listener try to create and destroy from inside BeginContact, then looks at the world once
// the step is over. Creation must return null, while destruction is put off until the step ends.
TEST_F(PhysicsWorldTest, MakingDuringAStepIsRefusedAndDestroyingWaitsForTheStepsEnd) {
    auto owned = std::make_unique<MeddlingRecorder>();
    // The raw pointer is taken before ownership moves into the world, and stays valid as long as
    // the world does.
    MeddlingRecorder* recorder = owned.get();
    PhysicsWorld w(fallingValues(), std::move(owned));
    Drop d = buildDrop(w);
    recorder->world = &w;
    recorder->ground = d.ground;
    recorder->ball = d.ball;
    for (int i = 0; i < 60 && !recorder->done; ++i) w.advance(1.f / 60);
    ASSERT_TRUE(recorder->done);
    EXPECT_EQ(recorder->madeDuringStep, nullptr);
    EXPECT_EQ(recorder->jointMadeDuringStep, nullptr);
    // One entry for the body and one for the joint. Asking twice to destroy the ball adds none.
    EXPECT_EQ(assertionLog().size(), 2u);
    // Only the ground is left. A body made during the step would raise the count to 2.
    EXPECT_EQ(w.world().GetBodyCount(), 1) << "the ball went once the step was over";
    EXPECT_TRUE(w.contacts().touching().empty());
    EXPECT_FALSE(w.isStepping());
}

TEST_F(PhysicsWorldTest, AMouseJointPullsItsBodyToTheTarget) {
    PhysicsWorld w;  // no gravity
    Drop d = buildDrop(w);
    const b2Vec2 target = physics::toMetres({400, 300});
    // The joint's target starts at the ball's own centre, so nothing pulls until SetTarget moves
    // it 160 points to the right.
    b2MouseJoint* joint = w.createMouseJoint(d.ground, d.ball, d.ball->GetPosition(), 10000 * d.ball->GetMass(),
                                             5, 0.7f);
    ASSERT_NE(joint, nullptr);
    // Without stiffness a Box2D mouse joint has no spring to draw the body to its target.
    EXPECT_GT(joint->GetStiffness(), 0);
    joint->SetTarget(target);
    for (int i = 0; i < 120; ++i) w.advance(1.f / 60);
    EXPECT_NEAR(physics::toPoints(d.ball->GetPosition()).x, 400, 2);
    w.destroyJoint(joint);
    EXPECT_EQ(w.world().GetJointCount(), 0);
}

// --- teardown -------------------------------------------------------------------------------

// Writes when it dies and whether its world still lived then.
class DyingRecorder : public ContactRecorder {
public:
    // The log is borrowed and must outlive the world that owns this listener, since the destructor
    // writes to it.
    explicit DyingRecorder(std::vector<std::string>* log) : m_log(log) {}
    ~DyingRecorder() override { m_log->push_back(isInstalled() ? "listener, world alive" : "listener"); }

private:
    std::vector<std::string>* m_log;
};

class DyingDraw : public PhysicsDebugDraw {
public:
    explicit DyingDraw(std::vector<std::string>* log) : m_log(log) {}
    ~DyingDraw() override { m_log->push_back("drawer"); }

private:
    std::vector<std::string>* m_log;
};

// The log is declared outside the inner block because both destructors write to it as the block
// ends.
TEST_F(PhysicsWorldTest, TeardownDestroysTheWorldBeforeItsDrawerAndListener) {
    std::vector<std::string> log;
    {
        PhysicsWorld w(fallingValues(), std::make_unique<DyingRecorder>(&log));
        w.setDebugDraw(std::make_unique<DyingDraw>(&log));
        buildDrop(w);
        for (int i = 0; i < 120; ++i) w.advance(1.f / 60);  // a contact is live at the end
        // An assertion, since the next line indexes the list. It also fails if an earlier world is
        // still registered.
        ASSERT_EQ(PhysicsWorld::liveWorlds().size(), 1u);
        EXPECT_EQ(PhysicsWorld::liveWorlds()[0], &w);
    }
    // The plain "listener" entry shows that the world was already gone when the listener died. The
    // order of entries puts the drawer before it.
    EXPECT_EQ(log, (std::vector<std::string>{"drawer", "listener"}));
    EXPECT_TRUE(PhysicsWorld::liveWorlds().empty());
    EXPECT_TRUE(assertionLog().empty());
}

// --- debug drawing ----------------------------------------------------------------------------

class VertexRecorder : public Renderer {
public:
    // Keeps a copy of the vertices for later checks and counts calls, so a test can tell one batch
    // from several.
    void drawTriangles(Texture2D*, const Vertex* v, int count, const BlendFunc&) override {
        vertices.insert(vertices.end(), v, v + count);
        ++calls;
    }
    std::vector<Vertex> vertices;
    int calls = 0;
};

TEST_F(PhysicsWorldTest, TheDebugDrawerOutlinesShapesInTheLayersSpace) {
    PhysicsDebugDraw drawer;
    VertexRecorder r;
    {
        PhysicsWorld ground;  // the edge alone
        b2BodyDef def;
        ground.addEdge(ground.createBody(def), {0, kGroundY}, {480, kGroundY}, b2FixtureDef());
        // Half size and 20 points up: the edge at y 100 lands on 100·0.5 + 20 = 70, and its x
        // range of 0 to 480 becomes 0 to 240. A drawer that ignored the transform would leave it
        // at 100.
        AffineTransform halfSize;
        halfSize.a = halfSize.d = 0.5f;
        halfSize.ty = 20;
        drawer.drawWorld(ground, r, halfSize);
        ASSERT_EQ(r.calls, 1) << "one batch per world";
        ASSERT_FALSE(r.vertices.empty());
        for (const Vertex& v : r.vertices) {
            EXPECT_NEAR(v.y, kGroundY * 0.5f + 20, 1.f);
            EXPECT_GE(v.x, -3.f);  // the ends are marked with dots
            EXPECT_LE(v.x, 243.f);
        }
    }
    // The ball outlines a circle around its centre.
    PhysicsWorld w(fallingValues());
    buildDrop(w);
    // The recorder still holds the first world's vertices, which would mix with the ball's.
    r.vertices.clear();
    drawer.drawWorld(w, r, AffineTransform::identity());
    // The ground edge is drawn too, but at y 100 it lies far below the ball's top at 310, so the
    // maximum belongs to the circle.
    float top = 0;
    for (const Vertex& v : r.vertices) top = std::max(top, v.y);
    EXPECT_NEAR(top, kBallStart.y + kBallRadius, 1.f);
    EXPECT_EQ(w.debugDraw(), nullptr) << "drawing with another drawer leaves the world's own alone";
}

// --- a level on the frame ----------------------------------------------------------------------

// A level of the tests' own with a world: a ball picture falls onto an edge.
class PhysicsTestLevel : public LevelFrame {
public:
    static Scene* scene() { return sceneOf<PhysicsTestLevel>(); }
    PhysicsTestLevel() : LevelFrame(frameTestValues()) {}
    ~PhysicsTestLevel() override = default;
    const char* typeName() const override { return "PhysicsTestLevel"; }

    // The step comes first, so the pictures are placed where the bodies are now. In the other
    // order they would trail by one frame.
    void stepWorld(float dt) {
        physics->advance(dt);
        physics->placeNodes();
    }

    // Owned by the level. As a member of the derived class it is destroyed before the LevelFrame
    // base.
    std::unique_ptr<PhysicsWorld> physics;
    Sprite* ball = nullptr;  // borrowed: a child of this layer
    Drop drop;
    // Static, so the log is still there when the listener writes to it during the level's
    // destruction.
    static std::vector<std::string>& deaths() {
        static std::vector<std::string> log;
        return log;
    }

protected:
    // The order matters: the world must exist before bodies are made in it, and the picture before
    // its pointer is stored on the ball's body.
    void buildPlayObjects() override {
        physics = std::make_unique<PhysicsWorld>(fallingValues(), std::make_unique<DyingRecorder>(&deaths()));
        physics->setSpaceNode(this);
        ball = KIVImage::imageAdd(this, "L14_Bubbl.png", kBallStart.x, kBallStart.y);
        drop = buildDrop(*physics, ball);
    }
    void scheduleLevelSelectors() override { schedule(schedule_selector(PhysicsTestLevel::stepWorld)); }
};

class PhysicsLevelTest : public FrameFixture {};

TEST_F(PhysicsLevelTest, ABallPictureFallsWithItsBodyAndTheWorldGoesBeforeItsListener) {
    clearAssertionLog();
    PhysicsTestLevel::deaths().clear();
    // Marks the level's hint as already seen, so none shows at set-up.
    if (int* h = levelHint(1)) *h = 1;
    director().replaceAllScenes(PhysicsTestLevel::scene());
    step(1);
    auto* level = screen<PhysicsTestLevel>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(PhysicsWorld::liveWorlds().size(), 1u);
    EXPECT_EQ(PhysicsWorld::liveWorlds()[0]->spaceNode(), level);
    advance(3);
    EXPECT_NEAR(level->ball->getPositionY(), kGroundY + kBallRadius, 0.5f);
    EXPECT_NEAR(level->ball->getPositionX(), kBallStart.x, 0.5f);
    EXPECT_EQ(level->physics->contacts().touching().size(), 1u);

    // Help freezes the layer's selectors, and with them the world.
    const long steps = level->physics->stepCount();
    tapHelp();
    advance(1);
    EXPECT_EQ(level->physics->stepCount(), steps);

    director().replaceAllScenes(Scene::create());
    step(2);
    EXPECT_TRUE(PhysicsWorld::liveWorlds().empty());
    // A single entry, without "world alive": the level took its world down once, and the world
    // went before the listener.
    EXPECT_EQ(PhysicsTestLevel::deaths(), (std::vector<std::string>{"listener"}));
    EXPECT_TRUE(assertionLog().empty());
}

}  // namespace
