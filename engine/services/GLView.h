// The view: frame size in pixels, the design resolution and the touches.
//
// With the no-border policy the 480x320 design frame is scaled by
// max(frame w/480, frame h/320), centred, and what overflows is cropped.
// Touch points arrive in frame pixels (y down) and are turned into design
// view points (y down) before dispatch.
#pragma once

#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

class GLView {
public:
    /// The engine's one view; created on first use.
    static GLView& shared();

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_design; }
    bool hasDesignResolution() const { return m_hasDesign; }
    /// Design points per frame pixel factor on each axis.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Where the scaled design frame sits in the frame, in pixels (may be negative: cropped).
    Rect getViewportRect() const;
    /// Frame pixel (y down) to design view point (y down), and back.
    Vec2 frameToDesign(const Vec2& pixel) const;
    Vec2 designToFrame(const Vec2& designView) const;

    /// While off (the default), only one touch is tracked at a time.
    void setMultipleTouchEnabled(bool on) { m_multiTouch = on; }
    bool isMultipleTouchEnabled() const { return m_multiTouch; }

    /// Input from the platform, in frame pixels (y down).
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    /// Cancels every touch still down (the app leaves the foreground).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return m_touches.size(); }

    /// Forgets all state (tests).
    void reset();

private:
    void updateScale();
    void finish(int count, const int ids[], const float xs[], const float ys[], bool cancelled);

    Size m_frame{480, 320};
    Size m_design{480, 320};
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    bool m_hasDesign = false;
    float m_scaleX = 1, m_scaleY = 1;
    bool m_multiTouch = false;
    std::map<int, RefPtr<Touch>> m_touches;
};

}  // namespace engine
