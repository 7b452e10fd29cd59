/*
 * Recentring works from absolute positions, not elapsed time: a step reads the window size and the
 * followed node's position afresh, so missed steps leave no drift.
 */
#include "engine/actions/Follow.h"

#include "engine/actions/ActionSupport.h"
#include "engine/core/Node.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

namespace engine {

Follow* Follow::create(Node* followed) {
    if (!followed) {
        logAssert("Follow: null node to follow");
        return nullptr;
    }
    auto* f = new Follow();
    f->initWithTarget(followed);
    return detail::autoreleased(f);
}

bool Follow::initWithTarget(Node* followed) {
    m_followed = followed;
    return true;
}

void Follow::step(float) {
    if (!m_target) return;
    const Size win = Director::instance().getWinSize();
    // With a 480×320 window and the followed node at (300, 200), the target goes to (-60, -40).
    m_target->setPosition(Vec2(win.width / 2, win.height / 2) - m_followed->getPosition());
}

bool Follow::isDone() const { return !m_followed->isRunning(); }

Follow* Follow::clone() const { return create(m_followed.get()); }

}  // namespace engine
