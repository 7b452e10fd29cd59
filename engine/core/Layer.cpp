/*
 * Ties a layer's touch and key switches to the dispatchers, and draws a one-colour rectangle for
 * colour layers. The setters store a flag and touch the dispatchers only while the layer is
 * running; onEnter and onExit read the same flags to register and unregister. Subclasses change
 * how touches arrive by overriding the register and unregister pair.
 */
#include "engine/core/Layer.h"

#include "engine/core/Renderer.h"
#include "engine/services/Director.h"

namespace engine {

Layer* Layer::create() { return createWith<Layer>(); }

Layer::~Layer() {
    // A layer released without leaving the scene must not stay registered.
    TouchDispatcher::instance().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    TouchDispatcher::instance().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    KeypadDispatcher::instance().removeDelegate(this);
}

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    // The anchor then serves only as pivot for scale and rotation: with a 480x320 window and
    // position (0, 0), the unscaled content still starts at (0, 0), not at (-240, -160).
    setIgnoreAnchorPointForPosition(true);
    return true;
}

void Layer::registerWithTouchDispatcher() { TouchDispatcher::instance().addStandardDelegate(this, 0); }

void Layer::unregisterWithTouchDispatcher() {
    TouchDispatcher::instance().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    TouchDispatcher::instance().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Outside the running scene the flag alone changes; onEnter acts on it later.
    if (!m_running) return;
    if (enabled) registerWithTouchDispatcher();
    else unregisterWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled) KeypadDispatcher::instance().addDelegate(this);
    else KeypadDispatcher::instance().removeDelegate(this);
}

void Layer::onEnter() {
    // Touch is registered before the children enter, keys after them, so the layer and its
    // children register in opposite orders for the two.
    if (m_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (m_keypadEnabled) KeypadDispatcher::instance().addDelegate(this);
}

void Layer::onExit() {
    // The flags stay set, so entering again registers again.
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keypadEnabled) KeypadDispatcher::instance().removeDelegate(this);
    Node::onExit();
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::instance().getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new ColorLayer();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha lives in the node's opacity, so a later setOpacity replaces it; draw joins both again.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& s = getContentSize();
    const Color4B c{m_color.r, m_color.g, m_color.b, m_opacity};
    Vertex q[4];
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = world.apply(corners[i]);
        q[i].x = p.x;
        q[i].y = p.y;
        q[i].color = c;
    }
    // The two triangles share the edge between corners 1 and 2 and have the same winding.
    const Vertex tris[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
    renderer.drawTriangles(nullptr, tris, 6, blendFunc);
}

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

}  // namespace engine
