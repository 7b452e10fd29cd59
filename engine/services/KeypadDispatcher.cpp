/*
 * Passes back and menu key presses to the registered delegates in order. Removal only marks an
 * entry; compact() erases marked ones once no dispatch is running, so the indexes in dispatch()
 * stay valid while handlers add or remove delegates.
 */
#include "engine/services/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

KeypadDispatcher& KeypadDispatcher::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static KeypadDispatcher* d = new KeypadDispatcher();
    return *d;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
    if (!d || hasDelegate(d)) return;
    // Each entry has its own allocation, so the reference held in dispatch() survives when an
    // addition makes the vector grow.
    m_entries.push_back(std::make_unique<Entry>(Entry{d, false}));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
    for (auto& e : m_entries)
        if (e->delegate == d) e->removed = true;
    compact();
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : m_entries) e->removed = true;
    compact();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* d) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [d](const auto& e) { return !e->removed && e->delegate == d; });
}

std::size_t KeypadDispatcher::delegateCount() const {
    return std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->removed; });
}

void KeypadDispatcher::compact() {
    // A handler may dispatch again; only the outermost call, back at depth 0, erases.
    if (m_depth > 0) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->removed; }),
                    m_entries.end());
}

void KeypadDispatcher::dispatch(bool back) {
    if (!m_dispatchEvents) return;
    ++m_depth;
    // Taken before the loop, so entries appended by handlers wait for the next key.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.removed) continue;
        Ref* owner = dynamic_cast<Ref*>(e.delegate);
        // Keeps a delegate that is a Ref alive if its handler drops the last other reference.
        if (owner) owner->retain();
        if (back) e.delegate->keyBackClicked();
        else e.delegate->keyMenuClicked();
        if (owner) owner->release();
    }
    --m_depth;
    compact();
}

}  // namespace engine
