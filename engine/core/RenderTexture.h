// A texture that nodes can be drawn into, on the CPU.
//
//     canvas->begin();          // keeps what is drawn already
//     brush->setPosition(p);
//     brush->visit();           // draws brush and its children into canvas
//     canvas->end();            // the picture shows the new strokes
//
// Between begin() and end(), Node::visit() draws a node with its own
// transform only (its parents' are not applied): a node at position p draws
// at pixel p of the texture, (0, 0) being the bottom-left pixel.
//
// The texture keeps the drawing bottom row first, as render textures do;
// the sprite that shows it (getSprite(), a child at the node's origin,
// centred) is flipped on Y so that it appears upright.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/SoftwareRenderer.h"
#include "engine/core/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    /// A transparent render texture of width x height pixels (one per point).
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    /// Starts drawing into the texture, keeping its content. Begin/end pairs nest.
    void begin();
    /// Clears to the colour (components 0..1), then begins.
    void beginWithClear(float r, float g, float b, float a);
    /// Ends drawing; the texture and sprite show the result.
    void end();
    /// Fills the texture with the colour (components 0..1), at any time.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const;
    /// Between begin() and end(): places brush at `at` (texture pixels) and
    /// draws it into this texture, as brush->setPosition(at) and
    /// brush->visit() would. A plain sprite without children that is neither
    /// turned nor skewed takes a rectangle blit instead of two triangles, so
    /// a stroke of hundreds of stamps costs well under a frame.
    void stamp(Sprite* brush, Vec2 at);

    /// The render texture drawn into now (innermost begin), or nullptr.
    static RenderTexture* current();
    /// Where visits between begin and end draw.
    SoftwareRenderer& renderer() { return *m_raster; }

    /// Straight-alpha colour of pixel (x, y), y up from the bottom row.
    Color4B readPixel(int x, int y) const { return m_raster->pixel(x, y); }
    int pixelsWide() const { return m_raster->width(); }
    int pixelsHigh() const { return m_raster->height(); }
    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture.get(); }

    /// Writes the picture, upright, as a PNG file at path (as given). False,
    /// with one log line, when it cannot be written.
    bool saveToFile(const std::string& path) const;

private:
    void syncTexture();

    std::unique_ptr<SoftwareRenderer> m_raster;
    RefPtr<Texture2D> m_texture;
    Sprite* m_sprite = nullptr;  // borrowed: a child
};

}  // namespace engine
