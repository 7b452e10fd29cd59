/*
 * Checks when scheduled selectors and per-frame updates run, and how much time they are told has
 * passed. Probe nodes record every call, the tests advance the game by fixed frames or by one
 * frame of a chosen length, and the recorded calls are compared with frame counts worked out by
 * hand. Hooks on the probes let a test schedule, unschedule or remove nodes from inside a running
 * callback, where the scheduler's own list changes under it. Further tests cover pausing, nodes
 * that are not yet in a running scene, and repeat counts with a delay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::kFrameStep;

namespace {

// A node whose selectors record the frames they ran in and the time they got.
class Probe : public Node {
public:
    // Several probes may share one order list, which then shows how their calls interleave;
    // without it only the times are kept. The list must outlive the probes' calls.
    static Probe* make(std::vector<std::string>* order = nullptr, std::string name = "") {
        auto* p = createWith<Probe>();
        p->m_order = order;
        p->m_label = std::move(name);
        return p;
    }

    void tick(float dt) { record(ticks, "tick", dt, onTick); }
    void tock(float dt) { record(tocks, "tock", dt, onTock); }
    void update(float dt) override { record(updates, "update", dt, onUpdate); }

    std::vector<float> ticks, tocks, updates;
    // Each hook is handed the probe it belongs to, so the lambdas need no captured pointer.
    std::function<void(Probe*)> onTick, onTock, onUpdate;

private:
    void record(std::vector<float>& calls, const char* what, float dt, const std::function<void(Probe*)>& hook) {
        // The call is stored before the hook runs, so a hook can tell from the list size which
        // call it is in.
        calls.push_back(dt);
        if (m_order) m_order->push_back(m_label + "." + what);
        // The hook comes last because it may remove this very node from its parent.
        if (hook) hook(this);
    }
    std::vector<std::string>* m_order = nullptr;
    std::string m_label;
};

const SelSchedule kTick = schedule_selector(Probe::tick);
const SelSchedule kTock = schedule_selector(Probe::tock);

struct SchedulerTest : testing_support::EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    // A probe in the running scene.
    Probe* addProbe(std::vector<std::string>* order = nullptr, std::string name = "") {
        // The scene owns the probe, so the returned pointer is good only while the probe stays in
        // the scene or something else retains it.
        Probe* p = Probe::make(order, std::move(name));
        scene->addChild(p);
        return p;
    }
    // Frames run until the probe's tick count reaches n (at most `limit`).
    int framesUntilTicks(Probe* p, std::size_t n, int limit = 1000) {
        int frames = 0;
        // The target n is a total, not a number of further calls. Asking for 1 and then for 2
        // therefore measures the wait for the first call and then the gap to the second. If the
        // calls never come, the result is the limit.
        while (p->ticks.size() < n && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
    Scene* scene = nullptr;
};

struct IntervalCase {
    float interval;
    int framesToFirstCall;  // at 1/60 s a frame
};

TEST_F(SchedulerTest, IntervalSelectorFirstFiresOneIntervalAfterScheduling) {
    const IntervalCase cases[] = {{kFrameStep, 1}, {0.1f, 6}, {0.5f, 30}, {1.f, 60}, {2.5f, 150}};
    for (const auto& c : cases) {
        Probe* p = addProbe();
        // At 1/60 s a frame, 0.1 s is 6 frames and 2.5 s is 150. The wait for the first call must
        // be as long as every later gap.
        p->schedule(kTick, c.interval);
        EXPECT_EQ(framesUntilTicks(p, 1), c.framesToFirstCall) << "interval " << c.interval;
        EXPECT_NEAR(p->ticks[0], c.interval, 1e-4) << "it gets the time since it was scheduled";
        EXPECT_EQ(framesUntilTicks(p, 2), c.framesToFirstCall) << "and then every interval";
        // Removed so that this case's probe does not go on ticking through the cases that follow.
        p->removeFromParent();
    }
}

TEST_F(SchedulerTest, DelayZeroMeansTheNextFrame) {
    Probe* once = addProbe();
    Probe* every = addProbe();
    once->scheduleOnce(kTick, 0);
    // Without an interval the selector runs in every frame, starting with the next one.
    every->schedule(kTick);
    step(1);
    EXPECT_EQ(once->ticks, std::vector<float>{kFrameStep});
    EXPECT_EQ(every->ticks, std::vector<float>{kFrameStep});
    step(5);
    EXPECT_EQ(once->ticks.size(), 1u) << "a once-selector runs once";
    EXPECT_EQ(every->ticks.size(), 6u);
    EXPECT_FALSE(once->isScheduled(kTick));
}

// Sixty float additions of 1/60 need not add up to exactly 1, so the comparison with the interval
// has to allow for rounding. Without that the call could slip to frame 61.
TEST_F(SchedulerTest, SixtyStepsOfASixtiethReachOneSecondExactlyOnce) {
    Probe* p = addProbe();
    p->schedule(kTick, 1.f);
    step(59);
    EXPECT_TRUE(p->ticks.empty());
    step(1);
    EXPECT_EQ(p->ticks.size(), 1u);
    step(59);
    EXPECT_EQ(p->ticks.size(), 1u);
    step(1);
    EXPECT_EQ(p->ticks.size(), 2u);
}

TEST_F(SchedulerTest, RemainderCarriesOverAndEachCallGetsTheTimeSinceTheLast) {
    // dt 0.7 against an interval of 1: the clock reads 0.7, 1.4 (call, 0.4 left), 1.1 (call,
    // 0.1 left), 0.8, 1.5 (call), 1.2 (call), 0.9, 1.6 (call), 1.3 (call), 1.0 (call).
    Probe* p = addProbe();
    p->schedule(kTick, 1.f);
    std::vector<int> callFrames;
    for (int frame = 1; frame <= 10; ++frame) {
        const std::size_t before = p->ticks.size();
        director().runFrame(0.7f);
        if (p->ticks.size() > before) callFrames.push_back(frame);
    }
    EXPECT_EQ(callFrames, (std::vector<int>{2, 3, 5, 6, 8, 9, 10}));
    // Each value is the real time since the previous call, not the interval: 1.4 where a frame
    // passed without a call, 0.7 where calls fell in consecutive frames.
    const float expected[] = {1.4f, 0.7f, 1.4f, 0.7f, 1.4f, 0.7f, 0.7f};
    ASSERT_EQ(p->ticks.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(p->ticks[i], expected[i], 1e-5) << "call " << i;
}

TEST_F(SchedulerTest, AtMostOneCallAFrameEvenWithAHugeStep) {
    Probe* p = addProbe();
    p->schedule(kTick, 0.1f);
    // This one frame spans ten intervals, yet gives a single call that is told the whole second.
    director().runFrame(1.f);
    ASSERT_EQ(p->ticks.size(), 1u);
    EXPECT_FLOAT_EQ(p->ticks[0], 1.f);
    // Whatever time is left over from the long frame, it must not come out as several calls within
    // one later frame.
    for (int i = 0; i < 20; ++i) {
        const std::size_t before = p->ticks.size();
        step(1);
        EXPECT_LE(p->ticks.size(), before + 1);
    }
}

TEST_F(SchedulerTest, SchedulingAScheduledSelectorAgainKeepsItsElapsedTime) {
    Probe* p = addProbe();
    p->schedule(kTick, 1.f);
    step(30);
    p->schedule(kTick, 1.f);   // again
    p->schedule(kTick, 0.2f);  // again with another interval: still the pending one
    // Half of the second had already passed, so 30 frames remain. The next gap of 60 shows that
    // the interval of 0.2 was not taken over either.
    EXPECT_EQ(framesUntilTicks(p, 1), 30);
    EXPECT_EQ(framesUntilTicks(p, 2), 60);
}

TEST_F(SchedulerTest, SelectorMayUnscheduleItselfScheduleOthersAndRemoveItsNode) {
    // Unscheduling itself: it is not called again.
    Probe* quitter = addProbe();
    quitter->onTick = [](Probe* p) { p->unschedule(kTick); };
    quitter->schedule(kTick);
    step(3);
    EXPECT_EQ(quitter->ticks.size(), 1u);

    // Scheduling another: the new one waits for the next frame.
    Probe* starter = addProbe();
    // The hook runs while timers are being processed, so the added selector must not be picked up
    // in that same pass.
    starter->onTick = [](Probe* p) { p->scheduleOnce(kTock, 0); };
    starter->scheduleOnce(kTick, 0);
    step(1);
    EXPECT_EQ(starter->ticks.size(), 1u);
    EXPECT_TRUE(starter->tocks.empty());
    step(1);
    EXPECT_EQ(starter->tocks.size(), 1u);

    // Removing its node with clean-up: the node's later selectors stop at once.
    Probe* leaver = addProbe();
    leaver->onTick = [](Probe* p) { p->removeFromParentAndCleanup(true); };
    leaver->schedule(kTick);
    leaver->schedule(kTock);
    // Removal from the scene would otherwise free the probe, and its recorded calls are still read
    // below.
    RefPtr<Probe> watch = leaver;
    step(3);
    EXPECT_EQ(leaver->ticks.size(), 1u);
    EXPECT_TRUE(leaver->tocks.empty()) << "scheduled after the one that removed it";
    // The count covers the whole scheduler, so it also shows that the two earlier probes left no
    // timer behind.
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimedSelectorsEachInSchedulingOrder) {
    std::vector<std::string> order;
    Probe* a = addProbe(&order, "a");
    Probe* b = addProbe(&order, "b");
    Probe* c = addProbe(&order, "c");
    a->schedule(kTick);
    b->scheduleUpdate();
    c->schedule(kTick);
    a->scheduleUpdate();
    b->schedule(kTock);
    step(1);
    // Updates come first although a's tick was scheduled before them. Within each group the order
    // of scheduling decides, so b's update precedes a's, and the order in which the nodes were
    // added plays no part.
    EXPECT_EQ(order, (std::vector<std::string>{"b.update", "a.update", "a.tick", "c.tick", "b.tock"}));
}

TEST_F(SchedulerTest, SelectorScheduledByAnUpdateWaitsForTheNextFrame) {
    Probe* p = addProbe();
    p->onUpdate = [](Probe* self) {
        // Schedules only during the first update; later updates must leave the two pending
        // selectors alone.
        if (self->updates.size() == 1) {
            self->scheduleOnce(kTick, 0);
            self->schedule(kTock, 0.5f);
        }
    };
    p->scheduleUpdate();
    step(1);
    EXPECT_TRUE(p->ticks.empty()) << "delay 0 means the next frame";
    step(1);
    EXPECT_EQ(p->ticks.size(), 1u);
    // The selectors were scheduled in frame 1, so half a second, or 30 frames, ends in frame 31.
    // These steps reach frame 30, the last one without a call.
    step(28);
    EXPECT_TRUE(p->tocks.empty()) << "one interval after scheduling, not a frame early";
    step(1);
    EXPECT_EQ(p->tocks.size(), 1u);
}

// Both nodes run for 15 frames, then the child alone for 60 more. That gives the child 75 updates
// and ticks at frames 30 and 60.
TEST_F(SchedulerTest, PausingANodeFreezesOnlyItsOwnSelectors) {
    Probe* parent = addProbe();
    Probe* child = Probe::make();
    parent->addChild(child);
    for (Probe* p : {parent, child}) {
        p->scheduleUpdate();
        p->schedule(kTick, 0.5f);
    }
    step(15);
    parent->pauseSchedulerAndActions();
    step(60);
    EXPECT_EQ(parent->updates.size(), 15u);
    EXPECT_TRUE(parent->ticks.empty());
    EXPECT_EQ(child->updates.size(), 75u) << "a child keeps running";
    EXPECT_EQ(child->ticks.size(), 2u);

    parent->resumeSchedulerAndActions();
    // The parent had used 15 of its 30 frames before the pause, so 15 remain. Its first tick is
    // told 0.5 s, with the paused second left out.
    EXPECT_EQ(framesUntilTicks(parent, 1), 15) << "the paused time does not count";
    EXPECT_NEAR(parent->ticks[0], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, SelectorsAddedToAPausedNodeWaitForItsResume) {
    Probe* p = addProbe();
    p->pauseSchedulerAndActions();
    p->scheduleUpdate();
    p->schedule(kTick);
    // A single call that falls due during the pause is put off, not lost.
    p->scheduleOnce(kTock, 0);
    step(10);
    EXPECT_TRUE(p->updates.empty());
    EXPECT_TRUE(p->ticks.empty());
    EXPECT_TRUE(p->tocks.empty());
    // Ten paused frames do not pile up: each selector runs once in the first frame after the
    // resume.
    p->resumeSchedulerAndActions();
    step(1);
    EXPECT_EQ(p->updates.size(), 1u);
    EXPECT_EQ(p->ticks.size(), 1u);
    EXPECT_EQ(p->tocks.size(), 1u);
}

TEST_F(SchedulerTest, SelectorsOfANodeNotYetRunningStartWhenItEnters) {
    // The node has no parent yet, so this handle is what keeps it alive through the 60 frames
    // before it enters the scene.
    RefPtr<Probe> p = Probe::make();
    p->scheduleUpdate();
    p->schedule(kTick, 0.5f);
    step(60);
    EXPECT_TRUE(p->updates.empty());
    EXPECT_TRUE(p->ticks.empty());
    scene->addChild(p);
    EXPECT_EQ(framesUntilTicks(p, 1), 30) << "its interval counts from entering";
    EXPECT_EQ(p->updates.size(), 30u);
}

// Repeat counts the calls after the first, so 0 means one call and 2 means three.
struct RepeatCase {
    unsigned repeat;
    float delay;
    std::vector<int> callFrames;  // within the first 120 frames
};

TEST_F(SchedulerTest, RepeatCountsCallOnceAfterTheDelayThenRepeatMoreTimes) {
    const RepeatCase cases[] = {
        {0, 0.5f, {30}},
        {2, 0.5f, {30, 36, 42}},
        {1, 0.f, {1, 6}},  // calls fall at delay + k·interval from scheduling
        {kRepeatForever, 1.5f, {90, 96, 102, 108, 114, 120}},
    };
    for (const auto& c : cases) {
        Probe* p = addProbe();
        // With interval 0.1 the calls are 6 frames apart: a delay of 0.5 s and repeat 2 give
        // frames 30, 36 and 42.
        p->schedule(kTick, 0.1f, c.repeat, c.delay);
        std::vector<int> frames;
        for (int frame = 1; frame <= 120; ++frame) {
            const std::size_t before = p->ticks.size();
            step(1);
            // A selector runs at most once a frame, so checking whether the list grew is enough to
            // catch each call.
            if (p->ticks.size() > before) frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.callFrames) << "repeat " << c.repeat;
        // A finite repeat must remove its own timer after the last call; only the endless one is
        // still scheduled after 120 frames.
        EXPECT_EQ(p->isScheduled(kTick), c.repeat == kRepeatForever);
        p->removeFromParent();
    }
}

}  // namespace
