// Building and releasing a scene of 600 nodes: on its own, and through the
// director (the new scene enters, the old one leaves and is released); and
// leaving scenes of 600 to 9,600 busy nodes (actions and selectors on each),
// whose cost must grow with the scene, not with its square.
#include <benchmark/benchmark.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

using namespace engine;

namespace {

constexpr int kNodes = 600;

Scene* sceneOf(int nodes) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 50 == 0) {  // a few levels deep, as screens are
            group = Node::create();
            layer->addChild(group, i % 3);
        }
        Node* n = Node::create();
        n->setContentSize({32, 32});
        n->setPosition(float(i % 30) * 16, float(i / 30) * 16);
        n->setTag(i);
        group->addChild(n, i % 4);
    }
    return scene;
}

void BM_BuildAndReleaseAScene(benchmark::State& state) {
    Director::instance().reset();
    for (auto _ : state) {
        RefPtr<Scene> scene = sceneOf(kNodes);
        benchmark::DoNotOptimize(scene->getChildren().front()->getChildren().size());
        AutoreleasePool::instance().drain();
        scene = nullptr;  // the last reference: the whole tree goes
    }
}
BENCHMARK(BM_BuildAndReleaseAScene)->Unit(benchmark::kMicrosecond);

void BM_ReplaceWithANewScene(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    GLView::shared().setFrameSize(480, 320);
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    director.setOpenGLView(&GLView::shared());
    director.runWithScene(sceneOf(kNodes));
    director.runFrame(0);
    for (auto _ : state) {
        director.replaceScene(sceneOf(kNodes));
        director.runFrame(1.f / 60.f);  // enters the new one, releases the old one
    }
    director.reset();
}
BENCHMARK(BM_ReplaceWithANewScene)->Unit(benchmark::kMicrosecond);

class Busy : public Node {
public:
    void tick(float) {}
};

Scene* busySceneOf(int nodes) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 50 == 0) {
            group = Node::create();
            layer->addChild(group, i % 3);
        }
        Busy* n = createWith<Busy>();
        n->setPosition(float(i % 30) * 16, float(i / 30) * 16);
        n->runAction(RepeatForever::create(MoveBy::create(1.f, {4, 0})));
        n->runAction(RotateBy::create(5.f, 90));
        n->schedule(schedule_selector(Busy::tick), 0.25f);
        if (i % 4 == 0) n->scheduleUpdate();
        group->addChild(n, i % 4);
    }
    return scene;
}

// The frame in which the old scene leaves: its last step, then exit, clean-up
// of every node and release of the tree.
void BM_LeaveABusyScene(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    GLView::shared().setFrameSize(480, 320);
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    director.setOpenGLView(&GLView::shared());
    director.runWithScene(Scene::create());
    director.runFrame(0);
    for (auto _ : state) {
        state.PauseTiming();
        director.replaceScene(busySceneOf(static_cast<int>(state.range(0))));
        director.runFrame(1.f / 60.f);
        director.runFrame(1.f / 60.f);
        director.replaceScene(Scene::create());
        state.ResumeTiming();
        director.runFrame(1.f / 60.f);
    }
    director.reset();
}
// For comparison: a frame of the same scene that stays.
void BM_StepABusyScene(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    GLView::shared().setFrameSize(480, 320);
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    director.setOpenGLView(&GLView::shared());
    director.runWithScene(busySceneOf(static_cast<int>(state.range(0))));
    director.runFrame(0);
    for (auto _ : state) director.runFrame(1.f / 60.f);
    director.reset();
}
BENCHMARK(BM_StepABusyScene)->Arg(600)->Arg(2400)->Arg(9600)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LeaveABusyScene)->Arg(600)->Arg(2400)->Arg(9600)->Unit(benchmark::kMillisecond);

}  // namespace
