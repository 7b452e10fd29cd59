#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Texture2D.h"
#include "engine/services/GLView.h"
#include "engine/services/Log.h"

namespace engine {

// The SDL texture a renderer made for a Texture2D, kept in its backend slot.
struct SdlTextureData : Texture2D::BackendData {
    SdlRenderer* owner = nullptr;  // null once the renderer is gone
    SDL_Texture* texture = nullptr;
    uint32_t revision = 0;

    ~SdlTextureData() override {
        if (!owner) return;
        owner->m_textures.erase(this);
        if (texture) SDL_DestroyTexture(texture);
    }
};

// --- blend modes ------------------------------------------------------------------

namespace {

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
    const uint32_t dst = blend.dst;
    if (src == kBlendSrcAlpha && dst == kBlendOneMinusSrcAlpha) return SDL_BLENDMODE_BLEND;
    if (src == kBlendSrcAlpha && dst == kBlendOne) return SDL_BLENDMODE_ADD;
    if ((src == kBlendDstColor && dst == kBlendZero) || (src == kBlendZero && dst == kBlendSrcColor))
        return SDL_BLENDMODE_MOD;
    if (src == kBlendDstColor && dst == kBlendOneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    if (src == kBlendSrcAlpha && dst == kBlendZero) return SDL_BLENDMODE_NONE;
    if (!customAllowed) return SDL_BLENDMODE_BLEND;
    return SDL_ComposeCustomBlendMode(factorFor(src), factorFor(dst), SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// --- renderer -----------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) { updateMapping(); }

SdlRenderer::~SdlRenderer() { dropTextures(); }

void SdlRenderer::dropTextures() {
    for (SdlTextureData* d : m_textures) {
        if (d->texture) SDL_DestroyTexture(d->texture);
        d->texture = nullptr;
        d->owner = nullptr;
    }
    m_textures.clear();
}

void SdlRenderer::updateMapping() {
    if (SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH) != 0) m_outW = m_outH = 0;
    const Size design = GLView::shared().getDesignResolutionSize();
    m_designH = design.height;
    if (m_outW <= 0 || m_outH <= 0 || design.width <= 0 || design.height <= 0) return;
    // No-border: cover the output, centre, crop the overflow.
    m_scale = std::max(m_outW / design.width, m_outH / design.height);
    m_originX = (m_outW - design.width * m_scale) / 2;
    m_originY = (m_outH - design.height * m_scale) / 2;
}

SDL_FPoint SdlRenderer::designToPixel(const Vec2& p) const {
    return {m_originX + p.x * m_scale, m_originY + (m_designH - p.y) * m_scale};
}

void SdlRenderer::beginFrame(Color4B clear) {
    updateMapping();
    m_drawCalls = 0;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::present() { SDL_RenderPresent(m_renderer); }

SDL_Texture* SdlRenderer::textureFor(Texture2D& texture) {
    if (!texture.hasPixels()) return nullptr;
    auto* data = dynamic_cast<SdlTextureData*>(texture.backend.get());
    if (!data || data->owner != this) {
        auto fresh = std::make_unique<SdlTextureData>();
        fresh->owner = this;
        data = fresh.get();
        m_textures.insert(data);
        texture.backend = std::move(fresh);
    }
    if (data->texture && data->revision == texture.revision()) return data->texture;
    const int w = texture.pixelsWide(), h = texture.pixelsHigh();
    if (std::size_t(w) * std::size_t(h) * 4 > texture.pixels().size() || w <= 0 || h <= 0) return nullptr;
    if (!data->texture) {
        data->texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!data->texture) {
            log("RENDER: cannot create texture '%s' (%dx%d, %s)", texture.key().c_str(), w, h, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(data->texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(data->texture, nullptr, texture.pixels().data(), w * 4);
    data->revision = texture.revision();
    return data->texture;
}

bool SdlRenderer::applyBlend(SDL_Texture* texture, const BlendFunc& blend) {
    SDL_BlendMode mode = blendModeFor(blend, m_customBlend);
    auto set = [&](SDL_BlendMode m) {
        return texture ? SDL_SetTextureBlendMode(texture, m) : SDL_SetRenderDrawBlendMode(m_renderer, m);
    };
    if (set(mode) == 0) return true;
    // The software renderer knows only the predefined modes.
    const uint64_t key = (uint64_t(blend.src) << 32) | blend.dst;
    if (m_reportedBlends.insert(key).second)
        log("RENDER: blend (0x%x, 0x%x) not supported here, drawing with alpha blending", blend.src, blend.dst);
    return set(SDL_BLENDMODE_BLEND) == 0;
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    SDL_Texture* sdlTexture = texture ? textureFor(*texture) : nullptr;
    applyBlend(sdlTexture, blend);
    m_buffer.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = m_buffer[std::size_t(i)];
        o.position = designToPixel({v.x, v.y});
        o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        o.tex_coord = {v.u, v.v};
    }
    SDL_RenderGeometry(m_renderer, sdlTexture, m_buffer.data(), count, nullptr, 0);
    ++m_drawCalls;
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    updateMapping();
    width = m_outW;
    height = m_outH;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    if (width <= 0 || height <= 0) return false;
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("RENDER: cannot make the screenshot surface (%s)", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log("RENDER: cannot write screenshot '%s' (%s)", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// --- offscreen target -------------------------------------------------------------------

OffscreenTarget::OffscreenTarget(int width, int height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdl) {
        log("RENDER: cannot make a %dx%d offscreen target (%s)", width, height, SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdl);
}

OffscreenTarget::~OffscreenTarget() {
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}

Color4B OffscreenTarget::pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
