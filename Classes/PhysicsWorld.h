// The Box2D world of a physics level.
//
// A level owns one PhysicsWorld (a member, or a std::unique_ptr member) and
// calls advance(dt) from its per-frame selector:
//
//   PhysicsValues v;
//   v.gravity = {0, -50};                           // m/s²
//   m_physics = std::make_unique<PhysicsWorld>(v);
//   b2BodyDef def;
//   def.type = b2_dynamicBody;
//   def.position = physics::toMetres(ref::pt(512, 125));
//   PhysicsWorld::setUserNode(def, bubble);         // the picture that follows it
//   b2Body* body = m_physics->createBody(def);
//   ...
//   void update(float dt) {
//       m_physics->advance(dt);                     // 0 to 4 fixed steps of 1/60 s
//       m_physics->placeNodes();                    // pictures follow their bodies
//       for (const ContactPair& c : m_physics->contacts().touching()) ...
//   }
//
// Rules the unit keeps:
// - The world steps by a fixed 1/60 s. Frame time is gathered and spent in
//   whole steps, at most kMaxStepsPerFrame a frame; the rest is dropped.
// - The contact listener only records: Box2D calls it inside a step, where
//   the world is locked, so the level reads the touching pairs after it.
// - Bodies and joints are made and destroyed only outside a step: a make
//   during a step is refused (assertion log, nullptr); a destroy during a
//   step waits until the step is over.
// - Teardown destroys the world first, then its debug drawer and its
//   contact listener, so Box2D never calls into a dead object.
//
// Every live world is listed (liveWorlds()), so a host can draw it over the
// game; the world does not know who looks.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "PhysicsConstants.h"
#include "engine/base/Geometry.h"
#include "engine/core/Renderer.h"

namespace engine {
class Node;
}

/// Two fixtures Box2D reported touching, in its (A, B) order.
struct ContactPair {
    b2Fixture* a = nullptr;
    b2Fixture* b = nullptr;
    bool operator==(const ContactPair& o) const { return a == o.a && b == o.b; }
    /// True when one of the two fixtures belongs to body.
    bool involves(const b2Body* body) const;
    /// The fixture of the pair that is not on body (nullptr when neither or both are).
    b2Fixture* other(const b2Body* body) const;
};

/// The world's contact listener: it records and does nothing else.
///
/// touching() holds the pairs touching now: a begin appends its pair, an end
/// removes the first equal record and keeps the order of the rest. begun()
/// holds the pairs that began during the last advance(), even those that
/// ended again within it, but none whose fixture was destroyed since. A level that
/// needs a listener class of its own derives from this one and hands it to
/// the world's constructor.
class ContactRecorder : public b2ContactListener {
public:
    ContactRecorder() = default;
    ContactRecorder(const ContactRecorder&) = delete;
    ContactRecorder& operator=(const ContactRecorder&) = delete;
    /// Logs an assertion when destroyed while a world still calls it.
    ~ContactRecorder() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    const std::vector<ContactPair>& touching() const { return m_touching; }
    const std::vector<ContactPair>& begun() const { return m_begun; }
    /// True while a world holds this listener.
    bool isInstalled() const { return m_installed; }

private:
    friend class PhysicsWorld;
    std::vector<ContactPair> m_touching;
    std::vector<ContactPair> m_begun;
    bool m_installed = false;
};

/// Box2D's debug drawing through the engine's renderer: outlines of
/// polygons, circles and edges, joints as lines. Metres become points of
/// the world's level layer (×32), then design points through the layer's
/// transform.
class PhysicsDebugDraw : public b2Draw {
public:
    /// Shapes and joints unless told otherwise (b2Draw's e_...Bit flags).
    explicit PhysicsDebugDraw(uint32 flags = e_shapeBit | e_jointBit);

    /// Draws world with renderer; layerToWorld maps the level layer's
    /// points to design points (the layer's nodeToWorldTransform()).
    void drawWorld(class PhysicsWorld& world, engine::Renderer& renderer, const engine::AffineTransform& layerToWorld);

