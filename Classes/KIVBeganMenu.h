// A toolkit menu that fires on touch-began, like every system menu.
//
// Priority 0, not swallowing, the item fires the moment a touch begins on
// it (see KIVButton.h). It keeps every item of its list, in list order.
#pragma once

#include "KIVBeganMenu2.h"

class KIVBeganMenu : public KIVButton {
public:
    /// An empty menu at the window's centre.
    static KIVBeganMenu* create();
    /// A menu of the items of a list ended by nullptr, in list order, not placed.
    template <class... More>
    static KIVBeganMenu* create(engine::MenuItem* first, More... more) {
        return createWithItems(kivmenu::listOf(first, more...));
    }
    /// A menu of the array's items, autoreleased, not placed.
    static KIVBeganMenu* createWithArray(const engine::Array* items);
    static KIVBeganMenu* createWithItems(const std::vector<engine::MenuItem*>& items);

    /// A new menu of the items of a list ended by nullptr at (x, y), added to parent.
    template <class... More>
    static KIVBeganMenu* btnAdd(engine::Node* parent, float x, float y, engine::MenuItem* first, More... more) {
        return kivmenu::place(create(first, more...), parent, x, y);
    }

    ~KIVBeganMenu() override;
    const char* typeName() const override { return "KIVBeganMenu"; }
};
