/*
 * Keeps a finger's start, previous and current points and converts them through the Director.
 */
#include "engine/core/Touch.h"

#include "engine/services/Director.h"

namespace engine {

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(m_point); }
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(m_previous); }
Vec2 Touch::getStartLocation() const { return Director::instance().convertToGL(m_start); }

void Touch::setTouchInfo(const Vec2& viewPoint) {
    // On the first call previous equals current, so getDelta() starts at zero.
    m_previous = m_started ? m_point : viewPoint;
    m_point = viewPoint;
    if (!m_started) {
        m_start = viewPoint;
        m_started = true;
    }
}

}  // namespace engine
