// Hands touches to the handlers of the running scene.
//
// Two kinds of handler:
// - one-touch handlers (menus, strips) have a priority and a swallow flag;
//   they claim a touch by returning true from touchBegan, after which moved,
//   ended and cancelled for that touch go to them only while they hold it;
// - set-based handlers (layers) get the set of changed touches each phase.
// All one-touch handlers run before all set-based ones, in ascending priority;
// at equal priority the most recently registered runs first. A swallowing
// handler that claims a touch takes it away from every handler after it.
//
// Invariant: handlers added during a dispatch phase first hear the next phase;
// removed ones are skipped at once. A one-touch handler removed while it holds
// claimed touches first receives cancelled for each of them, so it never
// stays stuck tracking.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Touch.h"

namespace engine {

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch, Event* event) = 0;
    virtual void touchMoved(Touch* touch, Event* event) {}
    virtual void touchEnded(Touch* touch, Event* event) {}
    virtual void touchCancelled(Touch* touch, Event* event) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchList& touches, Event* event) {}
    virtual void touchesMoved(const TouchList& touches, Event* event) {}
    virtual void touchesEnded(const TouchList& touches, Event* event) {}
    virtual void touchesCancelled(const TouchList& touches, Event* event) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    /// Registers a one-touch handler. Registering one already present changes nothing.
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows);
    /// Registers a set-based handler.
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    /// Unregisters either kind (cancelling claimed touches of a one-touch handler).
    void removeDelegate(TargetedTouchDelegate* d) { removeKey(d); }
    void removeDelegate(StandardTouchDelegate* d) { removeKey(d); }
    void removeAllDelegates();
    bool hasDelegate(const TargetedTouchDelegate* d) const { return hasKey(d); }
    bool hasDelegate(const StandardTouchDelegate* d) const { return hasKey(d); }
    std::size_t delegateCount() const;

    /// While false (during scene transitions) no touch is delivered.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    /// Delivers one phase of the given touches.
    void dispatch(TouchPhase phase, const TouchList& touches);

private:
    struct Entry {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        Ref* owner = nullptr;  // the delegate as a Ref, retained while it is called
        int priority = 0;
        bool swallows = false;
        unsigned long order = 0;
        bool removed = false;
        std::vector<Touch*> claimed;  // retained
        const void* key() const { return targeted ? static_cast<const void*>(targeted) : standard; }
    };
    void insert(std::unique_ptr<Entry> e);
    void removeKey(const void* key);
    bool hasKey(const void* key) const;
    void flushPending();
    void dispatchTargeted(Entry& e, TouchPhase phase, Touch* t, bool& swallowed);

    std::vector<std::unique_ptr<Entry>> m_targeted;
    std::vector<std::unique_ptr<Entry>> m_standard;
    std::vector<std::unique_ptr<Entry>> m_pending;
    unsigned long m_order = 0;
    int m_depth = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
