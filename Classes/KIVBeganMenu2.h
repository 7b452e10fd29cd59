// The tappable body of the mice of levels 12 and 17.
//
// A KIVBeganMenu2 is the system menu (see KIVButton.h): priority 0, not
// swallowing, and its item fires the moment a touch begins on it. Unlike
// KIVButton::btnAdd it keeps every item of the list, in list order.
#pragma once

#include <vector>

#include "KIVButton.h"

namespace engine {
class Array;
}

// Helpers shared by the toolkit's menu classes.
namespace kivmenu {

/// The items of a list before its first nullptr: `listOf(a, b, nullptr)`.
template <class... More>
std::vector<engine::MenuItem*> listOf(engine::MenuItem* first, More... more) {
    std::vector<engine::MenuItem*> items{first, static_cast<engine::MenuItem*>(more)...};
    std::vector<engine::MenuItem*> out;
    for (engine::MenuItem* item : items) {
        if (!item) break;
        out.push_back(item);
    }
    return out;
}

/// The menu items of an array in array order; other objects are skipped
/// (and logged). A null array gives none.
std::vector<engine::MenuItem*> itemsOf(const engine::Array* items);

/// A new autoreleased menu of type M holding the items, or nullptr when its
/// set-up fails.
template <class M>
M* make(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new M();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

/// Places menu at (x, y) and adds it to parent (when both exist); returns menu.
template <class M>
M* place(M* menu, engine::Node* parent, float x, float y) {
    if (!menu) return nullptr;
    menu->setPosition(x, y);
    if (parent) parent->addChild(menu);
    return menu;
}

}  // namespace kivmenu

class KIVBeganMenu2 : public KIVButton {
public:
    /// An empty menu at the window's centre.
    static KIVBeganMenu2* create();
    /// A menu of the items of a list ended by nullptr, in list order, not placed:
    /// `KIVBeganMenu2::create(body, nullptr)`.
    template <class... More>
    static KIVBeganMenu2* create(engine::MenuItem* first, More... more) {
        return createWithItems(kivmenu::listOf(first, more...));
    }
    /// A menu of the array's items (a KIVArray), autoreleased, not placed.
    static KIVBeganMenu2* createWithArray(const engine::Array* items);
    static KIVBeganMenu2* createWithItems(const std::vector<engine::MenuItem*>& items);

    /// A new menu of the items of a list ended by nullptr at (x, y), added to
    /// parent: `KIVBeganMenu2::btnAdd(rootLayer, x, y, body, nullptr)`.
    template <class... More>
    static KIVBeganMenu2* btnAdd(engine::Node* parent, float x, float y, engine::MenuItem* first, More... more) {
        return kivmenu::place(create(first, more...), parent, x, y);
    }

    ~KIVBeganMenu2() override;
    const char* typeName() const override { return "KIVBeganMenu2"; }
};
