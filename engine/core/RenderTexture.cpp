/*
 * Lets nodes draw into a CPU raster and shows the result through a child sprite. begin() pushes
 * the render texture onto a shared stack, visit() without arguments draws into the one on top, and
 * end() pops it and copies the raster to the texture. Strokes in between change only the raster,
 * so the sprite's texture lags behind until end() or clear().
 */
#include "engine/core/RenderTexture.h"

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <typeinfo>
#include <vector>

#include "engine/base/Codec.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Render textures between begin() and end(), innermost last.
std::vector<RenderTexture*>& drawingStack() {
    static std::vector<RenderTexture*> stack;
    return stack;
}

// Out-of-range components are clamped first; 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float c) { return uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255)); }
}  // namespace

// Declared in Node.h: draws into the render texture being drawn into.
void Node::visit() {
    RenderTexture* target = RenderTexture::current();
    if (!target) {
        logAssert("Node: visit() outside a render texture's begin() and end()");
        return;
    }
    visit(target->renderer(), AffineTransform::identity());
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        engine::log("RENDERTEXTURE: invalid size (%d x %d)", width, height);
        return false;
    }
    // The raster must exist before syncTexture() reads it, and the texture before the sprite is
    // made from it.
    m_raster = std::make_unique<SoftwareRenderer>(width, height);
    m_texture.reset(new Texture2D("", width, height));
    m_texture->release();  // the RefPtr holds the only reference
    syncTexture();
    m_sprite = Sprite::createWithTexture(m_texture.get());
    m_sprite->setFlipY(true);
    addChild(m_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    auto& stack = drawingStack();
    // The stack holds plain pointers. Removing every entry for this object keeps current() from
    // returning a destroyed texture when it dies between begin() and end().
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

RenderTexture* RenderTexture::current() {
    const auto& stack = drawingStack();
    return stack.empty() ? nullptr : stack.back();
}

bool RenderTexture::isDrawing() const {
    const auto& stack = drawingStack();
    return std::find(stack.begin(), stack.end(), this) != stack.end();
}

void RenderTexture::stamp(Sprite* brush, Vec2 at) {
    if (!brush) return;
    // Being anywhere on the stack is enough: the stamp goes into this texture even while another
    // one is innermost, unlike visit().
    if (!isDrawing()) {
        logAssert("RenderTexture: stamp() outside its begin() and end()");
        return;
    }
    // Set before the visibility test, so a hidden brush still moves, and before the transform is
    // read, which has to include the new position.
    brush->setPosition(at);
    if (!brush->isVisible()) return;
    const AffineTransform world = brush->nodeToParentTransform();
    // The exact type is compared because a class derived from Sprite may draw differently, which
    // the blit would bypass. b and c are zero when the axes are not mixed.
    if (typeid(*brush) == typeid(Sprite) && brush->getChildrenCount() == 0 && world.b == 0 && world.c == 0) {
        const Rect& rect = brush->getTextureRect();
        if (rect.size.width <= 0 || rect.size.height <= 0) return;
        const Quad q = brush->quad();
        const Color3B& c = brush->getColor();
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = world.apply(q.pos[i]);
            v[i] = {p.x, p.y, q.uv[i].x, q.uv[i].y, {c.r, c.g, c.b, brush->getOpacity()}};
        }
        // A false return comes before any pixel is written, so falling through to visit() does not
        // draw the brush twice.
        if (m_raster->drawAxisAlignedQuad(brush->getTexture(), v, brush->getBlendFunc())) return;
    }
    brush->visit(*m_raster, AffineTransform::identity());
}

void RenderTexture::begin() { drawingStack().push_back(this); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    m_raster->clear({toByte(r), toByte(g), toByte(b), toByte(a)});
    begin();
}

void RenderTexture::end() {
    auto& stack = drawingStack();
    // Only the innermost texture may end. Otherwise the stack stays as it is and the texture is
    // not updated.
    if (stack.empty() || stack.back() != this) {
        logAssert("RenderTexture: end() without its begin()");
        return;
    }
    stack.pop_back();
    syncTexture();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    m_raster->clear({toByte(r), toByte(g), toByte(b), toByte(a)});
    syncTexture();
}

void RenderTexture::syncTexture() {
    // Copies the whole picture, converted from the raster's premultiplied form to straight alpha.
    // This runs once per end() or clear(), not per stamp.
    m_texture->pixels() = m_raster->straightPixelsBottomUp();
    m_texture->markDirty();
}

bool RenderTexture::saveToFile(const std::string& path) const {
    // Encodes from the raster, so strokes not yet followed by end() are included. PNG stores the
    // top row first, hence the top-down order.
    const Bytes png = encodePng(m_raster->width(), m_raster->height(), m_raster->straightPixelsTopDown());
    std::string error;
    if (!FileUtils::writeFileAtomically(path, png.data(), png.size(), error)) {
        engine::log("RENDERTEXTURE: cannot write '%s' (%s)", escapeForLog(path).c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
