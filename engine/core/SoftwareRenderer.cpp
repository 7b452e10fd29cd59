#include "engine/core/SoftwareRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Texture2D.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A channel 0..1 to a byte, rounding halves up as lround does (and cheaper).
inline uint8_t toByte(float v) { return uint8_t(int(std::min(std::max(v, 0.f), 1.f) * 255 + 0.5f)); }

// kUnit[i] is i / 255.f, as blendPixel and shade divide.
constexpr std::array<float, 256> makeUnitTable() {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[std::size_t(i)] = float(i) / 255.f;
    return t;
}
constexpr std::array<float, 256> kUnit = makeUnitTable();

// blendPixel's arithmetic for "over" (fs 1) and the eraser (fs 0) on one
// pixel, inline. A clear source leaves the pixel as it is under both.
inline void blendOver(uint8_t* d8, const float src[4], float fs) {
    if (src[3] == 0) return;
    const float keep = 1 - src[3];
    const float d[4] = {kUnit[d8[0]], kUnit[d8[1]], kUnit[d8[2]], kUnit[d8[3]]};
    const uint8_t out[4] = {toByte(src[0] * src[3] * fs + d[0] * keep), toByte(src[1] * src[3] * fs + d[1] * keep),
                            toByte(src[2] * src[3] * fs + d[2] * keep), toByte(src[3] * fs + d[3] * keep)};
    std::copy(out, out + 4, d8);
}

// One row of a textured quad under "over" (fs 1) or the eraser (fs 0): for
// each pixel, blendPixel's arithmetic on the tinted texel, the four channels
// side by side where SSE2 is there (the same operations in the same order,
// so the same bytes). A clear texel leaves its pixel as it is under both.
void blendRow(uint8_t* line, const int* cols, const int* colTexels, std::size_t n, const uint8_t* rowTexels,
              const float base[4], float fs) {
#if defined(__SSE2__)
    const __m128 tint = _mm_loadu_ps(base), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
    const __m128 k255 = _mm_set1_ps(255.f), half = _mm_set1_ps(0.5f), weight = _mm_set1_ps(fs);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    auto load = [&](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
        return _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, _mm_setzero_si128())), k255);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* texel = rowTexels + std::size_t(colTexels[i]) * 4;
        if (texel[3] == 0 || base[3] == 0) continue;
        uint8_t* d8 = line + std::size_t(cols[i]) * 4;
        const __m128 src = _mm_mul_ps(tint, load(texel));
        const __m128 a = _mm_shuffle_ps(src, src, _MM_SHUFFLE(3, 3, 3, 3));
        // (r·a, g·a, b·a, a) · fs + d · (1 − a)
        const __m128 premul = _mm_or_ps(_mm_andnot_ps(alphaLane, a), _mm_and_ps(alphaLane, one));
        const __m128 put = _mm_mul_ps(_mm_mul_ps(src, premul), weight);
        const __m128 out = _mm_add_ps(put, _mm_mul_ps(load(d8), _mm_sub_ps(one, a)));
        const __m128 clamped = _mm_min_ps(_mm_max_ps(out, zero), one);
        const __m128i ints = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, k255), half));
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints, ints), _mm_setzero_si128());
        const int32_t v = _mm_cvtsi128_si32(packed);
        std::memcpy(d8, &v, 4);
    }
#else
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* texel = rowTexels + std::size_t(colTexels[i]) * 4;
        float src[4];
        for (int c = 0; c < 4; ++c) src[c] = base[c] * kUnit[texel[c]];
        blendOver(line + std::size_t(cols[i]) * 4, src, fs);
    }
#endif
}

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

