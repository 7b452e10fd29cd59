/*
 * Keeps the node tree: ownership and order of children, transforms, enter and exit calls, and
 * drawing. A parent holds one reference to each child, and the child points back without owning.
 * Adding or reordering only marks the list dirty; getChildren sorts it when next asked. m_running
 * decides whether a child added or removed gets its life-cycle calls at once. Actions and timers
 * live in shared managers keyed by node, which is why cleanup and the destructor must clear them
 * there.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cfloat>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Renderer.h"
#include "engine/base/Log.h"
#include "engine/services/Scheduler.h"

namespace engine {
namespace {
// Shared by all nodes and raised on each add or reorder, so siblings with equal z keep a definite
// order.
unsigned long g_arrival = 0;
}

Node* Node::create() { return createWith<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Nothing may keep calling a node that is gone.
    Scheduler::instance().unscheduleAllForTarget(this);
    ActionManager::instance().removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        // A child held elsewhere outlives this node, so its back pointer must be cleared before
        // the release.
        child->m_parent = nullptr;
        child->release();
    }
}

// --- children ----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, 0, child ? child->m_tag : kNodeTagInvalid); }
// Keeps the tag the child already has; a null child passes through to the full version, which
// reports it.
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->m_tag : kNodeTagInvalid); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logAssert("Node: addChild with a null child");
        return;
    }
    if (child->m_parent) {
        logAssert("Node: child already added to another parent");
        return;
    }
    child->retain();
    child->m_parent = this;
    child->m_z = z;
    child->m_tag = tag;
    child->m_arrival = ++g_arrival;
    m_children.push_back(child);
    m_childrenDirty = true;
    // The child is fully linked by now, so its onEnter can use its parent. Under a parent that is
    // not running it waits for that parent's onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child must be in m_children, which both callers ensure. Exit calls and cleanup run while it
// still has its parent, and the release comes last because it may free the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and timers stay with the managers.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(std::find(m_children.begin(), m_children.end(), child));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes only the first match in child order.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Rereads the list each round instead of iterating, so changes made by exit callbacks do no harm
// to the loop; taking from the back avoids shifting the rest.
void Node::removeAllChildren(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's release may destroy this node, so a caller that goes on using it must hold its
    // own reference.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) return;
    child->m_z = z;
    // A fresh number puts the child last among equals even when z is unchanged: with A and B both
    // at 0, reordering A gives B, A.
    child->m_arrival = ++g_arrival;
    m_childrenDirty = true;
}

void Node::setZOrder(int z) {
    // A z stored without a parent lasts only until addChild, which overwrites it, with 0 if none
    // is given.
    if (m_parent) m_parent->reorderChild(this, z);
    else m_z = z;
}

void Node::sortChildren() const {
    if (!m_childrenDirty) return;
    // Lower z first, then earlier arrival: (z 0, arrival 7), (z -1, arrival 9), (z 0, arrival 3)
    // become arrivals 9, 3, 7.
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_z != b->m_z ? a->m_z < b->m_z : a->m_arrival < b->m_arrival;
    });
    m_childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    // This is the live list, not a copy: adding or removing a child invalidates iterators into it.
    return m_children;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->m_tag == tag) return c;
    return nullptr;
}

void Node::setPosition(const Vec2& p) { m_position = p; }

// --- geometry ----------------------------------------------------------------

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

AffineTransform Node::nodeToParentTransform() const {
    // parent = position (+ anchor when ignored) + R·S·(p − anchor)
    const Vec2 ap = getAnchorPointInPoints();
    const float rad = degreesToRadians(m_rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * m_scaleX;
    // A rotation of 90 maps local (1, 0) to (0, -1), which is clockwise when y points up.
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 origin = m_ignoreAnchor ? m_position + ap : m_position;
    // Solves for the offset that puts the anchor on origin. Size 100x40, anchor (0.5, 0.5), scale
    // 2, position (200, 100): the offset is (100, 60), or (150, 80) when the anchor is ignored.
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    AffineTransform t = nodeToWorldTransform();
    // A scale of zero cannot be inverted; this far-off point makes hit tests against ordinary
    // rectangles miss.
    if (!t.invertible()) return {-FLT_MAX, -FLT_MAX};
    return t.inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    // In the parent's space and from the content size alone; children reaching outside it are not
    // counted.
    return nodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logAssert("Node: runAction with a null action");
        return nullptr;
    }
    ActionManager::instance().addAction(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::instance().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getActionByTag(tag, this); }
unsigned Node::numberOfRunningActions() const {
    return ActionManager::instance().numberOfRunningActionsInTarget(this);
}

// --- selectors ---------------------------------------------------------------

void Node::schedule(SelSchedule sel) { schedule(sel, 0.f, kRepeatForever, 0.f); }
// The interval is also the initial delay, whereas the version without an interval passes 0 for
// both.
void Node::schedule(SelSchedule sel, float interval) { schedule(sel, interval, kRepeatForever, interval); }
void Node::schedule(SelSchedule sel, float interval, unsigned repeat, float delay) {
    Scheduler::instance().schedule(this, sel, interval, repeat, delay);
}
void Node::scheduleOnce(SelSchedule sel, float delay) { schedule(sel, 0.f, 0, delay); }
void Node::unschedule(SelSchedule sel) { Scheduler::instance().unschedule(this, sel); }
void Node::unscheduleAllSelectors() { Scheduler::instance().unscheduleAllForTarget(this); }
bool Node::isScheduled(SelSchedule sel) const { return Scheduler::instance().isScheduled(this, sel); }
void Node::scheduleUpdate() { Scheduler::instance().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }

// Sets this node's flag only; children keep their own.
void Node::pauseSchedulerAndActions() { m_paused = true; }
void Node::resumeSchedulerAndActions() { m_paused = false; }

// --- life cycle --------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk so that a child added by a callback enters at once through addChild; the
    // m_running test below then keeps a child from entering twice.
    m_running = true;
    // Children may be added or removed by their own onEnter: walk a copy.
    std::vector<Node*> kids = getChildren();
    // The references keep the copied pointers valid if a callback removes a child; the m_parent
    // test then skips it.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->m_parent == this && !c->m_running) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->m_parent == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->m_parent == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit does not enter. A child removed meanwhile
    // gets its onExit from detachChild, which looks at the child's own flag.
    m_running = false;
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->m_parent == this && c->m_running) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // There is no parent test here, unlike the other walks, so a child detached meanwhile is
        // still cleaned up.
        c->cleanup();
        c->release();
    }
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    const AffineTransform world = parentToWorld * nodeToParentTransform();
    // Walked without a copy, so children must not be added or removed while drawing.
    const std::vector<Node*>& kids = getChildren();
    std::size_t i = 0;
    // Relies on the sorted order: children at z -1, 0 and 3 give -1, this node's own drawing, 0,
    // 3.
    for (; i < kids.size() && kids[i]->m_z < 0; ++i) kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
}

}  // namespace engine
