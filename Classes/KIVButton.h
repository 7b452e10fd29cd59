// The system menu the game puts every button in.
//
// A KIVButton is the engine's menu: it registers at touch priority 0 without
// swallowing and fires its item the moment a touch begins on it, so the same
// touch also reaches the layer beneath and any other menu under the finger.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Menu.h"

class KIVArray;

class KIVButton : public engine::Menu {
public:
    static KIVButton* create();
    ~KIVButton() override;
    const char* typeName() const override { return "KIVButton"; }

    /// A new menu holding only item, at (x, y), added to parent. Further
    /// arguments are accepted and ignored.
    static KIVButton* btnAdd(engine::MenuItem* item, engine::Node* parent, float x, float y, ...);
    /// The same at the menu's default position.
    static KIVButton* btnAdd(engine::MenuItem* item, engine::Node* parent);
    static KIVButton* btnAdd(engine::Node* parent, engine::MenuItem* item);
    /// A menu of the array's items, not placed anywhere.
    static KIVButton* btnAddWithArray(KIVArray* items);

    static void applyPosition(engine::Node* m, float x, float y) { m->setPosition(x, y); }
    static void applyPositionX(engine::Node* m, float x) { m->setPositionX(x); }
    static void applyPositionY(engine::Node* m, float y) { m->setPositionY(y); }
    static void applyRotation(engine::Node* m, float d) { m->setRotation(d); }
    static void applyScale(engine::Node* m, float s) { m->setScale(s); }
    static void applyScaleX(engine::Node* m, float s) { m->setScaleX(s); }
    static void applyScaleY(engine::Node* m, float s) { m->setScaleY(s); }
    static void applyHidden(engine::Node* m, bool hidden) { m->setVisible(!hidden); }
    static void applyAlpha(engine::Node* m, float opacity);
    static void applyTag(engine::Node* m, int tag) { m->setTag(tag); }
    static void applyAction(engine::Node* m, engine::Action* a) { m->runAction(a); }
    static void applyEnabled(engine::Menu* m, bool enabled) { m->setEnabled(enabled); }
    static void applyTouchEnabled(engine::Menu* m, bool enabled) { m->setTouchEnabled(enabled); }
    static void addObject(engine::Node* m, engine::Node* child) { m->addChild(child); }
    static void applyIgnoreAnchorePoint(engine::Node* m, bool ignore) { m->setIgnoreAnchorPointForPosition(ignore); }
    static void applyAnchorPoint(engine::Node* m, float x, float y) { m->setAnchorPoint({x, y}); }
    static void applyReorder(engine::Node* parent, engine::Node* child, int z) { parent->reorderChild(child, z); }
    static float fetchPositionX(const engine::Node* n) { return n->getPositionX(); }
    static float fetchPositionY(const engine::Node* n) { return n->getPositionY(); }
    static float fetchScaleX(const engine::Node* n) { return n->getScaleX(); }
    static float fetchScaleY(const engine::Node* n) { return n->getScaleY(); }
    static float fetchRotation(const engine::Node* n) { return n->getRotation(); }
    static bool fetchHidden(const engine::Node* n) { return !n->isVisible(); }
    static int fetchTag(const engine::Node* n) { return n->getTag(); }
    static bool fetchEnable(const engine::Menu* m) { return m->isEnabled(); }
    static bool fetchTouchEnable(const engine::Menu* m) { return m->isTouchEnabled(); }
};
