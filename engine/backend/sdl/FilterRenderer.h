// A renderer in front of another that fades and masks what passes through:
// transitions draw whole scenes half transparent or through a mask without
// drawing them into a texture first.
//
// NOTE: fading multiplies every vertex's alpha, so the parts of a faded scene
// that overlap show through each other; for scenes with an opaque
// background, which all of the game's have, that is not visible.
#pragma once

#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

/// A convex polygon in design points, counter-clockwise (y up).
struct ConvexRegion {
    std::vector<Vec2> points;
    /// An axis-aligned rectangle as a region.
    static ConvexRegion fromRect(const Rect& r);
};

class FilterRenderer : public Renderer {
public:
    /// inner must outlive this renderer.
    explicit FilterRenderer(Renderer& inner) : m_inner(inner) {}

    /// Multiplies every vertex alpha by alpha (0..1, default 1).
    void setAlpha(float alpha);
    /// Draws only inside the union of regions (which must not overlap). An
    /// empty list draws nothing; clearMask() draws everywhere again.
    void setMask(std::vector<ConvexRegion> regions);
    void clearMask();

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) override;

private:
    void clipTriangle(const Vertex* tri, const ConvexRegion& region, const Rect& bounds);

    Renderer& m_inner;
    float m_alpha = 1;
    bool m_masked = false;
    std::vector<ConvexRegion> m_regions;
    std::vector<Rect> m_bounds;
    std::vector<Vertex> m_out;
    std::vector<Vertex> m_faded;
};

}  // namespace engine
