// Actions made of other actions: Sequence, Spawn, Repeat, RepeatForever and
// Speed.
//
// A composite retains its sub-actions and drives them by its own time. A
// sub-action starts when that time reaches its start, and every sub-action
// the time has passed gets update(1) and stop() in that same step: instant
// actions run in the step where time reaches them, several zero-duration
// ones in a row included, and a composite of instants completes in its
// first step. The last (or longest) sub-action is stopped with the
// composite, so an ease may carry it past 1 and back.
//
// If a sub-action's call-back takes the target out of the running scene or
// pauses it (e.g. removes it with clean-up), the composite runs nothing more
// in that step.
#pragma once

#include <cstdarg>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

namespace detail {
/// The actions of a list up to (not including) its first null.
std::vector<FiniteTimeAction*> untilNull(std::initializer_list<FiniteTimeAction*> actions);
/// The actions of a C variable list after `first`, up to its null.
std::vector<FiniteTimeAction*> fromVariableList(FiniteTimeAction* first, va_list rest);
inline FiniteTimeAction* asFinite(FiniteTimeAction* a) { return a; }
/// NULL (an integer zero in C++) ends a list like nullptr does.
template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
FiniteTimeAction* asFinite(I) { return nullptr; }
}  // namespace detail

/// Shared by the composites: keeps elapsed time in double and maps both
/// step(dt) and update(t) (from an ease) onto advanceTo(time in seconds).
/// A composite whose pass was cut short by a call-back that froze the target
/// is not done, even when its time is up: it finishes its remaining
/// sub-actions once the target runs again.
class CompositeAction : public ActionInterval {
public:
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    bool isHeld() const override { return m_held; }

protected:
    virtual void advanceTo(double time) = 0;
    /// (time − start) / duration, exactly 1 when time is at the end; duration > 0.
    static float localProgress(double time, double start, double duration);
    /// True when a call-back stopped this composite or froze its target
    /// during the current pass.
    bool interrupted() const;

private:
    void pass(double time);

    bool m_wasActive = false;  // target could run actions when the pass began
    bool m_held = false;       // the last pass was cut short
};

/// Runs its actions one after the other; duration = the sum of theirs.
class Sequence : public CompositeAction {
public:
    /// `Sequence::create(a, b, c, nullptr)`: the actions up to the first null
    /// (nullptr or NULL); only actions convert, so a typo fails to compile.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return createWithArray(detail::untilNull({first, detail::asFinite(more)...}));
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Sequence* createWithVariableList(FiniteTimeAction* first, va_list rest);
    /// Null entries are skipped; an empty list makes a zero-duration action.
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    bool initWithArray(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    Sequence* clone() const override;
    /// The reversed actions in reverse order; nullptr when one has no reverse.
    FiniteTimeAction* reverse() const override;
    std::size_t actionCount() const { return m_actions.size(); }

protected:
    void advanceTo(double time) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;  // start time of each action, seconds
    std::size_t m_started = 0;     // actions started so far
    std::size_t m_finished = 0;    // actions finished so far
};

/// Runs its actions together; duration = the longest. Shorter ones finish
/// early and the spawn waits for the longest.
class Spawn : public CompositeAction {
public:
    /// `Spawn::create(a, b, nullptr)`: the actions up to the first null.
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return createWithArray(detail::untilNull({first, detail::asFinite(more)...}));
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* createWithVariableList(FiniteTimeAction* first, va_list rest);
    /// Null entries are skipped; an empty list makes a zero-duration action.
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    bool initWithArray(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    Spawn* clone() const override;
    /// Every action reversed; shorter ones are delayed so all end together.
    FiniteTimeAction* reverse() const override;

protected:
    void advanceTo(double time) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

/// Runs an action `times` times in a row; duration = times × its duration.
/// Each cycle restarts the action from where the target then is.
class Repeat : public CompositeAction {
public:
    /// nullptr (with an assertion line) when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    Repeat* clone() const override;
    FiniteTimeAction* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getTimes() const { return m_times; }

protected:
    void advanceTo(double time) override;

private:
    bool finishCycle();

    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_cycles = 0;       // cycles finished
    bool m_innerRunning = false;
};

/// Repeats an interval action without end; never done. Time left over at
/// the end of a cycle goes into the next, so a repeated 1 s turn stays in
/// phase however long it runs. At most kMaxCyclesPerStep cycles per step.
class RepeatForever : public ActionInterval {
public:
    static constexpr int kMaxCyclesPerStep = 100;
    /// nullptr (with an assertion line) when action is null.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
};

/// Runs an interval action at a different speed (2 = twice as fast).
class Speed : public Action {
public:
    /// nullptr (with an assertion line) when action is null.
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    float getSpeed() const { return m_speed; }
    /// Negative speeds count as 0 (time does not run backwards).
    void setSpeed(float speed) { m_speed = speed < 0 ? 0 : speed; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
    float m_speed = 1;
};

}  // namespace engine
