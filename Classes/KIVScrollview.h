// Drag strips: a row of buttons the finger slides sideways, and the menu
// inside it that fires on a tap only.
//
// KIVScrollingMenu is a system menu (priority 0, not swallowing) that fires
// its item when the touch ENDS, and only after a short sideways travel, so a
// drag across the strip presses nothing.
//
// KIVScroll is a layer holding one KIVScrollingMenu of items in a row. It
// hears every touch before the menus (priority -150, not swallowing, takes
// every touch), drags the row with the finger inside its band, springs back
// when a lifted row has gone past either end and flings it on after a quick
// last move.
#pragma once

#include "engine/core/Array.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"

/// Sideways travel (points) from which a lifted touch no longer fires.
constexpr float kScrollTapTravel = 15.f;
/// Touch priority of a drag strip: it hears a touch before every menu.
constexpr int kScrollTouchPriority = -150;
/// Last-move delta (points) a lifted finger must exceed to fling the row.
constexpr float kScrollFlingDelta = 10.f;
/// The row carries on by this many times the last move after a fling.
constexpr float kScrollFlingFactor = 3.f;
/// Seconds of a spring-back and of a fling.
constexpr float kScrollSpringTime = 0.1f;
constexpr float kScrollFlingTime = 0.2f;
/// Seconds of resetPosition()'s move back to the start.
constexpr float kScrollResetTime = 0.001f;
/// Widening of each item (reference units) when the strip measures it.
constexpr float kScrollItemMargin = 10.f;

class KIVScrollingMenu : public engine::Menu {
public:
    /// A new autoreleased menu of the array's menu items, in array order.
    static KIVScrollingMenu* createWithArray(const engine::Array* items);
    const char* typeName() const override { return "KIVScrollingMenu"; }

    /// Selects the item under the touch (pressed picture) without firing it.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Remembers the latest sideways position; the selection follows the finger.
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    /// Unselects, waits again, then fires the selected item when the sideways
    /// travel was short; getposX/getposY take the end point just before.
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool isShortTravel() const;

    float m_beginX = 0;  // x of the tracked touch at begin, points
    float m_moveX = 0;   // x at its latest move (the begin x until it moves)
    float m_endX = 0;    // x where it ended
};

class KIVScroll : public engine::Layer {
public:
    /// A new autoreleased strip of the array's image menu items, laid out in a
    /// row `spacing` points apart, its menu at (half extent, position.y); the
    /// caller adds it to its layer. `direction` 1 is horizontal (the only
    /// kind; any other is logged and treated as 1). Null when items holds no
    /// menu item.
    static KIVScroll* create(const engine::Array* items, float spacing, engine::Vec2 position, int direction);
    bool initWithItems(const engine::Array* items, float spacing, engine::Vec2 position, int direction);
    const char* typeName() const override { return "KIVScroll"; }

    /// The strip's menu visible = not hidden (its touch stays as it is).
    void applyHidden(bool hidden);
    /// true: the menu is disabled and dragging stops; false: both back on.
    void touchOff(bool off);
    /// Sets only the touch-off flag (dragging stops or goes on; the menu stays as it is).
    void offScrolling(bool off);
    /// Moves the row back to its start position in 0.001 s.
    void resetPosition();
    /// Springs the row back so its left end meets the window's left edge (0.1 s).
    void moveToPreviousPage();
    /// Springs the row back so its right end meets the window's right edge
    /// (0.1 s); a row shorter than the window goes back to its start instead.
    void moveToNextPage();
    /// The number of items.
    int fetchCount() const { return m_count; }

    /// The row (a child of the strip).
    KIVScrollingMenu* fetchMenu() const { return m_menu; }
    /// Half the row's length, points: where the menu stands at the start.
    float fetchHalfExtent() const { return m_halfExtent; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int SlideDirection = 1;  // 1: horizontal

private:
    bool insideBand(engine::Vec2 p, float halfHeight) const;
    bool springBack();
    float lowestRowX() const;
    void moveRow(engine::Vec2 target, float duration, bool fling);
    void clearTouch();

    engine::Vec2 m_anchor;              // position given at creation, points
    float m_spacing = 0;                // points between items
    int m_count = 0;
    float m_itemWidth = 0;              // of the last item, window points (margin included)
    float m_itemHeight = 0;
    float m_halfExtent = 0;             // (count·item width + spacing·count)/2
    engine::Vec2 m_lastPoint;           // last touch point the row followed
    engine::Vec2 m_delta;               // last move: previous point − current point
    bool m_touchInside = false;         // the touch began inside the band
    bool m_touchOff = false;            // dragging switched off
    KIVScrollingMenu* m_menu = nullptr; // borrowed: a child of this strip
};
