// Points, sizes, rectangles, affine transforms and colours.
//
// Everything is in design points (the 480x320 window) unless a name says
// otherwise; y grows upwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A pair of floats used both as a position and as an offset, with Point as another name for it.
// Arithmetic works per component. Equality is exact, without tolerance, so two results reached by
// different calculations can compare unequal although they look the same; compare distance() with
// a small limit where that matters.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};
using Point = Vec2;

// Width and height with the same exact comparison as Vec2. Negative values are not rejected.
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Origin is the corner with the smallest x and y as long as the size is not negative; nothing here
// normalises it. With a negative width or height maxX() or maxY() falls below the minimum, and
// containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    /// True when p lies inside or on the edge.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    /// True when the two rectangles overlap or touch.
    bool intersectsRect(const Rect& o) const {
        // Two boxes are apart when one ends before the other begins on either axis; anything else
        // is a hit. The comparisons are strict, so x ranges 0..10 and 10..20 count as meeting.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

/// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why identity() and the fallback in inverse() can
    // return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The transform that applies `inner` first, then this one.
    AffineTransform operator*(const AffineTransform& inner) const {
        // Order matters. A move by (10, 0) times a scale by 2 takes (1, 1) to (2, 2) and then (12,
        // 2); the other way round it becomes (11, 1) and then (22, 2). The inner translation
        // passes through this transform's a..d before the outer one is added.
        AffineTransform r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        r.tx = a * inner.tx + c * inner.ty + tx;
        r.ty = b * inner.tx + d * inner.ty + ty;
        return r;
    }
    // The signed factor by which areas grow: 4 for a scale by 2 on both axes, negative when the
    // transform mirrors, 0 when it flattens everything onto a line or point.
    float determinant() const { return a * d - b * c; }
    // Uses the same limit as inverse(); change both together, or a transform reported as
    // invertible could come back as the identity.
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    /// The inverse; the identity when the transform is not invertible.
    AffineTransform inverse() const {
        float det = determinant();
        if (std::fabs(det) <= 1e-12f) return {};
        AffineTransform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // The translation is undone after the inverted a..d are applied, so it is the negated old
        // translation taken through them. Scale 2 with move (10, 4) has determinant 4 and gives
        // scale 0.5 with move (-5, -2): (1, 1) goes to (12, 6) and back to (1, 1).
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
    /// The axis-aligned box around rect after this transform.
    Rect applyRect(const Rect& r) const {
        // All four corners are needed, since a rotation or mirroring can make any of them the
        // outermost. A 4x2 box at the origin turned by 90 degrees has corners from (-2, 0) to (0,
        // 4), so the result starts at (-2, 0) and measures 2x4. The returned size is not negative
        // even when a scale is.
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// An 8-bit colour without alpha, white unless set.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
};

// As Color3B with alpha; the default is opaque white.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// OpenGL blend factors, as particle files and blend functions name them.
constexpr uint32_t kBlendZero = 0;
constexpr uint32_t kBlendOne = 1;
constexpr uint32_t kBlendSrcColor = 0x0300;
constexpr uint32_t kBlendOneMinusSrcColor = 0x0301;
constexpr uint32_t kBlendSrcAlpha = 0x0302;
constexpr uint32_t kBlendOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kBlendDstAlpha = 0x0304;
constexpr uint32_t kBlendOneMinusDstAlpha = 0x0305;
constexpr uint32_t kBlendDstColor = 0x0306;
constexpr uint32_t kBlendOneMinusDstColor = 0x0307;

// Factors for result = source * src + destination * dst. With the default pair, half-transparent
// red stored premultiplied as (0.5, 0, 0, 0.5) over white gives red 0.5 + 0.5 = 1 and green 0 +
// 0.5 = 0.5.
struct BlendFunc {
    uint32_t src = kBlendOne;               // premultiplied alpha by default
    uint32_t dst = kBlendOneMinusSrcAlpha;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};
constexpr BlendFunc kBlendAlphaPremultiplied{kBlendOne, kBlendOneMinusSrcAlpha};
// For colours not yet multiplied by their alpha: the blend does it. Used on premultiplied pixels
// it would multiply twice and darken soft edges.
constexpr BlendFunc kBlendAlphaNonPremultiplied{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
// The destination is kept whole and the source added, so overlapping draws only brighten.
constexpr BlendFunc kBlendAdditive{kBlendSrcAlpha, kBlendOne};

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float d) { return d * kPi / 180.f; }
inline float radiansToDegrees(float r) { return r * 180.f / kPi; }

}  // namespace engine
