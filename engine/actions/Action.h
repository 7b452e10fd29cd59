// Base classes of every action.
//
// An action changes its target node over time. The action manager steps
// every running action once a frame with that frame's dt; the first step
// already advances the action by its dt. A zero-duration action completes in
// its first step. One action object runs on one node at a time.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;

class Action : public Ref {
public:
    /// Called when the action starts on target; overriders call the base.
    virtual void startWithTarget(Node* target);
    /// Called when the action finishes or is stopped by its container.
    virtual void stop();
    virtual bool isDone() const { return true; }
    /// Advances the action by dt seconds.
    virtual void step(float dt) {}
    /// Applies the action at progress t, 0..1.
    virtual void update(float t) {}
    /// A fresh action of the same kind and values (not running).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;          // borrowed: the action manager retains it
    Node* m_originalTarget = nullptr;  // borrowed
    int m_tag = kActionTagInvalid;

private:
    friend class ActionManager;
    void* m_managerEntry = nullptr;  // set while the manager runs it
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d < 0 ? 0 : d; }
    /// The action that undoes this one, where there is one; nullptr otherwise.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    /// True when the last update was cut short because a call-back inside
    /// froze the target (paused it or took it out of the scene): a container
    /// then keeps this action running instead of finishing it.
    virtual bool isHeld() const { return false; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float m_duration = 0;
};

/// An action that runs over its duration: update(t) with t = elapsed/duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return m_elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    // Kept in double and compared with the scheduler's tolerance, so an action
    // and a timer of the same duration end in the same frame (in float, sixty
    // steps of 1/60 s fall short of 1 s).
    double m_elapsed = 0;
};

/// An action that happens at once: update(1) in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    ActionInstant* clone() const override = 0;

protected:
    bool m_done = false;
};

}  // namespace engine
