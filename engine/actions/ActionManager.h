// Runs every action, in the order the actions were started.
//
// The manager retains each running action and its target until the action
// is done or removed. Actions of a node that is not running or is paused do
// not advance. Removing actions while the manager steps is safe: removed
// actions are not stepped again and are released after the pass.
// Each target and each action knows its own entries; removed entries are released
// at once (after the pass while stepping) but the list is compacted only
// after a pass or once the dead outnumber the live, so stopping one node's
// actions costs the same however many actions the scene runs.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& instance();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    /// Running actions of every target.
    std::size_t actionCount() const { return m_live; }
    /// Steps every running action by dt seconds.
    void update(float dt);

private:
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        bool removed = false;
    };
    void remove(Entry* e);
    void releaseRemoved();
    void compact(bool always);

    static std::vector<void*>& entriesOf(const Node* target);

    std::vector<std::unique_ptr<Entry>> m_entries;  // in start order
    std::size_t m_live = 0;
    std::vector<std::pair<Action*, Node*>> m_unreleased;  // removed, not released yet
    std::size_t m_dead = 0;
    int m_depth = 0;
};

}  // namespace engine
