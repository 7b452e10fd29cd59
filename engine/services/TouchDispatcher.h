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
// removed ones are skipped at once. A handler removed while it follows touches
// (a one-touch handler holding claimed touches; a set-based handler that has
// heard touches that have not ended) first receives cancelled for them, so it
// never stays stuck tracking; this is how a layer switched off mid-touch, or
// covered by a pushed scene (it leaves the running scene), lets go. A touch
// cancelled for a handler never reaches that handler again, even when it
// registers again while the finger is still down: each follower hears a touch
// end or cancel exactly once.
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
        std::vector<Touch*> claimed;   // one-touch: the touches it holds, retained
        std::vector<Touch*> followed;  // set-based: touches heard and not ended, retained
        const void* key() const { return targeted ? static_cast<const void*>(targeted) : standard; }
    };
    void insert(std::unique_ptr<Entry> e);
    void removeKey(const void* key);
    bool hasKey(const void* key) const;
    void flushPending();
    void dispatchTargeted(Entry& e, TouchPhase phase, Touch* t, bool& swallowed);
    void dispatchStandard(Entry& e, TouchPhase phase, const TouchList& touches);
    bool wasCancelledFor(const void* key, const Touch* t) const;
    void forgetFinished(const TouchList& touches, bool followersToo);

    std::vector<std::unique_ptr<Entry>> m_targeted;
    std::vector<std::unique_ptr<Entry>> m_standard;
    std::vector<std::unique_ptr<Entry>> m_pending;
    // (handler, touch) pairs cancelled while the touch goes on; the touch is
    // retained until it ends.
    std::vector<std::pair<const void*, Touch*>> m_cancelledFor;
    unsigned long m_order = 0;
    int m_depth = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
