// Frame animations: a list of sprite frames shown one after another, and the
// cache that keeps animations by name.
//
// An Animate action plays an Animation on a sprite (Sprite::setDisplayFrame).
// Each frame shows for delayUnits x delayPerUnit seconds.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/core/SpriteFrame.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> frame;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    /// An empty animation: no frames, delay per unit 0, one loop, the last
    /// frame stays shown at the end.
    static Animation* create();
    /// An animation of frames, each for delayPerUnit seconds.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the whole picture of file (from the texture cache) as a frame.
    void addSpriteFrameWithFileName(const std::string& file);
    /// Adds rect of texture as a frame.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const std::vector<AnimationFrame>& getFrames() const { return m_frames; }
    /// The frames as the Animate action plays them (a frame of n delay units
    /// shows n times in a row).
    AnimationFrames toAnimateFrames() const;

    /// Seconds per delay unit. Default 0.
    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds < 0 ? 0 : seconds; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    /// Times the frames are played. Default 1.
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    /// Whether the sprite shows its original picture again at the end. Default false.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    float getTotalDelayUnits() const;
    /// Seconds of one loop: total delay units x delay per unit.
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }

private:
    std::vector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache& instance();
    /// Keeps animation under name (replacing any of that name).
    void addAnimation(Animation* animation, const std::string& name);
    /// The animation of name; nullptr and an assertion line when there is none.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace engine
