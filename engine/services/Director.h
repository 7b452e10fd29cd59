// The director: the scene stack and the frame loop.
//
// Frame order of runFrame(dt):
//   1. run what other threads posted to the render thread, in order;
//   2. step actions, in the order they were started;
//   3. per-frame updates, then timed selectors, in the order scheduled;
//   4. apply the requested scene change: when several were requested in one
//      frame the last one wins and the others are released without entering;
//   5. draw (when a renderer is attached); drain the autorelease pool.
// Touch and key events are dispatched between frames.
//
// Scene changes: replace swaps the top scene only (the old one is cleaned
// up and released); push freezes the running scene beneath the new one (no
// drawing, selectors, actions, touches or keys) until it is popped back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace engine {

class Renderer;

class Director {
public:
    static Director& instance();

    // --- view ---------------------------------------------------------------
    /// The attached view, or nullptr before the platform attached one.
    class GLView* getOpenGLView() const { return m_view; }
    void setOpenGLView(class GLView* view);
    /// The window size in points: the design size once set (480x320).
    Size getWinSize() const;
    /// View point (y down) to GL point (y up), and back.
    Vec2 convertToGL(const Vec2& view) const;
    Vec2 convertToUI(const Vec2& gl) const;
    void setProjection2D() { m_projection2D = true; }
    /// Restores the GL defaults after the context was re-created.
    void setGLDefaultValues() { ++m_glDefaultsRestored; }
    int glDefaultsRestoredCount() const { return m_glDefaultsRestored; }

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    /// Replaces the whole stack: every scene in it is cleaned up and released.
    void replaceAllScenes(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    /// The scene on top of the stack (a transition while one runs).
    Scene* getRunningScene() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    std::size_t sceneStackSize() const { return m_stack.size(); }
    Scene* sceneAt(std::size_t i) const { return i < m_stack.size() ? m_stack[i].get() : nullptr; }
    bool hasPendingSceneChange() const { return m_pending.op != Op::None; }

    // --- frame loop ---------------------------------------------------------
    /// Runs one frame of dt seconds (nothing while the loop is stopped or ended).
    void runFrame(float dt);
    /// Stops the frame loop; after startAnimation the first dt is 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    /// Pauses selectors and actions; drawing goes on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    /// Ends the game: every scene is released at the next frame.
    void end() { m_endRequested = true; }
    bool hasEnded() const { return m_ended; }
    uint64_t frameCount() const { return m_frames; }
    double totalTime() const { return m_totalTime; }

    void setRenderer(Renderer* r) { m_renderer = r; }
    Renderer* getRenderer() const { return m_renderer; }
    /// Draws the running scene with the attached renderer, then the overlay.
    void drawScene();
    /// Drawn over the running scene at the end of every drawing, screenshots
    /// included (the host's debug views); empty by default. Kept by reset().
    void setOverlayPainter(std::function<void(Renderer&)> painter) { m_overlay = std::move(painter); }

    /// Back to a fresh director: scenes, selectors, actions, handlers and the
    /// autorelease pool are emptied (tests and shutdown).
    void reset();

private:
    enum class Op { None, Replace, ReplaceAll, Push, Pop, PopToRoot };
    struct Pending {
        Op op = Op::None;
        RefPtr<Scene> scene;
    };
    void request(Op op, Scene* scene);
    void applyPending();
    void exitAndCleanup(Scene* scene);
    void replaceTop(Scene* scene);

    class GLView* m_view = nullptr;
    std::vector<RefPtr<Scene>> m_stack;
    Pending m_pending;
    Renderer* m_renderer = nullptr;
    std::function<void(Renderer&)> m_overlay;
    bool m_animating = true;
    bool m_zeroNextDt = false;
    bool m_paused = false;
    bool m_endRequested = false;
    bool m_ended = false;
    bool m_projection2D = false;
    int m_glDefaultsRestored = 0;
    uint64_t m_frames = 0;
    double m_totalTime = 0;
};

}  // namespace engine
