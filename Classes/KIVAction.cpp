/*
 * Puts the engine's action factories behind KIV names and adds a set of canned node effects. Most
 * wrappers pass their arguments straight on; the exceptions clamp numbers, unpack a KIVArray or
 * open a variable argument list. KIVEntryAction() is the way into the effects: it takes a ready
 * shake from shake() or a motion from entry(), puts the delay in front where needed, and runs the
 * result on the node.
 */
#include "KIVAction.h"

#include <algorithm>
#include <cstdarg>

#include "KIVString.h"
#include "ReferenceFrame.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {
// A do-nothing interval: what a bare action or interval stands for.
std::vector<FiniteTimeAction*> actionsOf(const KIVArray* list) {
    // Keeps the list's order and silently skips entries that are not finite-time actions. A null
    // list gives an empty vector. The pointers are borrowed from the list.
    std::vector<FiniteTimeAction*> out;
    if (!list) return out;
    for (Ref* r : list->items())
        if (auto* a = dynamic_cast<FiniteTimeAction*>(r)) out.push_back(a);
    return out;
}
}  // namespace

Action* KIVAction::create() { return DelayTime::create(0); }
// A plain delay: it takes up d seconds and changes nothing on the node.
ActionInterval* KIVActionInterval::applyActionInterval(float d) { return DelayTime::create(d); }
// The To variants end at an absolute value, the By variants change the node relative to where it
// is when they start.
ActionInterval* KIVMoveTo::applyMove(float d, float x, float y) { return MoveTo::create(d, {x, y}); }
ActionInterval* KIVMoveBy::applyMove(float d, float dx, float dy) { return MoveBy::create(d, {dx, dy}); }
ActionInterval* KIVScaleTo::applyScale(float d, float s) { return ScaleTo::create(d, s); }
ActionInterval* KIVScaleTo::applyScale(float d, float sx, float sy) { return ScaleTo::create(d, sx, sy); }
ActionInterval* KIVScaleBy::applyScale(float d, float s) { return ScaleBy::create(d, s); }
ActionInterval* KIVScaleBy::applyScale(float d, float sx, float sy) { return ScaleBy::create(d, sx, sy); }
ActionInterval* KIVRotateTo::applyRotate(float d, float deg) { return RotateTo::create(d, deg); }
ActionInterval* KIVRotateBy::applyRotate(float d, float deg) { return RotateBy::create(d, deg); }
ActionInterval* KIVJumpTo::applyJump(float d, float x, float y, float h, int jumps) {
    // The clamp comes before the cast because a negative count would wrap to a huge unsigned one:
    // -1 would become 4294967295 jumps with a 32-bit unsigned.
    return JumpTo::create(d, {x, y}, h, static_cast<unsigned>(std::max(0, jumps)));
}
ActionInterval* KIVJumpBy::applyJump(float d, float dx, float dy, float h, int jumps) {
    return JumpBy::create(d, {dx, dy}, h, static_cast<unsigned>(std::max(0, jumps)));
}
ActionInterval* KIVFadeIn::applyFadeIn(float d) { return FadeIn::create(d); }
ActionInterval* KIVFadeOut::applyFadeOut(float d) { return FadeOut::create(d); }
ActionInterval* KIVFadeTo::applyFade(float d, float o) {
    // Clamped first, since converting a float outside the range of uint8_t is undefined. 300
    // becomes 255, -20 becomes 0, and a fraction is cut off, so 127.9 gives 127.
    return FadeTo::create(d, static_cast<uint8_t>(std::clamp(o, 0.f, 255.f)));
}
ActionInterval* KIVDelayTime::applyDelayTime(float s) { return DelayTime::create(s); }

// The arguments must end with nullptr, as that is the only mark of where the list stops. Each has
// to be a FiniteTimeAction pointer; the compiler checks only the first.
ActionInterval* KIVSequence::applySequence(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    // The result is held in a variable so that va_end() runs before the return, as every
    // va_start() requires.
    ActionInterval* a = Sequence::createWithVariableList(first, args);
    va_end(args);
    return a;
}
ActionInterval* KIVSequence::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return Sequence::createWithTwoActions(a, b);
}
ActionInterval* KIVSequence::applyWithArray(const KIVArray* actions) {
    return Sequence::createWithArray(actionsOf(actions));
}
// The caller has already started the list and must end it; this only reads from it.
ActionInterval* KIVSequence::applyWithVariableList(FiniteTimeAction* first, va_list rest) {
    return Sequence::createWithVariableList(first, rest);
}

