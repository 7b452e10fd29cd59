// Actions that happen at once: visibility, placing, flipping, removing and
// call-backs.
//
// An instant action runs in its first step, or inside a sequence in the step
// where the sequence's time reaches it. Every create() returns an
// autoreleased action.
//
// WARNING: call-back actions do not retain the object whose member they call;
// it must outlive the action. In practice it is the node running the action
// or one of its ancestors, whose removal with clean-up stops the action.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/core/Selectors.h"

namespace engine {

/// Pictures that can be mirrored. Nodes that draw a picture (sprites)
/// implement it; FlipX and FlipY leave other nodes alone.
class FlipTarget {
public:
    virtual ~FlipTarget() = default;
    virtual void setFlipX(bool flip) = 0;
    virtual void setFlipY(bool flip) = 0;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    /// A Hide.
    FiniteTimeAction* reverse() const override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    /// A Show.
    FiniteTimeAction* reverse() const override;
};

/// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    /// Another toggle.
    FiniteTimeAction* reverse() const override;
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 m_position;
};

/// Removes the target from its parent, with clean-up by default (its
/// actions and selectors stop; the rest of a sequence it ran in is dropped).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool m_cleanup = true;
};

/// Mirrors the target's picture horizontally (targets that are FlipTarget).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float t) override;
    FlipX* clone() const override;
    /// FlipX of the opposite value.
    FiniteTimeAction* reverse() const override;

private:
    bool m_flip = false;
};

/// Mirrors the target's picture vertically (targets that are FlipTarget).
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    void update(float t) override;
    FlipY* clone() const override;
    /// FlipY of the opposite value.
    FiniteTimeAction* reverse() const override;

private:
    bool m_flip = false;
};

/// Calls a member of an object with no argument, or a function.
class CallFunc : public ActionInstant {
public:
    /// Calls (target->*selector)(); target is borrowed (see the warning above).
    static CallFunc* create(Ref* target, SelCallFunc selector);
    /// Calls fn (for engine-internal use: the function owns what it captures).
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    /// Runs the call-back now.
    virtual void execute();

protected:
    Ref* m_callee = nullptr;  // borrowed
    SelCallFunc m_selector = nullptr;
    std::function<void()> m_function;
};

/// Calls a member of an object with the node running the action.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SelCallFuncN selector);
    CallFuncN* clone() const override;
    void execute() override;

private:
    SelCallFuncN m_selectorN = nullptr;
};

/// Calls a member of an object with the node running the action and a
/// pointer the caller chose (not owned).
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SelCallFuncND selector, void* data);
    CallFuncND* clone() const override;
    void execute() override;

private:
    SelCallFuncND m_selectorND = nullptr;
    void* m_data = nullptr;
};

}  // namespace engine
