// Frame cost of a busy scene: 1,000 nodes that each move and spin forever,
// and 200 per-frame selectors. Reports the time of one Director::runFrame.
//
// NOTE: the move and the spin are stand-ins written here against the action
// base classes (a move-by that adds its share of the displacement each step,
// a rotate-by repeated forever), so the figure is the core's own stepping
// cost, whatever the real action kinds add on top.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

using namespace engine;

namespace {

constexpr int kNodes = 1000;
constexpr int kSelectors = 200;
constexpr float kFrame = 1.f / 60.f;

// Adds its share of `delta` each step, so moves stack.
class StackingMove : public ActionInterval {
public:
    static StackingMove* make(float duration, Vec2 delta) {
        auto* a = new StackingMove();
        a->initWithDuration(duration);
        a->m_delta = delta;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_done = 0;
    }
    void update(float t) override {
        m_target->setPosition(m_target->getPosition() + m_delta * (t - m_done));
        m_done = t;
    }
    StackingMove* clone() const override { return make(m_duration, m_delta); }

private:
    Vec2 m_delta;
    float m_done = 0;
};

class Spin : public ActionInterval {
public:
    static Spin* make(float duration, float degrees) {
        auto* a = new Spin();
        a->initWithDuration(duration);
        a->m_degrees = degrees;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_start = target->getRotation();
    }
    void update(float t) override { m_target->setRotation(m_start + m_degrees * t); }
    Spin* clone() const override { return make(m_duration, m_degrees); }

private:
    float m_degrees = 0, m_start = 0;
};

// Restarts its inner action whenever it ends, carrying the time left over.
class Forever : public Action {
public:
    static Forever* make(ActionInterval* inner) {
        auto* a = new Forever();
        a->m_inner = inner;
        a->autorelease();
        return a;
    }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_inner->startWithTarget(target);
    }
    void step(float dt) override {
        m_inner->step(dt);
        if (!m_inner->isDone()) return;
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        m_inner->step(over);
    }
    bool isDone() const override { return false; }
    Forever* clone() const override { return make(m_inner->clone()); }

private:
    RefPtr<ActionInterval> m_inner;
};

class Busy : public Node {
public:
    void work(float dt) { m_clock += dt; }

private:
    float m_clock = 0;
};

class NullRenderer : public Renderer {
public:
    void drawTriangles(Texture2D*, const Vertex*, int, const BlendFunc&) override {}
};

Scene* busyScene() {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kNodes; ++i) {
        auto* n = createWith<Busy>();
        n->setContentSize({20, 20});
        n->setPosition(float(i % 40) * 12, float(i / 40) * 12);
        layer->addChild(n, i % 5);
        n->runAction(StackingMove::make(1000, {50, 30}));
        n->runAction(Forever::make(Spin::make(1, 360)));
        if (i < kSelectors) n->schedule(schedule_selector(Busy::work));
    }
    return scene;
}

void BM_FrameOfABusyScene(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    GLView::shared().setFrameSize(480, 320);
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    director.setOpenGLView(&GLView::shared());
    NullRenderer renderer;
    director.setRenderer(state.range(0) ? &renderer : nullptr);
    director.runWithScene(busyScene());
    director.runFrame(kFrame);  // the scene enters
    for (auto _ : state) director.runFrame(kFrame);
    director.setRenderer(nullptr);
    director.reset();
}
BENCHMARK(BM_FrameOfABusyScene)->ArgName("visit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Leaving a busy scene: every node's actions and selectors stop and the tree
// is released, while the next (empty) scene enters.
void BM_ReplaceABusyScene(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    director.runWithScene(busyScene());
    director.runFrame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        director.replaceScene(busyScene());
        director.runFrame(kFrame);
        director.replaceScene(Scene::create());
        state.ResumeTiming();
        director.runFrame(kFrame);
    }
    director.reset();
}
BENCHMARK(BM_ReplaceABusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