// Takes its arguments like applySequence(), including the closing nullptr, but the actions run
// side by side and the whole lasts as long as the longest.
ActionInterval* KIVSpawn::applySpawn(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    ActionInterval* a = Spawn::createWithVariableList(first, args);
    va_end(args);
    return a;
}
ActionInterval* KIVSpawn::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return Spawn::createWithTwoActions(a, b);
}
ActionInterval* KIVSpawn::applyWithArray(const KIVArray* actions) { return Spawn::createWithArray(actionsOf(actions)); }
ActionInterval* KIVSpawn::applyWithVariableList(FiniteTimeAction* first, va_list rest) {
    return Spawn::createWithVariableList(first, rest);
}

// Returns a plain Action, unlike its neighbours: an endless action has no end for a sequence to
// wait on, so it does not fit where a FiniteTimeAction is expected. Run it on the node directly.
Action* KIVRepeatForever::applyRepeatForever(ActionInterval* a) { return RepeatForever::create(a); }
// Accepts any finite-time action, instant ones included, whereas the ease wrappers below need an
// interval whose time they can bend.
ActionInterval* KIVRepeat::applyRepeat(FiniteTimeAction* a, unsigned times) { return Repeat::create(a, times); }
ActionInterval* KIVEaseIn::applyEaseIn(ActionInterval* a, float rate) { return EaseIn::create(a, rate); }
ActionInterval* KIVEaseOut::applyEaseOut(ActionInterval* a, float rate) { return EaseOut::create(a, rate); }
ActionInterval* KIVEaseInOut::applyEaseInOut(ActionInterval* a, float rate) { return EaseInOut::create(a, rate); }
ActionInterval* KIVEaseBackIn::applyAction(ActionInterval* a) { return EaseBackIn::create(a); }
ActionInterval* KIVEaseBackOut::applyAction(ActionInterval* a) { return EaseBackOut::create(a); }
ActionInterval* KIVEaseBackInOut::applyAction(ActionInterval* a) { return EaseBackInOut::create(a); }
// The overload without p leaves the period to the engine's default.
ActionInterval* KIVEaseElastic::applyAction(ActionInterval* a) { return EaseElastic::create(a); }
ActionInterval* KIVEaseElastic::applyAction(ActionInterval* a, float p) { return EaseElastic::create(a, p); }
ActionInterval* KIVEaseElasticIn::applyAction(ActionInterval* a) { return EaseElasticIn::create(a); }
ActionInterval* KIVEaseElasticIn::applyAction(ActionInterval* a, float p) { return EaseElasticIn::create(a, p); }
// Gives the same result as applyAction(a, p) below.
ActionInterval* KIVEaseElasticOut::applyEaseElasticOut(ActionInterval* a, float p) {
    return EaseElasticOut::create(a, p);
}
ActionInterval* KIVEaseElasticOut::applyAction(ActionInterval* a) { return EaseElasticOut::create(a); }
ActionInterval* KIVEaseElasticOut::applyAction(ActionInterval* a, float p) { return EaseElasticOut::create(a, p); }
ActionInterval* KIVEaseElasticInOut::applyAction(ActionInterval* a) { return EaseElasticInOut::create(a); }
ActionInterval* KIVEaseElasticInOut::applyAction(ActionInterval* a, float p) {
    return EaseElasticInOut::create(a, p);
}
ActionInterval* KIVEaseBounce::applyAction(ActionInterval* a) { return EaseBounce::create(a); }
ActionInterval* KIVEaseBounceIn::applyAction(ActionInterval* a) { return EaseBounceIn::create(a); }
ActionInterval* KIVEaseBounceOut::applyAction(ActionInterval* a) { return EaseBounceOut::create(a); }
ActionInterval* KIVEaseBounceInOut::applyAction(ActionInterval* a) { return EaseBounceInOut::create(a); }
FiniteTimeAction* KIVHide::create() { return Hide::create(); }
FiniteTimeAction* KIVShow::create() { return Show::create(); }
FiniteTimeAction* KIVCallFunc::create(Ref* t, SelCallFunc m) { return CallFunc::create(t, m); }
FiniteTimeAction* KIVCallFuncN::create(Ref* t, SelCallFuncN m) { return CallFuncN::create(t, m); }
// d is handed on as a raw pointer, so whatever it points to has to live until the callback has
// run.
FiniteTimeAction* KIVCallFuncND::create(Ref* t, SelCallFuncND m, void* d) { return CallFuncND::create(t, m, d); }

// --- canned effects --------------------------------------------------------------

