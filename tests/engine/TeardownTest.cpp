/*
 * Builds scenes crowded with nodes that run actions, timers and per-frame updates, then takes away
 * the whole scene or a single node and compares the counts held by the Scheduler and ActionManager
 * singletons with those read before. busyScene fills the tree through Busy::make, which starts the
 * work on a node as soon as it is created. Baselines are read first, so entries that don't belong
 * to these nodes cancel out of the comparison.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/services/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Outlives a single test, so the check for exactly zero also needs that no earlier test left a
// Busy behind.
int g_alive = 0;

// A node that counts its instances and keeps selectors and actions running.
class Busy : public Node {
public:
    static Busy* make(int i) {
        auto* b = createWith<Busy>();
        b->runAction(RepeatForever::create(MoveBy::create(1.f, {4, 0})));
        if (i % 2) b->runAction(RotateBy::create(5.f, 90));
        b->schedule(schedule_selector(Busy::tick), 0.1f);
        if (i % 3 == 0) b->scheduleUpdate();
        return b;
    }
    Busy() { ++g_alive; }
    ~Busy() override { --g_alive; }
    void tick(float) { ++ticks; }
    void tock(float) {}
    int ticks = 0;
};

class Teardown : public testing_support::EngineFixture {};

// Many nodes in a few groups, each group keeping a selector on one of its
// children's time too.
Scene* busyScene(int nodes) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 50 == 0) {
            group = Busy::make(i);
            layer->addChild(group);
        }
        Busy* b = Busy::make(i);
        group->addChild(b, i % 4, i);
        // True once per group, at its second child (i = 1, 51, 101 and so on). The group is the
        // target while b supplies the clock, so the entry has to go when either of them does.
        if (i % 50 == 1)
            Scheduler::instance().schedule(group, schedule_selector(Busy::tock), 0.2f, kRepeatForever, 0.f, b);
    }
    return scene;
}

TEST_F(Teardown, LeavingALargeSceneReleasesEveryNodeAndLeavesNoEntry) {
    const std::size_t timersBefore = Scheduler::instance().timerCount();
    const std::size_t updatesBefore = Scheduler::instance().updateCount();
    const std::size_t actionsBefore = ActionManager::instance().actionCount();
    runScene(busyScene(3000));
    step(30);
    EXPECT_GT(g_alive, 3000);
    // 3000 children and 60 groups have a tick timer each, and 60 tock timers come on top: 3120.
    EXPECT_GT(Scheduler::instance().timerCount(), timersBefore + 3000);
    EXPECT_GT(ActionManager::instance().actionCount(), actionsBefore + 3000);

    director().replaceScene(Scene::create());
    step(2);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(Scheduler::instance().timerCount(), timersBefore);
    EXPECT_EQ(Scheduler::instance().updateCount(), updatesBefore);
    EXPECT_EQ(ActionManager::instance().actionCount(), actionsBefore);
}

TEST_F(Teardown, RemovingOneNodeOfManyStopsOnlyItsOwnEntries) {
    Scene* scene = busyScene(400);
    runScene(scene);
    Node* layer = scene->getChildren().front();
    Node* group = layer->getChildren().front();
    Node* child = group->getChildByTag(1);  // the one whose time the group's extra selector keeps
    const std::size_t timers = Scheduler::instance().timerCount();
    const std::size_t actions = ActionManager::instance().actionCount();
    const unsigned childActions = child->numberOfRunningActions();
    // Tag 1 is odd, so this child runs both the endless move and the rotation; without a running
    // action the count check below would prove nothing.
    ASSERT_GT(childActions, 0u);

    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(Scheduler::instance().timerCount(), timers - 2);  // its own and the one on its clock
    EXPECT_EQ(ActionManager::instance().actionCount(), actions - childActions);
    EXPECT_TRUE(group->isScheduled(schedule_selector(Busy::tick)));

    // The others keep going.
    Busy* other = static_cast<Busy*>(group->getChildByTag(2));
    const int before = other->ticks;
    // Twelve frames make 0.2 s, twice the tick interval.
    step(12);
    EXPECT_GT(other->ticks, before);
}

}  // namespace
