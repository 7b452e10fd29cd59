// Drawing through SDL2's SDL_Renderer, accelerated where it can be made (also
// headless) and software otherwise. Quads that are a plain scale and rotation
// of a picture (what sprites, labels and layers draw) go out as SDL's copies
// and fills; only true shears and other shapes as SDL_RenderGeometry.
//
// Mapping: design points (y up) land on the output with the no-border rule:
// scale = max(output w / design w, output h / design h), the design frame
// centred and what overflows cropped. The design size is the view's (480x320
// by default), the output size the renderer's, so a screenshot has the size
// of the window or of the offscreen surface.
//
// Textures: a Texture2D's pixels are uploaded on first use and kept in its
// backend slot; a new revision() uploads them again. A texture that has only
// a size (no pixels) is drawn as plain vertex colours.
//
// Ownership: SdlRenderer borrows the SDL_Renderer, which must outlive it. The
// SDL textures it made are freed when it goes; textures that outlive it just
// drop their stale slot.
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"

namespace engine {

struct SdlTextureData;

/// Which SDL blend mode a GL blend pair becomes. Pictures are straight alpha
/// here, so a pair written for premultiplied pictures (source factor ONE)
/// acts as SRC_ALPHA on the colour. Pairs with no predefined SDL mode get a
/// custom mode when `customAllowed`, else SDL_BLENDMODE_BLEND.
SDL_BlendMode blendModeFor(const BlendFunc& blend, bool customAllowed);

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Recomputes the design-to-output mapping and clears the output to
    /// `clear` (default black).
    void beginFrame(Color4B clear = Color4B(0, 0, 0, 255));
    /// Shows what was drawn (a no-op for an offscreen surface's renderer).
    void present();

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, const BlendFunc& blend) override;

    /// The output size in pixels.
    int outputWidth() const { return m_outW; }
    int outputHeight() const { return m_outH; }
    /// Output pixels per design point, and where design point (0, 0) (the
    /// bottom-left corner of the design frame) lands, in pixels (y down).
    float scale() const { return m_scale; }
    /// A design point (y up) in output pixels (y down).
    SDL_FPoint designToPixel(const Vec2& p) const;

    /// Reads the output as straight RGBA8, row 0 at the top; false (with one
    /// log line) when SDL cannot read it.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the output as a PNG file; false (one log line) on failure.
    bool savePng(const std::string& path);

    /// Draw calls since beginFrame().
    int drawCallCount() const { return m_drawCalls; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }

    /// Forgets every uploaded texture (after the device was reset); they are
    /// uploaded again when next drawn.
    void dropTextures();

private:
    friend struct SdlTextureData;
    void updateMapping();
    SDL_Texture* textureFor(Texture2D& texture);
    bool applyBlend(SDL_Texture* texture, const BlendFunc& blend);
    // Draws the six vertices at v as a copy or fill when they form a scaled
    // and turned rectangle (first flushing the `pending` geometry vertices at
    // all + done); false otherwise.
    bool drawAlignedQuad(SDL_Texture* sdlTexture, Texture2D* texture, const Vertex* v, const Vertex* all, int done,
                         int pending);
    bool drawTurnedQuad(SDL_Texture* sdlTexture, Texture2D* texture, const Vertex* v, const Vertex* all, int done,
                        int pending);
    void drawGeometry(SDL_Texture* sdlTexture, const Vertex* vertices, int count);

    SDL_Renderer* m_renderer;
    int m_outW = 0, m_outH = 0;
    float m_scale = 1, m_originX = 0, m_originY = 0, m_designH = 320;
    SDL_BlendMode m_mode = SDL_BLENDMODE_BLEND;  // of the current draw
    bool m_customBlend = true;  // cleared once SDL refuses a custom mode
    int m_drawCalls = 0;
    std::vector<SDL_Vertex> m_buffer;
    std::vector<uint8_t> m_upload;  // a picture converted for upload
    std::set<SdlTextureData*> m_textures;
    std::set<uint64_t> m_reportedBlends;
};

/// Which SDL renderer draws.
enum class DrawPath {
    Accelerated,  // SDL's GPU renderer (Mesa's llvmpipe where there is no GPU)
    Software,     // SDL's software renderer: the fallback
};

/// Says once which path draws, and again only when it changes (a fallback
/// after an accelerated start, say).
void logDrawPath(const std::string& line);

/// Creates an accelerated SDL renderer for `window`, or the software one when
/// that fails or `WHISKERBY_RENDERER=software` asks for it (one log line
/// either way, through logDrawPath). `where` names the output in that line.
SDL_Renderer* createSdlRenderer(SDL_Window* window, Uint32 extraFlags, const char* where, DrawPath* chosen);

/// An output with no display: a hidden window on SDL's offscreen video
/// driver (EGL) with the accelerated renderer, read back from that same
/// renderer; SDL's software renderer on an ARGB8888 surface when no
/// accelerated one can be made (or `want` is Software). Used by
/// `--headless`, the tests and the benchmarks.
class OffscreenTarget {
public:
    /// A width x height target; check valid() (one log line on failure).
    OffscreenTarget(int width, int height, DrawPath want = DrawPath::Accelerated);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool valid() const { return m_renderer != nullptr; }
    DrawPath path() const { return m_path; }
    SdlRenderer& renderer() { return *m_renderer; }
    /// The straight RGBA8 pixel at (x, y), y down from the top row, read back
    /// from the renderer (waits for its drawing).
    Color4B pixel(int x, int y) const;

private:
    bool openAccelerated(int width, int height);
    bool openSoftware(int width, int height);

    DrawPath m_path = DrawPath::Software;
    bool m_video = false;  // holds a reference on SDL's video subsystem
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
};

}  // namespace engine
