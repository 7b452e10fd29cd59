// Hands the back and menu keys to every keypad-enabled layer of the running
// scene, in registration order. Safe against registration changes while a
// key is being dispatched: added handlers hear the next key, removed ones are
// skipped at once.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    static KeypadDispatcher& instance();
    void addDelegate(KeypadDelegate* d);
    void removeDelegate(KeypadDelegate* d);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* d) const;
    std::size_t delegateCount() const;
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    void dispatchBack() { dispatch(true); }
    void dispatchMenu() { dispatch(false); }

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    void dispatch(bool back);
    void compact();
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_depth = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
