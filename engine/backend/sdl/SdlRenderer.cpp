/*
 * Draws the engine's triangles through SDL's 2D renderer and chooses between an accelerated and a
 * software one. Each frame, beginFrame recomputes the mapping from design points to output pixels;
 * drawTriangles then fetches or uploads the texture, sets the blend mode, and sends rectangles to
 * fill and copy calls and other shapes to SDL_RenderGeometry, keeping their order. Uploaded
 * textures live in the Texture2D's backend slot while the renderer keeps a set of them, so either
 * side may go first. OffscreenTarget supplies the same renderer without a visible window, and
 * screenshots are read back from the current output.
 */
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Codec.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Texture2D.h"
#include "engine/services/GLView.h"
#include "engine/base/Log.h"

namespace engine {

// The SDL texture a renderer made for a Texture2D, kept in its backend slot.
struct SdlTextureData : Texture2D::BackendData {
    SdlRenderer* owner = nullptr;  // null once the renderer is gone
    SDL_Texture* texture = nullptr;
    // The Texture2D revision last uploaded; a different one makes textureFor upload again.
    uint32_t revision = 0;

    // When the Texture2D dies first, the record leaves the renderer's set, so dropTextures never
    // meets a dangling pointer. When the renderer went first, owner is null and the SDL texture is
    // already destroyed.
    ~SdlTextureData() override {
        if (!owner) return;
        owner->m_textures.erase(this);
        if (texture) SDL_DestroyTexture(texture);
    }
};

// --- blend modes ------------------------------------------------------------------

namespace {

// Translates the engine's blend constants for custom modes; an unknown value counts as ONE.
SDL_BlendFactor factorFor(uint32_t gl) {
    switch (gl) {
        case kBlendZero: return SDL_BLENDFACTOR_ZERO;
        case kBlendOne: return SDL_BLENDFACTOR_ONE;
        case kBlendSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case kBlendOneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case kBlendSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case kBlendOneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case kBlendDstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case kBlendOneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case kBlendDstColor: return SDL_BLENDFACTOR_DST_COLOR;
        case kBlendOneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default: return SDL_BLENDFACTOR_ONE;
    }
}

}  // namespace

SDL_BlendMode blendModeFor(const BlendFunc& blend, bool customAllowed) {
    // Pictures stay straight alpha; a premultiplied pair's ONE means "the
    // colour already carries its alpha", which for us is SRC_ALPHA.
    const uint32_t src = blend.src == kBlendOne ? kBlendSrcAlpha : blend.src;
    // The common premultiplied pair (ONE, ONE_MINUS_SRC_ALPHA) thus becomes (SRC_ALPHA,
    // ONE_MINUS_SRC_ALPHA) and ends up as plain alpha blending.
    const uint32_t dst = blend.dst;
    if (src == kBlendSrcAlpha && dst == kBlendOneMinusSrcAlpha) return SDL_BLENDMODE_BLEND;
    if (src == kBlendSrcAlpha && dst == kBlendOne) return SDL_BLENDMODE_ADD;
    // Both pairs give source times destination, once written from either side.
    if ((src == kBlendDstColor && dst == kBlendZero) || (src == kBlendZero && dst == kBlendSrcColor))
        return SDL_BLENDMODE_MOD;
    if (src == kBlendDstColor && dst == kBlendOneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    if (src == kBlendSrcAlpha && dst == kBlendZero) return SDL_BLENDMODE_NONE;
    if (!customAllowed) return SDL_BLENDMODE_BLEND;
    // The given factors apply to colour only. Alpha always builds up as in normal blending, so an
    // unusual colour mode does not punch holes in the output's alpha. The SDL renderer may still
    // refuse the mode; applyBlend deals with that.
    return SDL_ComposeCustomBlendMode(factorFor(src), factorFor(dst), SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// --- renderer -----------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) { updateMapping(); }

// Must run while the SDL renderer still exists, because the textures belong to it.
SdlRenderer::~SdlRenderer() { dropTextures(); }

// The records themselves belong to their Texture2D objects and live on; with owner null,
// textureFor replaces them at the next draw.
void SdlRenderer::dropTextures() {
    for (SdlTextureData* d : m_textures) {
        if (d->texture) SDL_DestroyTexture(d->texture);
        d->texture = nullptr;
        d->owner = nullptr;
    }
    m_textures.clear();
}

void SdlRenderer::updateMapping() {
    // An output whose size cannot be read counts as 0x0, which readPixels reports as a failure.
    if (SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH) != 0) m_outW = m_outH = 0;
    const Size design = GLView::shared().getDesignResolutionSize();
    m_designH = design.height;
    // Without usable sizes the previous scale and origin stay, which avoids a division by zero.
    if (m_outW <= 0 || m_outH <= 0 || design.width <= 0 || design.height <= 0) return;
    // No-border: cover the output, centre, crop the overflow.
    m_scale = std::max(m_outW / design.width, m_outH / design.height);
    m_originX = (m_outW - design.width * m_scale) / 2;
    m_originY = (m_outH - design.height * m_scale) / 2;
}

SDL_FPoint SdlRenderer::designToPixel(const Vec2& p) const {
    // Design y grows upwards and pixel y downwards. With a design height of 320, scale 2.25 and
    // origin 0, y 320 maps to pixel row 0 and y 0 to 720.
    return {m_originX + p.x * m_scale, m_originY + (m_designH - p.y) * m_scale};
}

void SdlRenderer::beginFrame(Color4B clear) {
    // Done every frame, so a resized window or a new design size takes effect with the next
    // picture.
    updateMapping();
    m_drawCalls = 0;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::present() { SDL_RenderPresent(m_renderer); }

// Returns the SDL texture for these pixels, creating it on first use and uploading only when the
// revision has changed. Null means there are no usable pixels or SDL could not create it. The
// result stays owned by the record in the backend slot.
SDL_Texture* SdlRenderer::textureFor(Texture2D& texture) {
    if (!texture.hasPixels()) return nullptr;
    // The slot may be empty or hold another kind of data; the cast gives null in both cases.
    auto* data = dynamic_cast<SdlTextureData*>(texture.backend.get());
    if (!data || data->owner != this) {
        auto fresh = std::make_unique<SdlTextureData>();
        fresh->owner = this;
        data = fresh.get();
        m_textures.insert(data);
        // Replacing the slot destroys the old record, whose destructor signs it off from its own
        // renderer if that still exists.
        texture.backend = std::move(fresh);
    }
    if (data->texture && data->revision == texture.revision()) return data->texture;
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    // Four bytes per pixel: a 64x32 picture needs 8192 bytes, and a shorter buffer is refused
    // because the conversion would read past its end.
    if (std::size_t(w) * std::size_t(h) * 4 > texture.pixels().size() || w <= 0 || h <= 0) return nullptr;
    if (!data->texture) {
        // ARGB8888 is every SDL renderer's own format: the software one blits
        // it on its fast paths, where RGBA would take the per-pixel one.
        data->texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!data->texture) {
            log("RENDER: cannot create texture '%s' (%dx%d, %s)", texture.key().c_str(), w, h, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(data->texture, SDL_ScaleModeLinear);
    }
    // The conversion buffer is a member, so repeated uploads can reuse its memory.
    m_upload.resize(std::size_t(w) * std::size_t(h) * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture.pixels().data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                      m_upload.data(), w * 4);
    SDL_UpdateTexture(data->texture, nullptr, m_upload.data(), w * 4);
    data->revision = texture.revision();
    return data->texture;
}

namespace {

// Two triangles that exactly cover one axis-aligned rectangle in one colour,
// with texture coordinates that follow the axes: what most nodes draw.
struct AlignedQuad {
    float x0, y0, x1, y1;  // design points, x0 < x1, y0 < y1
    float u0, u1;          // u at x0 and at x1
    float vBottom, vTop;   // v at y0 and at y1
};

// Tests six vertices and fills q when they form such a rectangle. The first pass finds the bounds;
// the second requires every vertex to sit on a corner and each side to have one texture
// coordinate. On false, q may be half filled and must not be used.
bool asAlignedQuad(const Vertex* v, AlignedQuad& q) {
    constexpr float kEps = 1e-3f;
    q.x0 = q.x1 = v[0].x;
    q.y0 = q.y1 = v[0].y;
    for (int i = 0; i < 6; ++i) {
        // A fill or copy takes a single colour, so a gradient has to go out as triangles.
        if (!(v[i].color == v[0].color)) return false;
        q.x0 = std::min(q.x0, v[i].x), q.x1 = std::max(q.x1, v[i].x);
        q.y0 = std::min(q.y0, v[i].y), q.y1 = std::max(q.y1, v[i].y);
    }
    // Flat quads are refused: with no width or height the two sides could not be told apart.
    if (q.x1 - q.x0 < kEps || q.y1 - q.y0 < kEps) return false;
    bool seenX0 = false, seenX1 = false, seenY0 = false, seenY1 = false;
    for (int i = 0; i < 6; ++i) {
        const bool atX0 = std::fabs(v[i].x - q.x0) < kEps, atY0 = std::fabs(v[i].y - q.y0) < kEps;
        if (!atX0 && std::fabs(v[i].x - q.x1) >= kEps) return false;
        if (!atY0 && std::fabs(v[i].y - q.y1) >= kEps) return false;
        // The references pick the side this vertex lies on, so one piece of code checks and stores
        // all four values. The seen flags keep a value from being read before it was set.
        float& u = atX0 ? q.u0 : q.u1;
        bool& seenU = atX0 ? seenX0 : seenX1;
        float& vv = atY0 ? q.vBottom : q.vTop;
        bool& seenV = atY0 ? seenY0 : seenY1;
        // Two different u values on the left side mean the picture is turned or skewed inside the
        // quad, which an upright copy cannot show.
        if (seenU && std::fabs(u - v[i].u) > kEps) return false;
        if (seenV && std::fabs(vv - v[i].v) > kEps) return false;
        u = v[i].u, vv = v[i].v, seenU = seenV = true;
    }
    // Both triangles together must cover the rectangle once.
    double area = 0;
    for (int t = 0; t < 6; t += 3)
        area += std::fabs((v[t + 1].x - v[t].x) * (v[t + 2].y - v[t].y) - (v[t + 2].x - v[t].x) * (v[t + 1].y - v[t].y)) / 2;
    const double rect = double(q.x1 - q.x0) * double(q.y1 - q.y0);
    // For a 10x20 rectangle each triangle has area 100 and the sum must be about 200. A collapsed
    // second triangle leaves 100 and fails.
    return std::fabs(area - rect) <= rect * 1e-3;
}

// Gives the texture part in pixels, with mirroring removed by min and max; drawAlignedQuad passes
// the mirroring on as flip flags. On a 64-wide texture, u from 0.75 to 0.25 becomes x 16, width
// 32.
SDL_Rect sourceRect(const Texture2D* texture, const AlignedQuad& q) {
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    const float su0 = std::min(q.u0, q.u1) * w, su1 = std::max(q.u0, q.u1) * w;
    const float sv0 = std::min(q.vTop, q.vBottom) * h, sv1 = std::max(q.vTop, q.vBottom) * h;
    return {int(std::lround(su0)), int(std::lround(sv0)), int(std::lround(su1 - su0)), int(std::lround(sv1 - sv0))};
}

// SDL's copy takes only whole-pixel source rectangles.
bool wholePixelSource(const Texture2D* texture, const AlignedQuad& q) {
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    // The tolerance absorbs float error from dividing by the texture size. On a 64-wide texture, u
    // 0.25 is pixel 16 and passes, while 0.3 is 19.2 and fails, because rounding it would shift
    // the picture.
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    return whole(q.u0 * w) && whole(q.u1 * w) && whole(q.vTop * h) && whole(q.vBottom * h) &&
           std::fabs(q.u1 - q.u0) * w >= 1 && std::fabs(q.vTop - q.vBottom) * h >= 1;
}

// A textured quad that is a rectangle turned and scaled (no shear), in output
// pixels: what SDL_RenderCopyEx draws.
struct TurnedQuad {
    float u0, u1, v0, v1;  // the picture's part, u0 < u1, v0 < v1
    SDL_FRect dst;         // before turning, centred on the quad's centre
    double angle;          // degrees, clockwise on screen
    bool flip;             // mirrored: horizontal flip, then the turn
};

// Unlike asAlignedQuad this identifies corners by texture coordinates, since positions are no
// guide once the quad is turned. It then measures the edges along u and v in output pixels to get
// size, angle and mirroring. On false, q must not be used.
bool asTurnedQuad(const Vertex* v, const SdlRenderer& r, TurnedQuad& q) {
    constexpr float kEps = 1e-4f;
    q.u0 = q.u1 = v[0].u;
    q.v0 = q.v1 = v[0].v;
    for (int i = 0; i < 6; ++i) {
        if (!(v[i].color == v[0].color)) return false;
        q.u0 = std::min(q.u0, v[i].u), q.u1 = std::max(q.u1, v[i].u);
        q.v0 = std::min(q.v0, v[i].v), q.v1 = std::max(q.v1, v[i].v);
    }
    if (q.u1 - q.u0 < kEps || q.v1 - q.v0 < kEps) return false;
    // Each vertex is one corner of the picture's part; a corner seen twice
    // must sit at one place.
    SDL_FPoint corner[2][2];
    bool seen[2][2] = {{false, false}, {false, false}};
    for (int i = 0; i < 6; ++i) {
        const bool atU0 = std::fabs(v[i].u - q.u0) < kEps, atV0 = std::fabs(v[i].v - q.v0) < kEps;
        if (!atU0 && std::fabs(v[i].u - q.u1) >= kEps) return false;
        if (!atV0 && std::fabs(v[i].v - q.v1) >= kEps) return false;
        // Measured in pixels because the destination and the angle must be as seen on screen,
        // where y points down.
        const SDL_FPoint p = r.designToPixel({v[i].x, v[i].y});
        SDL_FPoint& c = corner[atU0 ? 0 : 1][atV0 ? 0 : 1];
        bool& s = seen[atU0 ? 0 : 1][atV0 ? 0 : 1];
        if (s && (std::fabs(c.x - p.x) > 0.01f || std::fabs(c.y - p.y) > 0.01f)) return false;
        c = p, s = true;
    }
    // All four corners are needed: the edge vectors below read them, and an unseen one was never
    // set.
    if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1])) return false;
    const double ax = corner[1][0].x - corner[0][0].x, ay = corner[1][0].y - corner[0][0].y;  // along u
    const double bx = corner[0][1].x - corner[0][0].x, by = corner[0][1].y - corner[0][0].y;  // along v
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la < 1e-3 || lb < 1e-3) return false;
    // The dot product of perpendicular edges is zero. Scaling the limit by both lengths makes this
    // a test of the angle alone, whatever the quad's size.
    if (std::fabs(ax * bx + ay * by) > 1e-3 * la * lb) return false;  // a shear
    // The fourth corner must close the shape to within a twentieth of a pixel, or it is not a
    // rectangle.
    if (std::fabs(corner[0][0].x + ax + bx - corner[1][1].x) > 0.05 ||
        std::fabs(corner[0][0].y + ay + by - corner[1][1].y) > 0.05)
        return false;
    // Both triangles together must cover the rectangle once.
    double area = 0;
    for (int t = 0; t < 6; t += 3)
        area += std::fabs((v[t + 1].x - v[t].x) * (v[t + 2].y - v[t].y) - (v[t + 2].x - v[t].x) * (v[t + 1].y - v[t].y)) / 2;
    // The triangle area is in design points and the edges in pixels, so the scale is divided out
    // twice. At scale 2, edges of 20 and 40 pixels give 800 / 4 = 200.
    const double rect = la * lb / (double(r.scale()) * r.scale());
    if (std::fabs(area - rect) > rect * 1e-3) return false;
    // On screen (y down) u runs along x and v along y turned clockwise; when
    // v runs the other way the picture is mirrored.
    q.flip = ax * by - ay * bx < 0;
    // A mirrored quad is flipped horizontally first, so its angle is measured against u. For an
    // upside-down picture with u along (10,0) and v along (0,-10), the cross product is -100, flip
    // is set and the angle is 180 degrees: both together are a vertical flip.
    const double ex = q.flip ? -ax : ax, ey = q.flip ? -ay : ay;
    q.angle = std::atan2(ey, ex) * 180.0 / M_PI;
    // SDL turns a copy about the centre of its destination, so the unturned rectangle is laid
    // around the quad's own centre.
    const double cx = corner[0][0].x + (ax + bx) / 2, cy = corner[0][0].y + (ay + by) / 2;
    q.dst = {float(cx - la / 2), float(cy - lb / 2), float(la), float(lb)};
    return true;
}

// The test of wholePixelSource for a turned quad, whose ranges are already ordered from low to
// high.
bool wholePixels(const Texture2D* texture, float u0, float u1, float v0, float v1) {
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    return whole(u0 * w) && whole(u1 * w) && whole(v0 * h) && whole(v1 * h) && (u1 - u0) * w >= 1 &&
           (v1 - v0) * h >= 1;
}

}  // namespace

// Fills and copies are SDL's fast calls on every renderer (the software one
// rasterises triangles per pixel), so quads that are rectangles, turned or
// not, take them.
bool SdlRenderer::drawAlignedQuad(SDL_Texture* sdlTexture, Texture2D* texture, const Vertex* v,
                                  const Vertex* all, int done, int pending) {
    // Draws one quad as a fill or copy. The arguments done and pending describe earlier vertices
    // of the batch not sent yet. When the shape does not fit, nothing is drawn and the caller adds
    // the quad to that pending run.
    AlignedQuad q;
    if (!asAlignedQuad(v, q) || (sdlTexture && !wholePixelSource(texture, q)))
        return sdlTexture && drawTurnedQuad(sdlTexture, texture, v, all, done, pending);
    drawGeometry(sdlTexture, all + done, pending);  // what came before goes first
    ++m_drawCalls;
    // The highest design y is the top of the screen, hence q.y1 in the first corner and q.y0 in
    // the second.
    const SDL_FPoint tl = designToPixel({q.x0, q.y1}), br = designToPixel({q.x1, q.y0});
    const SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    const Color4B c = v[0].color;
    if (!sdlTexture) {
        // Opaque under alpha blending is a plain fill, which is far cheaper.
        const bool copy = c.a == 255 && m_mode == SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(m_renderer, copy ? SDL_BLENDMODE_NONE : m_mode);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        return SDL_RenderFillRectF(m_renderer, &dst) == 0;
    }
    const SDL_Rect src = sourceRect(texture, q);
    // Texture v grows downwards, so an upright picture has its smaller v at the top; a larger one
    // there means it is upside down.
    const int flip = (q.u0 > q.u1 ? SDL_FLIP_HORIZONTAL : 0) | (q.vTop > q.vBottom ? SDL_FLIP_VERTICAL : 0);
    // The vertex colour becomes a tint on the texture. The texture is shared by later draws, so
    // the tint is undone after the copy.
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    const bool ok = SDL_RenderCopyExF(m_renderer, sdlTexture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip)) == 0;
    // Triangles carry their own colours; the texture's own stays neutral.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    return ok;
}

