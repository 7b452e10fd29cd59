#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/services/Log.h"

namespace engine {

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static ActionManager* m = new ActionManager();
    return *m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (const auto& e : m_entries) {
        if (!e->removed && e->action == action) {
            logAssert("ActionManager: action is already running");
            return;
        }
    }
    action->retain();
    target->retain();
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    m_entries.push_back(std::move(e));
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : m_entries)
        if (e->action == action) e->removed = true;
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : m_entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            e->removed = true;
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : m_entries)
        if (e->target == target) e->removed = true;
    compact();
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) e->removed = true;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : m_entries)
        if (!e->removed && e->target == target && e->action->getTag() == tag) return e->action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    unsigned n = 0;
    for (const auto& e : m_entries)
        if (!e->removed && e->target == target) ++n;
    return n;
}

void ActionManager::compact() {
    if (m_depth > 0) return;
    // Collect first: releasing a target may delete a node, whose destructor calls back in.
    std::vector<std::unique_ptr<Entry>> dead;
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    std::move(it, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(it, m_entries.end());
    ++m_depth;
    for (auto& e : dead) {
        e->action->release();
        e->target->release();
    }
    --m_depth;
    if (std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->removed; })) compact();
}

void ActionManager::update(float dt) {
    ++m_depth;
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = m_entries[i].get();
        if (e->removed || e->target->isSchedulerPaused()) continue;
        Action* a = e->action;
        a->step(dt);
        if (!e->removed && a->isDone()) {
            a->stop();
            e->removed = true;
        }
    }
    --m_depth;
    compact();
}

}  // namespace engine
