/*
 * Keeps one entry per running action, linked from the start-order list, the action and its target,
 * so a lookup by node or action walks no global list. Removal has three stages: remove() marks and
 * unlinks the entry, releaseRemoved() drops its two references, and compact() frees the entry. The
 * last two wait while m_depth is above zero, which keeps the pointers of a running pass valid.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/base/Log.h"

namespace engine {

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static ActionManager* m = new ActionManager();
    return *m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->m_managerEntry) {
        logAssert("ActionManager: action is already running");
        return;
    }
    action->retain();
    target->retain();
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    action->m_managerEntry = e.get();
    target->m_actionEntries.push_back(e.get());
    ++m_live;
    m_entries.push_back(std::move(e));
    // Last, once the entry is fully linked, so that a start which removes this action or adds
    // another finds complete lists.
    action->startWithTarget(target);
}

void ActionManager::remove(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    ++m_dead;
    --m_live;
    e->action->m_managerEntry = nullptr;
    auto& list = e->target->m_actionEntries;
    list.erase(std::find(list.begin(), list.end(), e));
    // Only queued: releasing here could delete the node whose list the caller is still walking.
    m_unreleased.emplace_back(e->action, e->target);
}

void ActionManager::releaseRemoved() {
    if (m_depth > 0) return;
    // Releasing a target may delete a node, whose destructor calls back in:
    // whatever that removes is released by the next round.
    while (!m_unreleased.empty()) {
        std::vector<std::pair<Action*, Node*>> batch;
        batch.swap(m_unreleased);
        // Makes removals from a destructor queue up in m_unreleased instead of starting a nested
        // release.
        ++m_depth;
        for (auto& [action, target] : batch) {
            action->release();
            target->release();
        }
        --m_depth;
    }
}

std::vector<void*>& ActionManager::entriesOf(const Node* target) {
    return const_cast<Node*>(target)->m_actionEntries;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (action->m_managerEntry) remove(static_cast<Entry*>(action->m_managerEntry));
    compact(false);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (!target) return;
    for (void* p : entriesOf(target)) {
        auto* e = static_cast<Entry*>(p);
        if (e->action->getTag() == tag) {
            // Erases from the list being walked, so the loop has to end here; a second action with
            // the same tag stays.
            remove(e);
            break;
        }
    }
    compact(false);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target) return;
    auto& list = entriesOf(target);
    while (!list.empty()) remove(static_cast<Entry*>(list.back()));
    compact(false);
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) remove(e.get());
    compact(true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (const void* p : entriesOf(target)) {
        const auto* e = static_cast<const Entry*>(p);
        if (e->action->getTag() == tag) return e->action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return target ? static_cast<unsigned>(entriesOf(target).size()) : 0u;
}

// With 100 entries and always false, 82 dead ones stay (164 <= 164) and the 83rd triggers the
// walk.
void ActionManager::compact(bool always) {
    if (m_depth > 0) return;
    releaseRemoved();
    // The list itself only when worth a walk: after a pass, or once the dead
    // outnumber the live.
    if (m_dead == 0 || (!always && m_dead * 2 <= m_entries.size() + 64)) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::unique_ptr<Entry>& e) { return e->removed; }),
                    m_entries.end());
    m_dead = 0;
}

void ActionManager::update(float dt) {
    ++m_depth;
    // Fixed before the loop: an action started during the pass gets its first step in the next
    // one.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = m_entries[i].get();
        // The removed test comes first, because a dead entry still in the list may point to a
        // deleted node.
        if (e->removed || e->target->isSchedulerPaused()) continue;
        Action* a = e->action;
        a->step(dt);
        // The step itself may have removed the action, which then gets no stop() here.
        if (!e->removed && a->isDone()) {
            a->stop();
            remove(e);
        }
    }
    --m_depth;
    compact(true);  // once a frame
}

}  // namespace engine
