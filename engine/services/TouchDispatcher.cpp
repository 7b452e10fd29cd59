/*
 * Delivers each touch phase in two passes: touch by touch through the targeted entries, then
 * whatever was not swallowed as one batch to the standard entries. Handlers may register,
 * unregister or dispatch again from inside a callback, so while m_depth is above zero additions
 * wait in m_pending and removals only set a flag; the outermost dispatch applies both when it
 * ends. The claimed, followed and m_cancelledFor lists each hold one reference per touch they
 * store, and whoever takes a touch out of a list releases it or passes that reference on.
 */
#include "engine/services/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher& TouchDispatcher::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static TouchDispatcher* d = new TouchDispatcher();
    return *d;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows) {
    if (!d || hasKey(d)) return;
    auto e = std::make_unique<Entry>();
    e->targeted = d;
    // Null when the handler is not also a Ref; dispatch then calls it without holding a reference.
    e->owner = dynamic_cast<Ref*>(d);
    e->priority = priority;
    e->swallows = swallows;
    e->order = ++m_order;
    insert(std::move(e));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (!d || hasKey(d)) return;
    auto e = std::make_unique<Entry>();
    e->standard = d;
    e->owner = dynamic_cast<Ref*>(d);
    e->priority = priority;
    e->order = ++m_order;
    insert(std::move(e));
}

void TouchDispatcher::insert(std::unique_ptr<Entry> e) {
    // dispatch walks the lists by index and holds Entry references, so growing or sorting a list
    // now would shift entries under it.
    if (m_depth > 0) {
        m_pending.push_back(std::move(e));
        return;
    }
    auto& list = e->targeted ? m_targeted : m_standard;
    list.push_back(std::move(e));
    // Lower priority runs first and a higher order breaks ties: entries with (priority, order) of
    // (0, 1), (0, 2) and (-5, 3) run as 3, 2, 1.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
}

// Must run only at depth 0: it destroys removed entries, which a running dispatch may still refer
// to, and insert would otherwise park the waiting ones again.
void TouchDispatcher::flushPending() {
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    m_targeted.erase(std::remove_if(m_targeted.begin(), m_targeted.end(), dead), m_targeted.end());
    m_standard.erase(std::remove_if(m_standard.begin(), m_standard.end(), dead), m_standard.end());
    std::vector<std::unique_ptr<Entry>> pending;
    pending.swap(m_pending);
    for (auto& e : pending)
        if (!e->removed) insert(std::move(e));
}

bool TouchDispatcher::hasKey(const void* key) const {
    for (const auto* list : {&m_targeted, &m_standard, &m_pending})
        for (const auto& e : *list)
            if (!e->removed && e->key() == key) return true;
    return false;
}

void TouchDispatcher::removeKey(const void* key) {
    for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
        for (auto& e : *list) {
            if (e->removed || e->key() != key) continue;
            // Set before the callbacks, so a handler that unregisters again from inside one is
            // skipped, and hasKey already lets it register anew.
            e->removed = true;
            // Let the handler let go of what it tracks before it leaves.
            std::vector<Touch*> claimed;
            // Swapping moves the references to the local list, so each is released once. No
            // m_cancelledFor pair is needed here: a new registration starts with nothing claimed,
            // and dispatchTargeted drops later phases of unclaimed touches.
            claimed.swap(e->claimed);
            for (Touch* t : claimed) {
                e->targeted->touchCancelled(t, nullptr);
                t->release();
            }
            std::vector<Touch*> followed;
            followed.swap(e->followed);
            if (!followed.empty()) {
                // The pairs keep the references the follow list held.
                for (Touch* t : followed) m_cancelledFor.emplace_back(key, t);
                e->standard->touchesCancelled(followed, nullptr);
            }
        }
    }
    if (m_depth == 0) flushPending();
}

void TouchDispatcher::removeAllDelegates() {
    // Keys are copied first because removeKey can erase entries from the very lists being walked.
    std::vector<const void*> keys;
    for (const auto* list : {&m_targeted, &m_standard, &m_pending})
        for (const auto& e : *list)
            if (!e->removed) keys.push_back(e->key());
    for (const void* k : keys) removeKey(k);
    for (auto& [key, t] : m_cancelledFor) t->release();
    m_cancelledFor.clear();
}

std::size_t TouchDispatcher::delegateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_targeted, &m_standard, &m_pending})
        for (const auto& e : *list)
            if (!e->removed) ++n;
    return n;
}

void TouchDispatcher::dispatchTargeted(Entry& e, TouchPhase phase, Touch* t, bool& swallowed) {
    auto held = std::find(e.claimed.begin(), e.claimed.end(), t);
    if (phase == TouchPhase::Began) {
        // A handler that refuses the touch, or unregisters during the call, claims nothing, and
        // the touch goes on to the next handler.
        if (!e.targeted->touchBegan(t, nullptr) || e.removed) return;
        t->retain();
        e.claimed.push_back(t);
        swallowed = e.swallows;
        return;
    }
    if (held == e.claimed.end()) return;
    if (phase == TouchPhase::Moved) {
        e.targeted->touchMoved(t, nullptr);
    } else {
        // Let go before the call, so a handler removing itself is not cancelled twice.
        e.claimed.erase(held);
        if (phase == TouchPhase::Ended) e.targeted->touchEnded(t, nullptr);
        else e.targeted->touchCancelled(t, nullptr);
        t->release();
    }
    // Later phases of a claimed touch are swallowed as its start was, so handlers further down
    // don't get a move or an end without a beginning.
    swallowed = e.swallows;
}