bool SdlRenderer::drawTurnedQuad(SDL_Texture* sdlTexture, Texture2D* texture, const Vertex* v, const Vertex* all,
                                 int done, int pending) {
    TurnedQuad q;
    // This test comes before any drawing, so a refused quad leaves the pending vertices untouched
    // for the caller.
    if (!asTurnedQuad(v, *this, q) || !wholePixels(texture, q.u0, q.u1, q.v0, q.v1)) return false;
    drawGeometry(sdlTexture, all + done, pending);  // what came before goes first
    ++m_drawCalls;
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    const SDL_Rect src{int(std::lround(q.u0 * w)), int(std::lround(q.v0 * h)), int(std::lround((q.u1 - q.u0) * w)),
                       int(std::lround((q.v1 - q.v0) * h))};
    const Color4B c = v[0].color;
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    // The null centre makes SDL turn about the middle of q.dst, as asTurnedQuad assumed when it
    // placed it.
    const bool ok = SDL_RenderCopyExF(m_renderer, sdlTexture, &src, &q.dst, q.angle, nullptr,
                                      q.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    return ok;
}

bool SdlRenderer::applyBlend(SDL_Texture* texture, const BlendFunc& blend) {
    SDL_BlendMode mode = blendModeFor(blend, m_customBlend);
    // SDL keeps a blend mode on each texture and another on the renderer for untextured drawing;
    // the lambda sets the one this draw uses.
    auto set = [&](SDL_BlendMode m) {
        return texture ? SDL_SetTextureBlendMode(texture, m) : SDL_SetRenderDrawBlendMode(m_renderer, m);
    };
    // Remembered because a fill may switch the renderer's own mode; drawGeometry and later fills
    // start again from this value.
    m_mode = mode;
    if (set(mode) == 0) return true;
    // The software renderer knows only the predefined modes.
    const uint64_t key = (uint64_t(blend.src) << 32) | blend.dst;
    if (m_reportedBlends.insert(key).second)
        log("RENDER: blend (0x%x, 0x%x) not supported here, drawing with alpha blending", blend.src, blend.dst);
    m_mode = SDL_BLENDMODE_BLEND;
    return set(SDL_BLENDMODE_BLEND) == 0;
}

// Draws a list of triangles, three vertices each, in the order given. A null texture means plain
// colour.
void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) {
    if (!vertices || count < 3) return;
    // An incomplete last triangle is dropped: 8 vertices become 6.
    count -= count % 3;
    SDL_Texture* sdlTexture = texture ? textureFor(*texture) : nullptr;
    if (!applyBlend(sdlTexture, blend)) return;
    // Quads (six vertices each) that are aligned rectangles take the fast
    // rectangle calls; everything else goes out as geometry, in order.
    int pending = 0;  // vertices not drawn yet, starting at vertices + done
    int done = 0;
    for (int at = 0; at < count;) {
        // For 18 vertices with only the middle quad a rectangle, the first six become pending, the
        // second quad sends them out before itself and sets done to 12, and the last six leave
        // through the final call. A count such as 9 is not made of quads, so the whole list goes
        // out in one step.
        if (count % 6 == 0 && drawAlignedQuad(sdlTexture, texture, vertices + at, vertices, done, pending)) {
            at += 6;
            done = at;
            pending = 0;
            continue;
        }
        const int step = count % 6 == 0 ? 6 : count - at;
        pending += step;
        at += step;
    }
    // Sends what is left after the last rectangle; with nothing pending it does nothing.
    drawGeometry(sdlTexture, vertices + done, pending);
}

