/*
 * Runs groups of actions from a single clock. In CompositeAction, step and update each turn their
 * argument into seconds and hand it to pass, which calls the advanceTo of Sequence, Spawn or
 * Repeat; that method starts, updates and stops the sub-actions. Their startWithTarget resets the
 * progress records that advanceTo moves forward and stop reads, so it has to run before the first
 * step. RepeatForever and Speed stay off this path and forward step straight to one inner action.
 * Because a sub-action's update can stop the composite from within, m_target is tested again after
 * such calls.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Node.h"
#include "engine/base/Log.h"
#include "engine/services/Scheduler.h"

namespace engine {

using detail::autoreleased;

namespace detail {

std::vector<FiniteTimeAction*> untilNull(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        // Ends the list here, unlike createWithArray, which skips nulls: {a, null, b} gives just
        // {a}.
        if (!a) break;
        out.push_back(a);
    }
    return out;
}

std::vector<FiniteTimeAction*> fromVariableList(FiniteTimeAction* first, va_list rest) {
    std::vector<FiniteTimeAction*> out;
    // The caller must end its arguments with a null pointer, since nothing else stops va_arg. The
    // va_list stays the caller's to close with va_end.
    for (FiniteTimeAction* a = first; a; a = va_arg(rest, FiniteTimeAction*)) out.push_back(a);
    return out;
}

}  // namespace detail

namespace {
// Clones of the actions, for clone() of a composite.
std::vector<FiniteTimeAction*> clonesOf(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}
}  // namespace

// --- CompositeAction -----------------------------------------------------------

void CompositeAction::step(float dt) {
    // A negative dt counts as 0, so stepping never moves the clock backwards.
    m_elapsed += std::max(0.f, dt);
    // At the end the exact duration is passed instead of the overshot clock, so the last action
    // lands on 1. The base test is named explicitly because the override answers false while held,
    // which would let the raw elapsed time through.
    pass(ActionInterval::isDone() ? m_duration : m_elapsed);
}

// t is not clamped: from an outer ease, 1.1 over a 2 s composite asks for 2.2 s. m_elapsed is left
// untouched.
void CompositeAction::update(float t) { pass(static_cast<double>(t) * m_duration); }

bool CompositeAction::isDone() const { return ActionInterval::isDone() && !m_held; }

void CompositeAction::pass(double time) {
    // Taken before any sub-action runs, so that interrupted can tell a pause made during this pass
    // from one that was already there.
    m_wasActive = m_target && !m_target->isSchedulerPaused();
    advanceTo(time);
    // Worked out afresh in each pass, so a later pass that runs through clears the hold.
    m_held = interrupted();
}

float CompositeAction::localProgress(double time, double start, double duration) {
    // The step that reaches the end gives exactly 1, whatever the rounding of
    // the durations added up.
    if (std::fabs(time - (start + duration)) <= Scheduler::kTimeTolerance) return 1.f;
    // At time 2.5, an action that starts at 2 and lasts 2 gets 0.25. A time before the start gives
    // a negative value, which callers clamp where they need to.
    return static_cast<float>((time - start) / duration);
}

bool CompositeAction::interrupted() const {
    return !m_target || (m_wasActive && m_target->isSchedulerPaused());
}

// --- Sequence ------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createWithArray({one, two});
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* first, va_list rest) {
    return createWithArray(detail::fromVariableList(first, rest));
}

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->initWithArray(actions);
    return autoreleased(s);
}

bool Sequence::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    m_starts.clear();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        // Each start is the sum of the durations before it: 1, 0 and 2 give starts 0, 1 and 1, and
        // a total of 3.
        m_starts.push_back(total);
        total += a->getDuration();
    }
    ActionInterval::initWithDuration(static_cast<float>(total));
    return true;
}

// Only the first action starts here. The later ones start in advanceTo when their time comes, so
// they begin from the state the target has by then.
void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_started = m_finished = 0;
    if (!m_actions.empty()) {
        m_actions[0]->startWithTarget(target);
        m_started = 1;
    }
}

void Sequence::advanceTo(double time) {
    // One pass may finish several actions. With durations 1, 0 and 2 and time 1.5, the first gets
    // update(1) and stop, the second starts and ends at once, and the third starts and gets 0.25.
    while (m_target && m_finished < m_actions.size()) {
        const std::size_t i = m_finished;
        FiniteTimeAction* a = m_actions[i];
        const double start = m_starts[i];
        // The tolerance keeps a rounding error in the summed starts from delaying an action by a
        // whole step.
        if (time + Scheduler::kTimeTolerance < start) return;  // not reached yet
        if (m_started == i) {
            a->startWithTarget(m_target);
            ++m_started;
        }
        const double d = a->getDuration();
        const bool last = i + 1 == m_actions.size();
        // A last action with a duration is not finished here, even when its time is up. With
        // durations 1 and 2, an eased time of 3.3 gives it 1.15, and it keeps running until stop.
        if (d <= 0 || (!last && time + Scheduler::kTimeTolerance >= start + d)) {
            a->update(1);
            // m_finished has not moved, so the next pass calls update(1) on this same action
            // again.
            if (a->isHeld()) return;  // finishes once the target runs again
            a->stop();
            ++m_finished;
            if (interrupted()) return;
            continue;
        }
        // An ease may take the first action below 0 and the last above 1.
        float local = localProgress(time, start, d);
        if (i > 0) local = std::max(0.f, local);
        a->update(local);
        return;
    }
}

void Sequence::stop() {
    // At most one action is running. Earlier ones were stopped as they finished, and later ones
    // have not been started.
    if (m_started > m_finished) m_actions[m_finished]->stop();
    // Marks nothing as running, so a second stop does not reach the action again.
    m_finished = m_started;
    CompositeAction::stop();
}

Sequence* Sequence::clone() const { return createWithArray(clonesOf(m_actions)); }

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithArray(reversed);
}

// --- Spawn ---------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createWithArray({one, two});
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* first, va_list rest) {
    return createWithArray(detail::fromVariableList(first, rest));
}

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->initWithArray(actions);
    return autoreleased(s);
}

bool Spawn::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_finished.assign(m_actions.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    // stop leaves every flag true, so they must be cleared for the spawn to run again.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::advanceTo(double time) {
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        const double d = a->getDuration();
        // Actions that tie for the longest all count. With durations 1 and 2 at time 1.5, the
        // first is finished and the second gets 0.75.
        const bool longest = d >= m_duration;
        if (d <= 0 || (!longest && time + Scheduler::kTimeTolerance >= d)) {
            a->update(1);
            // The actions after this one wait too; the next pass skips the finished ones and
            // resumes here.
            if (a->isHeld()) return;  // finishes once the target runs again
            a->stop();
            m_finished[i] = true;
        } else {
            a->update(localProgress(time, 0, d));
        }
        if (interrupted()) return;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        // Set before the call, so a stop that re-enters from the action does not stop it twice.
        m_finished[i] = true;
        m_actions[i]->stop();
    }
    CompositeAction::stop();
}

Spawn* Spawn::clone() const { return createWithArray(clonesOf(m_actions)); }

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // Played backwards, a shorter action ends with the others.
        const float wait = m_duration - a->getDuration();
        // With durations 1 and 3, the shorter action becomes a 2 s delay followed by its reverse,
        // which fills the same 3 s.
        if (wait > 0) r = Sequence::createWithTwoActions(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return createWithArray(reversed);
}

// --- Repeat --------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logAssert("Repeat: null action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->initWithAction(action, times);
    return autoreleased(r);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    m_inner = action;
    m_times = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_cycles = 0;
    // With times 0 the inner action never starts, and the loop in advanceTo has nothing to do.
    m_innerRunning = m_times > 0;
    if (m_innerRunning) m_inner->startWithTarget(target);
}

// Ends the running cycle and starts the next one, if any; false when a
// call-back interrupted the pass.
bool Repeat::finishCycle() {
    m_inner->update(1);
    // The cycle is not counted and stays marked as running, so the next pass sends update(1) to it
    // again.
    if (m_inner->isHeld()) return false;  // the cycle ends once the target runs again
    m_inner->stop();
    // Cleared before the interruption check: on an early return, stop must not stop the inner
    // action again.
    m_innerRunning = false;
    ++m_cycles;
    if (interrupted()) return false;
    if (m_cycles < m_times) {
        m_inner->startWithTarget(m_target);
        m_innerRunning = true;
    }
    return true;
}

void Repeat::advanceTo(double time) {
    const double d = m_inner->getDuration();
    while (m_target && m_cycles < m_times) {
        // Reached when the previous cycle ended but an interruption kept finishCycle from starting
        // the next one.
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        const bool lastCycle = m_cycles + 1 == m_times;
        // Multiplied from the cycle count rather than added up, so rounding does not build up.
        // With a 0.5 s action, 3 times and time 1.2, two cycles finish and the third gets 0.4.
        const double cycleEnd = (m_cycles + 1) * d;
        // A zero-length action runs all its cycles in one pass, the last included.
        if (d <= 0 || (!lastCycle && time + Scheduler::kTimeTolerance >= cycleEnd)) {
            if (!finishCycle()) return;
            continue;
        }
        float local = localProgress(time, m_cycles * d, d);
        if (m_cycles > 0) local = std::max(0.f, local);
        m_inner->update(local);
        return;
    }
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    CompositeAction::stop();
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

// --- RepeatForever -------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logAssert("RepeatForever: null action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->initWithAction(action);
    return autoreleased(r);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    m_inner = action;
    // The duration reported is that of one cycle; it does not end the action, since isDone is
    // always false.
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    const bool wasActive = !m_target->isSchedulerPaused();
    m_inner->step(dt);
    // Each turn closes one finished cycle. With a 1 s cycle and 2.5 s elapsed, 1.5 s goes into the
    // next cycle and then 0.5 s into the one after. The cap bounds the work when a cycle is tiny
    // compared with dt.
    for (int n = 0; n < kMaxCyclesPerStep && m_inner->isDone(); ++n) {
        // Must be read before the inner action is stopped and restarted for the new cycle.
        const double left = std::max(0.0, m_inner->getElapsed() - m_inner->getDuration());
        m_inner->stop();
        if (!m_target) return;
        m_inner->startWithTarget(m_target);
        // A zero-length cycle runs once per step; a frozen target waits.
        if (m_inner->getDuration() <= 0 || (wasActive && m_target->isSchedulerPaused())) return;
        m_inner->step(static_cast<float>(left));
    }
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

// --- Speed ---------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        logAssert("Speed: null action");
        return nullptr;
    }
    auto* s = new Speed();
    s->initWithAction(action, speed);
    return autoreleased(s);
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    m_inner = action;
    // Goes through the setter so that a negative speed becomes 0 here as well.
    setSpeed(speed);
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

// At speed 2 a dt of 0.1 steps the inner action by 0.2; at speed 0 it is stepped by 0. Speed is a
// plain Action without a duration, so it cannot be put into a Sequence or Spawn.
void Speed::step(float dt) { m_inner->step(dt * m_speed); }
bool Speed::isDone() const { return m_inner->isDone(); }
Speed* Speed::clone() const { return create(m_inner->clone(), m_speed); }

}  // namespace engine
