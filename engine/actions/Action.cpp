/*
 * Turns the dt of each frame into a progress t from 0 to 1 for update(); starting clears the
 * elapsed time or the done flag, so one object can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/services/Scheduler.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = m_target = target;
}

void Action::stop() { m_target = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    setDuration(d);
    m_elapsed = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt) {
    m_elapsed += std::max(0.f, dt);
    // The base test on purpose: a container's own isDone() must not change t.
    const bool reached = ActionInterval::isDone();
    // A zero duration counts as reached, so nothing is divided by 0; with a duration of 2, steps
    // of 0.5 give 0.25, 0.5, 0.75 and 1.
    const float t = reached ? 1.f : static_cast<float>(std::min(1.0, m_elapsed / m_duration));
    update(t);
}

bool ActionInterval::isDone() const { return m_elapsed + Scheduler::kTimeTolerance >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float dt) {
    update(1);
    m_done = true;
}

}  // namespace engine