void SdlRenderer::drawGeometry(SDL_Texture* sdlTexture, const Vertex* vertices, int count) {
    if (count <= 0) return;
    // The vertex buffer is kept between calls so that its memory can be reused.
    m_buffer.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = m_buffer[std::size_t(i)];
        o.position = designToPixel({v.x, v.y});
        o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        o.tex_coord = {v.u, v.v};
    }
    // An opaque fill earlier in the batch may have left blending off, so the wanted mode is set
    // again. A texture carries its own mode and needs no such step.
    if (!sdlTexture) SDL_SetRenderDrawBlendMode(m_renderer, m_mode);
    SDL_RenderGeometry(m_renderer, sdlTexture, m_buffer.data(), count, nullptr, 0);
    ++m_drawCalls;
}

// Copies the output into rgba as tightly packed rows of four bytes per pixel, top row first. On
// failure the buffer holds zeros or is empty, and width and height still report the size that was
// read.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    updateMapping();
    width = m_outW;
    height = m_outH;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    if (width <= 0 || height <= 0) return false;
    // RGBA32 names the byte order in memory, so the bytes come out as red, green, blue, alpha on
    // any processor.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        log("RENDER: cannot read the screen (%s)", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) return false;
    const Bytes png = encodePng(w, h, rgba);
    std::string error;
    const bool ok = FileUtils::writeFileAtomically(path, png.data(), png.size(), error);
    // The path is escaped so that odd characters in it cannot break up the log line.
    if (!ok) log("RENDER: cannot write screenshot '%s' (%s)", escapeForLog(path).c_str(), error.c_str());
    return ok;
}

