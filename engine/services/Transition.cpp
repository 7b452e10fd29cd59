#include "engine/services/Transition.h"

#include <algorithm>

#include "engine/services/Director.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/base/Log.h"
#include "engine/services/TouchDispatcher.h"

namespace engine {
namespace {
TransitionScene::Painter g_painter = nullptr;
}

TransitionScene* TransitionScene::create(int kind, float duration, Scene* scene) {
    if (kind < 0 || kind >= kTransitionKindCount) {
        log("TRANSITION: unknown kind %d, scene not shown", kind);
        return nullptr;
    }
    if (!scene) {
        log("TRANSITION: no scene to show");
        return nullptr;
    }
    auto* t = new TransitionScene();
    t->init();
    t->m_kind = static_cast<TransitionKind>(kind);
    t->m_duration = std::max(0.f, duration);
    t->m_in = scene;
    t->autorelease();
    return t;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::setPainter(Painter p) { g_painter = p; }

float TransitionScene::progress() const {
    if (m_duration <= 0) return 1.f;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_out && m_out->isRunning()) {
        m_out->onExitTransitionDidStart();
        m_out->onExit();
    }
    // After the old scene left: when it is a transition cut short, its
    // leaving turns input back on.
    TouchDispatcher::instance().setDispatchEvents(false);
    KeypadDispatcher::instance().setDispatchEvents(false);
    if (m_in && !m_in->isRunning()) m_in->onEnter();
    m_elapsed = 0;
    // A timed selector on the transition itself: it runs after the frame's
    // actions, like every other selector.
    schedule(schedule_selector(TransitionScene::finish), 0.f);
}

void TransitionScene::finish(float dt) {
    m_elapsed += dt;
    if (m_elapsed + 1e-6 < m_duration) return;
    unschedule(schedule_selector(TransitionScene::finish));
    Director::instance().replaceScene(m_in.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    TouchDispatcher::instance().setDispatchEvents(true);
    KeypadDispatcher::instance().setDispatchEvents(true);
    // The director tells the new scene it has fully entered once it takes the
    // stage; telling it here too would tell it twice.
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (m_out) m_out->cleanup();
    m_out = nullptr;
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (g_painter) {
        g_painter(*this, renderer, parentToWorld);
        return;
    }
    // Without a painter: the old scene for the first half, the new one after.
    Scene* shown = progress() < 0.5f && m_out ? m_out.get() : m_in.get();
    if (shown) shown->visit(renderer, parentToWorld);
}

}  // namespace engine
