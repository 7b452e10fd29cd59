/*
 * Checks how the view fits the 480x320 design into frames of other sizes and how raw touches reach
 * handlers. The tests feed touches in frame pixels to the shared view, which converts them to
 * design points and passes them through the touch dispatcher to the fixture's listener. The
 * listener keeps what it hears in order, and the tests compare that list. Touch pixels count y
 * downwards and design points count it upwards, so expected heights are flipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/services/TouchDispatcher.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Values copied out of a touch, so that they stay as they were at that phase when later ones
// arrive.
struct Heard {
    std::string phase;
    int id;
    Vec2 location, previous;  // design points, y up
};

// A set-based handler that keeps every touch it hears.
class Listener : public StandardTouchDelegate {
public:
    void touchesBegan(const TouchList& ts, Event*) override { keep("began", ts); }
    void touchesMoved(const TouchList& ts, Event*) override { keep("moved", ts); }
    void touchesEnded(const TouchList& ts, Event*) override { keep("ended", ts); }
    void touchesCancelled(const TouchList& ts, Event*) override { keep("cancelled", ts); }
    std::vector<Heard> heard;

private:
    // Adds one entry for each touch, so a single call with two touches gives two entries.
    void keep(const char* phase, const TouchList& ts) {
        for (Touch* t : ts) heard.push_back({phase, t->getID(), t->getLocation(), t->getPreviousLocation()});
    }
};

struct FrameCase {
    const char* name;
    Size frame;
    float scale;
    Rect viewport;   // the scaled design frame inside the frame, pixels
    Vec2 pixel;      // a frame pixel, y down
    Vec2 location;   // where it lands in design points, y up
};

// The larger ratio is the scale. For 1024x768 the ratios are 2.133 and 2.4, so the width becomes
// 480 * 2.4 = 1152 and starts at (1024 - 1152) / 2 = -64. Pixel (176, 48) is then x (176 + 64) /
// 2.4 = 100 and y 320 - 48 / 2.4 = 300. For 2400x1080 the scale is 5, the height 1600 and the
// offset -260, so pixel row 0 is y 320 - 260 / 5 = 268.
const FrameCase kFrames[] = {
    {"480x320", {480, 320}, 1, {0, 0, 480, 320}, {100, 20}, {100, 300}},
    {"960x640", {960, 640}, 2, {0, 0, 960, 640}, {200, 40}, {100, 300}},
    {"1024x768 crops left and right", {1024, 768}, 2.4f, {-64, 0, 1152, 768}, {176, 48}, {100, 300}},
    {"2400x1080 crops top and bottom", {2400, 1080}, 5, {0, -260, 2400, 1600}, {500, 0}, {100, 268}},
};

constexpr float kTol = 1e-3f;

struct GLViewTest : testing_support::EngineFixture {
    GLView& view() { return GLView::shared(); }
    void TearDown() override {
        // The dispatcher was given the address of a fixture member, so it must be taken back
        // before the fixture goes. This also runs after the test that never listens.
        TouchDispatcher::instance().removeDelegate(&listener);
        EngineFixture::TearDown();
    }
    void listen() { TouchDispatcher::instance().addStandardDelegate(&listener, 0); }
    // The view takes parallel arrays of ids and coordinates; the addresses of the parameters serve
    // as arrays of one.
    void down(int id, Vec2 px) { view().handleTouchesBegin(1, &id, &px.x, &px.y); }
    void move(int id, Vec2 px) { view().handleTouchesMove(1, &id, &px.x, &px.y); }
    void up(int id, Vec2 px) { view().handleTouchesEnd(1, &id, &px.x, &px.y); }
    Listener listener;
};

TEST_F(GLViewTest, NoBorderScalesByTheLargerRatioCentresAndCropsTheOverflow) {
    for (const auto& c : kFrames) {
        SCOPED_TRACE(c.name);
        view().setFrameSize(c.frame.width, c.frame.height);
        EXPECT_FLOAT_EQ(view().getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view().getScaleY(), c.scale);
        const Rect vp = view().getViewportRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, kTol);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, kTol);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, kTol);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, kTol);
        EXPECT_EQ(director().getWinSize(), Size(480, 320)) << "the window is always the design size";

        // The overflow is cropped equally on both sides, so the middle of the frame is the middle
        // of the design at any size.
        const Vec2 centre = view().frameToDesign({c.frame.width / 2, c.frame.height / 2});
        EXPECT_NEAR(centre.x, 240, kTol);
        EXPECT_NEAR(centre.y, 160, kTol);
        // Going to the frame and back must return the same point, even for design corners that lie
        // in the cropped part.
        for (Vec2 p : {Vec2(0, 0), Vec2(480, 320), Vec2(37.5f, 301)}) {
            const Vec2 back = view().frameToDesign(view().designToFrame(p));
            EXPECT_NEAR(back.x, p.x, kTol);
            EXPECT_NEAR(back.y, p.y, kTol);
        }
        // These conversions count y upwards on both sides, unlike touch pixels: the design origin
        // lands on the viewport origin, for example (0, -260) for 2400x1080.
        const Vec2 corner = view().designToFrame({0, 0});
        EXPECT_NEAR(corner.x, c.viewport.origin.x, kTol);
        EXPECT_NEAR(corner.y, c.viewport.origin.y, kTol);
    }
}

TEST_F(GLViewTest, TouchesArriveInDesignPointsWithTheirIdAndPreviousLocation) {
    listen();
    for (const auto& c : kFrames) {
        SCOPED_TRACE(c.name);
        // The listener serves all the frame sizes, so what it heard for the last one is dropped
        // before the next.
        listener.heard.clear();
        view().setFrameSize(c.frame.width, c.frame.height);
        down(7, c.pixel);
        // The distance is multiplied by the scale, so the same 10 and 5 design points are expected
        // at each frame size.
        move(7, {c.pixel.x + 10 * c.scale, c.pixel.y + 5 * c.scale});  // 10 right, 5 down
        up(7, {c.pixel.x + 10 * c.scale, c.pixel.y + 5 * c.scale});
        // Stops here if an event is missing, before the list is indexed.
        ASSERT_EQ(listener.heard.size(), 3u);
        const Heard& began = listener.heard[0];
        const Heard& moved = listener.heard[1];
        EXPECT_EQ(began.id, 7);
        EXPECT_NEAR(began.location.x, c.location.x, kTol);
        EXPECT_NEAR(began.location.y, c.location.y, kTol);
        EXPECT_NEAR(moved.location.x, c.location.x + 10, kTol);
        EXPECT_NEAR(moved.location.y, c.location.y - 5, kTol) << "y grows upwards";
        EXPECT_NEAR(moved.previous.x, c.location.x, kTol);
        EXPECT_NEAR(moved.previous.y, c.location.y, kTol);
        EXPECT_EQ(listener.heard[2].phase, "ended");
    }
}

// The move and end of the ignored finger must vanish too, without disturbing touch 0. Once touch 0
// is up a new one may begin, and of the pair only 2 is taken; it is still down at the end, hence
// the count of 1.
TEST_F(GLViewTest, WithMultiTouchOffOnlyOneTouchIsTrackedAtATime) {
    listen();
    view().setMultipleTouchEnabled(false);
    down(0, {10, 10});
    down(1, {20, 20});  // a second finger: ignored
    move(1, {21, 20});
    up(1, {21, 20});
    move(0, {11, 10});
    up(0, {11, 10});
    const int both[] = {2, 3};
    const float xs[] = {30, 40}, ys[] = {30, 40};
    view().handleTouchesBegin(2, both, xs, ys);  // two at once: only the first
    std::vector<std::string> seen;
    for (const Heard& h : listener.heard) seen.push_back(h.phase + " " + std::to_string(h.id));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0", "moved 0", "ended 0", "began 2"}));
    EXPECT_EQ(view().activeTouchCount(), 1u);
}

// Nothing here turns multi-touch on, so the test relies on its being on at the start. The touches
// are cancelled in the order in which they went down, and none stays tracked.
TEST_F(GLViewTest, CancellingAllTouchesCancelsEveryTouchStillDown) {
    listen();
    down(0, {10, 10});
    down(1, {20, 20});
    view().cancelAllTouches();
    std::vector<std::string> seen;
    for (const Heard& h : listener.heard) seen.push_back(h.phase + " " + std::to_string(h.id));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0", "began 1", "cancelled 0", "cancelled 1"}));
    EXPECT_EQ(view().activeTouchCount(), 0u);
}

}  // namespace
