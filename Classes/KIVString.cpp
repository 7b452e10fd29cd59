#include "KIVString.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/actions/Animate.h"
#include "engine/core/Animation.h"

using namespace engine;

String* KIVString::stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return String::create(text);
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
        for (Ref* r : frameNames->items())
            if (auto* name = dynamic_cast<String*>(r)) animation->addSpriteFrameWithFileName(name->text());
    }
    return Animate::create(animation->toAnimateFrames());
}
