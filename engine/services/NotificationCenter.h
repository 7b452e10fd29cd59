// Named broadcasts between engine objects that do not know each other.
//
//   NotificationCenter::instance().addObserver(this,
//       callfuncO_selector(MyLayer::onForeground), "event_come_to_foreground");
//   NotificationCenter::instance().postNotification("event_come_to_foreground");
//   NotificationCenter::instance().removeAllObservers(this);  // before this dies
//
// WARNING: observers are not retained. A target must remove itself (say in
// its destructor or its exit) before it dies, or a later post calls a dead
// object.
//
// During a post, observers may remove themselves or others and add new ones:
// a removed observer that has not been called yet is skipped, and an
// observer added during the post first hears the next post.
//
// Thread safety: render thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Selectors.h"

namespace engine {

class NotificationCenter {
public:
    /// The one centre.
    static NotificationCenter& instance();

    /// Calls (target->*selector)(object) for every post of name whose object
    /// is filter; a null filter (default) hears every post of name. Adding the
    /// same target for the same name twice changes nothing.
    void addObserver(Ref* target, SelCallFuncO selector, const std::string& name, Ref* filter = nullptr);
    /// Removes target's observer of name, if any.
    void removeObserver(Ref* target, const std::string& name);
    /// Removes every observer of target; returns how many there were.
    int removeAllObservers(Ref* target);
    /// Calls the observers of name, in the order they were added, passing
    /// object (default null).
    void postNotification(const std::string& name, Ref* object = nullptr);

    /// True when target observes name.
    bool isObserving(Ref* target, const std::string& name) const;
    /// Number of observers of every name.
    size_t observerCount() const { return m_observers.size(); }

private:
    NotificationCenter() = default;

    struct Observer {
        unsigned long serial;  // identifies the entry while a post runs
        Ref* target;
        SelCallFuncO selector;
        std::string name;
        Ref* filter;
    };
    bool isLive(unsigned long serial) const;

    std::vector<Observer> m_observers;
    unsigned long m_nextSerial = 1;
};

}  // namespace engine
