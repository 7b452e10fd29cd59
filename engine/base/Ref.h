// Reference counting for every engine object.
//
// A new object starts with one reference. `create()` functions hand that
// reference to the autorelease pool, which drops it at the end of the frame;
// whoever wants to keep the object retains it (a parent retains its children,
// a RefPtr retains what it holds). Game code never deletes engine objects.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    /// Number of references held, the pool's included.
    unsigned referenceCount() const { return m_refs; }

private:
    unsigned m_refs = 1;
};

/// Objects whose release is deferred to the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    /// Releases every object added since the last drain. Objects autoreleased
    /// while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

/// Owning handle: retains what it holds, releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (m_p) m_p->release(); }

    RefPtr& operator=(T* p) { reset(p); return *this; }
    RefPtr& operator=(const RefPtr& o) { reset(o.m_p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept { std::swap(m_p, o.m_p); return *this; }

    /// Holds p instead (retaining it first, so p may be the current object).
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }

private:
    T* m_p = nullptr;
};

/// Allocates T, hands it to the pool and returns it, or nullptr when init()
/// reports failure. T must have `bool init()` (or use the overload with args).
template <class T, class... Args>
T* createWith(Args&&... args) {
    T* obj = new T();
    if (!obj->init(std::forward<Args>(args)...)) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
