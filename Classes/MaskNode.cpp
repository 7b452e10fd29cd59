/*
 * Composes an object and its cut-out mask in a render texture, which is a child of the node and so
 * shows with it. The drawing calls share one frame: canMask, open the texture, draw, cut, close;
 * they differ in whether the texture is cleared first and whether the object is drawn. A changed
 * object or mask shows only after another such call.
 */
#include "MaskNode.h"

#include "engine/services/Director.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr BlendFunc kCutOut{kBlendZero, kBlendOneMinusSrcAlpha};
constexpr BlendFunc kShowMasked{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};

void placeAtWindowCentre(RenderTexture* texture) {
    const Size win = Director::instance().getWinSize();
    texture->setPosition(win.width / 2, win.height / 2);
    texture->getSprite()->setBlendFunc(kShowMasked);
}
}  // namespace

MaskNode* MaskNode::create(Node* object, Sprite* mask) {
    auto* n = new MaskNode();
    if (!n->initWithObject(object, mask)) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool MaskNode::initWithObject(Node* object, Sprite* mask) {
    if (!Node::init()) return false;
    const Size win = Director::instance().getWinSize();
    m_texture = RenderTexture::create(int(win.width), int(win.height));
    if (!m_texture) return false;
    placeAtWindowCentre(m_texture);
    addChild(m_texture);
    m_object = object;
    setMask(mask);
    return true;
}

void MaskNode::setMask(Sprite* mask) {
    m_mask = mask;
    if (mask) mask->setBlendFunc(kCutOut);
}

void MaskNode::setMaskedTexture(RenderTexture* texture) {
    if (!texture) {
        logAssert("MaskNode: setMaskedTexture with a null texture");
        return;
    }
    // The node's child list holds the texture and m_texture is a bare pointer, so removing the
    // current texture just to add it again could free it in between.
    if (texture == m_texture) return;
    if (m_texture) removeChild(m_texture, true);
    m_texture = texture;
    placeAtWindowCentre(m_texture);
    addChild(m_texture);
}

bool MaskNode::canMask() const { return m_object && m_mask && m_texture; }

void MaskNode::drawObject() { m_object->visit(m_texture->renderer(), AffineTransform::identity()); }

// Only the alpha channel is written: the object's colour stays, its coverage goes.
void MaskNode::cutMask() {
    SoftwareRenderer& r = m_texture->renderer();
    r.setColorMask(false, false, false, true);
    m_mask->visit(r, AffineTransform::identity());
    // Colour writing goes back on, or later draws through this renderer would change alpha alone.
    r.setColorMask(true, true, true, true);
}

void MaskNode::mask() {
    if (!canMask()) return;
    m_texture->begin();
    drawObject();
    cutMask();
    m_texture->end();
}

void MaskNode::maskWithClear(float r, float g, float b, float a) {
    if (!canMask()) return;
    m_texture->beginWithClear(r, g, b, a);
    drawObject();
    cutMask();
    m_texture->end();
}

// Cuts add up: where the mask's alpha is 0.5, mask() leaves half the coverage and one call here
// leaves a quarter.
void MaskNode::reDrawMask() {
    if (!canMask()) return;
    m_texture->begin();
    cutMask();
    m_texture->end();
}
