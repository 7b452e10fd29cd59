// A panel of buttons: a system menu registered at priority 0, not swallowing.
//
// It keeps the system menu's touch handling unchanged (see KIVButton.h).
#pragma once

#include "KIVBeganMenu2.h"

class KIVMenuPanel : public KIVButton {
public:
    /// An empty panel at the window's centre.
    static KIVMenuPanel* create();
    /// A panel of the items of a list ended by nullptr, in list order, not placed.
    template <class... More>
    static KIVMenuPanel* create(engine::MenuItem* first, More... more) {
        return createWithItems(kivmenu::listOf(first, more...));
    }
    /// A panel of the array's items, autoreleased, not placed.
    static KIVMenuPanel* createWithArray(const engine::Array* items);
    static KIVMenuPanel* createWithItems(const std::vector<engine::MenuItem*>& items);

    /// Registers at priority 0 without swallowing.
    void registerWithTouchDispatcher() override;

    ~KIVMenuPanel() override;
    const char* typeName() const override { return "KIVMenuPanel"; }
};
