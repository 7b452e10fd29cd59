/*
 * Counts references and deletes an object when the last one goes, now or at the next drain.
 * Autoreleasing adds no reference: the pool takes over one the caller already has.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++m_refs; }

void Ref::release() {
    if (m_refs == 0) {
        logAssert("Ref: release of an object with no reference left");
        return;
    }
    if (--m_refs == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    // Destructors run below may autorelease more objects; after the swap these land in the emptied
    // m_objects, not in the vector being walked.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
