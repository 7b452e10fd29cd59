/*
 * Builds autoreleased sprite frames, with the shorter factories filling in defaults for the full
 * one.
 */
#include "engine/core/SpriteFrame.h"

#include "engine/core/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->m_texture = texture;
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    // Both sides must be positive, otherwise the rectangle's size stands in. Atlas lists without a
    // source size arrive here as 0x0 and so count as untrimmed.
    f->m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

}  // namespace engine
