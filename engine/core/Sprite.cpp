/*
 * Builds sprites and turns their texture rectangle into a quad to draw. Factories that take a
 * picture load it or look it up, then pass a new object through an init method that sets up the
 * node, texture and rectangle. The setters here that change the rectangle all end in the
 * three-argument setTextureRect, which keeps rectangle, rotation, offset and content size in step.
 * quad() computes corners from that state at each draw, so no derived geometry can go stale.
 */
#include "engine/core/Sprite.h"

#include <utility>

#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Deletes the object directly when init fails, which is correct only because autorelease() has not
// run yet; the pool would otherwise release it a second time.
template <class Init>
Sprite* makeSprite(Init&& init) {
    auto* s = new Sprite();
    if (!init(*s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Rect wholeTexture(const Texture2D* t) { return {0, 0, float(t->pixelsWide()), float(t->pixelsHigh())}; }
}  // namespace

Sprite* Sprite::create() { return createWith<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Must come before wholeTexture(), which dereferences the texture to read its size.
    if (!texture) {
        logAssert("Sprite: createWithTexture with a null texture");
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        logAssert("Sprite: createWithTexture with a null texture");
        return nullptr;
    }
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // Checked here because initWithSpriteFrame() returns true even when setDisplayFrame() refuses
    // a null frame, which would hand out an empty sprite.
    if (!frame) {
        logAssert("Sprite: createWithSpriteFrame with a null frame");
        return nullptr;
    }
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    // Uses the silent lookup, so a missing name is reported once, below.
    SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame(name);
    if (!frame) {
        logAssert("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!init()) return false;
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setDisplayFrame(frame);
    return true;
}

// --- picture -------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) { m_texture = texture; }

const std::string& Sprite::textureFileName() const {
    static const std::string kNone;
    return m_texture ? m_texture->key() : kNone;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rotated = rotated;
    // Zeroes the offset, so a caller showing a trimmed frame must set its own offset after this
    // call.
    m_frameOffset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(Texture2D* texture, const Rect& rect) {
    m_texture = texture;
    setTextureRect(rect);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        logAssert("Sprite: setDisplayFrame with a null frame");
        return;
    }
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Has to follow setTextureRect(), which resets the offset; in the other order a trimmed
    // picture would sit centred.
    m_frameOffset = frame->getOffset();
}

// Passes the content size as the untrimmed size, so the frame carries position and trimming as
// well as the rectangle. Flips, colour and blending are not part of a frame.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rotated, m_frameOffset, getContentSize());
}

// Compares the texture by pointer and the rectangle by value; rotation, offset and untrimmed size
// play no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

// --- drawing -------------------------------------------------------------------

Quad Sprite::quad() const {
    const Size& content = getContentSize();
    const float w = m_rect.size.width, h = m_rect.size.height;
    // Where the (trimmed) picture sits in the content rectangle; flips mirror it.
    float x0 = (content.width - w) / 2 + m_frameOffset.x;
    // With content 100x80, a 60x40 rectangle and offset (10, 5), the corner is (30, 25); flip X
    // moves it to x = 100 - 30 - 60 = 10, so the trimmed margins swap sides.
    float y0 = (content.height - h) / 2 + m_frameOffset.y;
    if (m_flipX) x0 = content.width - x0 - w;
    if (m_flipY) y0 = content.height - y0 - h;
    Quad q;
    q.pos[0] = {x0, y0};
    q.pos[1] = {x0 + w, y0};
    q.pos[2] = {x0, y0 + h};
    q.pos[3] = {x0 + w, y0 + h};

    const float tw = m_texture ? float(m_texture->pixelsWide()) : 0.f;
    const float th = m_texture ? float(m_texture->pixelsHigh()) : 0.f;
    // Without a texture size there is nothing to divide by; the positions alone are enough for a
    // flat colour.
    if (tw <= 0 || th <= 0) return q;
    // A rotated rectangle is stored turned clockwise: its width runs down the texture.
    float left = m_rect.origin.x / tw, top = m_rect.origin.y / th;
    // A rotated 60x40 rectangle covers 40 pixels across and 60 down the texture, so the extents
    // trade places here.
    float right = (m_rect.origin.x + (m_rotated ? h : w)) / tw;
    float bottom = (m_rect.origin.y + (m_rotated ? w : h)) / th;
    if (!m_rotated) {
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        q.uv[0] = {left, bottom};
        q.uv[1] = {right, bottom};
        q.uv[2] = {left, top};
        q.uv[3] = {right, top};
    } else {
        // In a rotated picture the width runs down the texture, so flip X swaps top and bottom,
        // and flip Y swaps left and right.
        if (m_flipX) std::swap(top, bottom);
        if (m_flipY) std::swap(left, right);
        q.uv[0] = {left, top};
        q.uv[1] = {left, bottom};
        q.uv[2] = {right, top};
        q.uv[3] = {right, bottom};
    }
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    // Tests the rectangle, not the content size: a sprite given only a content size draws nothing.
    if (m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    drawQuad(renderer, world, m_texture.get(), quad(), {m_color.r, m_color.g, m_color.b, m_opacity}, m_blend);
}

}  // namespace engine
