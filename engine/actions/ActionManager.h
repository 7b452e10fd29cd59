// Runs every action, in the order the actions were started.
//
// The manager retains each running action and its target until the action
// is done or removed. Actions of a node that is not running or is paused do
// not advance. Removing actions while the manager steps is safe: removed
// actions are not stepped again and are released after the pass.
#pragma once

#include <memory>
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
    /// Steps every running action by dt seconds.
    void update(float dt);

private:
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        bool removed = false;
    };
    void compact();

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_depth = 0;
};

}  // namespace engine
