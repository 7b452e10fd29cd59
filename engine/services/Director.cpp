/*
 * Collects scene change requests in a single slot and carries them out once per frame, between the
 * updates and the drawing. The public scene calls only fill the slot, so a scene may ask for its
 * own replacement from an action or a selector and still be intact when the call returns. The
 * frame loop then edits the stack and sends the enter, exit and cleanup calls. Ending the game
 * goes by a separate flag that outranks the slot. The stack holds references, so a scene lives at
 * least as long as it is on it.
 */
#include "engine/services/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Renderer.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/GLView.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/services/Scheduler.h"
#include "engine/services/TouchDispatcher.h"
#include "engine/services/Transition.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes still alive at exit must find it in their destructors.
    static Director* d = new Director();
    return *d;
}

void Director::setOpenGLView(GLView* view) { m_view = view; }

// Until a view with a design size is attached, 480x320 stands in, so the conversions below also
// work without a view.
Size Director::getWinSize() const {
    if (m_view && m_view->hasDesignResolution()) return m_view->getDesignResolutionSize();
    return {480, 320};
}

// Flips y about the window height: at height 320 a view y of 100 becomes a GL y of 220, and
// convertToUI turns 220 back into 100.
Vec2 Director::convertToGL(const Vec2& view) const { return {view.x, getWinSize().height - view.y}; }
Vec2 Director::convertToUI(const Vec2& gl) const { return {gl.x, getWinSize().height - gl.y}; }

// --- scene requests ------------------------------------------------------------

void Director::request(Op op, Scene* scene) {
    // The last request of a frame wins; the one it overrides is released
    // here and never enters.
    m_pending.op = op;
    m_pending.scene = scene;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // Looks at the stack, not at the slot: two calls before the first frame both request a push,
    // and the second overrides the first.
    if (!m_stack.empty()) {
        replaceScene(scene);
        return;
    }
    request(Op::Push, scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene) request(Op::Replace, scene);
}
void Director::replaceAllScenes(Scene* scene) {
    if (scene) request(Op::ReplaceAll, scene);
}
void Director::pushScene(Scene* scene) {
    if (scene) request(Op::Push, scene);
}
void Director::popScene() { request(Op::Pop, nullptr); }
void Director::popToRootScene() { request(Op::PopToRoot, nullptr); }

