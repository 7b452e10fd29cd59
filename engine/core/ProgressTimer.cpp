/*
 * Shows part of a sprite's picture by building triangles from it, and animates how large that part
 * is. The setters store clamped state, and each draw derives the geometry from it again, as a bar
 * rectangle or a radial fan. Both shapes are worked out in fractions of the picture, and vertexAt
 * turns those into positions, texture coordinates and colour. The sprite is not visited: its quad,
 * texture, colour and blend function are read while drawing. The actions at the end change the
 * percentage through setPercentage, which bounds whatever they compute.
 */
#include "engine/core/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // The size is copied here, so a sprite resized later needs another setSprite call. A null
    // sprite gives an empty size, and draw() then returns early.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

// --- geometry ------------------------------------------------------------------------

namespace {
// Moves [lo, hi] inside [0, 1] keeping its length where it fits.
void fitUnit(float& lo, float& hi) {
    // [-0.25, 0.25] becomes [0, 0.5]: the part cut off below 0 is added at the top.
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > 1) {
        lo -= hi - 1;
        hi = 1;
    }
    // Takes effect when the range is longer than 1, where the shift above has pushed lo below 0.
    lo = std::max(lo, 0.f);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
}  // namespace

Rect ProgressTimer::barFraction() const {
    // Each axis shows its whole length where the change rate is 0 and
    // `alpha` of it where the rate is 1, centred on the midpoint.
    const float alpha = m_percentage / 100.f;
    // Half lengths, at most 0.5 each. At 25 percent with rate (1, 0) they are (0.125, 0.5); around
    // midpoint (0, 0) that gives x -0.125..0.125 and y -0.5..0.5, which fitUnit moves to 0..0.25
    // and 0..1, the left quarter.
    const Vec2 half((1 - m_barChangeRate.x + alpha * m_barChangeRate.x) / 2,
                    (1 - m_barChangeRate.y + alpha * m_barChangeRate.y) / 2);
    float x0 = m_midpoint.x - half.x, x1 = m_midpoint.x + half.x;
    float y0 = m_midpoint.y - half.y, y1 = m_midpoint.y + half.y;
    fitUnit(x0, x1);
    fitUnit(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vertex ProgressTimer::vertexAt(const Quad& q, const Vec2& f, const AffineTransform& world) const {
    // Interpolates along the bottom edge and the top edge by f.x, then between the two by f.y.
    // Positions and texture coordinates use the same weights, so a flipped or turned frame stays
    // matched to its corners.
    const Vec2 p = world.apply(lerp(lerp(q.pos[0], q.pos[1], f.x), lerp(q.pos[2], q.pos[3], f.x), f.y));
    const Vec2 uv = lerp(lerp(q.uv[0], q.uv[1], f.x), lerp(q.uv[2], q.uv[3], f.x), f.y);
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.u = uv.x;
    v.v = uv.y;
    const Color3B& c = m_sprite->getColor();
    v.color = {c.r, c.g, c.b, m_sprite->getOpacity()};
    return v;
}

// --- drawing -------------------------------------------------------------------------

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
    // The zero test matters for bars too: with change rate (0, 0) barFraction() is the whole
    // picture at any percentage. The helpers below rely on the sprite being non-null.
    if (!m_sprite || m_percentage <= 0) return;
    if (m_type == ProgressTimerType::Bar) drawBar(renderer, world);
    else drawRadial(renderer, world);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& world) {
    const Rect f = barFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Quad q = m_sprite->quad();
    const Vertex bl = vertexAt(q, {f.minX(), f.minY()}, world), br = vertexAt(q, {f.maxX(), f.minY()}, world);
    const Vertex tl = vertexAt(q, {f.minX(), f.maxY()}, world), tr = vertexAt(q, {f.maxX(), f.maxY()}, world);
    const Vertex tris[6] = {bl, br, tl, br, tr, tl};
    renderer.drawTriangles(m_sprite->getTexture(), tris, 6, m_sprite->getBlendFunc());
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& world) {
    const float sweep = 2 * kPi * m_percentage / 100.f;
    // Mirrors x, so the angles below always grow from 0 to sweep in either direction.
    const float side = m_reverse ? -1.f : 1.f;
    const Vec2 m = m_midpoint;
    // Where the ray at angle a (from 12 o'clock, clockwise unless reversed) leaves the picture.
    auto edgePoint = [&](float a) {
        // Sine for x and cosine for y put angle 0 straight up. The nearest side the ray heads for
        // wins: from (0.5, 0.5) at a quarter turn, d is (1, 0), t is 0.5 and the exit is (1, 0.5).
        // Components near zero are skipped to avoid dividing by them. A midpoint on a side gives t
        // = 0 for rays leaving through it, hence triangles without area.
        const Vec2 d(side * std::sin(a), std::cos(a));
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        return m + d * t;
    };
    std::vector<std::pair<float, Vec2>> rim{{0.f, edgePoint(0)}};
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // Same angle convention as edgePoint. atan2 returns negative angles for the second half
        // turn, so they are wrapped to follow the first half.
        float a = std::atan2(side * (c.x - m.x), c.y - m.y);
        if (a < 0) a += 2 * kPi;
        // Corners strictly inside the sweep become rim points; without them the fan would cut
        // straight across the corner. At 60 percent from the centre, the sweep is 216 degrees and
        // the corners at 45 and 135 degrees are kept, giving three triangles.
        if (a > 0 && a < sweep) rim.emplace_back(a, c);
    }
    // The corners are listed clockwise from the top right, which is not angle order when reversed
    // or for some midpoints. The end point goes in after sorting because its angle is the largest.
    std::sort(rim.begin(), rim.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    rim.emplace_back(sweep, edgePoint(sweep));

    const Quad q = m_sprite->quad();
    const Vertex centre = vertexAt(q, m, world);
    std::vector<Vertex> tris;
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(vertexAt(q, rim[i].second, world));
        tris.push_back(vertexAt(q, rim[i + 1].second, world));
    }
    renderer.drawTriangles(m_sprite->getTexture(), tris.data(), int(tris.size()), m_sprite->getBlendFunc());
}

// --- actions -------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    // Kept unclamped, see update().
    a->m_to = percent;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) logAssert("ProgressTo: the target is not a progress timer");
    // Read at start rather than at creation, so the run continues from whatever the timer shows
    // then.
    m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // Clamping happens per step: from 0 to 150, the timer reaches 100 at t = 2/3 and stays there.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

// The start value is not carried over, since startWithTarget reads it anew.
ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->m_from = from;
    a->m_to = to;
    a->autorelease();
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only checks the target: the start value was fixed in create(), so the timer's current
    // percentage is ignored.
    if (!dynamic_cast<ProgressTimer*>(target)) logAssert("ProgressFromTo: the target is not a progress timer");
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

}  // namespace engine
