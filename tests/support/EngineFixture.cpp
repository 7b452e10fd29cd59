/*
 * Gives tests a clean engine and plays the part of the platform: it hands out frames of fixed
 * length and feeds in touches and the back key. Touch points are turned into frame pixels and
 * enter through the shared GLView, so they take its normal input path. All state lives in the
 * director and view singletons, which is why they are reset both before and after each test.
 */
#include "support/EngineFixture.h"

#include <cmath>

#include "engine/services/KeypadDispatcher.h"

using namespace engine;

namespace testing_support {

void EngineFixture::SetUp() {
    Director::instance().reset();
    GLView::shared().reset();
    GLView::shared().setFrameSize(480, 320);
    // Frame and design size are equal here, so one design point is one frame pixel until a test
    // sets another frame size.
    GLView::shared().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    GLView::shared().setMultipleTouchEnabled(true);
    Director::instance().setOpenGLView(&GLView::shared());
}

void EngineFixture::TearDown() {
    GLView::shared().reset();
    Director::instance().reset();
}

void EngineFixture::step(int n) {
    for (int i = 0; i < n; ++i) Director::instance().runFrame(kFrameStep);
}

// Rounds because the float division can land just under a whole number, and truncating would lose
// a frame. 0.5 s gives 30 frames; 0.005 s is 0.3 of a frame and runs none.
void EngineFixture::advance(float seconds) { step(static_cast<int>(std::lround(seconds / kFrameStep))); }

void EngineFixture::runScene(Scene* scene) {
    Director::instance().runWithScene(scene);
    step(1);
}

namespace {
// Design point (y up) to frame pixel (y down).
void toFrame(Vec2 p, float& x, float& y) {
    // convertToUI flips y, then designToFrame scales. With a 320 high design, (100, 60) becomes
    // (100, 260), and in a 960x640 frame (200, 520). It reads the view at the time of the call, so
    // a changed frame size is respected.
    Vec2 view = Director::instance().convertToUI(p);
    Vec2 px = GLView::shared().designToFrame(view);
    x = px.x;
    y = px.y;
}
}  // namespace

void EngineFixture::touchBegin(Vec2 p, int id) {
    float x, y;
    toFrame(p, x, y);
    GLView::shared().handleTouchesBegin(1, &id, &x, &y);
}
void EngineFixture::touchMove(Vec2 p, int id) {
    float x, y;
    toFrame(p, x, y);
    GLView::shared().handleTouchesMove(1, &id, &x, &y);
}
void EngineFixture::touchEnd(Vec2 p, int id) {
    float x, y;
    toFrame(p, x, y);
    GLView::shared().handleTouchesEnd(1, &id, &x, &y);
}
void EngineFixture::touchCancel(Vec2 p, int id) {
    float x, y;
    toFrame(p, x, y);
    GLView::shared().handleTouchesCancel(1, &id, &x, &y);
}
// Both events arrive within the same frame. Whatever the tap sets off over time needs a step()
// afterwards.
void EngineFixture::tap(Vec2 p, int id) {
    touchBegin(p, id);
    touchEnd(p, id);
}
namespace {
enum class Phase { Began, Moved, Ended, Cancelled };
// Delivers all fingers in a single handler call, with entry i of the three arrays describing one
// finger. Calling touchBegin for each finger would make separate events instead.
void sendTouches(Phase phase, const std::vector<TouchAt>& touches) {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const TouchAt& t : touches) {
        float x, y;
        toFrame(t.point, x, y);
        ids.push_back(t.id);
        xs.push_back(x);
        ys.push_back(y);
    }
    const int n = int(ids.size());
    GLView& view = GLView::shared();
    switch (phase) {
        case Phase::Began: view.handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case Phase::Moved: view.handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
        case Phase::Ended: view.handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        case Phase::Cancelled: view.handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
    }
}
}  // namespace

void EngineFixture::touchesBegin(const std::vector<TouchAt>& t) { sendTouches(Phase::Began, t); }
void EngineFixture::touchesMove(const std::vector<TouchAt>& t) { sendTouches(Phase::Moved, t); }
void EngineFixture::touchesEnd(const std::vector<TouchAt>& t) { sendTouches(Phase::Ended, t); }
void EngineFixture::touchesCancel(const std::vector<TouchAt>& t) { sendTouches(Phase::Cancelled, t); }

// Goes straight to the keypad dispatcher, not through the view as touches do.
void EngineFixture::backKey() { KeypadDispatcher::instance().dispatchBack(); }

}  // namespace testing_support
