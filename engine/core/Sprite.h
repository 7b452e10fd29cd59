// A node that shows a rectangle of a texture.
//
// The texture rectangle is in texture pixels, origin at the picture's top
// left; the content size follows it (one point per pixel). Rules the game
// relies on:
// - setTexture keeps the texture rectangle: pictures swapped in place share
//   one size, and the sprite keeps its size and everything else;
// - an animation frame (setDisplayFrame) sets texture and rectangle together;
// - flip X / flip Y mirror only the sprite's own picture, never its children,
//   and leave the bounding box as it is.
// A sprite keeps a reference to its texture.
#pragma once

#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Node.h"
#include "engine/core/QuadDraw.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

namespace engine {

class Sprite : public Node, public FrameDisplay, public FlipTarget {
public:
    /// An empty sprite: no texture, zero size (draws a flat colour once given a rectangle).
    static Sprite* create();
    /// The whole picture of file, from the texture cache (a placeholder when
    /// the file is missing: never nullptr).
    static Sprite* create(const std::string& file);
    /// rect of the picture of file.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The frame of that name from the sprite-frame cache; nullptr and the
    /// assertion line "Invalid spriteFrameName: %s" when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* typeName() const override { return "Sprite"; }

    // --- picture ------------------------------------------------------------
    Texture2D* getTexture() const { return m_texture.get(); }
    /// Shows texture instead; the texture rectangle and size are kept.
    virtual void setTexture(Texture2D* texture);
    /// The cache key (file name) of the texture; "" when there is none.
    const std::string& textureFileName() const;
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotated; }
    /// Shows rect of the texture; the content size becomes rect's size.
    void setTextureRect(const Rect& rect);
    /// Shows rect (stored turned clockwise when rotated) inside an untrimmed
    /// content size.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    /// Shows rect of texture: what an animation frame does.
    void setDisplayFrame(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* frame);
    /// A new (autoreleased) frame of what the sprite shows now.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // --- looks --------------------------------------------------------------
    /// Mirrors the picture horizontally (children and bounding box stay).
    void setFlipX(bool flip) override { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip) override { m_flipY = flip; }
    bool isFlipY() const { return m_flipY; }
    /// Default: (ONE, ONE_MINUS_SRC_ALPHA).
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    /// The picture's quad in node space with its texture coordinates, flips applied.
    Quad quad() const;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    // Frame animation: each frame sets its picture and rectangle.
    void displayFrame(Texture2D* tex, const Rect& rectInPixels) override { setDisplayFrame(tex, rectInPixels); }
    bool currentFrame(RefPtr<Texture2D>& tex, Rect& rectInPixels) const override {
        tex = getTexture();
        rectInPixels = getTextureRect();
        return true;
    }

protected:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_frameOffset;  // trimmed rectangle's centre from the untrimmed centre, y up
    bool m_flipX = false, m_flipY = false;
    BlendFunc m_blend;
};

}  // namespace engine
