/*
 * Creates autoreleased menus and attaches them; every btnAdd form ends in the (item, parent) one,
 * which tolerates a null item or parent.
 */
#include "KIVButton.h"

#include <algorithm>

#include "KIVString.h"

using namespace engine;

KIVButton* KIVButton::create() {
    auto* m = new KIVButton();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

KIVButton::~KIVButton() = default;

// The extra arguments are never read, so they need no end marker.
KIVButton* KIVButton::btnAdd(MenuItem* item, Node* parent, float x, float y, ...) {
    KIVButton* menu = btnAdd(item, parent);
    if (menu) menu->setPosition(x, y);
    return menu;
}

KIVButton* KIVButton::btnAdd(MenuItem* item, Node* parent) {
    KIVButton* menu = create();
    if (!menu) return nullptr;
    if (item) menu->addChild(item);
    if (parent) parent->addChild(menu);
    return menu;
}

KIVButton* KIVButton::btnAdd(Node* parent, MenuItem* item) { return btnAdd(item, parent); }

KIVButton* KIVButton::btnAddWithArray(KIVArray* items) {
    KIVButton* menu = create();
    // A null array yields an empty menu, not nullptr; objects that are no menu items are dropped
    // without a log entry.
    if (!menu || !items) return menu;
    for (Ref* r : items->items())
        if (auto* item = dynamic_cast<MenuItem*>(r)) menu->addChild(item);
    return menu;
}

void KIVButton::applyAlpha(Node* m, float opacity) {
    // Clamping comes first because casting a float outside the byte range is undefined; 300
    // becomes 255.
    m->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.f, 255.f)));
}
