/*
 * Changes a node's position, scale, rotation or opacity gradually over a duration. create() stores
 * the parameters, startWithTarget() records the node's values at that moment, and update(t)
 * computes the new value from that record and the fraction t, so errors do not build up from step
 * to step. The "To" forms of move and jump reuse their "By" forms by working out the distance at
 * the start. Moves and jumps also go through StackedPosition, which lets several of them act on
 * one node together. Because starting values are read at the start, an action must be started
 * before it is updated.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/core/Node.h"

namespace engine {

using detail::autoreleased;

uint8_t opacityBetween(float from, float to, float t) {
    const float v = from + (to - from) * t;
    // Clamping comes before the cast because t may overshoot: fading 0 to 255 at t = 1.1 gives
    // 280.5, which would not fit in a byte. Rounding is to the nearest, so t = 0.5 gives 127.5 and
    // then 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

// --- StackedPosition ---------------------------------------------------------

void StackedPosition::begin(const Node* target) { start = previous = target->getPosition(); }

Vec2 StackedPosition::currentStart(const Node* target) {
    // Whatever moved the node since the last place() is added to the starting point. If this
    // action left the node at (50, 0) and it is now at (60, 0), the start shifts by (10, 0), so
    // two moves on one node add up instead of overwriting each other.
    start += target->getPosition() - previous;
    return start;
}

void StackedPosition::place(Node* target, const Vec2& p) {
    target->setPosition(p);
    // What the node kept, in case it adjusts positions it is given.
    previous = target->getPosition();
}

// --- MoveBy / MoveTo -----------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    return autoreleased(a);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must follow any earlier change of position: the track takes the node's present place as both
    // its start and its last known position.
    m_track.begin(target);
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // The start is asked for anew at each step, since it absorbs movement from elsewhere; a start
    // kept from the beginning would cancel that movement.
    const Vec2 start = m_track.currentStart(m_target);
    m_track.place(m_target, start + m_delta * t);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
FiniteTimeAction* MoveBy::reverse() const { return create(m_duration, -m_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    return autoreleased(a);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // The distance is unknown until there is a target, so it stays zero here and startWithTarget()
    // fills it in.
    MoveBy::initWithDuration(duration, Vec2());
    m_end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // From (20, 0) to an end of (100, 0) the distance is (80, 0). It is fixed at this point, so
    // movement added by others during the action shifts the place where it finishes.
    m_delta = m_end - target->getPosition();
}

// Copies the end position, not the distance, so the clone works out its own distance from wherever
// its target stands.
MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

// --- JumpBy / JumpTo -----------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration, delta, height, jumps);
    return autoreleased(a);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_track.begin(target);
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Each hop is a parabola 4·h·f·(1 − f) over its own fraction f of the time.
    const float f = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    // With height 50 and 2 jumps, t = 0.25 gives f = 0.5 and a lift of 50, the top of the first
    // hop; t = 0.5 gives f = 0 and the node is back on its line. At t = 1, f is again 0, so the
    // jump ends exactly at the full distance. Zero jumps keep f at 0, which leaves a straight
    // move.
    const float lift = m_height * 4.f * f * (1.f - f);
    const Vec2 start = m_track.currentStart(m_target);
    m_track.place(m_target, start + Vec2(m_delta.x * t, m_delta.y * t + lift));
}

JumpBy* JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
// Only the distance is negated; the height keeps its sign, so the way back hops up as well.
FiniteTimeAction* JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration, position, height, jumps);
    return autoreleased(a);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, unsigned jumps) {
    JumpBy::initWithDuration(duration, Vec2(), height, jumps);
    m_end = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the distance can be worked out only now that the target's position is known.
    m_delta = m_end - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(m_duration, m_end, m_height, m_jumps); }

// --- ScaleTo / ScaleBy ---------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(a);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Computed from the recorded start alone, so unlike a move it overwrites scale changes made by
    // others while it runs.
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(a);
}

bool ScaleBy::initWithDuration(float duration, float scaleX, float scaleY) {
    // The end scale of 1 is only a placeholder, replaced at each start once the node's own scale
    // is known.
    ScaleTo::initWithDuration(duration, 1, 1);
    m_byX = scaleX;
    m_byY = scaleY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale, so the base class must have recorded it first. A node at scale 2 with
    // a factor of 1.5 ends at 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

// Passes the factors, not the computed end scale, so a clone multiplies its own target's scale.
ScaleBy* ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }

FiniteTimeAction* ScaleBy::reverse() const {
    // Scaling by 0 cannot be undone by a factor, so there is no reverse; callers must be ready for
    // nullptr.
    if (m_byX == 0 || m_byY == 0) return nullptr;
    // A factor of 2 is reversed by 0.5, which brings the node back to the scale it started from.
    return create(m_duration, 1 / m_byX, 1 / m_byY);
}

// --- RotateTo / RotateBy -------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration, degrees);
    return autoreleased(a);
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    m_end = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start within one turn so the end lands on the asked angle when it is
    // within half a turn of it; then turn at most 180 degrees either way.
    m_start = std::fmod(target->getRotation(), 360.f);
    // The remainder picks the shorter way round. From 350 to 10 the plain difference is -340,
    // which becomes 20, so the node turns on to 370, the same direction as 10.
    m_diff = std::remainder(m_end - m_start, 360.f);
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration, degrees);
    return autoreleased(a);
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    m_angle = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and neither is the angle: 720 degrees really makes two full turns,
    // where RotateTo would take the shortest way.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_angle * t);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_angle); }
FiniteTimeAction* RotateBy::reverse() const { return create(m_duration, -m_angle); }

// --- fades ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    return autoreleased(a);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins from whatever opacity the node has when the action starts, not when it was
    // created.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(opacityBetween(m_from, m_to, t));
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    return autoreleased(a);
}

void FadeIn::update(float t) {
    // Runs from 0 whatever the node's present opacity, so a half-visible node jumps to near
    // transparent at the first step. FadeTo is the one that continues from the present value.
    if (m_target) m_target->setOpacity(opacityBetween(0, 255, t));
}

FadeIn* FadeIn::clone() const { return create(m_duration); }
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    return autoreleased(a);
}

void FadeOut::update(float t) {
    // Likewise begins at full opacity, even if the node was already faint.
    if (m_target) m_target->setOpacity(opacityBetween(255, 0, t));
}

FadeOut* FadeOut::clone() const { return create(m_duration); }
FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(m_duration); }

// --- DelayTime -----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(m_duration); }
// Waiting has no direction, so the reverse is a delay of the same length; a reversed sequence
// keeps its pauses.
FiniteTimeAction* DelayTime::reverse() const { return create(m_duration); }

}  // namespace engine
