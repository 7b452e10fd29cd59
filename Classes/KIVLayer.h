// Plain and coloured layers: the roots of mice and the world layers of levels.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Layer.h"

// Stateless static helpers over engine nodes. Apart from layerAdd, whose parent may be null, they
// dereference the node they are given without a check, so callers must pass a live one.
class KIVLayer {
public:
    /// A new empty layer added to parent.
    static engine::Layer* layerAdd(engine::Node* parent);
    /// A new colour layer of that colour and opacity (0..255) added to parent.
    static engine::ColorLayer* layerAdd(engine::Node* parent, float r, float g, float b, float a);
    // Colour and opacity are clamped to 0..255 as in the overload above, but width and height are
    // passed on unclamped. All six numbers are floats, so a swapped pair compiles silently; the
    // size comes after the opacity.
    static engine::ColorLayer* layerAdd(engine::Node* parent, float r, float g, float b, float a, float width,
                                        float height);
    static void applyContentSize(engine::Node* l, float w, float h) { l->setContentSize({w, h}); }
    static void applyPosition(engine::Node* l, float x, float y) { l->setPosition(x, y); }
    static void applyPositionX(engine::Node* l, float x) { l->setPositionX(x); }
    static void applyPositionY(engine::Node* l, float y) { l->setPositionY(y); }
    static void applyRotation(engine::Node* l, float d) { l->setRotation(d); }
    static void applyScale(engine::Node* l, float s) { l->setScale(s); }
    static void applyScaleX(engine::Node* l, float s) { l->setScaleX(s); }
    static void applyScaleY(engine::Node* l, float s) { l->setScaleY(s); }
    // The sense is turned round for setVisible: hidden = true calls setVisible(false).
    static void applyHidden(engine::Node* l, bool hidden) { l->setVisible(!hidden); }
    static void applyTag(engine::Node* l, int tag) { l->setTag(tag); }
    static void applyAnchorPoint(engine::Node* l, float x, float y) { l->setAnchorPoint({x, y}); }
    static void applyAction(engine::Node* l, engine::Action* a) { l->runAction(a); }
    // Acts on the parent, not on the node being moved: the child comes second and z is its new
    // order among the parent's children.
    static void applyReorder(engine::Node* parent, engine::Node* child, int z) { parent->reorderChild(child, z); }
    static bool checkTouchEnabled(const engine::Layer* l) { return l->isTouchEnabled(); }
    /// The point converted into the layer's space.
    static engine::Vec2 KIVconvertToNodeSpace(const engine::Node* l, const engine::Vec2& p) {
        return l->convertToNodeSpace(p);
    }
    static float fetchPositionX(const engine::Node* l) { return l->getPositionX(); }
    static float fetchPositionY(const engine::Node* l) { return l->getPositionY(); }
    static float fetchScaleX(const engine::Node* l) { return l->getScaleX(); }
    static float fetchScaleY(const engine::Node* l) { return l->getScaleY(); }
    static float fetchRotation(const engine::Node* l) { return l->getRotation(); }
    // Negates isVisible so that it pairs with applyHidden: after applyHidden(l, true) this reads
    // true.
    static bool fetchHidden(const engine::Node* l) { return !l->isVisible(); }
    static int fetchTag(const engine::Node* l) { return l->getTag(); }
};
