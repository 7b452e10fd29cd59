#include "engine/core/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Texture2D.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_rgba(std::size_t(m_width) * m_height * 4, 0) {}

void SoftwareRenderer::clear(const Color4B& c) {
    const float a = c.a / 255.f;
    const uint8_t p[4] = {uint8_t(std::lround(c.r * a)), uint8_t(std::lround(c.g * a)), uint8_t(std::lround(c.b * a)),
                          c.a};
    for (std::size_t i = 0; i < m_rgba.size(); i += 4) std::copy(p, p + 4, &m_rgba[i]);
}

void SoftwareRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) {
    for (int i = 0; i + 2 < count; i += 3) drawTriangle(vertices[i], vertices[i + 1], vertices[i + 2], texture, blend);
}

namespace {

struct Point2 {
    float x, y;
};

// Positive when p lies left of the edge from a to b (y up).
float edgeFunction(Point2 a, Point2 b, Point2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// With counter-clockwise triangles and y up, top edges run right to left and
// left edges run downwards; pixels exactly on them belong to the triangle.
bool isTopLeft(Point2 a, Point2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return (dy == 0 && dx < 0) || dy < 0;
}

bool covers(float w, bool topLeft) { return w > 0 || (w == 0 && topLeft); }

float factor(uint32_t f, const float src[4], const float dst[4], int channel) {
    switch (f) {
        case kBlendZero: return 0;
        case kBlendOne: return 1;
        case kBlendSrcColor: return src[channel];
        case kBlendOneMinusSrcColor: return 1 - src[channel];
        case kBlendSrcAlpha: return src[3];
        case kBlendOneMinusSrcAlpha: return 1 - src[3];
        case kBlendDstAlpha: return dst[3];
        case kBlendOneMinusDstAlpha: return 1 - dst[3];
        case kBlendDstColor: return dst[channel];
        case kBlendOneMinusDstColor: return 1 - dst[channel];
        default: return 0;
    }
}

}  // namespace

void SoftwareRenderer::blendPixel(int x, int y, const float s[4], const BlendFunc& blend) {
    uint8_t* d8 = &m_rgba[(std::size_t(y) * m_width + x) * 4];
    // The source in premultiplied form (see the header).
    const float src[4] = {s[0] * s[3], s[1] * s[3], s[2] * s[3], s[3]};
    const float dst[4] = {d8[0] / 255.f, d8[1] / 255.f, d8[2] / 255.f, d8[3] / 255.f};
    const bool srcAlreadyWeighted = blend.src == kBlendOne || blend.src == kBlendSrcAlpha;
    for (int c = 0; c < 4; ++c) {
        if (!m_mask[c]) continue;
        const float fs = srcAlreadyWeighted ? 1.f : factor(blend.src, src, dst, c);
        const float out = src[c] * fs + dst[c] * factor(blend.dst, src, dst, c);
        d8[c] = uint8_t(std::lround(std::clamp(out, 0.f, 1.f) * 255));
    }
}

void SoftwareRenderer::drawTriangle(const Vertex& va, const Vertex& vb, const Vertex& vc, Texture2D* texture,
                                    const BlendFunc& blend) {
    const Vertex* v[3] = {&va, &vb, &vc};
    Point2 p[3];
    for (int i = 0; i < 3; ++i) {
        const Vec2 q = m_view.apply({v[i]->x, v[i]->y});
        p[i] = {q.x, q.y};
    }
    float area = edgeFunction(p[0], p[1], p[2]);
    if (std::fabs(area) < 1e-8f) return;
    if (area < 0) {  // make it counter-clockwise
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    const int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(m_width - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(m_height - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    const bool tl[3] = {isTopLeft(p[1], p[2]), isTopLeft(p[2], p[0]), isTopLeft(p[0], p[1])};
    const bool sampled = texture && texture->hasPixels() &&
                         texture->pixels().size() >= std::size_t(texture->pixelsWide()) * texture->pixelsHigh() * 4;

    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Point2 c{x + 0.5f, y + 0.5f};
            const float w[3] = {edgeFunction(p[1], p[2], c), edgeFunction(p[2], p[0], c), edgeFunction(p[0], p[1], c)};
            if (!covers(w[0], tl[0]) || !covers(w[1], tl[1]) || !covers(w[2], tl[2])) continue;
            float src[4];
            shade(v, w, area, sampled ? texture : nullptr, src);
            blendPixel(x, y, src, blend);
        }
    }
}

void SoftwareRenderer::shade(const Vertex* const v[3], const float w[3], float area, const Texture2D* texture,
                             float out[4]) const {
    // Colour and texture coordinate interpolated across the triangle.
    float u = 0, t = 0;
    for (int k = 0; k < 4; ++k) out[k] = 0;
    for (int i = 0; i < 3; ++i) {
        const float k = w[i] / area;
        out[0] += k * v[i]->color.r;
        out[1] += k * v[i]->color.g;
        out[2] += k * v[i]->color.b;
        out[3] += k * v[i]->color.a;
        u += k * v[i]->u;
        t += k * v[i]->v;
    }
    for (int k = 0; k < 4; ++k) out[k] /= 255.f;
    if (!texture) return;
    // Nearest texel, tinted by the colour.
    const int tw = texture->pixelsWide(), th = texture->pixelsHigh();
    const int tx = std::clamp(int(std::floor(u * tw)), 0, tw - 1);
    const int ty = std::clamp(int(std::floor(t * th)), 0, th - 1);
    const uint8_t* texel = &texture->pixels()[(std::size_t(ty) * tw + tx) * 4];
    for (int k = 0; k < 4; ++k) out[k] *= texel[k] / 255.f;
}

Color4B SoftwareRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = &m_rgba[(std::size_t(y) * m_width + x) * 4];
    if (p[3] == 0) return {0, 0, 0, 0};
    auto straight = [&](uint8_t c) { return uint8_t(std::min(255L, std::lround(c * 255.0 / p[3]))); };
    return {straight(p[0]), straight(p[1]), straight(p[2]), p[3]};
}

std::vector<uint8_t> SoftwareRenderer::straightPixelsBottomUp() const {
    std::vector<uint8_t> out(m_rgba.size());
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const Color4B c = pixel(x, y);
            uint8_t* o = &out[(std::size_t(y) * m_width + x) * 4];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return out;
}

std::vector<uint8_t> SoftwareRenderer::straightPixelsTopDown() const {
    std::vector<uint8_t> bottomUp = straightPixelsBottomUp();
    std::vector<uint8_t> out(bottomUp.size());
    const std::size_t stride = std::size_t(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        std::copy_n(&bottomUp[std::size_t(y) * stride], stride, &out[std::size_t(m_height - 1 - y) * stride]);
    return out;
}

}  // namespace engine
