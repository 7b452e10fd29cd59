/*
 * Bends the progress of an interval action along a curve. Each create goes through makeEase, which
 * allocates the ease and calls its initWithAction to take over the inner action and its duration.
 * From then on ActionEase::update receives plain progress, pins the two ends and passes the result
 * of the virtual ease to the inner action's update. The curves depend only on t and a stored rate
 * or period, so clone needs just a cloned inner action and that value.
 */
#include "engine/actions/EaseActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

namespace engine {

using detail::autoreleased;

namespace {

// Allocates an ease of kind T around action; init receives the extra values.
template <class T, class... Extra>
T* makeEase(ActionInterval* action, Extra... extra) {
    if (!action) {
        logAssert("Ease: null action");
        return nullptr;
    }
    auto* e = new T();
    // Resolved on T itself, so rate and elastic eases get their own checking version and the
    // others the plain one.
    e->initWithAction(action, extra...);
    return autoreleased(e);
}

// Power curves are only defined on 0..1 (an outer back ease may go below 0).
float unit(float t) { return std::clamp(t, 0.f, 1.f); }

// Back-in cubic with overshoot s.
float backIn(float t, float s) { return t * t * ((s + 1) * t - s); }

// Elastic-out with period p (the in and in-out forms mirror it).
float elasticOut(float t, float p) {
    // At t = 0 the sine is -1 and the result 0. With p = 0.3 it first reaches 1 at t = 0.075 and
    // swings to about 1.354 at 0.15. p must not be 0, which EaseElastic::initWithAction ensures.
    return std::pow(2.f, -10.f * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}

}  // namespace

// --- ActionEase ----------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    m_inner = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is not stepped by the ease, only updated, so it has to be started here
    // before the first update.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Values outside 0..1 are pinned as well: 1.1 from an outer back ease reaches the inner action as
// 1. An overshoot therefore does not pass through a nested ease.
void ActionEase::update(float t) {
    // The ends are exact so an eased move lands on its target.
    m_inner->update(t <= 0 ? 0.f : t >= 1 ? 1.f : ease(t));
}

bool ActionEase::isDone() const { return ActionInterval::isDone() && !m_inner->isHeld(); }

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    ActionEase::initWithAction(action);
    if (rate <= 0) {
        logAssert("Ease: rate must be above 0 (%g)", rate);
        // A rate of 1 makes the curve a straight line; 0 could not be kept because EaseOut divides
        // by the rate.
        rate = 1;
    }
    m_rate = rate;
    return true;
}

// --- rate ----------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeEase<EaseIn>(action, rate); }
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }
// Rate 2 turns 0.5 into 0.25, a slow start. The clamp matters because pow of a negative base with
// a fractional exponent is not a number.
float EaseIn::ease(float t) const { return std::pow(unit(t), m_rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeEase<EaseOut>(action, rate); }
EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }
// The inverse function of EaseIn, not its mirror image: rate 2 turns 0.25 into 0.5.
float EaseOut::ease(float t) const { return std::pow(unit(t), 1 / m_rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return makeEase<EaseInOut>(action, rate); }
EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }
float EaseInOut::ease(float t) const {
    // Doubling gives each half its own 0..1 range. With rate 2, 0.25 gives 0.125 and 0.75 gives
    // 0.875; the halves meet at 0.5.
    t = unit(t) * 2;
    if (t < 1) return 0.5f * std::pow(t, m_rate);
    return 1 - 0.5f * std::pow(2 - t, m_rate);
}

// --- exponential ---------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) { return makeEase<EaseExponentialIn>(action); }
EaseExponentialIn* EaseExponentialIn::clone() const { return create(m_inner->clone()); }
// Without the test, t = 0 would give 2^-10, about 0.001, instead of 0. Halfway the curve is only
// at 0.03125.
float EaseExponentialIn::ease(float t) const { return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1)); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) { return makeEase<EaseExponentialOut>(action); }
EaseExponentialOut* EaseExponentialOut::clone() const { return create(m_inner->clone()); }
// The power alone would stop at about 0.999 for t = 1. Half the way is already covered at t = 0.1.
float EaseExponentialOut::ease(float t) const { return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return makeEase<EaseExponentialInOut>(action);
}
EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(m_inner->clone()); }
float EaseExponentialInOut::ease(float t) const {
    // Neither half reaches its end exactly, so the ends are returned as they are. In between, 0.25
    // gives 0.015625 and 0.75 gives 0.984375.
    if (t <= 0 || t >= 1) return t;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
}

