/*
 * Steps the director through whole frames and checks the order of work inside a frame, when scene
 * requests take effect and what stops the loop. Probe nodes write words into the fixture's log or
 * counts into its counters, and the tests compare these after stepping. A scene request made
 * between steps is carried out during the next step, so the tests step once before they look at
 * the stack. Log and counters belong to the fixture, not to the scenes, so they can still be read
 * once a scene is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreProbes.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/Director.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace probes;
using testing_support::kFrameStep;

namespace {

using Log = std::vector<std::string>;

// An object that writes down when the pool lets it go.
class PoolMarker : public Ref {
public:
    // The log is borrowed and written to from the destructor, so it must outlive the marker.
    explicit PoolMarker(Log* log) : m_log(log) {}
    ~PoolMarker() override { m_log->push_back("drain"); }

private:
    Log* m_log;
};

// A node that writes down its update, its timer and its drawing.
class Actor : public Node {
public:
    // The log is set after construction, and update, timer and draw use it unchecked, so actors
    // have to be made here. Without a word, entering leaves no trace in the log.
    static Actor* make(Log* log, const char* onEnterWord = nullptr) {
        auto* a = createWith<Actor>();
        a->m_log = log;
        a->m_enterWord = onEnterWord;
        return a;
    }
    void update(float) override { m_log->push_back("update"); }
    // The marker goes into the pool in the middle of the frame, but its "drain" is logged only
    // when the pool releases it, which shows where the drain falls relative to drawing. With no
    // next scene set, no change is requested.
    void timer(float) {
        m_log->push_back("timer");
        if (next) Director::instance().replaceScene(next);
        (new PoolMarker(m_log))->autorelease();
    }
    void onEnter() override {
        Node::onEnter();
        if (m_enterWord) m_log->push_back(m_enterWord);
    }
    void draw(Renderer&, const AffineTransform&) override { m_log->push_back("draw"); }
    // Holds a reference, so the scene stays alive between being made and being requested by the
    // timer.
    RefPtr<Scene> next;

private:
    Log* m_log = nullptr;
    const char* m_enterWord = nullptr;
};

// Lets a table row name a scene request, which request() turns into the director call.
enum class Request { Replace, Push, ReplaceAll };

void request(Request r, Scene* s) {
    switch (r) {
        case Request::Replace: Director::instance().replaceScene(s); break;
        case Request::Push: Director::instance().pushScene(s); break;
        case Request::ReplaceAll: Director::instance().replaceAllScenes(s); break;
    }
}

struct DirectorTest : testing_support::EngineFixture {
    void TearDown() override {
        // The renderer is a member of this fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director().setRenderer(nullptr);
        EngineFixture::TearDown();
    }
    // Fires one tap and one back key at whatever handlers are registered.
    void tapAndBack() {
        tap({240, 160});
        backKey();
    }
    NullRenderer renderer;
    CountsPool counts;
    Log log;
};

// All the work is queued beforehand and happens in a single step. "draw" is logged once although
// both scenes hold an actor: the change comes before drawing, so just the new scene's actor draws.
TEST_F(DirectorTest, FrameRunsTasksActionsUpdatesTimersSceneChangeDrawingThenTheDrain) {
    Scene* first = Scene::create();
    Actor* actor = Actor::make(&log);
    first->addChild(actor);
    runScene(first);

    Scene* next = Scene::create();
    next->addChild(Actor::make(&log, "enter"));
    actor->next = next;
    actor->runAction(Tracer::make(1, &log, "action"));
    actor->scheduleUpdate();
    // A delay of 0 makes the timer due in the very next frame, the same one that runs the action
    // and the update.
    actor->scheduleOnce(schedule_selector(Actor::timer), 0);
    TaskQueue::renderThread().post([this] { log.push_back("task"); });
    director().setRenderer(&renderer);
    step(1);
    EXPECT_EQ(log, (Log{"task", "action", "update", "timer", "enter", "draw", "drain"}));
    EXPECT_EQ(director().getRunningScene(), next);
}

struct OverrideCase {
    const char* name;
    Request overridden, winner;
    // Depth after the frame, starting from one running scene. Replace then push gives 2: the
    // dropped replace leaves that scene in place and the push adds one.
    std::size_t stackSize;
};

// Both requests are made before a single step, so the second arrives while the first is still
// pending.
TEST_F(DirectorTest, LastSceneRequestOfAFrameWinsAndTheOverriddenSceneNeverEnters) {
    const OverrideCase cases[] = {
        {"replace then replace", Request::Replace, Request::Replace, 1},
        {"push then replace", Request::Push, Request::Replace, 1},
        {"replace then push", Request::Replace, Request::Push, 2},
        {"push then replace all", Request::Push, Request::ReplaceAll, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runScene(Scene::create());
        Counts& lost = counts.make();
        Counts& won = counts.make();
        request(c.overridden, watchedScene(&lost));
        request(c.winner, watchedScene(&won));
        step(1);
        EXPECT_EQ(lost.sceneEnters, 0);
        EXPECT_TRUE(lost.sceneDestroyed) << "released without entering";
        EXPECT_EQ(won.sceneEnters, 1);
        EXPECT_EQ(director().sceneStackSize(), c.stackSize);
        director().reset();  // before this case's counters go
    }
}

// The 1 s timer needs 60 frames: 31 run before the freeze and 28 after the pop, which makes 59 and
// no tick, then one more brings the first. Had the 120 covered frames counted, it would have
// ticked long before.
TEST_F(DirectorTest, PushedSceneFreezesTheOneBeneathUntilItIsOnTopAgain) {
    Counts& below = counts.make();
    Counts& above = counts.make();
    Watcher* w = nullptr;
    // w is filled in with the watcher inside the scene, so that the action and the timer can be
    // put on it.
    runScene(watchedScene(&below, &w));
    RefPtr<Tracer> action = Tracer::make(100);
    w->runAction(action);
    w->schedule(schedule_selector(Watcher::tick), 1.f);
    director().setRenderer(&renderer);
    step(30);

    director().pushScene(watchedScene(&above));
    step(1);  // the push takes effect at the end of this frame: 31 frames of the timer ran
    // A copy, not a reference, because the scene goes on changing its own counters.
    const Counts frozen = below;
    const std::size_t actionSteps = action->updates.size();
    step(120);
    tapAndBack();
    EXPECT_EQ(below.updates, frozen.updates);
    EXPECT_EQ(below.draws, frozen.draws);
    EXPECT_EQ(action->updates.size(), actionSteps);
    EXPECT_EQ(below.touches, 0);
    EXPECT_EQ(below.keys, 0);
    EXPECT_EQ(below.ticks, 0);
    EXPECT_EQ(above.touches, 1);
    EXPECT_EQ(above.keys, 1);

    director().popScene();
    step(1);  // the pop takes effect at the end of this frame
    EXPECT_TRUE(above.sceneDestroyed);
    EXPECT_EQ(below.updates, frozen.updates);
    step(28);
    EXPECT_EQ(below.ticks, 0) << "the timer keeps the time it had";
    step(1);
    EXPECT_EQ(below.ticks, 1);
    // 28 + 1 frames since the pop; the frame that carried out the pop gave the uncovered scene no
    // step.
    EXPECT_EQ(action->updates.size(), actionSteps + 29);
    tapAndBack();
    EXPECT_EQ(below.touches, 1);
    EXPECT_EQ(below.keys, 1);
}

TEST_F(DirectorTest, ReplacingAllScenesDestroysTheFrozenOnes) {
    Counts& root = counts.make();
    Counts& pushed = counts.make();
    Counts& last = counts.make();
    Watcher* w = nullptr;
    runScene(watchedScene(&root, &w));
    // Due after 6 frames, so the one frame before the push brings no tick, while a surviving timer
    // would tick about ten times in the 60 frames at the end.
    w->schedule(schedule_selector(Watcher::tick), 0.1f);
    director().pushScene(watchedScene(&pushed));
    step(1);
    director().replaceAllScenes(watchedScene(&last));
    step(1);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_EQ(last.sceneEnters, 1);
    EXPECT_TRUE(root.sceneDestroyed);
    EXPECT_TRUE(pushed.sceneDestroyed);
    step(60);
    EXPECT_EQ(root.ticks, 0) << "the frozen scene never ticks again";
    // The single update comes from the frame at whose end the push took effect.
    EXPECT_EQ(root.updates, 1);
}

// A step follows each push, because a second push in the same frame would override the first and
// leave a stack of 2 instead of 3.
TEST_F(DirectorTest, PopToRootLeavesOnlyTheRootRunning) {
    Counts& root = counts.make();
    Counts& second = counts.make();
    Counts& third = counts.make();
    runScene(watchedScene(&root));
    director().pushScene(watchedScene(&second));
    step(1);
    director().pushScene(watchedScene(&third));
    step(1);
    ASSERT_EQ(director().sceneStackSize(), 3u);
    director().popToRootScene();
    step(1);
    EXPECT_EQ(director().sceneStackSize(), 1u);
    EXPECT_TRUE(second.sceneDestroyed);
    EXPECT_TRUE(third.sceneDestroyed);
    EXPECT_EQ(root.sceneEnters, 2) << "entered at the start and again when uncovered";
    EXPECT_TRUE(director().getRunningScene()->isRunning());
    const int updates = root.updates;
    step(2);
    EXPECT_EQ(root.updates, updates + 2);
}

// The task posted while the loop is stopped stays queued and runs after the restart. The recorder
// then sees 0 first, so the time spent stopped does not reach the nodes as one large step.
TEST_F(DirectorTest, StoppedLoopRunsNoFrameAndRestartsWithAZeroStep) {
    class DtRecorder : public Node {
    public:
        void update(float dt) override { dts.push_back(dt); }
        std::vector<float> dts;
    };
    Scene* s = Scene::create();
    auto* r = createWith<DtRecorder>();
    s->addChild(r);
    runScene(s);
    r->scheduleUpdate();
    bool taskRan = false;
    director().stopAnimation();
    const uint64_t frames = director().frameCount();
    TaskQueue::renderThread().post([&taskRan] { taskRan = true; });
    step(10);
    EXPECT_EQ(director().frameCount(), frames);
    EXPECT_TRUE(r->dts.empty());
    EXPECT_FALSE(taskRan);

    director().startAnimation();
    step(2);
    EXPECT_TRUE(taskRan);
    EXPECT_EQ(r->dts, (std::vector<float>{0.f, kFrameStep}));
}

// Two scenes on the stack show that the covered one is released along with the running one. The
// frame count standing still over five more steps shows that the loop has stopped.
TEST_F(DirectorTest, EndReleasesEverySceneAndStopsTheLoop) {
    Counts& root = counts.make();
    Counts& pushed = counts.make();
    runScene(watchedScene(&root));
    director().pushScene(watchedScene(&pushed));
    step(1);
    director().end();
    step(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().sceneStackSize(), 0u);
    EXPECT_TRUE(root.sceneDestroyed);
    EXPECT_TRUE(pushed.sceneDestroyed);
    const uint64_t frames = director().frameCount();
    step(5);
    EXPECT_EQ(director().frameCount(), frames);
}

// With no scene beneath to uncover, the pop alone ends the game, with no call to end().
TEST_F(DirectorTest, PoppingTheLastSceneEndsTheGame) {
    Counts& only = counts.make();
    runScene(watchedScene(&only));
    director().popScene();
    step(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_TRUE(only.sceneDestroyed);
}

TEST_F(DirectorTest, TheOverlayIsDrawnOverTheSceneInFramesAndInALoneDrawing) {
    Scene* scene = Scene::create();
    scene->addChild(Actor::make(&log));
    runScene(scene);
    // Comparing addresses shows that the painter is handed the director's own renderer; another
    // one would log a different word and fail the comparison below.
    director().setOverlayPainter([this](Renderer& r) {
        log.push_back(&r == &renderer ? "overlay" : "overlay elsewhere");
    });
    director().setRenderer(&renderer);
    // Drops whatever was logged while the scene was started, so the expected words begin with the
    // step.
    log.clear();
    step(1);
    director().drawScene();  // as a screenshot draws
    // Leaves the last frame with the scene alone, and drops the lambda, which points at this
    // fixture.
    director().setOverlayPainter(nullptr);
    step(1);
    EXPECT_EQ(log, (Log{"draw", "overlay", "draw", "overlay", "draw"}));
}

}  // namespace