// Coverage follows drawTriangle's rule for the quad's two triangles: a pixel
// centre on the left (smallest x) or top (largest y) edge is inside, one on
// the right or bottom edge is not, and the shared diagonal is covered once.
bool SoftwareRenderer::drawAxisAlignedQuad(Texture2D* texture, const Vertex corners[4], const BlendFunc& blend) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = m_view.apply({corners[i].x, corners[i].y});
    // bottom-left, bottom-right, top-left, top-right: rows share y, columns x.
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[2].x || p[1].x != p[3].x) return false;
    for (int i = 1; i < 4; ++i)
        if (!(corners[i].color == corners[0].color)) return false;
    // Texture coordinates change along one axis each: u across and v up, or
    // the other way round for a frame stored turned.
    const float du = corners[1].u - corners[0].u, dv = corners[1].v - corners[0].v;
    const float eu = corners[2].u - corners[0].u, ev = corners[2].v - corners[0].v;
    const bool turned = du == 0 && ev == 0;
    if (!turned && !(dv == 0 && eu == 0)) return false;

    const float spanX = p[1].x - p[0].x, spanY = p[2].y - p[0].y;
    if (std::fabs(spanX * spanY) < 1e-8f) return true;  // nothing to cover
    const float xmin = std::min(p[0].x, p[1].x), xmax = std::max(p[0].x, p[1].x);
    const float ymin = std::min(p[0].y, p[2].y), ymax = std::max(p[0].y, p[2].y);
    const int x0 = std::max(0, int(std::floor(xmin))), x1 = std::min(m_width - 1, int(std::ceil(xmax)));
    const int y0 = std::max(0, int(std::floor(ymin))), y1 = std::min(m_height - 1, int(std::ceil(ymax)));
    if (x0 > x1 || y0 > y1) return true;

    const bool sampled = texture && texture->hasPixels() &&
                         texture->pixels().size() >= std::size_t(texture->pixelsWide()) * texture->pixelsHigh() * 4;
    const int tw = sampled ? texture->pixelsWide() : 1, th = sampled ? texture->pixelsHigh() : 1;
    auto texelX = [&](float u) { return std::clamp(int(std::floor(u * tw)), 0, tw - 1); };
    auto texelY = [&](float v) { return std::clamp(int(std::floor(v * th)), 0, th - 1); };

    // Per column: its pixel x and its share of the texel's offset; per row the other share.
    thread_local std::vector<int> colX, colTexel;
    colX.clear();
    colTexel.clear();
    for (int x = x0; x <= x1; ++x) {
        const float cx = x + 0.5f;
        if (!(cx >= xmin && cx < xmax)) continue;
        const float k = (cx - p[0].x) / spanX;
        colX.push_back(x);
        colTexel.push_back(turned ? texelY(corners[0].v + k * dv) * tw : texelX(corners[0].u + k * du));
    }
    if (colX.empty()) return true;

    // "Over" (either source factor: the source is already weighted) and the
    // eraser, with every channel written, blend inline; the rest per pixel.
    const bool over = blend.src == kBlendOne || blend.src == kBlendSrcAlpha;
    const bool plain = blend.dst == kBlendOneMinusSrcAlpha && (over || blend.src == kBlendZero) && m_mask[0] &&
                       m_mask[1] && m_mask[2] && m_mask[3];
    const float fs = over ? 1.f : 0.f;
    const Color4B tint = corners[0].color;
    const float base[4] = {kUnit[tint.r], kUnit[tint.g], kUnit[tint.b], kUnit[tint.a]};
    const uint8_t* texels = sampled ? texture->pixels().data() : nullptr;
    // Plain locals: stores through the byte buffer would otherwise make the
    // compiler reload every array and pointer at each pixel.
    const int* cols = colX.data();
    const int* colTexels = colTexel.data();
    const std::size_t n = colX.size();

    for (int y = y0; y <= y1; ++y) {
        const float cy = y + 0.5f;
        if (!(cy > ymin && cy <= ymax)) continue;
        const float k = (cy - p[0].y) / spanY;
        const int rowTexel = turned ? texelX(corners[0].u + k * eu) : texelY(corners[0].v + k * ev) * tw;
        uint8_t* line = &m_rgba[std::size_t(y) * m_width * 4];
        if (plain && texels) {
            blendRow(line, cols, colTexels, n, texels + std::size_t(rowTexel) * 4, base, fs);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            float src[4] = {base[0], base[1], base[2], base[3]};
            if (texels) {
                const uint8_t* texel = texels + std::size_t(colTexels[i] + rowTexel) * 4;
                for (int c = 0; c < 4; ++c) src[c] *= kUnit[texel[c]];
            }
            if (!plain) {
                blendPixel(cols[i], y, src, blend);
                continue;
            }
            blendOver(line + std::size_t(cols[i]) * 4, src, fs);
        }
    }
    return true;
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
