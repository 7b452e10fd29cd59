/*
 * Builds plain and coloured layers and attaches each to its parent when there is one. With a null
 * parent the layer is still returned, unattached.
 */
#include "KIVLayer.h"

#include <algorithm>

using namespace engine;

namespace {
// Clamps before the cast, because converting an out-of-range float to uint8_t is undefined: 300
// gives 255, -5 gives 0, and 127.9 is cut to 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f)); }
}  // namespace

Layer* KIVLayer::layerAdd(Node* parent) {
    Layer* l = Layer::create();
    if (l && parent) parent->addChild(l);
    return l;
}

ColorLayer* KIVLayer::layerAdd(Node* parent, float r, float g, float b, float a) {
    ColorLayer* l = ColorLayer::create({toByte(r), toByte(g), toByte(b), toByte(a)});
    if (l && parent) parent->addChild(l);
    return l;
}

ColorLayer* KIVLayer::layerAdd(Node* parent, float r, float g, float b, float a, float width, float height) {
    ColorLayer* l = ColorLayer::create({toByte(r), toByte(g), toByte(b), toByte(a)}, width, height);
    if (l && parent) parent->addChild(l);
    return l;
}
