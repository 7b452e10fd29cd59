/*
 * Provides autoreleased text objects and a list that retains each object on adding and releases it
 * on removal or destruction.
 */
#include "engine/core/Array.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    String* s = createWithFormatV(format, args);
    va_end(args);
    return s;
}

String* String::createWithFormatV(const char* format, va_list args) {
    va_list copy;
    // Measuring consumes an argument list, so it works on a copy and leaves args for the real
    // write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra byte is for the terminator: 5 characters need a size of 6, or the last would be
    // cut.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return create(text);
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

Ref* Array::objectAtIndex(std::size_t index) const {
    if (index >= m_items.size()) {
        logAssert("Array: index %zu out of range (count %zu)", index, m_items.size());
        return nullptr;
    }
    return m_items[index];
}

void Array::removeAllObjects() {
    // Emptied before the releases, so a destructor that looks at this array finds no dying objects
    // in it.
    std::vector<Ref*> items;
    items.swap(m_items);
    for (Ref* r : items) r->release();
}

}  // namespace engine
