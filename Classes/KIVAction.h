// Action wrappers: each returns a new engine action and nothing else, and
// canned entry and shake effects.
#pragma once

#include <cstdarg>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Selectors.h"

namespace engine {
// Forward declarations are enough for types met through pointers alone; code that calls their
// members has to include the full headers.
class MenuItem;
class Menu;
class Sprite;
}  // namespace engine
class KIVArray;

struct KIVAction { static engine::Action* create(); };
struct KIVActionInterval { static engine::ActionInterval* applyActionInterval(float duration); };
struct KIVMoveTo { static engine::ActionInterval* applyMove(float duration, float x, float y); };
struct KIVMoveBy { static engine::ActionInterval* applyMove(float duration, float dx, float dy); };
// The argument count picks the form: after the duration, one number scales both axes alike and two
// set x and y apart, as in applyScale(0.5f, 2, 1).
struct KIVScaleTo {
    static engine::ActionInterval* applyScale(float duration, float scale);
    static engine::ActionInterval* applyScale(float duration, float scaleX, float scaleY);
};
struct KIVScaleBy {
    static engine::ActionInterval* applyScale(float duration, float scale);
    static engine::ActionInterval* applyScale(float duration, float scaleX, float scaleY);
};
struct KIVRotateTo { static engine::ActionInterval* applyRotate(float duration, float degrees); };
struct KIVRotateBy { static engine::ActionInterval* applyRotate(float duration, float degrees); };
struct KIVJumpTo { static engine::ActionInterval* applyJump(float duration, float x, float y, float height, int jumps); };
struct KIVJumpBy {
    static engine::ActionInterval* applyJump(float duration, float dx, float dy, float height, int jumps);
};
struct KIVFadeIn { static engine::ActionInterval* applyFadeIn(float duration); };
struct KIVFadeOut { static engine::ActionInterval* applyFadeOut(float duration); };
struct KIVFadeTo { static engine::ActionInterval* applyFade(float duration, float opacity); };
struct KIVDelayTime { static engine::ActionInterval* applyDelayTime(float seconds); };
// The compiler cannot check the variadic tail, so the end marker has to be a real null pointer:
// applySequence(a, b, nullptr). A bare 0 travels as an int, which need not have a pointer's size.
struct KIVSequence {
    /// The actions of a list ended by a null, one after another.
    static engine::ActionInterval* applySequence(engine::FiniteTimeAction* first, ...);
    // Both actions are named parameters, so this form takes no closing null and the compiler
    // checks both types.
    static engine::ActionInterval* applyWithTwoActions(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b);
    static engine::ActionInterval* applyWithArray(const KIVArray* actions);
    // The first action stands apart because va_start needs a named parameter before the dots, so
    // rest begins at the second. The caller runs va_start before this call and va_end after it,
    // and reads nothing more from rest in between.
    static engine::ActionInterval* applyWithVariableList(engine::FiniteTimeAction* first, va_list rest);
};
struct KIVSpawn {
    /// The actions of a list ended by a null, run together.
    static engine::ActionInterval* applySpawn(engine::FiniteTimeAction* first, ...);
    static engine::ActionInterval* applyWithTwoActions(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b);
    static engine::ActionInterval* applyWithArray(const KIVArray* actions);
    static engine::ActionInterval* applyWithVariableList(engine::FiniteTimeAction* first, va_list rest);
};
// The result is typed as a plain Action, unlike that of KIVRepeat, so it does not fit where these
// wrappers ask for a FiniteTimeAction or an ActionInterval.
struct KIVRepeatForever { static engine::Action* applyRepeatForever(engine::ActionInterval* action); };
// The count is unsigned: a negative number converts silently, and -1 becomes 4294967295 where
// unsigned has 32 bits.
struct KIVRepeat { static engine::ActionInterval* applyRepeat(engine::FiniteTimeAction* action, unsigned times); };
// Easing takes an ActionInterval, so the FiniteTimeAction results of KIVHide, KIVShow and the
// KIVCallFunc family do not fit here without a cast.
struct KIVEaseIn { static engine::ActionInterval* applyEaseIn(engine::ActionInterval* a, float rate); };
struct KIVEaseOut { static engine::ActionInterval* applyEaseOut(engine::ActionInterval* a, float rate); };
struct KIVEaseInOut { static engine::ActionInterval* applyEaseInOut(engine::ActionInterval* a, float rate); };
struct KIVEaseBackIn { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseBackOut { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseBackInOut { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseElastic {
    static engine::ActionInterval* applyAction(engine::ActionInterval* a);
    static engine::ActionInterval* applyAction(engine::ActionInterval* a, float period);
};
struct KIVEaseElasticIn {
    static engine::ActionInterval* applyAction(engine::ActionInterval* a);
    static engine::ActionInterval* applyAction(engine::ActionInterval* a, float period);
};
struct KIVEaseElasticOut {
    static engine::ActionInterval* applyEaseElasticOut(engine::ActionInterval* a, float period);
    static engine::ActionInterval* applyAction(engine::ActionInterval* a);
    static engine::ActionInterval* applyAction(engine::ActionInterval* a, float period);
};
struct KIVEaseElasticInOut {
    static engine::ActionInterval* applyAction(engine::ActionInterval* a);
    static engine::ActionInterval* applyAction(engine::ActionInterval* a, float period);
};
struct KIVEaseBounce { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseBounceIn { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseBounceOut { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVEaseBounceInOut { static engine::ActionInterval* applyAction(engine::ActionInterval* a); };
struct KIVHide { static engine::FiniteTimeAction* create(); };
struct KIVShow { static engine::FiniteTimeAction* create(); };
struct KIVCallFunc { static engine::FiniteTimeAction* create(engine::Ref* target, engine::SelCallFunc member); };
struct KIVCallFuncN { static engine::FiniteTimeAction* create(engine::Ref* target, engine::SelCallFuncN member); };
struct KIVCallFuncND {
    // The data pointer carries no type or size, so the member called has to cast it back to the
    // type that was passed in, and what it points to must still exist when the action fires.
    static engine::FiniteTimeAction* create(engine::Ref* target, engine::SelCallFuncND member, void* data);
};

/// Kinds of KIVActionEffects::KIVEntryAction.
enum ActionEffects {
    // The values count up from 0, which makes KIVEffectShake 9 and KIVEffectWobble 10. Callers may
    // pass them as plain ints, so a new kind belongs at the end, where it renumbers nothing.
    KIVEffectFromTop = 0,
    KIVEffectFromBottom,
    KIVEffectFromLeft,
    KIVEffectFromRight,
    KIVEffectExitUp,
    KIVEffectExitDown,
    KIVEffectExitLeft,
    KIVEffectExitRight,
    KIVEffectPulse,
    KIVEffectShake,
    KIVEffectWobble,
};

class KIVActionEffects {
public:
    /// Runs a canned effect on the node after delay seconds. The shake
    /// (kind 9) ignores duration: 16 steps of 0.03 s around where the node
    /// stands now. Kinds above 10 do nothing.
    static void KIVEntryAction(engine::Node* node, float duration, float delay, int effect);
    // With three arguments the number in the middle is the delay, not the duration: (node, 2,
    // KIVEffectPulse) waits 2 s and passes a duration of 0.
    static void KIVEntryAction(engine::Node* node, float delay, int effect) { KIVEntryAction(node, 0, delay, effect); }
    // The second argument is an int kind, so a fraction meant as a delay is cut to a kind: 0.5f
    // becomes 0, KIVEffectFromTop.
    static void KIVEntryAction(engine::Node* node, int effect) { KIVEntryAction(node, 0, 0, effect); }
};