    /// Line width in design points.
    void setLineWidth(float points) { m_lineWidth = points; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    engine::Vec2 toDesign(const b2Vec2& m) const;
    void line(engine::Vec2 a, engine::Vec2 b, const engine::Color4B& color);
    void circlePoints(const b2Vec2& center, float radius, std::vector<engine::Vec2>& out) const;

    engine::AffineTransform m_toWorld;
    std::vector<engine::Vertex> m_triangles;  // gathered during one drawWorld
    float m_lineWidth = 1.f;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsValues& values = {}, std::unique_ptr<ContactRecorder> recorder = nullptr);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- stepping -----------------------------------------------------------------
    /// Adds dt seconds of frame time and runs the whole steps it completes,
    /// at most kMaxStepsPerFrame; returns how many ran. Time left beyond the
    /// last allowed step is dropped.
    int advance(float dt);
    /// Steps run since the world was made.
    long stepCount() const { return m_steps; }
    /// Simulated seconds: steps × 1/60.
    double simulatedTime() const { return double(m_steps) / physics::kStepsPerSecond; }
    /// True inside a step (Box2D's callbacks run then).
    bool isStepping() const { return m_stepping; }

    // --- bodies and joints --------------------------------------------------------
    /// Makes a body; nullptr (and an assertion log) during a step.
    b2Body* createBody(const b2BodyDef& def);
    /// Destroys a body with its fixtures and joints; during a step it waits
    /// until the step is over. Recorded contacts of its fixtures end.
    void destroyBody(b2Body* body);
    /// Makes a joint; nullptr (and an assertion log) during a step.
    b2Joint* createJoint(const b2JointDef& def);
    /// Destroys a joint; during a step it waits until the step is over.
    void destroyJoint(b2Joint* joint);

    /// A two-sided edge fixture on body from a to b (window points), with
    /// the fixture values of material (its shape is ignored).
    b2Fixture* addEdge(b2Body* body, engine::Vec2 from, engine::Vec2 to, const b2FixtureDef& material);
    /// A mouse joint dragging body towards target (metres), its stiffness
    /// and damping computed from the frequency and damping ratio.
    b2MouseJoint* createMouseJoint(b2Body* ground, b2Body* body, const b2Vec2& target, float maxForce,
                                   float frequencyHertz, float dampingRatio, bool collideConnected = true);

    /// The node a body drives (its user data), borrowed: it must stay alive
    /// as long as the body, as the level's children do.
    static void setUserNode(b2BodyDef& def, engine::Node* node);
    static engine::Node* userNode(const b2Body* body);
    /// Every body with a user node places it: position = body position × 32,
    /// rotation = −angle in degrees.
    void placeNodes();

    // --- what the world holds -----------------------------------------------------
    b2World& world() { return *m_world; }
    const b2World& world() const { return *m_world; }
    const ContactRecorder& contacts() const { return *m_recorder; }
    const PhysicsValues& values() const { return m_values; }

    // --- debug drawing ------------------------------------------------------------
    /// The world's own debug drawer (owned; destroyed after the world).
    void setDebugDraw(std::unique_ptr<b2Draw> drawer);
    b2Draw* debugDraw() const { return m_debugDraw.get(); }
    /// Box2D's DebugDraw with the world's own drawer (nothing without one).
    void drawDebug();
    /// Box2D's DebugDraw with another drawer, once; the own one stays set.
    void drawDebug(b2Draw& drawer);

    /// The node whose points the world's points are (the level layer),
    /// borrowed: the owner of the world, which outlives it. Hosts draw the
    /// world over the game through its transform, and only while it runs.
    void setSpaceNode(engine::Node* node) { m_spaceNode = node; }
    engine::Node* spaceNode() const { return m_spaceNode; }

    /// Every world alive now, oldest first.
    static const std::vector<PhysicsWorld*>& liveWorlds();

private:
    void flushDestroys();

    PhysicsValues m_values;
    // Declared before the world, so even without the destructor's order the
    // world goes first.
    std::unique_ptr<ContactRecorder> m_recorder;
    std::unique_ptr<b2Draw> m_debugDraw;
    std::unique_ptr<b2World> m_world;
    double m_pending = 0;  // frame time not yet stepped, seconds
    long m_steps = 0;
    bool m_stepping = false;
    std::vector<b2Body*> m_bodiesToDestroy;
    std::vector<b2Joint*> m_jointsToDestroy;
    engine::Node* m_spaceNode = nullptr;
};