// --- choosing the path -------------------------------------------------------------------

void logDrawPath(const std::string& line) {
    static std::string last;  // what was said last, so a run says it once
    // Only the previous line is compared, so a change of path is reported, and so is a change
    // back.
    if (line == last) return;
    last = line;
    // The text goes in as an argument because a percent sign in it would otherwise be read as a
    // format.
    log("%s", line.c_str());
}

namespace {

bool softwareRequested() {
    const char* want = std::getenv("WHISKERBY_RENDERER");
    // Only the exact lower-case word counts; an unset variable or other text leaves acceleration
    // on.
    return want && std::strcmp(want, "software") == 0;
}

std::string rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return "?";
    return info.name;
}

}  // namespace

// Tries the accelerated renderer first, then the software one. The caller owns the result. On null
// both attempts failed, SDL_GetError tells why, and chosen is left as it was.
SDL_Renderer* createSdlRenderer(SDL_Window* window, Uint32 extraFlags, const char* where, DrawPath* chosen) {
    std::string why = "asked for by WHISKERBY_RENDERER=software";
    if (!softwareRequested()) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | extraFlags)) {
            if (chosen) *chosen = DrawPath::Accelerated;
            logDrawPath(std::string("RENDER: ") + where + " drawn by SDL's accelerated renderer (" + rendererName(r) +
                        ")");
            return r;
        }
        // Copied now, because the next SDL call may replace the error text that the fallback line
        // reports.
        why = SDL_GetError();
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (r) {
        if (chosen) *chosen = DrawPath::Software;
        logDrawPath(std::string("RENDER: ") + where + " drawn by SDL's software renderer, the fallback (" + why + ")");
    }
    return r;
}

