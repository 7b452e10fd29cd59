/*
 * Builds animations from sprite frames, keeps them by name, and flattens them into the plain list
 * that is played. The ways of adding a frame all end in addSpriteFrame, which holds the null
 * check.
 */
#include "engine/core/Animation.h"

#include <algorithm>

#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

// Null entries are dropped with an assertion line, so the result can have fewer frames than the
// vector.
Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logAssert("Animation: null sprite frame");
        return;
    }
    // The RefPtr retains the frame, which therefore outlives the next pool drain.
    m_frames.push_back({frame, 1});
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    addSpriteFrameWithTexture(tex, {0, 0, float(tex->pixelsWide()), float(tex->pixelsHigh())});
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const AnimationFrame& f : m_frames) total += f.delayUnits;
    return total;
}

AnimationCache& AnimationCache::instance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        logAssert("AnimationCache: null animation for '%s'", name.c_str());
        return;
    }
    // The map's reference keeps the animation alive past the pool drain; one already under this
    // name is released.
    m_animations[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) {
        logAssert("AnimationCache: no animation named '%s'", name.c_str());
        return nullptr;
    }
    // The caller gets a borrowed pointer and must retain it to keep it beyond its removal from the
    // cache.
    return it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) { m_animations.erase(name); }
void AnimationCache::removeAllAnimations() { m_animations.clear(); }

AnimationFrames Animation::toAnimateFrames() const {
    AnimationFrames out;
    out.delayPerUnit = m_delayPerUnit;
    out.loops = m_loops;
    out.restoreOriginalFrame = m_restoreOriginalFrame;
    for (const AnimationFrame& f : m_frames) {
        if (!f.frame) continue;
        // Rounds to the nearest whole unit, but never below one, so that no frame vanishes: 2.4
        // gives 2, 2.5 gives 3, 0.2 gives 1.
        const int units = std::max(1, static_cast<int>(f.delayUnits + 0.5f));
        for (int i = 0; i < units; ++i) out.addFrame(f.frame->getTexture(), f.frame->getRect());
    }
    return out;
}

}  // namespace engine