// --- sine ----------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makeEase<EaseSineIn>(action); }
EaseSineIn* EaseSineIn::clone() const { return create(m_inner->clone()); }
// Halfway through the time this gives about 0.293, where EaseSineOut gives about 0.707.
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makeEase<EaseSineOut>(action); }
EaseSineOut* EaseSineOut::clone() const { return create(m_inner->clone()); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return makeEase<EaseSineInOut>(action); }
EaseSineInOut* EaseSineInOut::clone() const { return create(m_inner->clone()); }
// The cosine falls from 1 to -1, so subtracting 1 and scaling by -0.5 maps it onto 0..1.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

// --- back ----------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeEase<EaseBackIn>(action); }
EaseBackIn* EaseBackIn::clone() const { return create(m_inner->clone()); }
// Runs below 0 until t is about 0.63; at 0.5 it gives about -0.088.
float EaseBackIn::ease(float t) const { return backIn(t, kBackOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeEase<EaseBackOut>(action); }
EaseBackOut* EaseBackOut::clone() const { return create(m_inner->clone()); }
// EaseBackIn turned around both axes, so 0.5 gives about 1.088.
float EaseBackOut::ease(float t) const { return 1 - backIn(1 - t, kBackOvershoot); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return makeEase<EaseBackInOut>(action); }
EaseBackInOut* EaseBackInOut::clone() const { return create(m_inner->clone()); }
float EaseBackInOut::ease(float t) const {
    // Each half is scaled by 0.5, which would also halve the swing. The larger overshoot makes up
    // for it, so the curve still dips about 0.1 below 0.
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * backIn(t, s);
    return 1 - 0.5f * backIn(2 - t, s);
}

// --- elastic -------------------------------------------------------------------

EaseElastic* EaseElastic::create(ActionInterval* action, float period) {
    return makeEase<EaseElastic>(action, period);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    ActionEase::initWithAction(action);
    if (period <= 0) {
        logAssert("Ease: elastic period must be above 0 (%g)", period);
        // elasticOut divides by the period, so a bad one must be replaced before it is stored.
        period = kElasticPeriod;
    }
    m_period = period;
    return true;
}

EaseElastic* EaseElastic::clone() const { return create(m_inner->clone(), m_period); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticIn>(action, period);
}
EaseElasticIn* EaseElasticIn::clone() const { return create(m_inner->clone(), m_period); }
float EaseElasticIn::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    // Mirrors the out curve: with period 0.3, 0.85 gives about -0.354.
    return 1 - elasticOut(1 - t, m_period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticOut>(action, period);
}
EaseElasticOut* EaseElasticOut::clone() const { return create(m_inner->clone(), m_period); }
float EaseElasticOut::ease(float t) const {
    // The damped sine has not died out at the end: with period 0.3 the formula gives about 1.0005
    // for t = 1.
    if (t <= 0 || t >= 1) return t;
    return elasticOut(t, m_period);
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticInOut>(action, period);
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(m_inner->clone(), m_period); }
float EaseElasticInOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    t *= 2;
    // The in curve at half height, then the out curve in the upper half. With period 0.3, 0.425
    // gives about -0.177 and 0.575 about 1.177.
    if (t < 1) return 0.5f * (1 - elasticOut(1 - t, m_period));
    return 0.5f + 0.5f * elasticOut(t - 1, m_period);
}

// --- bounce --------------------------------------------------------------------

float EaseBounce::bounceTime(float t) {
    // k is 2.75 squared, which makes the first arc reach 1 exactly at t = 1 / 2.75. Each later arc
    // is shifted to its centre and raised so that it meets 1 at both edges; changing one constant
    // alone breaks the joins.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        // For t = 0.5 the shifted value is about -0.045, and the result is 0.765625.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

EaseBounce* EaseBounce::create(ActionInterval* action) { return makeEase<EaseBounce>(action); }
EaseBounce* EaseBounce::clone() const { return create(m_inner->clone()); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return makeEase<EaseBounceIn>(action); }
EaseBounceIn* EaseBounceIn::clone() const { return create(m_inner->clone()); }
// The bounces come first: 0.5 gives 0.234375.
float EaseBounceIn::ease(float t) const { return 1 - bounceTime(1 - t); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return makeEase<EaseBounceOut>(action); }
EaseBounceOut* EaseBounceOut::clone() const { return create(m_inner->clone()); }
float EaseBounceOut::ease(float t) const { return bounceTime(t); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) { return makeEase<EaseBounceInOut>(action); }
EaseBounceInOut* EaseBounceInOut::clone() const { return create(m_inner->clone()); }
float EaseBounceInOut::ease(float t) const {
    // Stretches each half to a full curve at half height: 0.25 gives about 0.117 and 0.75 about
    // 0.883.
    if (t < 0.5f) return 0.5f * (1 - bounceTime(1 - 2 * t));
    return 0.5f + 0.5f * bounceTime(2 * t - 1);
}

}  // namespace engine
