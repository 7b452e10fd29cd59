// Frame animation: shows a list of pictures one after the other.
//
// Animate needs only something that can show a picture, FrameDisplay, so it
// does not depend on the sprite class: a node that implements FrameDisplay
// (the sprite) is animated, any other node only lets the time pass.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/core/Texture2D.h"

namespace engine {

/// A node that can show one frame: a texture and a rectangle of it in pixels.
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    /// Shows the rectangle of the texture as the node's picture.
    virtual void displayFrame(Texture2D* tex, const Rect& rectInPixels) = 0;
    /// The frame shown now, for restoring it after an animation; false when
    /// the node cannot tell (then nothing is restored).
    virtual bool currentFrame(RefPtr<Texture2D>& tex, Rect& rectInPixels) const { return false; }
};

/// The frames of an animation and how it plays. Each frame lasts
/// delayPerUnit seconds; the whole list plays `loops` times.
struct AnimationFrames {
    std::vector<RefPtr<Texture2D>> textures;
    std::vector<Rect> rects;            // in pixels, one per texture
    float delayPerUnit = 0;             // seconds per frame
    unsigned loops = 1;
    bool restoreOriginalFrame = false;  // show the frame from before at the end

    /// Appends the whole texture as a frame.
    void addFrame(Texture2D* tex);
    /// Appends a rectangle of the texture (pixels) as a frame.
    void addFrame(Texture2D* tex, const Rect& rectInPixels);
    /// Frames that have both a texture and a rectangle.
    std::size_t frameCount() const;
    /// frameCount × delayPerUnit × loops, seconds.
    float duration() const;
};

/// Plays AnimationFrames on a FrameDisplay target: frame i of a loop shows
/// from i × delayPerUnit; the first frame shows in the first step and the
/// last one stays at the end (unless restoreOriginalFrame). A target that
/// is not a FrameDisplay is logged once and only takes the time.
class Animate : public ActionInterval {
public:
    static Animate* create(const AnimationFrames& frames);
    bool initWithFrames(const AnimationFrames& frames);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    const AnimationFrames& getFrames() const { return m_frames; }

private:
    void show(std::size_t frame);

    AnimationFrames m_frames;
    FrameDisplay* m_display = nullptr;  // the target, seen as a display
    long m_shown = -1;                  // frames shown so far in all loops, minus one
    RefPtr<Texture2D> m_originalTexture;
    Rect m_originalRect;
    bool m_hasOriginal = false;
};

}  // namespace engine
