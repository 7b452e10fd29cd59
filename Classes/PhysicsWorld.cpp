/*
 * Steps a Box2D world in fixed slices of time, records its contacts, moves nodes to match their
 * bodies and turns debug shapes into triangles. A call to advance() empties the begun list, then
 * runs the steps the gathered time pays for, and Box2D calls the recorder from inside them.
 * Destroy requests arriving meanwhile wait in two queues, flushed after each step. For debug
 * drawing, drawWorld() has the world call the Draw methods, which add vertices to one shared list
 * that is then drawn in a single call.
 */
#include "PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/base/Log.h"

using engine::Vec2;

namespace {

// Frame time is gathered in double; 1/60 s frames given as float must still
// make exactly one step each.
constexpr double kStepTolerance = 1e-6;

constexpr int kCircleSegments = 24;

std::vector<PhysicsWorld*>& registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

engine::Color4B toColor(const b2Color& c, float alpha = 1.f) {
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

}  // namespace

// --- contacts ------------------------------------------------------------------------

bool ContactPair::involves(const b2Body* body) const {
    return (a && a->GetBody() == body) || (b && b->GetBody() == body);
}

b2Fixture* ContactPair::other(const b2Body* body) const {
    const bool onA = a && a->GetBody() == body, onB = b && b->GetBody() == body;
    if (onA == onB) return nullptr;
    return onA ? b : a;
}

ContactRecorder::~ContactRecorder() {
    if (m_installed) engine::logAssert("PHYSICS: a contact listener was destroyed while its world lives");
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    const ContactPair pair{contact->GetFixtureA(), contact->GetFixtureB()};
    m_touching.push_back(pair);
    m_begun.push_back(pair);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    const ContactPair pair{contact->GetFixtureA(), contact->GetFixtureB()};
    // Two fixtures can share several contacts, as a chain shape has one per child edge, so equal
    // pairs may be stored more than once. Removing a single record leaves the others counted as
    // touching.
    auto it = std::find(m_touching.begin(), m_touching.end(), pair);
    if (it != m_touching.end()) m_touching.erase(it);
    // Inside a step the pair stays among the begun, so a quick bounce is not
    // missed; outside one its fixtures are being destroyed, and no record
    // may point at them.
    if (pair.a->GetBody()->GetWorld()->IsLocked()) return;
    auto begun = std::find(m_begun.begin(), m_begun.end(), pair);
    if (begun != m_begun.end()) m_begun.erase(begun);
}

// --- the world -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsValues& values, std::unique_ptr<ContactRecorder> recorder)
    : m_values(values), m_recorder(recorder ? std::move(recorder) : std::make_unique<ContactRecorder>()) {
    m_world = std::make_unique<b2World>(values.gravity);
    m_world->SetContinuousPhysics(values.continuous);
    m_world->SetContactListener(m_recorder.get());
    m_recorder->m_installed = true;
    registry().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    auto& worlds = registry();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // The world first: its bodies, fixtures and contacts go with it, and it
    // holds plain pointers to the listener and the drawer.
    m_world.reset();
    // Must be cleared before the recorder is reset, or its destructor logs the assertion.
    m_recorder->m_installed = false;
    m_debugDraw.reset();
    m_recorder.reset();
}

const std::vector<PhysicsWorld*>& PhysicsWorld::liveWorlds() { return registry(); }

int PhysicsWorld::advance(float dt) {
    if (dt > 0) m_pending += dt;
    // Cleared once per call rather than per step: after three steps the list holds the begins of
    // all three, and after a call too short for a step it is empty.
    m_recorder->m_begun.clear();
    int steps = 0;
    // The tolerance matters for dt = 0.05f: as floats, three steps of 1/60 add up to slightly more
    // than that, so without it the third step would slip to the next frame.
    while (m_pending + kStepTolerance >= physics::kStepSeconds && steps < physics::kMaxStepsPerFrame) {
        m_stepping = true;
        m_world->Step(physics::kStepSeconds, m_values.velocityIterations, m_values.positionIterations);
        m_stepping = false;
        flushDestroys();
        m_pending -= physics::kStepSeconds;
        ++steps;
        ++m_steps;
    }
    // A call with 0.1 s runs 4 steps and has about two steps' worth left, which is dropped. With
    // 0.075 s the 4 steps leave about 0.008 s, less than a step, which is kept.
    if (m_pending + kStepTolerance >= physics::kStepSeconds) m_pending = 0;  // more than the frame may run
    // A step accepted through the tolerance can overdraw the pending time by a hair.
    if (m_pending < 0) m_pending = 0;
    return steps;
}

b2Body* PhysicsWorld::createBody(const b2BodyDef& def) {
    if (m_stepping || m_world->IsLocked()) {
        engine::logAssert("PHYSICS: a body cannot be made during a world step");
        return nullptr;
    }
    return m_world->CreateBody(&def);
}

void PhysicsWorld::destroyBody(b2Body* body) {
    if (!body) return;
    if (m_stepping || m_world->IsLocked()) {
        // A body hit by two contacts in one step may be asked for twice; a second entry would make
        // flushDestroys() destroy it again.
        if (std::find(m_bodiesToDestroy.begin(), m_bodiesToDestroy.end(), body) == m_bodiesToDestroy.end())
            m_bodiesToDestroy.push_back(body);
        return;
    }
    m_world->DestroyBody(body);
}

b2Joint* PhysicsWorld::createJoint(const b2JointDef& def) {
    if (m_stepping || m_world->IsLocked()) {
        engine::logAssert("PHYSICS: a joint cannot be made during a world step");
        return nullptr;
    }
    return m_world->CreateJoint(&def);
}

void PhysicsWorld::destroyJoint(b2Joint* joint) {
    if (!joint) return;
    if (m_stepping || m_world->IsLocked()) {
        if (std::find(m_jointsToDestroy.begin(), m_jointsToDestroy.end(), joint) == m_jointsToDestroy.end())
            m_jointsToDestroy.push_back(joint);
        return;
    }
    m_world->DestroyJoint(joint);
}

// Joints before bodies: a body takes its joints with it.
void PhysicsWorld::flushDestroys() {
    std::vector<b2Joint*> joints;
    joints.swap(m_jointsToDestroy);
    std::vector<b2Body*> bodies;
    bodies.swap(m_bodiesToDestroy);
    for (b2Joint* j : joints) m_world->DestroyJoint(j);
    for (b2Body* b : bodies) m_world->DestroyBody(b);
}

b2Fixture* PhysicsWorld::addEdge(b2Body* body, Vec2 from, Vec2 to, const b2FixtureDef& material) {
    if (!body) return nullptr;
    if (m_stepping || m_world->IsLocked()) {
        engine::logAssert("PHYSICS: a fixture cannot be made during a world step");
        return nullptr;
    }
    b2EdgeShape edge;
    edge.SetTwoSided(physics::toMetres(from), physics::toMetres(to));
    // The caller's material stays untouched, as the shape goes into a copy. Box2D clones the shape
    // in CreateFixture, so the local edge may go out of scope.
    b2FixtureDef def = material;
    def.shape = &edge;
    return body->CreateFixture(&def);
}

b2MouseJoint* PhysicsWorld::createMouseJoint(b2Body* ground, b2Body* body, const b2Vec2& target, float maxForce,
                                             float frequencyHertz, float dampingRatio, bool collideConnected) {
    if (!ground || !body) return nullptr;
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.collideConnected = collideConnected;
    def.target = target;
    def.maxForce = maxForce;
    // Stiffness follows from the body's mass as it is now, so its fixtures must be on it first.
    // With a static ground, a 1 kg body, 5 Hz and ratio 0.7, stiffness is about 987 and damping
    // about 44.
    b2LinearStiffness(def.stiffness, def.damping, frequencyHertz, dampingRatio, ground, body);
    return static_cast<b2MouseJoint*>(createJoint(def));
}

// Only the definition is marked, so this must come before createBody(); it replaces any user data
// set there earlier.
void PhysicsWorld::setUserNode(b2BodyDef& def, engine::Node* node) {
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
}

engine::Node* PhysicsWorld::userNode(const b2Body* body) {
    if (!body) return nullptr;
    return reinterpret_cast<engine::Node*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Positions and rotations are overwritten on each call, so moving a driven node by hand does not
// last. A body at (2, 3) metres turned by 0.5 radians puts its node at (64, 96) with rotation
// about -28.6.
void PhysicsWorld::placeNodes() {
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        engine::Node* node = userNode(b);
        if (!node) continue;
        node->setPosition(physics::toPoints(b->GetPosition()));
        node->setRotation(-b->GetAngle() * physics::kDegreesPerRadian);
    }
}

void PhysicsWorld::setDebugDraw(std::unique_ptr<b2Draw> drawer) {
    // The world gets the new pointer before the move below frees the old drawer, so it is not left
    // pointing at a dead one.
    m_world->SetDebugDraw(drawer.get());
    m_debugDraw = std::move(drawer);
}

void PhysicsWorld::drawDebug() {
    if (m_debugDraw) m_world->DebugDraw();
}

void PhysicsWorld::drawDebug(b2Draw& drawer) {
    m_world->SetDebugDraw(&drawer);
    m_world->DebugDraw();
    m_world->SetDebugDraw(m_debugDraw.get());
}

// --- debug drawing ---------------------------------------------------------------------

PhysicsDebugDraw::PhysicsDebugDraw(uint32 flags) { SetFlags(flags); }

void PhysicsDebugDraw::drawWorld(PhysicsWorld& world, engine::Renderer& renderer,
                                 const engine::AffineTransform& layerToWorld) {
    m_toWorld = layerToWorld;
    m_triangles.clear();
    world.drawDebug(*this);
    if (!m_triangles.empty())
        renderer.drawTriangles(nullptr, m_triangles.data(), int(m_triangles.size()), engine::kBlendAlphaNonPremultiplied);
    m_triangles.clear();
}

Vec2 PhysicsDebugDraw::toDesign(const b2Vec2& m) const { return m_toWorld.apply(physics::toPoints(m)); }

// A segment as a thin quad of the line width, in design points.
void PhysicsDebugDraw::line(Vec2 a, Vec2 b, const engine::Color4B& color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    const float h = m_lineWidth / 2;
    // A zero-length segment still shows as a dot.
    const Vec2 n = len > 1e-6f ? Vec2(-dy / len * h, dx / len * h) : Vec2(0, h);
    const Vec2 t = len > 1e-6f ? Vec2(0, 0) : Vec2(h, 0);
    // For a = (0, 0), b = (10, 0) and width 1, n is (0, 0.5) and the corners are (0, -0.5), (10,
    // -0.5), (0, 0.5), (10, 0.5). With b equal to a, t widens the quad into a 1 by 1 square.
    const Vec2 q[4] = {{a.x - n.x - t.x, a.y - n.y - t.y}, {b.x - n.x + t.x, b.y - n.y + t.y},
                       {a.x + n.x - t.x, a.y + n.y - t.y}, {b.x + n.x + t.x, b.y + n.y + t.y}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i : order) {
        engine::Vertex v;
        v.x = q[i].x;
        v.y = q[i].y;
        v.color = color;
        m_triangles.push_back(v);
    }
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    const engine::Color4B c = toColor(color);
    for (int32 i = 0; i < count; ++i) line(toDesign(vertices[i]), toDesign(vertices[(i + 1) % count]), c);
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
    // A faint fill under the outline, so overlapping shapes stay readable.
    const engine::Color4B fill = toColor(color, 0.25f);
    const Vec2 first = toDesign(vertices[0]);
    // A fan around the first vertex, which suits Box2D's convex polygons: four vertices give
    // triangles 0-1-2 and 0-2-3.
    for (int32 i = 1; i + 1 < count; ++i) {
        const Vec2 tri[3] = {first, toDesign(vertices[i]), toDesign(vertices[i + 1])};
        for (const Vec2& p : tri) {
            engine::Vertex v;
            v.x = p.x;
            v.y = p.y;
            v.color = fill;
            m_triangles.push_back(v);
        }
    }
    DrawPolygon(vertices, count, color);
}

// The points are 15 degrees apart and stop at 345, so the caller must join the last to the first.
void PhysicsDebugDraw::circlePoints(const b2Vec2& center, float radius, std::vector<Vec2>& out) const {
    out.clear();
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2.f * b2_pi * float(i) / kCircleSegments;
        out.push_back(toDesign(center + radius * b2Vec2(std::cos(a), std::sin(a))));
    }
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    std::vector<Vec2> pts;
    circlePoints(center, radius, pts);
    const engine::Color4B c = toColor(color);
    for (std::size_t i = 0; i < pts.size(); ++i) line(pts[i], pts[(i + 1) % pts.size()], c);
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    DrawCircle(center, radius, color);
    // The axis shows how the body turned.
    line(toDesign(center), toDesign(center + radius * axis), toColor(color));
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    line(toDesign(p1), toDesign(p2), toColor(color));
}

// Box2D calls this only when the transform flag is set, which the default flags leave out. Each
// axis is 0.4 × 32 = 12.8 layer points long before the layer's transform.
void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    const float axis = 0.4f;  // metres
    line(toDesign(xf.p), toDesign(xf.p + axis * xf.q.GetXAxis()), {255, 0, 0, 255});
    line(toDesign(xf.p), toDesign(xf.p + axis * xf.q.GetYAxis()), {0, 255, 0, 255});
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    const Vec2 c = toDesign(p);
    // The size is taken as design points, so only the centre is converted: size 4 gives a bar from
    // 2 left to 2 right of it, as thick as a line.
    const float h = size / 2;
    line({c.x - h, c.y}, {c.x + h, c.y}, toColor(color));
}
