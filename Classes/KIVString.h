// Text objects, object arrays and frame animations.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Array.h"

/// The engine's string object, with the toolkit's names.
class KIVString {
public:
    /// A new autoreleased string object of the printf-style formatting.
    static engine::String* stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static engine::String* string(const char* text);
    static const char* fetchstring(const engine::String* s) { return s ? s->c_str() : ""; }
    static void applystring(engine::String* s, const char* text) {
        if (s) s->setText(text ? text : "");
    }
};

/// The engine's object array. Owners hold it in a RefPtr for their lifetime.
class KIVArray : public engine::Array {
public:
    static KIVArray* create();
    /// Appends object, retained.
    void setObject(engine::Ref* object) { addObject(object); }
    /// A new autoreleased array of the null-terminated list; nullptr when the first is null.
    static KIVArray* setObjects(engine::Ref* first, ...);
    std::size_t fetchObjectCount() const { return count(); }
    engine::Ref* fetchObject(std::size_t index) const { return objectAtIndex(index); }
};

class KIVFrameAnimation {
public:
    /// A frame animation, one whole-texture frame per picture name in the
    /// array (string objects), delayPerFrame seconds each, played once and not
    /// going back to the first picture at the end. The caller runs it.
    static engine::FiniteTimeAction* applyFrame(float delayPerFrame, const KIVArray* frameNames);
};
