// A picture of a sprite: a texture and the rectangle of it that is shown.
//
// The rectangle is in texture pixels with its origin at the picture's top
// left. A frame of a texture atlas may be rotated (stored turned 90 degrees
// clockwise in the atlas) and trimmed: `originalSize` is the untrimmed size,
// `offset` moves the trimmed rectangle from the untrimmed centre (y up).
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// The frame of rect of the picture file (through the texture cache).
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    /// The frame of rect of texture; originalSize defaults to rect's size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
