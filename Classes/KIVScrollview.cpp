#include "KIVScrollview.h"

#include <algorithm>
#include <cmath>

#include "Globals.h"
#include "KIVBeganMenu2.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/services/TouchDispatcher.h"

using namespace engine;

namespace {
// Tag of the strip's own row moves, so a new one replaces the one running.
constexpr int kRowMoveTag = 0x5C01;
}  // namespace

// --- KIVScrollingMenu --------------------------------------------------------------

KIVScrollingMenu* KIVScrollingMenu::createWithArray(const Array* items) {
    return kivmenu::make<KIVScrollingMenu>(kivmenu::itemsOf(items));
}

// NOTE: the begin and latest-move positions are taken only for a touch this
// menu takes, and the latest move starts equal to the begin. Kept from an
// earlier touch, a stale move would judge a tap as a drag in that direction;
// a second finger on the strip would overwrite the tracked touch's begin.
bool KIVScrollingMenu::touchBegan(Touch* touch, Event* event) {
    if (!canTakeTouch()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_beginX = m_moveX = m_endX = touch->getLocation().x;
    beginTracking(item);
    return true;
}

void KIVScrollingMenu::touchMoved(Touch* touch, Event* event) {
    if (m_state != MenuState::TrackingTouch) return;
    m_moveX = touch->getLocation().x;
    Menu::touchMoved(touch, event);
}

// The menu waits again before the item fires, so a callback that switches
// this menu off or leaves the scene finds it ready for the next touch.
void KIVScrollingMenu::touchEnded(Touch* touch, Event* event) {
    if (m_state != MenuState::TrackingTouch) {
        Menu::touchEnded(touch, event);  // reports the stray end
        return;
    }
    const Vec2 end = touch->getLocation();
    m_endX = end.x;
    RefPtr<MenuItem> item = getSelectedItem();
    stopTracking();
    if (!item || !isShortTravel()) return;
    getposX = end.x;
    getposY = end.y;
    item->activate();
}

bool KIVScrollingMenu::isShortTravel() const {
    if (m_moveX > m_beginX) return m_endX - m_beginX < kScrollTapTravel;
    if (m_moveX < m_beginX) return m_beginX - m_endX < kScrollTapTravel;
    return true;
}

// --- KIVScroll: set-up and operations ------------------------------------------------

KIVScroll* KIVScroll::create(const Array* items, float spacing, Vec2 position, int direction) {
    auto* strip = new KIVScroll();
    if (!strip->initWithItems(items, spacing, position, direction)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool KIVScroll::initWithItems(const Array* items, float spacing, Vec2 position, int direction) {
    if (!Layer::init()) return false;
    const std::vector<MenuItem*> row = kivmenu::itemsOf(items);
    if (row.empty()) {
        log("KIVSCROLL: a strip needs at least one menu item (%zu objects)", items ? items->count() : 0);
        return false;
    }
    if (direction != 1) log("KIVSCROLL: direction %d is not known, the strip is horizontal", direction);
    SlideDirection = 1;
    m_anchor = position;
    m_spacing = spacing;
    m_count = static_cast<int>(row.size());
    for (MenuItem* item : row) {
        const Size size = item->getContentSize();
        m_itemWidth = ref::sx() * (size.width + kScrollItemMargin);
        m_itemHeight = ref::sy() * size.height;
    }
    m_halfExtent = (m_count * m_itemWidth + m_spacing * m_count) / 2;
    m_menu = kivmenu::make<KIVScrollingMenu>(row);
    if (!m_menu) return false;
    m_menu->alignItemsHorizontallyWithPadding(m_spacing);
    m_menu->setPosition(m_halfExtent, m_anchor.y);
    addChild(m_menu);
    m_touchEnabled = true;  // registered on entering the running scene
    return true;
}

void KIVScroll::applyHidden(bool hidden) { m_menu->setVisible(!hidden); }

void KIVScroll::touchOff(bool off) {
    m_menu->setEnabled(!off);
    m_touchOff = off;
}

void KIVScroll::offScrolling(bool off) { m_touchOff = off; }

void KIVScroll::resetPosition() { moveRow({m_halfExtent, m_anchor.y}, kScrollResetTime, false); }

void KIVScroll::moveToPreviousPage() { moveRow({m_halfExtent, m_anchor.y}, kScrollSpringTime, false); }

void KIVScroll::moveToNextPage() { moveRow({lowestRowX(), m_anchor.y}, kScrollSpringTime, false); }

// NOTE: a row shorter than the window has its right end left of the
// window's right edge even at the start; measured against that edge it
// would jump between its two ends at every lifted touch. Such a row keeps
// its start instead: its lowest x is the start x.
float KIVScroll::lowestRowX() const { return std::min(ref::win().width - m_halfExtent, m_halfExtent); }

// Moves stack in the engine: the row's move still running is stopped first,
// so the new one ends exactly on its target.
void KIVScroll::moveRow(Vec2 target, float duration, bool fling) {
    m_menu->stopActionByTag(kRowMoveTag);
    ActionInterval* move = MoveTo::create(duration, target);
    Action* action = fling ? static_cast<Action*>(EaseBackOut::create(move)) : move;
    action->setTag(kRowMoveTag);
    m_menu->runAction(action);
}

// --- KIVScroll: touches ---------------------------------------------------------------

void KIVScroll::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, kScrollTouchPriority, false);
}

bool KIVScroll::insideBand(Vec2 p, float halfHeight) const { return std::fabs(p.y - m_anchor.y) < halfHeight; }

bool KIVScroll::touchBegan(Touch* touch, Event* event) {
    const Vec2 p = touch->getLocation();
    if (insideBand(p, m_itemHeight / 2)) m_touchInside = true;
    m_lastPoint = p;
    return true;
}

void KIVScroll::touchMoved(Touch* touch, Event* event) {
    if (m_touchOff || !m_touchInside) return;
    const Vec2 p = touch->getLocation();
    m_delta = m_lastPoint - p;
    if (!insideBand(p, m_itemHeight / 2)) return;
    m_menu->setPositionX(m_menu->getPositionX() + p.x - m_lastPoint.x);
    m_lastPoint = p;
}

void KIVScroll::touchEnded(Touch* touch, Event* event) {
    if (!m_touchOff && !springBack() && insideBand(touch->getLocation(), m_itemHeight) &&
        std::fabs(m_delta.x) > kScrollFlingDelta) {
        const Vec2 at = m_menu->getPosition();
        moveRow({at.x - kScrollFlingFactor * m_delta.x, at.y}, kScrollFlingTime, true);
    }
    clearTouch();
}

// A cancelled drag (the platform took the touch) flings nothing, but a row
// left past either end still springs back.
void KIVScroll::touchCancelled(Touch* touch, Event* event) {
    if (!m_touchOff) springBack();
    clearTouch();
}

// Springs the row back when it has gone past either end; true when it did.
bool KIVScroll::springBack() {
    const float x = m_menu->getPositionX();
    if (x > m_halfExtent) {
        moveToPreviousPage();
        return true;
    }
    if (x < lowestRowX()) {
        moveToNextPage();
        return true;
    }
    return false;
}

void KIVScroll::clearTouch() {
    m_delta = {};
    m_touchInside = false;
}
