// Follow: keeps a node at the centre of the window by moving the target
// (usually a layer that holds it) the opposite way.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Each step puts the target at (window centre − followed node's position),
/// so a followed child of the target shows at the centre. Done when the
/// followed node leaves the running scene. The followed node is retained
/// while the action exists.
class Follow : public Action {
public:
    /// nullptr (with an assertion line) when followed is null.
    static Follow* create(Node* followed);
    bool initWithTarget(Node* followed);

    void step(float dt) override;
    bool isDone() const override;
    Follow* clone() const override;
    Node* getFollowedNode() const { return m_followed.get(); }

private:
    RefPtr<Node> m_followed;
};

}  // namespace engine
