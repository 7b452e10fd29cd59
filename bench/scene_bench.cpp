// Building and releasing a scene of 600 nodes: on its own, and through the
// director (the new scene enters, the old one leaves and is released).
#include <benchmark/benchmark.h>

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

}  // namespace
