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
    if (m_depth > 0) {
        m_pending.push_back(std::move(e));
        return;
    }
    auto& list = e->targeted ? m_targeted : m_standard;
    list.push_back(std::move(e));
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
}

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
            e->removed = true;
            // Let the handler let go of what it tracks before it leaves.
            std::vector<Touch*> claimed;
            claimed.swap(e->claimed);
            for (Touch* t : claimed) {
                e->targeted->touchCancelled(t, nullptr);
                t->release();
            }
        }
    }
    if (m_depth == 0) flushPending();
}

void TouchDispatcher::removeAllDelegates() {
    std::vector<const void*> keys;
    for (const auto* list : {&m_targeted, &m_standard, &m_pending})
        for (const auto& e : *list)
            if (!e->removed) keys.push_back(e->key());
    for (const void* k : keys) removeKey(k);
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
    swallowed = e.swallows;
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchList& touches) {
    if (!m_dispatchEvents || touches.empty()) return;
    ++m_depth;
    TouchList remaining = touches;
    for (Touch* t : remaining) t->retain();
    TouchList unswallowed;
    const std::size_t targeted = m_targeted.size();
    for (Touch* t : remaining) {
        bool swallowed = false;
        for (std::size_t i = 0; i < targeted && !swallowed; ++i) {
            Entry& e = *m_targeted[i];
            if (e.removed) continue;
            if (e.owner) e.owner->retain();
            dispatchTargeted(e, phase, t, swallowed);
            if (e.owner) e.owner->release();
        }
        if (!swallowed) unswallowed.push_back(t);
    }
    if (!unswallowed.empty()) {
        const std::size_t standard = m_standard.size();
        for (std::size_t i = 0; i < standard; ++i) {
            Entry& e = *m_standard[i];
            if (e.removed) continue;
            if (e.owner) e.owner->retain();
            switch (phase) {
                case TouchPhase::Began: e.standard->touchesBegan(unswallowed, nullptr); break;
                case TouchPhase::Moved: e.standard->touchesMoved(unswallowed, nullptr); break;
                case TouchPhase::Ended: e.standard->touchesEnded(unswallowed, nullptr); break;
                case TouchPhase::Cancelled: e.standard->touchesCancelled(unswallowed, nullptr); break;
            }
            if (e.owner) e.owner->release();
        }
    }
    for (Touch* t : remaining) t->release();
    if (--m_depth == 0) flushPending();
}

}  // namespace engine
