// A CPU renderer: rasterises the node tree's triangles into an RGBA buffer.
//
// Used by render textures, and by anything that wants pixels without a
// window (headless screenshots, tests). Textured triangles sample the
// texture's pixels (nearest pixel); a texture without pixels (headless)
// draws as its vertex colour, like an untextured triangle.
//
// Colour model: texture pixels and vertex colours are straight alpha; the
// buffer keeps premultiplied colour. Whether the source factor is ONE (the
// premultiplied form of "over") or SRC_ALPHA, the source is blended in its
// premultiplied form, so (ONE, ONE_MINUS_SRC_ALPHA) and (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA) both draw plain "over", (SRC_ALPHA, ONE) adds light
// and (ZERO, ONE_MINUS_SRC_ALPHA) erases where the source is opaque. Pixel
// centres are sampled with a top-left fill rule, so two triangles sharing an
// edge never cover a pixel twice.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    /// A transparent buffer of width x height pixels.
    SoftwareRenderer(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Maps design points to buffer pixels (y up, pixel (0, 0) at the
    /// bottom left). Default: the identity, one pixel per point.
    void setViewTransform(const AffineTransform& t) { m_view = t; }
    const AffineTransform& viewTransform() const { return m_view; }

    /// Which channels drawing writes (clear() writes all). Default: all.
    void setColorMask(bool r, bool g, bool b, bool a) { m_mask[0] = r, m_mask[1] = g, m_mask[2] = b, m_mask[3] = a; }

    /// Fills the whole buffer with a straight-alpha colour.
    void clear(const Color4B& color);
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) override;
    /// Draws a quad (corners bottom-left, bottom-right, top-left, top-right,
    /// one colour) whose mapped corners form a rectangle along the buffer's
    /// axes: the pixels its two triangles would cover, sampled and blended
    /// the same way, without walking triangles (a brush stamped many times
    /// a frame). False, drawing nothing, for any other quad.
    bool drawAxisAlignedQuad(Texture2D* texture, const Vertex corners[4], const BlendFunc& blend);

    /// The straight-alpha colour of pixel (x, y), y up from the bottom row;
    /// transparent black outside the buffer.
    Color4B pixel(int x, int y) const;
    /// The buffer as straight-alpha RGBA8, row 0 at the bottom.
    std::vector<uint8_t> straightPixelsBottomUp() const;
    /// The buffer as straight-alpha RGBA8, row 0 at the top (as pictures are stored).
    std::vector<uint8_t> straightPixelsTopDown() const;
    /// Premultiplied RGBA8, row 0 at the bottom.
    const std::vector<uint8_t>& premultipliedPixels() const { return m_rgba; }

private:
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Texture2D* texture, const BlendFunc& blend);
    void blendPixel(int x, int y, const float src[4], const BlendFunc& blend);
    /// Straight-alpha source colour (0..1) of a pixel with edge weights w.
    void shade(const Vertex* const v[3], const float w[3], float area, const Texture2D* texture, float out[4]) const;

    int m_width, m_height;
    AffineTransform m_view;
    bool m_mask[4] = {true, true, true, true};
    std::vector<uint8_t> m_rgba;  // premultiplied, row 0 at the bottom
};

}  // namespace engine
