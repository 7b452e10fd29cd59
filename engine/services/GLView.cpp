/*
 * Maps between frame pixels and design points and turns platform touch input into dispatched
 * touches. A change of frame or design size recomputes the scale, from which the viewport and both
 * conversions follow. Each finger gets one touch object, kept in a map by its id from begin to end
 * or cancel, so handlers see the same object throughout. Ids not in the map are ignored by moves
 * and ends.
 */
#include "engine/services/GLView.h"

#include <algorithm>

#include "engine/services/TouchDispatcher.h"

namespace engine {

GLView& GLView::shared() {
    static GLView v;
    return v;
}

void GLView::setFrameSize(float width, float height) {
    m_frame = {width, height};
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size of zero or less is ignored together with its policy, as the scale divides by it.
    if (width <= 0 || height <= 0) return;
    m_design = {width, height};
    m_policy = policy;
    m_hasDesign = true;
    updateScale();
}

void GLView::updateScale() {
    // An empty frame, such as a minimised window, keeps the last scale, because a zero scale would
    // make frameToDesign divide by zero.
    if (m_frame.width <= 0 || m_frame.height <= 0) return;
    float sx = m_frame.width / m_design.width;
    float sy = m_frame.height / m_design.height;
    switch (m_policy) {
        // For a 960x720 frame and a 480x320 design the factors are 2 and 2.25: NoBorder takes 2.25
        // for both axes, ShowAll takes 2, and ExactFit keeps each and distorts.
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::ExactFit: break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
}

Rect GLView::getViewportRect() const {
    // In that NoBorder case the viewport is 1080x720 at x -60, so 60 pixels are cropped on each
    // side. Pixel x 480 then maps to (480 + 60) / 2.25 = 240, the middle of the design.
    const float w = m_design.width * m_scaleX, h = m_design.height * m_scaleY;
    return {(m_frame.width - w) / 2, (m_frame.height - h) / 2, w, h};
}

Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    const Rect vp = getViewportRect();
    return {(pixel.x - vp.origin.x) / m_scaleX, (pixel.y - vp.origin.y) / m_scaleY};
}

Vec2 GLView::designToFrame(const Vec2& designView) const {
    const Rect vp = getViewportRect();
    return {designView.x * m_scaleX + vp.origin.x, designView.y * m_scaleY + vp.origin.y};
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    TouchList began;
    for (int i = 0; i < count; ++i) {
        if (m_touches.count(ids[i])) continue;                   // already down
        // Also holds within one call: the first finger fills the map and the second is skipped.
        // Its later moves and end find no entry, so handlers never hear of it.
        if (!m_multiTouch && !m_touches.empty()) continue;       // one finger at a time
        RefPtr<Touch> t(new Touch(ids[i]));
        t->release();  // the RefPtr holds the only reference
        t->setTouchInfo(frameToDesign({xs[i], ys[i]}));
        m_touches[ids[i]] = t;
        began.push_back(t.get());
    }
    TouchDispatcher::instance().dispatch(TouchPhase::Began, began);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    TouchList moved;
    for (int i = 0; i < count; ++i) {
        auto it = m_touches.find(ids[i]);
        if (it == m_touches.end()) continue;
        it->second->setTouchInfo(frameToDesign({xs[i], ys[i]}));
        moved.push_back(it->second.get());
    }
    TouchDispatcher::instance().dispatch(TouchPhase::Moved, moved);
}

void GLView::finish(int count, const int ids[], const float xs[], const float ys[], bool cancelled) {
    // The touches leave the map before the dispatch, so handlers already see them as up; these
    // references keep the objects alive until the dispatch returns.
    std::vector<RefPtr<Touch>> held;
    TouchList ended;
    for (int i = 0; i < count; ++i) {
        auto it = m_touches.find(ids[i]);
        if (it == m_touches.end()) continue;
        it->second->setTouchInfo(frameToDesign({xs[i], ys[i]}));
        held.push_back(it->second);
        ended.push_back(it->second.get());
        m_touches.erase(it);
    }
    TouchDispatcher::instance().dispatch(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, ended);
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    finish(count, ids, xs, ys, false);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    finish(count, ids, xs, ys, true);
}

void GLView::cancelAllTouches() {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (auto& [id, t] : m_touches) {
        // finish expects frame pixels, so the stored design point is converted back and the touch
        // is cancelled where it last was. The ids are collected first because finish erases from
        // the map being walked.
        Vec2 p = designToFrame(t->getLocationInView());
        ids.push_back(id);
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    finish(int(ids.size()), ids.data(), xs.data(), ys.data(), true);
}

void GLView::reset() {
    // Touches still down are dropped without a cancel; cancelAllTouches is the call that tells the
    // handlers.
    m_touches.clear();
    m_frame = {480, 320};
    m_design = {480, 320};
    m_policy = ResolutionPolicy::NoBorder;
    m_hasDesign = false;
    m_multiTouch = false;
    updateScale();
}

}  // namespace engine
