// A layer of menu items with the game's touch behaviour.
//
// Touches (one-touch handler at kMenuTouchPriority, not swallowing, while
// the menu is in the running scene):
// 1. Began: ignored while already tracking a touch, when the menu is
//    disabled, or when it or any ancestor is invisible. Otherwise the first
//    visible, enabled item in child order whose rect() holds the touch (in
//    the item's space) is selected, shows its pressed picture and is
//    activated at once, during touch-began; the menu tracks the touch.
//    No such item: the touch is not taken.
// 2. Moved: the item under the finger becomes the selected one; nothing fires.
// 3. Ended or cancelled: the selected item shows its normal picture and the
//    menu waits again; nothing fires. Ended while not tracking is reported
//    through the assertion log, and the menu goes on.
// Because no menu swallows, every menu and then every touch-enabled layer
// hears every touch: a button fires even when the finger slides off, and a
// full-screen item blocks nothing beneath it.
//
// A menu taken out of dispatch while it tracks (touch switched off, removed
// from the scene, even from its own item's handler) goes back to waiting, so
// it is ready for the next touch when it is back.
//
// Placement: like a layer it is window-sized, ignores its anchor for
// position, and starts at the window's centre, so items at (0, 0) sit there.
#pragma once

#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/MenuItem.h"

namespace engine {

/// Touch priority of every menu.
constexpr int kMenuTouchPriority = 0;
/// Gap between items of alignItemsHorizontally / Vertically, points.
constexpr float kMenuDefaultPadding = 5.f;

enum class MenuState { Waiting, TrackingTouch };

class Menu : public Layer {
public:
    /// An empty menu.
    static Menu* create();
    /// A menu of the items of a list ended by nullptr, in list order:
    /// `Menu::create(play, replay, nullptr)`.
    template <class... More>
    static Menu* create(MenuItem* first, More... more) {
        std::vector<MenuItem*> items{first, static_cast<MenuItem*>(more)...};
        return createWithArray(untilNull(items));
    }
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    const char* typeName() const override { return "Menu"; }

    /// The menu's enable switch: a disabled menu takes no new touch. Default on.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    MenuState getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    /// Lines the children up in a column (top to bottom) or a row (left to
    /// right) centred on the menu's origin: each takes its content size times
    /// its scale, with `padding` points between neighbours (default 5).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kMenuDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kMenuDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    /// Colour and opacity go to every item.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    void registerWithTouchDispatcher() override;
    void unregisterWithTouchDispatcher() override;
    /// Step 1 above; a subclass (a menu that fires on touch-end) overrides it.
    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;

protected:
    /// The items before the first nullptr.
    static std::vector<MenuItem*> untilNull(const std::vector<MenuItem*>& items);
    /// False when a new touch must be ignored (tracking, disabled, or this
    /// menu or an ancestor invisible).
    bool canTakeTouch() const;
    /// The first visible, enabled item in child order under the touch, or nullptr.
    MenuItem* itemForTouch(Touch* touch) const;
    /// Selects item (shows its pressed picture) and starts tracking.
    void beginTracking(MenuItem* item);
    /// Unselects the selected item and waits again.
    void stopTracking();

    bool m_enabled = true;
    MenuState m_state = MenuState::Waiting;
    RefPtr<MenuItem> m_selectedItem;  // owned while tracking, in case it is removed meanwhile
};

}  // namespace engine