bool TouchDispatcher::wasCancelledFor(const void* key, const Touch* t) const {
    // Matches on the handler's address rather than its Entry, so a pair still applies after the
    // handler registers again with a new Entry.
    for (const auto& [k, touch] : m_cancelledFor)
        if (k == key && touch == t) return true;
    return false;
}

void TouchDispatcher::dispatchStandard(Entry& e, TouchPhase phase, const TouchList& touches) {
    TouchList mine;
    // With touches A and B and a pair for this handler and A, it hears only B; if nothing is left
    // it is not called at all.
    for (Touch* t : touches)
        if (!wasCancelledFor(e.key(), t)) mine.push_back(t);
    if (mine.empty()) return;
    // Ended and cancelled touches are let go before the call, so a handler
    // removing itself in it is not cancelled for them too.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (Touch* t : mine) {
            auto it = std::find(e.followed.begin(), e.followed.end(), t);
            // A handler registered mid-touch may hear the end as its first phase, so there may be
            // nothing to let go.
            if (it == e.followed.end()) continue;
            e.followed.erase(it);
            t->release();
        }
    }
    switch (phase) {
        case TouchPhase::Began: e.standard->touchesBegan(mine, nullptr); break;
        case TouchPhase::Moved: e.standard->touchesMoved(mine, nullptr); break;
        case TouchPhase::Ended: e.standard->touchesEnded(mine, nullptr); break;
        case TouchPhase::Cancelled: e.standard->touchesCancelled(mine, nullptr); break;
    }
    // Heard, so followed from now on (unless it left during the call).
    if ((phase == TouchPhase::Began || phase == TouchPhase::Moved) && !e.removed) {
        for (Touch* t : mine) {
            // Each touch is retained once however many moves arrive. A handler added after the
            // touch began starts following at its first move.
            if (std::find(e.followed.begin(), e.followed.end(), t) != e.followed.end()) continue;
            t->retain();
            e.followed.push_back(t);
        }
    }
}

// A touch that ended or was cancelled is followed by nobody any more. With
// followersToo false (nobody heard the end) followers keep it, so they are
// cancelled for it when they leave, as claimers are.
void TouchDispatcher::forgetFinished(const TouchList& touches, bool followersToo) {
    for (Touch* t : touches) {
        for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
            if (!followersToo) break;
            for (auto& e : *list) {
                auto it = std::find(e->followed.begin(), e->followed.end(), t);
                if (it == e->followed.end()) continue;
                e->followed.erase(it);
                t->release();
            }
        }
        // Doesn't stop at the first match, since several handlers can have been cancelled for the
        // same touch.
        for (auto it = m_cancelledFor.begin(); it != m_cancelledFor.end();) {
            if (it->second != t) {
                ++it;
                continue;
            }
            it->second->release();
            it = m_cancelledFor.erase(it);
        }
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchList& touches) {
    if (touches.empty()) return;
    if (!m_dispatchEvents) {
        // Nobody hears it (a transition runs).
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetFinished(touches, false);
        return;
    }
    ++m_depth;
    TouchList remaining = touches;
    // Keeps every touch alive until the loops are done, even if handlers and the lists drop their
    // references along the way.
    for (Touch* t : remaining) t->retain();
    TouchList unswallowed;
    // The size holds for the whole pass, because additions are parked and removals only flagged
    // while m_depth is above zero.
    const std::size_t targeted = m_targeted.size();
    for (Touch* t : remaining) {
        bool swallowed = false;
        for (std::size_t i = 0; i < targeted && !swallowed; ++i) {
            Entry& e = *m_targeted[i];
            if (e.removed) continue;
            // A handler may drop the last outside reference to itself in its own callback; this
            // one keeps it alive until the call returns.
            if (e.owner) e.owner->retain();
            dispatchTargeted(e, phase, t, swallowed);
            if (e.owner) e.owner->release();
        }
        // If a swallowing menu claims A out of A and B, the standard handlers receive just B.
        if (!swallowed) unswallowed.push_back(t);
    }
    if (!unswallowed.empty()) {
        const std::size_t standard = m_standard.size();
        for (std::size_t i = 0; i < standard; ++i) {
            Entry& e = *m_standard[i];
            if (e.removed) continue;
            if (e.owner) e.owner->retain();
            dispatchStandard(e, phase, unswallowed);
            if (e.owner) e.owner->release();
        }
    }
    // Takes the full list, swallowed touches included, so no follower or cancelled pair outlives
    // its touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetFinished(remaining, true);
    for (Touch* t : remaining) t->release();
    if (--m_depth == 0) flushPending();
}

}  // namespace engine
