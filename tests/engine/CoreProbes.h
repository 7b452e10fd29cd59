// Test-only nodes, scenes and actions that count what the core does to them.
//
// They stand in for real game nodes and actions, so the core's rules can be
// checked without any drawable node or action kind.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"

namespace probes {

/// What happened to one watched scene; outlives the scene itself.
struct Counts {
    int sceneEnters = 0;
    int sceneEntersFinished = 0;
    int sceneExits = 0;
    bool sceneDestroyed = false;
    int updates = 0;
    int ticks = 0;
    int touches = 0;
    int keys = 0;
    int draws = 0;
    bool layerDestroyed = false;
};

/// Counters that live as long as the test fixture holding the pool: scenes
/// torn down after the test body still write to them.
class CountsPool {
public:
    Counts& make() { return m_all.emplace_back(); }

private:
    std::deque<Counts> m_all;
};

/// A scene that counts its entering and leaving.
class CountingScene : public engine::Scene {
public:
    static CountingScene* make(Counts* counts) {
        auto* s = engine::createWith<CountingScene>();
        s->m_counts = counts;
        return s;
    }
    ~CountingScene() override { m_counts->sceneDestroyed = true; }
    void onEnter() override {
        Scene::onEnter();
        ++m_counts->sceneEnters;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++m_counts->sceneEntersFinished;
    }
    void onExit() override {
        Scene::onExit();
        ++m_counts->sceneExits;
    }

private:
    Counts* m_counts = nullptr;
};

/// A layer that hears touches and keys and counts its selectors and drawing.
class Watcher : public engine::Layer {
public:
    static Watcher* make(Counts* counts) {
        auto* w = engine::createWith<Watcher>();
        w->m_counts = counts;
        w->setTouchEnabled(true);
        w->setKeypadEnabled(true);
        return w;
    }
    ~Watcher() override { m_counts->layerDestroyed = true; }
    void update(float) override { ++m_counts->updates; }
    void tick(float) { ++m_counts->ticks; }
    void touchesBegan(const engine::TouchList&, engine::Event*) override { ++m_counts->touches; }
    void keyBackClicked() override { ++m_counts->keys; }
    void draw(engine::Renderer&, const engine::AffineTransform&) override { ++m_counts->draws; }

private:
    Counts* m_counts = nullptr;
};

/// A counting scene holding one watcher, which runs a per-frame update.
inline engine::Scene* watchedScene(Counts* counts, Watcher** watcher = nullptr) {
    auto* s = CountingScene::make(counts);
    auto* w = Watcher::make(counts);
    w->scheduleUpdate();
    s->addChild(w);
    if (watcher) *watcher = w;
    return s;
}

/// An interval action that writes down every update(t) it gets.
class Tracer : public engine::ActionInterval {
public:
    static Tracer* make(float duration, std::vector<std::string>* order = nullptr, std::string name = "") {
        auto* a = new Tracer();
        a->initWithDuration(duration);
        a->m_order = order;
        a->m_name = std::move(name);
        a->autorelease();
        return a;
    }
    void update(float t) override {
        updates.push_back(t);
        if (m_order) m_order->push_back(m_name);
        if (onUpdate) onUpdate(this);
    }
    Tracer* clone() const override { return make(m_duration, m_order, m_name); }

    std::vector<float> updates;
    std::function<void(Tracer*)> onUpdate;

private:
    std::vector<std::string>* m_order = nullptr;
    std::string m_name;
};

/// A renderer that draws nothing: attaching it makes the director visit the scene.
class NullRenderer : public engine::Renderer {
public:
    void drawTriangles(engine::Texture2D*, const engine::Vertex*, int, const engine::BlendFunc&) override {}
};

}  // namespace probes