void Director::exitAndCleanup(Scene* scene) {
    // A scene covered by a push has already had its onExit, so it gets the cleanup alone.
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::replaceTop(Scene* next) {
    // Keeps the old scene alive through the hand-over, since assigning to the top slot below drops
    // the stack's own reference.
    RefPtr<Scene> old = m_stack.empty() ? nullptr : m_stack.back();
    auto* transition = dynamic_cast<TransitionScene*>(next);
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    if (old) {
        if (transition) transition->setOutScene(old);  // the transition takes the old scene off
        else exitAndCleanup(old);
        // A transition cut short (by a plain replace or by another transition)
        // leaves its entered scene behind: it leaves too unless it is shown next.
        Scene* shown = transition ? transition->inScene() : next;
        if (oldTransition && oldTransition->inScene() != shown && oldTransition->inScene()->isRunning())
            exitAndCleanup(oldTransition->inScene());
        m_stack.back() = next;
    } else {
        m_stack.push_back(next);
    }
    // The next scene may already be running, entered by the transition it now follows; it must not
    // be entered twice. The finish call below goes to plain scenes only, because a transition has
    // just begun.
    if (!next->isRunning()) next->onEnter();
    if (!transition) next->onEnterTransitionDidFinish();
}

void Director::applyPending() {
    // An end request beats a pending scene change, which is dropped unentered.
    if (m_endRequested) {
        m_pending = {};
        while (!m_stack.empty()) {
            exitAndCleanup(m_stack.back());
            m_stack.pop_back();
        }
        m_endRequested = false;
        m_ended = true;
        return;
    }
    if (m_pending.op == Op::None) return;
    // The slot is emptied before any scene callback runs, so a request made from onEnter or onExit
    // is kept for the next frame instead of being wiped here.
    Pending p = std::move(m_pending);
    m_pending = {};
    switch (p.op) {
        case Op::None: break;
        case Op::Replace: replaceTop(p.scene); break;
        case Op::ReplaceAll:
            // Scenes below the top were frozen when covered: clean them up too.
            while (m_stack.size() > 1) {
                RefPtr<Scene> s = m_stack.front();
                m_stack.erase(m_stack.begin());
                exitAndCleanup(s);
            }
            replaceTop(p.scene);
            break;
        case Op::Push:
            // The covered scene exits without cleanup, so that it can be entered again when it is
            // popped back.
            if (!m_stack.empty() && m_stack.back()->isRunning()) m_stack.back()->onExit();
            m_stack.push_back(p.scene);
            p.scene->onEnter();
            p.scene->onEnterTransitionDidFinish();
            break;
        case Op::Pop:
        case Op::PopToRoot: {
            if (m_stack.empty()) break;
            // With three scenes, Pop keeps two and PopToRoot keeps one. With a single scene, Pop
            // keeps none, which ends the game in this same frame through the branch at the top.
            const std::size_t keep = p.op == Op::Pop ? m_stack.size() - 1 : 1;
            if (keep == 0) {
                m_endRequested = true;
                applyPending();
                break;
            }
            while (m_stack.size() > keep) {
                // The local reference lets the scene outlive its removal from the stack until its
                // exit and cleanup are done.
                RefPtr<Scene> s = m_stack.back();
                m_stack.pop_back();
                exitAndCleanup(s);
            }
            Scene* top = m_stack.back();
            // PopToRoot on a single scene removes nothing, and the scene, still running, is not
            // entered again.
            if (!top->isRunning()) {
                top->onEnter();
                top->onEnterTransitionDidFinish();
            }
            break;
        }
    }
}

// --- frame loop ----------------------------------------------------------------

void Director::stopAnimation() { m_animating = false; }

void Director::startAnimation() {
    // Only a real restart zeroes the next dt; calling this while the loop runs loses no time.
    if (!m_animating) m_zeroNextDt = true;
    m_animating = true;
}

void Director::runFrame(float dt) {
    if (!m_animating || m_ended) return;
    // The time spent stopped must not reach actions and timers as one big step, and a negative dt
    // must not run them backwards.
    if (m_zeroNextDt || dt < 0) dt = 0;
    m_zeroNextDt = false;
    TaskQueue::renderThread().runPending();
    if (!m_paused) {
        ActionManager::instance().update(dt);
        Scheduler::instance().update(dt);
    }
    // Runs even while paused, so a paused game can still change scenes. Coming before the drawing,
    // it makes the new scene visible in the frame that requested it.
    applyPending();
    drawScene();
    AutoreleasePool::instance().drain();
    ++m_frames;
    m_totalTime += dt;
}

void Director::drawScene() {
    if (!m_renderer) return;
    // The stack may be empty here, before the first scene or after the end; the overlay is drawn
    // all the same.
    if (Scene* s = getRunningScene()) s->visit(*m_renderer, AffineTransform::identity());
    if (m_overlay) m_overlay(*m_renderer);
}

void Director::reset() {
    // Scenes leave first, while the scheduler, actions and dispatchers still work; whatever they
    // leave registered is then removed wholesale. The view and the renderer stay attached.
    m_pending = {};
    while (!m_stack.empty()) {
        RefPtr<Scene> s = m_stack.back();
        m_stack.pop_back();
        exitAndCleanup(s);
    }
    Scheduler::instance().unscheduleAll();
    ActionManager::instance().removeAllActions();
    TouchDispatcher::instance().removeAllDelegates();
    TouchDispatcher::instance().setDispatchEvents(true);
    KeypadDispatcher::instance().removeAllDelegates();
    KeypadDispatcher::instance().setDispatchEvents(true);
    // Tasks already posted are run rather than dropped, and the pool is drained after them so that
    // objects they autorelease go too.
    TaskQueue::renderThread().runPending();
    AutoreleasePool::instance().drain();
    m_animating = true;
    m_zeroNextDt = false;
    m_paused = false;
    m_endRequested = false;
    m_ended = false;
    m_frames = 0;
    m_totalTime = 0;
}

}  // namespace engine
