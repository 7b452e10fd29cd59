/*
 * Draws one frame of a scene change from the transition's kind and progress. paintTransition
 * gathers the scenes, renderer, window size and progress into a Stage and hands it to the painter
 * for that kind, which draws the old and new scene in back-to-front order, moved, faded through a
 * FilterRenderer or cut by a mask. Frames do not depend on one another: the picture follows from
 * the progress alone, and the one thing kept between calls is a fixed tile order.
 * installTransitionPainter registers the entry point with TransitionScene.
 */
#include "engine/backend/sdl/TransitionPainter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "engine/backend/sdl/FilterRenderer.h"
#include "engine/services/Director.h"

namespace engine {
namespace {

// Tile grid of the tile kinds, across x down y.
constexpr int kTileCols = 12;
constexpr int kTileRows = 8;
// Turn-off-tiles order: one fixed seed, so every run (and test) looks the same.
constexpr uint32_t kTileSeed = 0x5eedu;
// transitionLook says "three" in words for the split kinds, so the two have to change together.
constexpr int kSplitParts = 3;

// Lives for one paintTransition call and holds references, so it must not be stored. The painters
// expect p to run from 0 (old scene) to 1 (new scene).
struct Stage {
    TransitionScene& t;
    Renderer& r;
    AffineTransform world;  // parentToWorld
    Size win;
    Vec2 centre;
    float p;
};

AffineTransform translate(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }

// Keeps c in place while scaling. With c.x = 240 and sx = 0.5 the offset is 120, so x = 240 stays
// at 240 and x = 0 lands on 120.
AffineTransform scaleAbout(Vec2 c, float sx, float sy) { return {sx, 0, 0, sy, c.x - sx * c.x, c.y - sy * c.y}; }

// Clockwise positive, as node rotation.
AffineTransform rotateAbout(Vec2 c, float degrees) {
    // The rightmost transform acts first: c moves to the origin, the turn happens there, then c
    // moves back. The products further down read the same way.
    const float a = degreesToRadians(degrees), cs = std::cos(a), sn = std::sin(a);
    AffineTransform m{cs, -sn, sn, cs, 0, 0};
    return translate(c.x, c.y) * m * translate(-c.x, -c.y);
}

// m works in the transition's own space and is applied before s.world. A null scene draws nothing.
void drawScene(const Stage& s, Scene* scene, Renderer& r, const AffineTransform& m = {}) {
    if (scene) scene->visit(r, s.world * m);
}
void drawScene(const Stage& s, Scene* scene, const AffineTransform& m = {}) { drawScene(s, scene, s.r, m); }

// The filter wraps the stage's renderer just for this one visit, so later draws through s.r are
// unaffected.
void drawFaded(const Stage& s, Scene* scene, float alpha, const AffineTransform& m = {}) {
    FilterRenderer f(s.r);
    f.setAlpha(alpha);
    drawScene(s, scene, f, m);
}

// mask is in the transition's own space, like the scenes before s.world.
void drawMasked(const Stage& s, Scene* scene, std::vector<ConvexRegion> mask, const AffineTransform& m = {}) {
    // The scene reaches the filter already transformed by s.world, so the mask has to be brought
    // into that space as well. m is not applied to it: a caller that moves the scene and wants the
    // mask to follow must move the mask itself.
    for (ConvexRegion& region : mask)
        for (Vec2& p : region.points) p = s.world.apply(p);
    FilterRenderer f(s.r);
    f.setMask(std::move(mask));
    drawScene(s, scene, f, m);
}

// Black over the whole window (and beyond, for moved scenes' edges).
void drawBlack(const Stage& s, float alpha) {
    const uint8_t a = uint8_t(std::lround(std::clamp(alpha, 0.f, 1.f) * 255));
    if (a == 0) return;
    // A margin of the longer side on all four edges: a 480x320 window gets a quad from -480 to 960
    // across and from -480 to 800 up.
    const float m = std::max(s.win.width, s.win.height);
    const Vec2 c[4] = {{-m, -m}, {s.win.width + m, -m}, {-m, s.win.height + m}, {s.win.width + m, s.win.height + m}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = s.world.apply(c[i]);
        q[i].x = p.x;
        q[i].y = p.y;
        q[i].color = {0, 0, 0, a};
    }
    // Two triangles sharing the diagonal q[1]-q[2].
    const Vertex tris[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
    s.r.drawTriangles(nullptr, tris, 6, kBlendAlphaNonPremultiplied);
}

// --- the kinds, grouped by look -------------------------------------------------

void paintCrossFade(const Stage& s) {
    // The old scene stays at full strength underneath; fading both would let the background show
    // through halfway.
    drawScene(s, s.t.outScene());
    drawFaded(s, s.t.inScene(), s.p);
}

// Only one scene is drawn per frame. At p = 0.25 the old one is under half-strength black, and the
// swap at 0.5 happens when the black is opaque, so it is not seen.
void paintFadeThroughBlack(const Stage& s) {
    if (s.p < 0.5f) {
        drawScene(s, s.t.outScene());
        drawBlack(s, s.p * 2);
    } else {
        drawScene(s, s.t.inScene());
        drawBlack(s, (1 - s.p) * 2);
    }
}

// Tiles whose order value is below the progress show the new scene; order
// values lie in [0, 1).
template <class Order>
void paintTiles(const Stage& s, Order order) {
    const float tw = s.win.width / kTileCols, th = s.win.height / kTileRows;
    std::vector<ConvexRegion> stillOld;
    for (int j = 0; j < kTileRows; ++j) {
        int run = -1;  // adjacent old tiles of a row become one rectangle
        // Runs one column past the grid. That extra column never counts as old, so a run reaching
        // the right edge is closed like the others.
        for (int i = 0; i <= kTileCols; ++i) {
            // With >= every tile is old at p = 0, and since order values stay below 1 none is left
            // at p = 1.
            const bool old = i < kTileCols && order(i, j) >= s.p;
            if (old && run < 0) run = i;
            if (!old && run >= 0) {
                stillOld.push_back(ConvexRegion::fromRect({run * tw, j * th, (i - run) * tw, th}));
                run = -1;
            }
        }
    }
    drawScene(s, s.t.inScene());
    drawMasked(s, s.t.outScene(), std::move(stillOld));
}

void paintTurnOffTiles(const Stage& s) {
    // Built on the first call and reused, so a tile keeps its turn for the whole transition.
    static const std::vector<float> order = [] {
        std::vector<int> idx(kTileCols * kTileRows);
        std::iota(idx.begin(), idx.end(), 0);
        std::mt19937 gen(kTileSeed);
        std::shuffle(idx.begin(), idx.end(), gen);
        std::vector<float> o(idx.size());
        // Inverts the shuffle: idx[k] is the tile that switches k-th, and o is indexed by tile. Of
        // the 96 tiles, the one at k = 48 gets 0.5 and switches just after the midpoint.
        for (std::size_t k = 0; k < idx.size(); ++k) o[std::size_t(idx[k])] = float(k) / float(idx.size());
        return o;
    }();
    // Row by row: column 3 of row 2 is entry 2 * 12 + 3 = 27.
    paintTiles(s, [&](int i, int j) { return order[std::size_t(j * kTileCols + i)]; });
}

// The old scene folds away along an axis (cos from 1 to 0), then the new one
// unfolds; `axisDegrees` 0 folds x, 90 folds y, 45 the diagonal; zoom also
// pulls both back to half size at the middle.
void paintFlip(const Stage& s, float axisDegrees, bool zoom) {
    // The absolute value folds down and up again: 1 at p = 0, about 0.71 at 0.25, 0 at 0.5, back
    // to 1. The floor of 0.001 keeps the transform from collapsing to zero width.
    const float k = std::max(0.001f, std::fabs(std::cos(s.p * kPi)));
    const float z = zoom ? 1 - 0.5f * std::sin(s.p * kPi) : 1;
    // Turns the fold direction onto x, squashes x by k and turns back. At 0 degrees the width
    // shrinks, at 90 the height, and at 45 the diagonal running up to the right.
    const AffineTransform fold =
        rotateAbout(s.centre, -axisDegrees) * scaleAbout(s.centre, k, 1) * rotateAbout(s.centre, axisDegrees);
    // The scenes swap at the middle, when the fold is edge-on and the change cannot be seen.
    drawScene(s, s.p < 0.5f ? s.t.outScene() : s.t.inScene(), scaleAbout(s.centre, z, z) * fold);
}

// Out shrinks to half and jumps off to the left; in jumps in from the right
// at half size and grows.
void paintJumpZoom(const Stage& s) {
    const float third = 1.f / 3.f;
    if (s.p < third) {
        // Ends at half size, which is where the middle third starts; the last third likewise
        // starts from 0.5, so the size does not jump between phases.
        const float k = 1 - 0.5f * (s.p / third);
        drawScene(s, s.t.outScene(), scaleAbout(s.centre, k, k));
    } else if (s.p < 2 * third) {
        const float q = (s.p - third) / third;
        // Half a sine wave, so both scenes leave and land at height 0; in a 320 high window the
        // peak is 80.
        const float hop = std::sin(q * kPi) * s.win.height * 0.25f;
        const AffineTransform half = scaleAbout(s.centre, 0.5f, 0.5f);
        // Scaling comes first, so the shift is in full window units. Halfway through this phase at
        // width 480 the old scene is 240 to the left and the new one 240 to the right.
        drawScene(s, s.t.outScene(), translate(-s.win.width * q, hop) * half);
        drawScene(s, s.t.inScene(), translate(s.win.width * (1 - q), hop) * half);
    } else {
        const float k = 0.5f + 0.5f * ((s.p - 2 * third) / third);
        drawScene(s, s.t.inScene(), scaleAbout(s.centre, k, k));
    }
}

// dir: where the new scene comes from, as a unit offset (-1, 0) = left.
void paintMoveIn(const Stage& s, Vec2 dir, bool pushOld) {
    const float q = 1 - s.p;
    // One whole window in the direction the new scene comes from. With pushOld the two shifts
    // always differ by exactly this, so the scenes stay edge to edge: at width 480, dir (1, 0) and
    // p = 0.25, the new one is at 360 and the old one at -120.
    const Vec2 off(dir.x * s.win.width, dir.y * s.win.height);
    drawScene(s, s.t.outScene(), pushOld ? translate(-off.x * s.p, -off.y * s.p) : AffineTransform{});
    drawScene(s, s.t.inScene(), translate(off.x * q, off.y * q));
}

// The old page folds towards its left edge, darkening, and uncovers the new one.
void paintPageTurn(const Stage& s) {
    drawScene(s, s.t.inScene());
    // A quarter cosine, so the page narrows slowly at first: at p = 0.5 it still has about 71% of
    // its width. The scale is about x = 0, which pins the left edge.
    const float k = std::max(0.001f, std::cos(s.p * kPi / 2));
    const AffineTransform fold = scaleAbout({0, s.centre.y}, k, 1);
    drawScene(s, s.t.outScene(), fold);
    FilterRenderer shade(s.r);
    // Must use the same k as the fold, or the shadow would not line up with the page. drawBlack
    // reaches far outside the window and would darken the new scene too without this mask.
    ConvexRegion page = ConvexRegion::fromRect({0, 0, s.win.width * k, s.win.height});
    for (Vec2& p : page.points) p = s.world.apply(p);
    shade.setMask({page});
    // The same stage with only the renderer exchanged, so that drawBlack goes through the mask.
    // The black peaks at half strength.
    const Stage shaded{s.t, shade, s.world, s.win, s.centre, s.p};
    drawBlack(shaded, 0.5f * s.p);
}

// The new scene shows inside a region that grows with the progress.
void paintReveal(const Stage& s, std::vector<ConvexRegion> region) {
    drawScene(s, s.t.outScene());
    drawMasked(s, s.t.inScene(), std::move(region));
}

std::vector<ConvexRegion> radialWedge(const Stage& s, bool clockwise) {
    // Slices of at most 45 degrees from 12 o'clock, each a triangle reaching
    // far past the window's corners.
    const float reach = 2 * (s.win.width + s.win.height);
    const float sweep = s.p * 360.f;
    std::vector<ConvexRegion> slices;
    // At p = 0.3 the sweep is 108 degrees and gives slices 0-45, 45-90 and 90-108; at p = 0 there
    // are none. Narrow slices keep each triangle's outer edge far out: for 480x320 the reach is
    // 1600 and that edge stays over 1470 from the centre, while the corners are about 288 away.
    for (float a0 = 0; a0 < sweep; a0 += 45.f) {
        const float a1 = std::min(sweep, a0 + 45.f);
        auto at = [&](float deg) {
            // Sine for x and cosine for y put 0 degrees at 12 o'clock with positive angles running
            // clockwise; negating the angle mirrors the sweep. The mirroring also reverses the
            // winding, hence the swapped points below.
            const float r = degreesToRadians(clockwise ? deg : -deg);
            return Vec2(s.centre.x + reach * std::sin(r), s.centre.y + reach * std::cos(r));
        };
        // Counter-clockwise winding in y-up space.
        if (clockwise) slices.push_back({{s.centre, at(a1), at(a0)}});
        else slices.push_back({{s.centre, at(a0), at(a1)}});
    }
    return slices;
}

void paintRotoZoom(const Stage& s) {
    // Two turns down to nothing, then two turns back up with the new scene.
    const bool first = s.p < 0.5f;
    // Size factor: 1 down to 0 in the first half, then 0 up to 1. The angle is 720 * (1 - q), so
    // both the first and the last frame stand upright, and the new scene unwinds in the opposite
    // direction.
    const float q = first ? 1 - s.p * 2 : (s.p - 0.5f) * 2;
    const float k = std::max(0.001f, q);
    drawScene(s, first ? s.t.outScene() : s.t.inScene(),
              rotateAbout(s.centre, 720.f * (1 - q)) * scaleAbout(s.centre, k, k));
}

void paintShrinkGrow(const Stage& s) {
    const float out = std::max(0.001f, 1 - s.p), in = std::max(0.001f, s.p);
    // Drawn first so that the growing scene covers it. At p = 0.5 both are at half size.
    drawScene(s, s.t.outScene(), scaleAbout(s.centre, out, out));
    drawScene(s, s.t.inScene(), scaleAbout(s.centre, in, in));
}

// The old scene splits into strips that slide apart in turns, uncovering the new one.
void paintSplit(const Stage& s, bool columns) {
    drawScene(s, s.t.inScene());
    for (int k = 0; k < kSplitParts; ++k) {
        // Strips 0 and 2 go up (or right), strip 1 goes down (or left). By p = 1 they have moved a
        // full window and are out of view.
        const float dirSign = k % 2 == 0 ? 1.f : -1.f;
        Rect strip = columns ? Rect(s.win.width * k / kSplitParts, 0, s.win.width / kSplitParts, s.win.height)
                             : Rect(0, s.win.height * k / kSplitParts, s.win.width, s.win.height / kSplitParts);
        const AffineTransform move = columns ? translate(0, dirSign * s.win.height * s.p)
                                             : translate(dirSign * s.win.width * s.p, 0);
        // The strip's mask travels with it.
        strip.origin = move.apply(strip.origin);
        // The whole old scene is visited once per strip, shifted and then cut to that strip, so
        // its drawing cost is multiplied by kSplitParts.
        drawMasked(s, s.t.outScene(), {ConvexRegion::fromRect(strip)}, move);
    }
}

// k = 1 is the whole window, k = 0 an empty rectangle at its centre.
Rect centredRect(const Stage& s, float k) {
    return {s.centre.x - s.win.width * k / 2, s.centre.y - s.win.height * k / 2, s.win.width * k, s.win.height * k};
}

// The largest sum is 11 + 7 = 18 and the divisor 19, which keeps the value below 1 as paintTiles
// requires.
float diagonalOrder(int i, int j) { return float(i + j) / float(kTileCols + kTileRows - 1); }

}  // namespace

void paintTransition(TransitionScene& t, Renderer& r, const AffineTransform& parentToWorld) {
    const Size win = Director::instance().getWinSize();
    const Stage s{t, r, parentToWorld, win, {win.width / 2, win.height / 2}, t.progress()};
    const float W = win.width, H = win.height;
    using K = TransitionKind;
    // There is no default case, so compilers that check enum switches can point out a kind added
    // without a painter; at run time such a kind would draw nothing.
    switch (t.kind()) {
        case K::CrossFade: paintCrossFade(s); break;
        case K::Fade: paintFadeThroughBlack(s); break;
        case K::FadeBL: paintTiles(s, [](int i, int j) { return diagonalOrder(i, j); }); break;
        case K::FadeTR:
            // Mirrors the grid both ways, so the top-right tile gets order 0. Row 0 is the bottom
            // row, as y points up.
            paintTiles(s, [](int i, int j) { return diagonalOrder(kTileCols - 1 - i, kTileRows - 1 - j); });
            break;
        // The top row, j = 7, gets 0 and switches first; the bottom row gets 7/8.
        case K::FadeDown: paintTiles(s, [](int, int j) { return float(kTileRows - 1 - j) / kTileRows; }); break;
        case K::FadeUp: paintTiles(s, [](int, int j) { return float(j) / kTileRows; }); break;
        case K::FlipAngular: paintFlip(s, 45, false); break;
        case K::FlipX: paintFlip(s, 0, false); break;
        case K::FlipY: paintFlip(s, 90, false); break;
        case K::ZoomFlipAngular: paintFlip(s, 45, true); break;
        case K::ZoomFlipX: paintFlip(s, 0, true); break;
        case K::ZoomFlipY: paintFlip(s, 90, true); break;
        case K::JumpZoom: paintJumpZoom(s); break;
        case K::MoveInB: paintMoveIn(s, {0, -1}, false); break;
        case K::MoveInL: paintMoveIn(s, {-1, 0}, false); break;
        case K::MoveInR: paintMoveIn(s, {1, 0}, false); break;
        case K::MoveInT: paintMoveIn(s, {0, 1}, false); break;
        case K::SlideInB: paintMoveIn(s, {0, -1}, true); break;
        case K::SlideInL: paintMoveIn(s, {-1, 0}, true); break;
        case K::SlideInR: paintMoveIn(s, {1, 0}, true); break;
        case K::SlideInT: paintMoveIn(s, {0, 1}, true); break;
        case K::PageTurn: paintPageTurn(s); break;
        case K::Progress:
        case K::ProgressRadialCCW: paintReveal(s, radialWedge(s, false)); break;
        case K::ProgressRadialCW: paintReveal(s, radialWedge(s, true)); break;
        case K::ProgressHorizontal: paintReveal(s, {ConvexRegion::fromRect({0, 0, W * s.p, H})}); break;
        case K::ProgressVertical: paintReveal(s, {ConvexRegion::fromRect({0, 0, W, H * s.p})}); break;
        case K::ProgressInOut: paintReveal(s, {ConvexRegion::fromRect(centredRect(s, s.p))}); break;
        // The reverse layering of paintReveal: the new scene lies underneath and the old one is
        // cut to a shrinking rectangle, three quarters of the window's width and height at p =
        // 0.25.
        case K::ProgressOutIn:
            drawScene(s, t.inScene());
            drawMasked(s, t.outScene(), {ConvexRegion::fromRect(centredRect(s, 1 - s.p))});
            break;
        case K::RotoZoom: paintRotoZoom(s); break;
        case K::ShrinkGrow: paintShrinkGrow(s); break;
        case K::SplitCols: paintSplit(s, true); break;
        case K::SplitRows: paintSplit(s, false); break;
        case K::TurnOffTiles: paintTurnOffTiles(s); break;
    }
}

void installTransitionPainter() { TransitionScene::setPainter(paintTransition); }

// Returns string literals, which callers must not free. The texts describe what paintTransition
// draws, so a change to a painter or its kind needs one here too.
const char* transitionLook(TransitionKind kind) {
    using K = TransitionKind;
    switch (kind) {
        case K::CrossFade: return "new scene fades in over the old one";
        case K::Fade: return "old scene fades to black, new one fades in from black";
        case K::FadeBL: return "tiles switch to the new scene in a wave from the bottom-left";
        case K::FadeDown: return "tile rows switch from the top down";
        case K::FadeTR: return "tiles switch in a wave from the top-right";
        case K::FadeUp: return "tile rows switch from the bottom up";
        case K::FlipAngular: return "old scene folds along the diagonal, new one unfolds";
        case K::FlipX: return "old scene folds to a vertical line, new one unfolds";
        case K::FlipY: return "old scene folds to a horizontal line, new one unfolds";
        case K::JumpZoom: return "old scene shrinks and jumps off left, new one jumps in and grows";
        case K::MoveInB: return "new scene moves in from the bottom over the old one";
        case K::MoveInL: return "new scene moves in from the left over the old one";
        case K::MoveInR: return "new scene moves in from the right over the old one";
        case K::MoveInT: return "new scene moves in from the top over the old one";
        case K::PageTurn: return "old page folds to its left edge, darkening, uncovering the new one";
        case K::Progress: return "drawn as radial counter-clockwise";
        case K::ProgressHorizontal: return "new scene uncovered from left to right";
        case K::ProgressInOut: return "new scene uncovered from the centre outwards";
        case K::ProgressOutIn: return "old scene shrinks to the centre, uncovering the new one";
        case K::ProgressRadialCCW: return "new scene uncovered by a counter-clockwise sweep from 12 o'clock";
        case K::ProgressRadialCW: return "new scene uncovered by a clockwise sweep from 12 o'clock";
        case K::ProgressVertical: return "new scene uncovered from the bottom up";
        case K::RotoZoom: return "old scene spins down to nothing, new one spins up";
        case K::ShrinkGrow: return "old scene shrinks while the new one grows over it";
        case K::SlideInB: return "new scene slides in from the bottom, pushing the old one out";
        case K::SlideInL: return "new scene slides in from the left, pushing the old one out";
        case K::SlideInR: return "new scene slides in from the right, pushing the old one out";
        case K::SlideInT: return "new scene slides in from the top, pushing the old one out";
        case K::SplitCols: return "old scene splits into three columns sliding up and down";
        case K::SplitRows: return "old scene splits into three rows sliding left and right";
        case K::TurnOffTiles: return "tiles switch to the new scene in a fixed random order";
        case K::ZoomFlipAngular: return "diagonal fold while both pull back to half size";
        case K::ZoomFlipX: return "vertical-line fold while both pull back to half size";
        case K::ZoomFlipY: return "horizontal-line fold while both pull back to half size";
    }
    return "";
}

}  // namespace engine
