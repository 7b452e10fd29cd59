/*
 * Scales the alpha of incoming triangles, cuts them to a set of convex polygons and hands the
 * result to the inner renderer. The alpha and mask setters leave state that later drawTriangles
 * calls read, so they must run before the drawing they affect. With a mask on, each triangle is
 * clipped against each region in turn, and the pieces gather in one buffer that goes on in a
 * single call.
 */
#include "engine/backend/sdl/FilterRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Blends position, texture coordinates and colour alike, so a corner made by clipping matches the
// uncut triangle. Colour bytes are mixed as floats and rounded: 255 to 0 at t = 0.5 gives 127.5,
// stored as 128.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mix8 = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (float(y) - float(x)) * t)); };
    Vertex v;
    v.x = mix(a.x, b.x);
    v.y = mix(a.y, b.y);
    v.u = mix(a.u, b.u);
    v.v = mix(a.v, b.v);
    v.color = {mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b),
               mix8(a.color.a, b.color.a)};
    return v;
}

// Positive when p lies left of the edge a->b (inside a counter-clockwise polygon).
float side(const Vec2& a, const Vec2& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

Rect boundsOf(const std::vector<Vec2>& pts) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ConvexRegion ConvexRegion::fromRect(const Rect& r) {
    return {{{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}}};
}

// The clamp keeps the product formed in drawTriangles within a byte.
void FilterRenderer::setAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.f, 1.f); }

void FilterRenderer::setMask(std::vector<ConvexRegion> regions) {
    // Set even if no region survives the loop below, so a mask of empty regions hides everything.
    m_masked = true;
    m_regions.clear();
    m_bounds.clear();
    for (ConvexRegion& r : regions) {
        // A region without area holds nothing (its edges would keep everything).
        const Rect b = boundsOf(r.points);
        if (r.points.size() < 3 || b.size.width <= 0 || b.size.height <= 0) continue;
        // Both lists grow together because drawTriangles pairs them by index.
        m_regions.push_back(std::move(r));
        m_bounds.push_back(b);
    }
}

void FilterRenderer::clearMask() {
    m_masked = false;
    m_regions.clear();
    m_bounds.clear();
}

// Sutherland-Hodgman against each edge of the region, then a fan.
void FilterRenderer::clipTriangle(const Vertex* tri, const ConvexRegion& region, const Rect& bounds) {
    const float tx0 = std::min({tri[0].x, tri[1].x, tri[2].x}), tx1 = std::max({tri[0].x, tri[1].x, tri[2].x});
    const float ty0 = std::min({tri[0].y, tri[1].y, tri[2].y}), ty1 = std::max({tri[0].y, tri[1].y, tri[2].y});
    if (tx1 < bounds.minX() || tx0 > bounds.maxX() || ty1 < bounds.minY() || ty0 > bounds.maxY()) return;
    std::vector<Vertex> poly(tri, tri + 3), next;
    const std::size_t n = region.points.size();
    for (std::size_t e = 0; e < n && !poly.empty(); ++e) {
        const Vec2& a = region.points[e];
        const Vec2& b = region.points[(e + 1) % n];
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vertex& p = poly[i];
            const Vertex& q = poly[(i + 1) % poly.size()];
            const float sp = side(a, b, p.x, p.y), sq = side(a, b, q.x, q.y);
            if (sp >= 0) next.push_back(p);
            // The line cuts p to q, so the crossing point becomes a corner. With a (0,0), b
            // (10,0), p (5,4) and q (5,-4), the sides are 40 and -40, t is 0.5 and the corner is
            // (5,0).
            if ((sp >= 0) != (sq >= 0)) next.push_back(lerp(p, q, sp / (sp - sq)));
        }
        poly.swap(next);
    }
    // The clipped polygon is still convex, so a fan from corner 0 covers it: four corners give two
    // triangles.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        m_out.push_back(poly[0]);
        m_out.push_back(poly[i]);
        m_out.push_back(poly[i + 1]);
    }
}

void FilterRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) {
    if (m_alpha <= 0 || count < 3) return;
    const Vertex* src = vertices;
    if (m_alpha < 1) {
        // Fading works on a copy because the caller's vertices are const.
        m_faded.assign(vertices, vertices + count);
        for (Vertex& v : m_faded) v.color.a = uint8_t(std::lround(v.color.a * m_alpha));
        src = m_faded.data();
    }
    if (!m_masked) {
        m_inner.drawTriangles(texture, src, count, blend);
        return;
    }
    m_out.clear();
    for (int t = 0; t + 2 < count; t += 3)
        for (std::size_t r = 0; r < m_regions.size(); ++r) clipTriangle(src + t, m_regions[r], m_bounds[r]);
    if (!m_out.empty()) m_inner.drawTriangles(texture, m_out.data(), int(m_out.size()), blend);
}

}  // namespace engine