namespace {

// Shake offsets in reference units; step 4's vertical offset is h/1024
// points (0.75 units), handled below.
constexpr float kShake[16][2] = {{3, 3},  {0, -4}, {-5, 0}, {3, 0}, {3, 3},  {0, -5}, {-5, 0}, {3, 3},
                                 {0, -4}, {-5, 0}, {3, 3},  {3, 3}, {0, -4}, {-5, 0}, {3, 3},  {0, 0}};
// Sixteen steps of 0.03 s make every shake last 0.48 s after its delay.
constexpr float kShakeStep = 0.03f;  // seconds per step

// Each step goes to an offset from the starting point p0, not from the step before, so the offsets
// do not add up. The last row is {0, 0}, which brings the node back exactly to p0.
ActionInterval* shake(Node* node, float delay) {
    const Vec2 p0 = node->getPosition();
    // The delay is the first step here, which is why KIVEntryAction() does not put another one in
    // front of a shake.
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
    for (int i = 0; i < 16; ++i) {
        float x = p0.x + kShake[i][0] * ref::sx();
        // Index 3 is step 4: its vertical offset comes from the window height, 0.75 points at a
        // height of 768, and the table's 0 is not used.
        float y = i == 3 ? p0.y + ref::win().height / 1024.f : p0.y + kShake[i][1] * ref::sy();
        steps.push_back(MoveTo::create(kShakeStep, {x, y}));
    }
    return Sequence::createWithArray(steps);
}

// Whatever position and scale the node has at the call are taken as its resting state, so place it
// before asking for an entrance. Returns null for a number without a case here, shake among them.
ActionInterval* entry(Node* node, float duration, int effect) {
    const Vec2 p = node->getPosition();
    const Size win = ref::win();
    const float s = node->getScale();
    switch (effect) {
        case KIVEffectFromTop:
            // Moved at once, not when the action starts, so the node waits a full window height
            // away during the delay. At y 384 in a window 768 high it starts from 1152 and comes
            // down to 384.
            node->setPosition(p.x, p.y + win.height);
            return EaseBackOut::create(MoveTo::create(duration, p));
        case KIVEffectFromBottom:
            node->setPosition(p.x, p.y - win.height);
            return EaseBackOut::create(MoveTo::create(duration, p));
        case KIVEffectFromLeft:
            node->setPosition(p.x - win.width, p.y);
            return EaseBounceOut::create(MoveTo::create(duration, p));
        case KIVEffectFromRight:
            node->setPosition(p.x + win.width, p.y);
            return EaseBounceOut::create(MoveTo::create(duration, p));
        // Exits leave the node in place until the delay is over, then move it by one window size.
        // It stays out there: nothing here hides it, removes it or brings it back.
        case KIVEffectExitUp: return EaseBackIn::create(MoveBy::create(duration, {0, win.height}));
        case KIVEffectExitDown: return EaseBackIn::create(MoveBy::create(duration, {0, -win.height}));
        case KIVEffectExitLeft: return EaseBackIn::create(MoveBy::create(duration, {-win.width, 0}));
        case KIVEffectExitRight: return EaseBackIn::create(MoveBy::create(duration, {win.width, 0}));
        case KIVEffectPulse:
            // Swells to 1.2 times the scale read above and returns to it, half the duration each
            // way. The last step sets one factor on both axes, so this and the wobble suit evenly
            // scaled nodes.
            return Sequence::create(ScaleTo::create(duration / 2, s * 1.2f), ScaleTo::create(duration / 2, s), nullptr);
        case KIVEffectWobble:
            // Wide and flat, then narrow and tall, then back to rest: with a duration of 1 s the
            // steps take 0.25, 0.25 and 0.5 s.
            return Sequence::create(ScaleTo::create(duration / 4, s * 1.1f, s * 0.9f),
                                    ScaleTo::create(duration / 4, s * 0.9f, s * 1.1f),
                                    ScaleTo::create(duration / 2, s), nullptr);
        default: return nullptr;
    }
}

}  // namespace

// duration has no effect on a shake, whose length is fixed; delay applies to every effect.
void KIVActionEffects::KIVEntryAction(Node* node, float duration, float delay, int effect) {
    // Bad input returns before anything is stopped, so running actions go on. The upper bound
    // relies on KIVEffectWobble being the highest effect number; a new effect numbered above it
    // would be ignored until this changes.
    if (!node || effect < 0 || effect > KIVEffectWobble) return;
    // The position is read before running actions stop, so a shake started
    // during another one shakes around wherever the node stands now.
    ActionInterval* action = effect == KIVEffectShake ? shake(node, delay) : nullptr;
    // Clears earlier motions, so that two of them never pull at the node's position or scale
    // together. This also ends actions unrelated to the effects, such as an endless pulse.
    node->stopAllActions();
    if (!action) {
        ActionInterval* motion = entry(node, duration, effect);
        // A number in range but without a case in entry() ends here, with the node's earlier
        // actions already stopped.
        if (!motion) return;
        action = Sequence::create(DelayTime::create(delay), motion, nullptr);
    }
    node->runAction(action);
}
