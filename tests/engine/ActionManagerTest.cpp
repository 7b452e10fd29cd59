/*
 * Checks when and in what order running actions are stepped: by start order, around a node's
 * pause, entry and removal, and against the scheduler's once-selectors. The tests start Tracer
 * actions on nodes, advance whole frames with step and read what the tracers logged. RefPtr
 * holders keep a tracer readable after its node has dropped it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Layer.h"
#include "CoreProbes.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::kFrameStep;
using probes::Tracer;

namespace {

// Its selector and an action's onUpdate append to one shared vector, so the vector shows which of
// the two came first. The vector is borrowed and must outlive the node's last call-back.
class Ticker : public Node {
public:
    static Ticker* make(std::vector<std::string>* order) {
        auto* t = createWith<Ticker>();
        t->m_order = order;
        return t;
    }
    void done(float) { m_order->push_back("selector"); }

private:
    std::vector<std::string>* m_order = nullptr;
};

struct ActionManagerTest : testing_support::EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    Scene* scene = nullptr;
};

// a and c share a node while b sits on another, so a, b, c shows one start order across nodes;
// stepping node by node would give a, c, b.
TEST_F(ActionManagerTest, ActionsStepInTheOrderTheyWereStarted) {
    std::vector<std::string> order;
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(Tracer::make(1, &order, "a"));
    second->runAction(Tracer::make(1, &order, "b"));
    first->runAction(Tracer::make(1, &order, "c"));
    step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

// No frame is spent on starting: the first update is (1/60) / 0.5 = 1/30, and the thirtieth
// reaches 1.
TEST_F(ActionManagerTest, FirstStepAlreadyAdvancesByTheFramesDt) {
    RefPtr<Tracer> a = Tracer::make(0.5f);
    addNode()->runAction(a);
    step(1);
    ASSERT_EQ(a->updates.size(), 1u);
    EXPECT_FLOAT_EQ(a->updates[0], kFrameStep / 0.5f);
    step(29);
    EXPECT_FLOAT_EQ(a->updates.back(), 1.f);
    EXPECT_EQ(a->updates.size(), 30u) << "half a second is thirty frames";
}

TEST_F(ActionManagerTest, ActionAndOnceSelectorOfOneDurationFinishInOneFrameActionFirst) {
    for (float duration : {0.5f, 1.f, 2.f, 3.f}) {
        std::vector<std::string> order;
        Ticker* t = Ticker::make(&order);
        scene->addChild(t);
        RefPtr<Tracer> a = Tracer::make(duration);
        a->onUpdate = [&order](Tracer* self) {
            if (self->updates.back() >= 1.f) order.push_back("action");
        };
        t->runAction(a);
        t->scheduleOnce(schedule_selector(Ticker::done), duration);
        int frames = 0;
        // Stops after the first frame that logs anything, so finding both entries proves they fell
        // in one frame. The cap ends a run where nothing fires; the longest duration, 3 s, takes
        // 180 frames.
        while (order.empty() && frames < 1000) {
            step(1);
            ++frames;
        }
        EXPECT_EQ(order, (std::vector<std::string>{"action", "selector"})) << "duration " << duration;
        EXPECT_EQ(t->numberOfRunningActions(), 0u);
        // order dies with this pass while the ticker still points to it, so the ticker leaves the
        // scene first.
        t->removeFromParent();
    }
}

TEST_F(ActionManagerTest, ZeroDurationActionCompletesInItsFirstStep) {
    RefPtr<Tracer> a = Tracer::make(0);
    Node* n = addNode();
    n->runAction(a);
    step(1);
    EXPECT_EQ(a->updates, std::vector<float>{1.f});
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// Time before entering is not made up: after 30 idle frames the first update is still one frame's
// worth, 1/60 of the one-second action.
TEST_F(ActionManagerTest, ActionOnANodeNotRunningWaitsUntilItEnters) {
    RefPtr<Node> n = Node::create();
    RefPtr<Tracer> a = Tracer::make(1);
    n->runAction(a);
    step(30);
    EXPECT_TRUE(a->updates.empty());
    scene->addChild(n);
    step(1);
    ASSERT_EQ(a->updates.size(), 1u);
    EXPECT_FLOAT_EQ(a->updates[0], kFrameStep);
}

// Pausing the parent freezes own at 10 updates and holds back added, yet the child reaches 10 + 20
// = 30. After the resume own goes on at 11/60, without the 20 paused frames.
TEST_F(ActionManagerTest, PausedNodeActionsWaitForItsResume) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    RefPtr<Tracer> own = Tracer::make(1);
    RefPtr<Tracer> childs = Tracer::make(1);
    parent->runAction(own);
    child->runAction(childs);
    step(10);
    parent->pauseSchedulerAndActions();
    RefPtr<Tracer> added = Tracer::make(1);
    parent->runAction(added);
    step(20);
    EXPECT_EQ(own->updates.size(), 10u);
    EXPECT_TRUE(added->updates.empty()) << "added while paused";
    EXPECT_EQ(childs->updates.size(), 30u) << "a child keeps running";
    parent->resumeSchedulerAndActions();
    step(1);
    EXPECT_FLOAT_EQ(own->updates.back(), 11 * kFrameStep);
    EXPECT_EQ(added->updates.size(), 1u);
}

// The start order is remover, later, leaver, leaversSibling. All removals fall in the first step,
// and the two steps after it show that nothing dropped comes back. Of the two nodes, n stays as
// the scene's one child.
TEST_F(ActionManagerTest, RemovingActionsAndNodesDuringAStepIsSafe) {
    Node* n = addNode();
    Node* other = addNode();
    RefPtr<Tracer> later = Tracer::make(1);
    RefPtr<Tracer> remover = Tracer::make(1);
    remover->onUpdate = [l = later.get()](Tracer* self) {
        l->getOriginalTarget()->stopAction(l);  // one further on in this pass
        self->getTarget()->stopAction(self);            // and itself
    };
    RefPtr<Tracer> leaver = Tracer::make(1);
    leaver->onUpdate = [](Tracer* self) { self->getTarget()->removeFromParentAndCleanup(true); };
    RefPtr<Tracer> leaversSibling = Tracer::make(1);
    n->runAction(remover);
    other->runAction(later);
    other->runAction(leaver);
    other->runAction(leaversSibling);
    step(3);
    EXPECT_EQ(remover->updates.size(), 1u);
    EXPECT_TRUE(later->updates.empty());
    EXPECT_EQ(leaver->updates.size(), 1u);
    EXPECT_TRUE(leaversSibling->updates.empty()) << "its node was cleaned up before its turn";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

}  // namespace
