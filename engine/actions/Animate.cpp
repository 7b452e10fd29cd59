/*
 * Maps the progress of the whole animation to a running frame number over all loops, and shows a
 * picture only when that number changes. Starting looks up the target's display and, if asked,
 * saves its current picture; stopping puts that picture back. A long step goes straight to the
 * frame due and skips those between.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/core/Node.h"
#include "engine/base/Log.h"

namespace engine {

// Frame boundaries are met a little early so float rounding of t never
// shows a frame one step late (in frames: far below one step's share).
constexpr double kFrameTolerance = 1e-4;

// --- AnimationFrames -----------------------------------------------------------

void AnimationFrames::addFrame(Texture2D* tex) {
    if (!tex) {
        logAssert("Animate: null frame texture");
        return;
    }
    addFrame(tex, Rect(0, 0, static_cast<float>(tex->pixelsWide()), static_cast<float>(tex->pixelsHigh())));
}

void AnimationFrames::addFrame(Texture2D* tex, const Rect& rectInPixels) {
    if (!tex) {
        logAssert("Animate: null frame texture");
        return;
    }
    textures.emplace_back(tex);
    rects.push_back(rectInPixels);
}

// The shorter list decides, so unequal lists never lead show() past the end of either.
std::size_t AnimationFrames::frameCount() const { return std::min(textures.size(), rects.size()); }

float AnimationFrames::duration() const {
    return static_cast<float>(frameCount()) * delayPerUnit * static_cast<float>(loops);
}

// --- Animate -------------------------------------------------------------------

Animate* Animate::create(const AnimationFrames& frames) {
    auto* a = new Animate();
    a->initWithFrames(frames);
    return detail::autoreleased(a);
}

bool Animate::initWithFrames(const AnimationFrames& frames) {
    if (frames.textures.size() != frames.rects.size())
        logAssert("Animate: %zu textures but %zu rectangles", frames.textures.size(), frames.rects.size());
    m_frames = frames;
    ActionInterval::initWithDuration(frames.duration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame number equals -1, so the first update shows its picture even when that is frame 0.
    m_shown = -1;
    m_display = dynamic_cast<FrameDisplay*>(target);
    if (!m_display) log("ANIMATE: target cannot show frames (%s)", target ? target->typeName() : "null");
    m_hasOriginal = false;
    m_originalTexture = nullptr;
    if (m_display && m_frames.restoreOriginalFrame)
        m_hasOriginal = m_display->currentFrame(m_originalTexture, m_originalRect);
}

void Animate::stop() {
    // Comes before the base stop(), which clears m_target; a second stop() therefore restores
    // nothing.
    if (m_target && m_display && m_hasOriginal) m_display->displayFrame(m_originalTexture, m_originalRect);
    m_display = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::size_t n = m_frames.frameCount();
    const long total = static_cast<long>(n) * m_frames.loops;
    if (total == 0 || !m_target) return;
    long k = total - 1;
    // With 4 frames and 2 loops, total is 8: t = 0.6 gives floor(4.8001) = 4, the first frame of
    // the second loop. The clamp holds a t just below 1 at 7 when the tolerance lifts it to 8.
    if (t < 1) k = std::clamp(static_cast<long>(std::floor(t * total + kFrameTolerance)), 0L, total - 1);
    if (k == m_shown) return;
    m_shown = k;
    show(static_cast<std::size_t>(k) % n);
}

void Animate::show(std::size_t frame) {
    if (m_display) m_display->displayFrame(m_frames.textures[frame], m_frames.rects[frame]);
}

// The copied frame list shares its textures; playback state starts afresh.
Animate* Animate::clone() const { return create(m_frames); }

}  // namespace engine
