/*
 * Builds menus from item lists, lines their items up, and turns one touch at a time into a button
 * press. touchBegan checks canTakeTouch, finds an item with itemForTouch, starts tracking and
 * fires the item; later touch calls only move or clear the selection. m_state and m_selectedItem
 * carry the touch between calls, and leaving dispatch resets both.
 */
#include "engine/core/Menu.h"

#include <algorithm>

#include "engine/services/Director.h"
#include "engine/base/Log.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

std::vector<MenuItem*> Menu::untilNull(const std::vector<MenuItem*>& items) {
    // Without a nullptr the whole list is copied; (a, nullptr, b) gives only a.
    return {items.begin(), std::find(items.begin(), items.end(), nullptr)};
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::instance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    // A null entry is skipped here, while the variadic create ends its list there.
    for (MenuItem* item : items)
        if (item) addChild(item);
    m_touchEnabled = true;  // registered on entering the running scene
    return true;
}

// --- alignment ---------------------------------------------------------------------

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& kids = getChildren();
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 20 with padding
    // 5 total 65, so y starts at 32.5 and the centres land at 12.5 and -22.5. Placing by centre
    // relies on the (0.5, 0.5) anchor that MenuItem sets.
    float height = -padding;
    for (Node* c : kids) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : kids) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& kids = getChildren();
    float width = -padding;
    for (Node* c : kids) width += c->getContentSize().width * c->getScaleX() + padding;
    // Starts at the left edge: widths 100 and 50 with padding 10 total 160, giving centres at -30
    // and 55.
    float x = -width / 2;
    for (Node* c : kids) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    // Overwrites each child's own opacity; an item added later does not receive it.
    for (Node* c : getChildren()) c->setOpacity(opacity);
}

void Menu::setColor(const Color3B& color) {
    Layer::setColor(color);
    for (Node* c : getChildren()) c->setColor(color);
}

// --- touches -----------------------------------------------------------------------

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, kMenuTouchPriority, false);
}

void Menu::unregisterWithTouchDispatcher() {
    // The dispatcher cancels a claimed touch first; a touch taken out during
    // its own touch-began was never claimed, so let go here as well.
    Layer::unregisterWithTouchDispatcher();
    // If the dispatcher's cancel already came through touchCancelled, the state is Waiting and
    // this does nothing.
    if (m_state == MenuState::TrackingTouch) stopTracking();
}

bool Menu::canTakeTouch() const {
    if (m_state != MenuState::Waiting || !m_visible || !m_enabled) return false;
    // A node's own flag says nothing about its ancestors, yet visit skips the whole subtree of an
    // invisible one, so the walk keeps undrawn menus from firing.
    for (const Node* p = m_parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    // Children come lowest z first, the order they are drawn in, so where two items overlap the
    // one drawn earlier wins.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

void Menu::beginTracking(MenuItem* item) {
    m_selectedItem = item;
    m_state = MenuState::TrackingTouch;
    item->selected();
}

void Menu::stopTracking() {
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem.reset();
    m_state = MenuState::Waiting;
}

bool Menu::touchBegan(Touch* touch, Event* event) {
    if (!canTakeTouch()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // Tracking must start before the handler runs, so that unregistering from inside it finds a
    // tracked touch to end.
    beginTracking(item);
    item->activate();
    // The handler may have taken the menu out of dispatch, which ended the tracking.
    return m_state == MenuState::TrackingTouch;
}

void Menu::touchMoved(Touch* touch, Event* event) {
    if (m_state != MenuState::TrackingTouch) return;
    MenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem.get()) return;
    // Must come before the assignment, which may drop the last reference to the old item. Off the
    // items the selection becomes null but tracking goes on, so the finger can slide back.
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch, Event* event) {
    if (m_state != MenuState::TrackingTouch) logAssert("Menu: touch ended while not tracking a touch");
    stopTracking();
}

void Menu::touchCancelled(Touch* touch, Event* event) {
    if (m_state != MenuState::TrackingTouch) logAssert("Menu: touch cancelled while not tracking a touch");
    stopTracking();
}

}  // namespace engine
