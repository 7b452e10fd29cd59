/*
 * Carries out actions that take no time: their work is done in update(), which ignores its time
 * argument. Parameters are stored by create() and read again by clone() and reverse(), which build
 * new actions and leave the original as it was. The call-back classes share one update(), which
 * goes through the virtual execute(), so a variant changes only how the call is made.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/ActionSupport.h"
#include "engine/core/Node.h"

namespace engine {

using detail::autoreleased;

// --- visibility ----------------------------------------------------------------

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
Show* Show::clone() const { return create(); }
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
FiniteTimeAction* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
    // Depends on the state found at the time of the call, so running it twice restores the
    // visibility the node had.
    if (m_target) m_target->setVisible(!m_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A toggle undoes itself, so the reverse is the same as a clone.
FiniteTimeAction* ToggleVisibility::reverse() const { return create(); }

// --- place, remove, flip -------------------------------------------------------

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->m_position = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}
Place* Place::clone() const { return create(m_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->m_cleanup = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    // The action manager keeps the node alive until this step is over.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }

FlipX* FlipX::create(bool flip) {
    auto* a = new FlipX();
    a->m_flip = flip;
    return autoreleased(a);
}
void FlipX::update(float) {
    // The cast gives null both for a missing target and for a node that is not a FlipTarget, so
    // one test covers the two cases.
    if (auto* f = dynamic_cast<FlipTarget*>(m_target)) f->setFlipX(m_flip);
}
FlipX* FlipX::clone() const { return create(m_flip); }
// Sets the opposite value rather than restoring the earlier one: the reverse of FlipX(true) always
// leaves the picture unflipped, even if it was flipped before.
FiniteTimeAction* FlipX::reverse() const { return create(!m_flip); }

FlipY* FlipY::create(bool flip) {
    auto* a = new FlipY();
    a->m_flip = flip;
    return autoreleased(a);
}
void FlipY::update(float) {
    if (auto* f = dynamic_cast<FlipTarget*>(m_target)) f->setFlipY(m_flip);
}
FlipY* FlipY::clone() const { return create(m_flip); }
FiniteTimeAction* FlipY::reverse() const { return create(!m_flip); }

// --- call-backs ----------------------------------------------------------------

CallFunc* CallFunc::create(Ref* target, SelCallFunc selector) {
    auto* a = new CallFunc();
    a->m_callee = target;
    a->m_selector = selector;
    return autoreleased(a);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->m_function = std::move(fn);
    return autoreleased(a);
}

// The virtual call lets CallFuncN and CallFuncND inherit this update() and still pass their own
// arguments.
void CallFunc::update(float) { execute(); }

// The call-backs read everything they need into locals first: the call may
// stop and release the action that makes it.
void CallFunc::execute() {
    // A stored function takes precedence; the object and selector are used only when there is
    // none.
    if (m_function) {
        // A copy, not a reference: if the call releases this action, m_function goes with it,
        // while the copy keeps the captured values alive until the call returns.
        std::function<void()> fn = m_function;
        fn();
        return;
    }
    Ref* callee = m_callee;
    SelCallFunc sel = m_selector;
    // A null object or selector makes the action do nothing.
    if (callee && sel) (callee->*sel)();
}

CallFunc* CallFunc::clone() const {
    // Picks the overload by the same test as execute(), so the clone makes the same kind of call.
    return m_function ? create(m_function) : create(m_callee, m_selector);
}

CallFuncN* CallFuncN::create(Ref* target, SelCallFuncN selector) {
    auto* a = new CallFuncN();
    a->m_callee = target;
    a->m_selectorN = selector;
    return autoreleased(a);
}

void CallFuncN::execute() {
    Ref* callee = m_callee;
    SelCallFuncN sel = m_selectorN;
    // The node is read from the action just before the call, so a clone running on another node
    // passes that node.
    Node* node = m_target;
    if (callee && sel) (callee->*sel)(node);
}

CallFuncN* CallFuncN::clone() const { return create(m_callee, m_selectorN); }

CallFuncND* CallFuncND::create(Ref* target, SelCallFuncND selector, void* data) {
    auto* a = new CallFuncND();
    a->m_callee = target;
    a->m_selectorND = selector;
    a->m_data = data;
    return autoreleased(a);
}

void CallFuncND::execute() {
    Ref* callee = m_callee;
    SelCallFuncND sel = m_selectorND;
    Node* node = m_target;
    void* data = m_data;
    if (callee && sel) (callee->*sel)(node, data);
}

// Copies the data pointer only, so the original and its clones share what it points to, and that
// must outlive them all.
CallFuncND* CallFuncND::clone() const { return create(m_callee, m_selectorND, m_data); }

}  // namespace engine
