// Eases: wrappers that run an interval action along a curve of its time.
//
// An ease has its inner action's duration and calls inner->update(ease(t)).
// Every curve maps 0 to 0 and 1 to 1 (exactly, at the ends); back and
// elastic curves leave 0..1 in between. The direction-less EaseElastic and
// EaseBounce are the identity. Curves:
//   EaseIn t^rate, EaseOut t^(1/rate), EaseInOut both halves of t^rate;
//   EaseExponential 2^(10(t − 1)) and mirrors; EaseSine quarter waves;
//   EaseBack cubic with overshoot 1.70158 (1.70158 × 1.525 for InOut);
//   EaseElastic damped sine 2^(−10t)·sin((t − p/4)·2π/p), period p (0.3);
//   EaseBounce four parabolic bounces (coefficient 7.5625).
// create() of every ease returns nullptr, with an assertion line, for a null
// action.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// The default period of the elastic eases, seconds of curve time.
constexpr float kElasticPeriod = 0.3f;
/// Overshoot of the back eases.
constexpr float kBackOvershoot = 1.70158f;

/// Base of every ease.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// Not done while the inner action is held (see CompositeAction).
    bool isDone() const override;
    bool isHeld() const override { return m_inner->isHeld(); }
    /// The curve: eased time for t in 0..1.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
};

/// Base of the eases with a rate (the exponent of the power curve).
class EaseRateAction : public ActionEase {
public:
    /// A rate of 0 or below is a mistake: it is logged and taken as 1.
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    float m_rate = 1;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialIn* clone() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialOut* clone() const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialInOut* clone() const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineIn* clone() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineOut* clone() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackIn* clone() const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackOut* clone() const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackInOut* clone() const override;
};

/// Base of the elastic eases; by itself the identity.
class EaseElastic : public ActionEase {
public:
    static EaseElastic* create(ActionInterval* action, float period = kElasticPeriod);
    /// A period of 0 or below is a mistake: it is logged and taken as 0.3.
    bool initWithAction(ActionInterval* action, float period);
    float ease(float t) const override { return t; }
    EaseElastic* clone() const override;
    float getPeriod() const { return m_period; }

protected:
    float m_period = kElasticPeriod;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kElasticPeriod);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kElasticPeriod);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kElasticPeriod);
    float ease(float t) const override;
    EaseElasticInOut* clone() const override;
};

/// Base of the bounce eases; by itself the identity.
class EaseBounce : public ActionEase {
public:
    static EaseBounce* create(ActionInterval* action);
    float ease(float t) const override { return t; }
    EaseBounce* clone() const override;
    /// The bounce-out curve the three directions are built from.
    static float bounceTime(float t);
};

class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBounceIn* clone() const override;
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBounceOut* clone() const override;
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBounceInOut* clone() const override;
};

}  // namespace engine