// --- offscreen target -------------------------------------------------------------------

OffscreenTarget::OffscreenTarget(int width, int height, DrawPath want) {
    std::string why = "asked for";
    if (want == DrawPath::Accelerated && !softwareRequested()) {
        if (openAccelerated(width, height)) {
            m_path = DrawPath::Accelerated;
            logDrawPath("RENDER: offscreen output drawn by SDL's accelerated renderer (" + rendererName(m_sdl) + ")");
            return;
        }
        // openAccelerated puts its first error back after cleaning up, so this is the real cause.
        why = SDL_GetError();
    } else if (want == DrawPath::Accelerated) {
        why = "asked for by WHISKERBY_RENDERER=software";
    }
    if (!openSoftware(width, height)) {
        log("RENDER: cannot make a %dx%d offscreen target (%s)", width, height, SDL_GetError());
        return;
    }
    m_path = DrawPath::Software;
    // Software drawing that the caller asked for is no fallback and is not reported.
    if (want == DrawPath::Accelerated)
        logDrawPath("RENDER: offscreen output drawn by SDL's software renderer, the fallback (" + why + ")");
}

bool OffscreenTarget::openAccelerated(int width, int height) {
    // SDL's offscreen video driver draws with EGL and no display; where SDL's
    // video runs already (a window's driver), a hidden window there does.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The override priority beats a driver set in the environment. The hint is reset straight
        // after the start, so a window opened later chooses its driver normally.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!up) return false;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    m_video = true;
    m_window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    int w = 0, h = 0;
    // The output must match the requested size exactly, since callers address its pixels. A
    // different size counts as failure and leads to the software surface.
    if (m_sdl && (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w != width || h != height)) {
        SDL_SetError("the output is %dx%d, not %dx%d", w, h, width, height);
        SDL_DestroyRenderer(m_sdl);
        m_sdl = nullptr;
    }
    if (!m_sdl) {
        // Destroying the window and quitting the subsystem may overwrite the error, so it is saved
        // first and restored for the constructor's log line.
        const std::string why = SDL_GetError();
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The claim was just given back; left set, the destructor would give it back a second
        // time.
        m_video = false;
        SDL_SetError("%s", why.c_str());
        return false;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdl);
    return true;
}

// Draws into a surface in main memory, so no video driver is needed. If the renderer cannot be
// made, the surface stays in m_surface for the destructor to free.
bool OffscreenTarget::openSoftware(int width, int height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdl) return false;
    m_renderer = std::make_unique<SdlRenderer>(m_sdl);
    return true;
}

OffscreenTarget::~OffscreenTarget() {
    // Taken down from the user to the used: the wrapper's textures, the SDL renderer, then the
    // window or surface it drew into, and last the video subsystem.
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Color4B OffscreenTarget::pixel(int x, int y) const {
    // Outside the output, or with no target at all, the answer is transparent black. Testing m_sdl
    // first matters, because m_renderer is null when it is.
    if (!m_sdl || x < 0 || y < 0 || x >= m_renderer->outputWidth() || y >= m_renderer->outputHeight())
        return {0, 0, 0, 0};
    uint8_t p[4] = {0, 0, 0, 0};
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(m_sdl, &one, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return {0, 0, 0, 0};
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
