#include "engine/actions/Action.h"

#include <algorithm>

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
    const float t = ActionInterval::isDone() ? 1.f : static_cast<float>(m_elapsed / m_duration);
    update(t);
}

bool ActionInterval::isDone() const { return m_elapsed + kActionTimeTolerance >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float dt) {
    update(1);
    m_done = true;
}

}  // namespace engine
