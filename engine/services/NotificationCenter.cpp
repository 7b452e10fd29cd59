/*
 * Keeps a list of observers and calls the matching ones when a name is posted. A target and name
 * together appear at most once, and entries stay in the order they were added because removal
 * closes gaps without reordering. An entry gets its serial from a rising counter, which lets a
 * running post tell whether an entry it copied is still registered.
 */
#include "engine/services/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter centre;
    return centre;
}

void NotificationCenter::addObserver(Ref* target, SelCallFuncO selector, const std::string& name, Ref* filter) {
    if (!target || !selector) {
        logAssert("NOTIFICATION: observer of '%s' without target or selector", name.c_str());
        return;
    }
    // Filter and selector are not compared: a second add with another of either is dropped and the
    // first entry stays.
    if (isObserving(target, name)) return;
    m_observers.push_back(Observer{m_nextSerial++, target, selector, name, filter});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.target == target && o.name == name; }),
                      m_observers.end());
}

int NotificationCenter::removeAllObservers(Ref* target) {
    size_t before = m_observers.size();
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.target == target; }),
                      m_observers.end());
    return static_cast<int>(before - m_observers.size());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Invariant: the snapshot fixes who may hear this post; each entry is
    // looked up again before its call, so removals during the post hold.
    std::vector<Observer> hearers;
    for (const Observer& o : m_observers)
        if (o.name == name && (!o.filter || o.filter == object)) hearers.push_back(o);
    // Walks the copy because a callback may add or remove observers and so move the entries of
    // m_observers. An entry removed and added again has a new serial, so its old copy is skipped.
    for (const Observer& o : hearers)
        if (isLive(o.serial)) (o.target->*o.selector)(object);
}

bool NotificationCenter::isObserving(Ref* target, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const Observer& o) { return o.target == target && o.name == name; });
}

bool NotificationCenter::isLive(unsigned long serial) const {
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const Observer& o) { return o.serial == serial; });
}

}  // namespace engine
