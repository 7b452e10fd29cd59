// One finger on the screen.
//
// Locations are kept in view coordinates of the design frame (480x320
// points, y down), as the view reports them; getLocation() gives the same
// point in GL coordinates (y up), which is what nodes work in.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id) : m_id(id) {}
    int getID() const { return m_id; }
    /// Current point, y down.
    Vec2 getLocationInView() const { return m_point; }
    Vec2 getPreviousLocationInView() const { return m_previous; }
    Vec2 getStartLocationInView() const { return m_start; }
    /// Current point, y up.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    /// Moves the touch to a new view point; the first call also sets the start.
    void setTouchInfo(const Vec2& viewPoint);

private:
    int m_id;
    bool m_started = false;
    Vec2 m_point, m_previous, m_start;
};

using TouchList = std::vector<Touch*>;

/// Passed to touch handlers; carries nothing yet.
class Event {};

}  // namespace engine
