/*
 * Builds the autoreleased strings, object arrays and picture-by-picture animations that callers
 * use without deleting them.
 */
#include "KIVString.h"

#include <cstdarg>

#include "engine/actions/Animate.h"
#include "engine/core/Animation.h"

using namespace engine;

String* KIVString::stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    String* s = String::createWithFormatV(format, args);
    va_end(args);
    return s;
}

String* KIVString::string(const char* text) { return String::create(text ? text : ""); }

KIVArray* KIVArray::create() {
    auto* a = new KIVArray();
    a->autorelease();
    return a;
}

KIVArray* KIVArray::setObjects(Ref* first, ...) {
    if (!first) return nullptr;
    KIVArray* a = create();
    a->addObject(first);
    va_list args;
    // Arguments are read until a null Ref* turns up, so the caller must end the list with one; a
    // null in the middle drops everything after it.
    va_start(args, first);
    while (Ref* r = va_arg(args, Ref*)) a->addObject(r);
    va_end(args);
    return a;
}

FiniteTimeAction* KIVFrameAnimation::applyFrame(float delayPerFrame, const KIVArray* frameNames) {
    Animation* animation = Animation::create();
    animation->setDelayPerUnit(delayPerFrame);
    animation->setRestoreOriginalFrame(false);
    if (frameNames) {
        // Entries that are not String objects are skipped, and a null array leaves the animation
        // without frames.
        for (Ref* r : frameNames->items())
            if (auto* name = dynamic_cast<String*>(r)) animation->addSpriteFrameWithFileName(name->text());
    }
    return Animate::create(animation->toAnimateFrames());
}
