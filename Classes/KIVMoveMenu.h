// The same menu as KIVBeganMenu, placed item first.
//
// Priority 0, not swallowing, fires on touch-began (see KIVButton.h); keeps
// every item of its list, in list order.
#pragma once

#include "KIVBeganMenu.h"

class KIVMoveMenu : public KIVBeganMenu {
public:
    /// An empty menu at the window's centre.
    static KIVMoveMenu* create();
    /// A menu of the items of a list ended by nullptr, in list order, not placed.
    template <class... More>
    static KIVMoveMenu* create(engine::MenuItem* first, More... more) {
        return createWithItems(kivmenu::listOf(first, more...));
    }
    /// A menu of the array's items, autoreleased, not placed.
    static KIVMoveMenu* createWithArray(const engine::Array* items);
    static KIVMoveMenu* createWithItems(const std::vector<engine::MenuItem*>& items);

    /// A new menu of item and the further items of the list ended by nullptr,
    /// at (x, y), added to parent: `KIVMoveMenu::btnAdd(item, layer, x, y, nullptr)`.
    template <class... More>
    static KIVMoveMenu* btnAdd(engine::MenuItem* item, engine::Node* parent, float x, float y, More... more) {
        return kivmenu::place(create(item, more...), parent, x, y);
    }

    ~KIVMoveMenu() override;
    const char* typeName() const override { return "KIVMoveMenu"; }
};
