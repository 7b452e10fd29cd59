// Actions that change one property of their target over a duration.
//
// Move and jump actions stack: each running one adds its own share of
// displacement every step, and a position set from outside while one runs is
// kept (each remembers where it last put the node and shifts its start by
// whatever else moved the node since). Scale, rotate and fade actions are
// absolute: each sets the property from its own start value, so the one
// started later (stepped later in the frame) decides.
//
// Every create() returns an autoreleased action; durations are seconds and a
// duration of 0 completes in the first step.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Where a stacking action last put its target, and the start it moves from.
struct StackedPosition {
    Vec2 start;
    Vec2 previous;
    /// Remembers the target's position as both start and last position.
    void begin(const Node* target);
    /// Shifts the start by what moved the target since the last place().
    Vec2 currentStart(const Node* target);
    /// Sets the target's position and remembers what it became.
    void place(Node* target, const Vec2& p);
};

/// Moves the target by delta over the duration (stacks with other moves).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    /// MoveBy of -delta.
    FiniteTimeAction* reverse() const override;

protected:
    Vec2 m_delta;
    StackedPosition m_track;
};

/// Moves the target to an end point; the displacement is fixed when it
/// starts (end − position then) and then stacks like MoveBy.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    Vec2 m_end;
};

/// Moves the target by delta in `jumps` parabolic hops of the given height
/// (points above the straight line); stacks with other moves.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    /// JumpBy of -delta with the same height and hops.
    FiniteTimeAction* reverse() const override;

protected:
    Vec2 m_delta;
    float m_height = 0;
    unsigned m_jumps = 1;
    StackedPosition m_track;
};

/// Jumps the target to an end point; the displacement is fixed when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    FiniteTimeAction* reverse() const override { return nullptr; }

private:
    Vec2 m_end;
};

/// Scales the target from its scale at start to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

/// Multiplies the target's scale (at start) by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    /// ScaleBy of the inverse factors; nullptr when a factor is 0.
    FiniteTimeAction* reverse() const override;

private:
    float m_byX = 1, m_byY = 1;
};

/// Rotates the target to an angle in degrees (clockwise positive) the short
/// way round: the turn is at most 180 degrees either way.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float m_end = 0;
    float m_start = 0;
    float m_diff = 0;
};

/// Rotates the target by an angle in degrees from its rotation at start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    /// RotateBy of -degrees.
    FiniteTimeAction* reverse() const override;

private:
    float m_angle = 0;
    float m_start = 0;
};

/// Fades the target's opacity from its value at start to `opacity` (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

/// Fades the target in: opacity 255·t, from 0 whatever it was before.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    FadeIn* clone() const override;
    /// A FadeOut of the same duration.
    FiniteTimeAction* reverse() const override;
};

/// Fades the target out: opacity 255·(1 − t), from 255 whatever it was before.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    FadeOut* clone() const override;
    /// A FadeIn of the same duration.
    FiniteTimeAction* reverse() const override;
};

/// Does nothing for its duration (a pause inside sequences).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    /// A delay of the same duration.
    FiniteTimeAction* reverse() const override;
};

/// Opacity for a fraction t of the way from `from` to `to`, clamped to 0..255
/// (eases may overshoot).
uint8_t opacityBetween(float from, float to, float t);

}  // namespace engine
