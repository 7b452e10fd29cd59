// The banner room: reports from the Java side against the scale a screen takes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "BannerRoom.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A screen as every screen and level of the game wires the banner room.
class BannerScreen : public Layer {
public:
    static BannerScreen* create() { return createWith<BannerScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The check runs as a scheduled selector, so a report made while the screen is up is
        // noticed on the next frame that reaches the scheduler.
        schedule(schedule_selector(BannerScreen::ScaleMyView));
        // The start-up call takes the current scale at once, before the screen is first shown,
        // which is why an entered screen needs no animation.
        ScaleMyView_Init();
        return true;
    }
    void ScaleMyView_Init() { BannerRoom::init(this); }
    void ScaleMyView(float) { BannerRoom::check(this); }
};

// A report and what the game makes of it. ScalePixels is 60 before each one
// (a report of "61"), so a report that is ignored leaves 60.
struct ReportCase {
    // May be null; nameOf turns that into printable text for the failure messages.
    const char* text;
    bool taken;
    float scalePixels;
};
// The value is the leading number less one, with 101 as the ceiling: "42x" gives 42 - 1 = 41, and
// "102" or a number too long for an integer gives 100. Anything below 2, or without digits, is
// refused.
const ReportCase kReports[] = {
    {"90", true, 89},
    {"101", true, 100},
    {"102", true, 100},
    {"2", true, 1},
    {"42x", true, 41},
    {"  +75", true, 74},
    {"123456789012345678901234567890", true, 100},
    {"1", false, 60},
    {"0", false, 60},
    {"-5", false, 60},
    {"-123456789012345678901234567890", false, 60},
    {"abc", false, 60},
    {"", false, 60},
    {nullptr, false, 60},
};
constexpr float kPreviousScale = 0.60f;
// An animated scale ends at start + (end - start), a few float steps off end.
constexpr float kScaleTolerance = 1e-5f;

class BannerRoomTest : public testing_support::EngineFixture {
protected:
    // The report of "61" leaves ScalePixels at 60, and being taken it also raises
    // IsScaleWithAnimation, so the flag is lowered afterwards to start the test with no pending
    // animation.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(BannerRoom::report("61"));
        IsScaleWithAnimation = false;
    }
    // Both values are globals that outlive the fixture, so they go back to full scale and no
    // animation before the next test.
    void TearDown() override {
        ScalePixels = 100.f;
        IsScaleWithAnimation = false;
        EngineFixture::TearDown();
    }
    BannerScreen* enterScreen() {
        Scene* scene = Scene::create();
        BannerScreen* screen = BannerScreen::create();
        scene->addChild(screen);
        // The first call in a test has no running scene and must start one; later calls in the
        // case loops replace it. The step that follows lets the change happen and the new screen
        // run a frame.
        director().getRunningScene() ? director().replaceScene(scene) : director().runWithScene(scene);
        step(1);
        return screen;
    }
};

const char* nameOf(const ReportCase& c) { return c.text ? c.text : "(null)"; }

TEST_F(BannerRoomTest, ReportSetsScalePixelsToItsValueMinusOneOrIsIgnored) {
    for (const auto& c : kReports) {
        ScalePixels = 60.f;
        // A taken report leaves the flag true, so without this the next ignored row would seem to
        // have asked for an animation.
        IsScaleWithAnimation = false;
        EXPECT_EQ(BannerRoom::report(c.text), c.taken) << nameOf(c);
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.scalePixels) << nameOf(c);
        EXPECT_EQ(IsScaleWithAnimation.load(), c.taken) << nameOf(c);
    }
}

TEST_F(BannerRoomTest, ScreenEnteredAfterAReportStartsAtItsScaleWithoutAnimating) {
    for (const auto& c : kReports) {
        ScalePixels = 60.f;
        BannerRoom::report(c.text);
        BannerScreen* screen = enterScreen();
        // Entering the screen must use up the flag a taken report raised; otherwise the first
        // check would animate towards a scale the screen already has.
        EXPECT_FALSE(IsScaleWithAnimation.load()) << nameOf(c);
        EXPECT_EQ(screen->getAnchorPoint(), Vec2(0.5f, 1.f)) << nameOf(c);
        EXPECT_FLOAT_EQ(screen->getScaleX(), 1.f) << nameOf(c);
        // The room is made by height alone: "90" gives 89 / 100 = 0.89 vertically, while the width
        // stays at 1.
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.scalePixels / 100.f) << nameOf(c);
        EXPECT_EQ(screen->numberOfRunningActions(), 0u) << nameOf(c);
    }
}

TEST_F(BannerRoomTest, RunningScreenReachesAReportedScaleInHalfASecond) {
    for (const auto& c : kReports) {
        ScalePixels = 60.f;
        BannerScreen* screen = enterScreen();
        ASSERT_FLOAT_EQ(screen->getScaleY(), kPreviousScale);
        BannerRoom::report(c.text);
        step(1);  // the per-frame check starts the scale-to
        advance(BannerRoom::kAnimationSeconds / 2);
        // Rows that leave 60 have no movement to see halfway. Of the others "75" moves least, from
        // 0.60 to 0.74, so its midpoint near 0.67 is still well over 0.01 from both ends.
        if (c.taken && c.scalePixels != 60.f) {
            float mid = screen->getScaleY();
            EXPECT_GT(std::abs(mid - kPreviousScale), 0.01f) << nameOf(c);
            EXPECT_GT(std::abs(mid - c.scalePixels / 100.f), 0.01f) << nameOf(c);
        }
        advance(BannerRoom::kAnimationSeconds / 2);
        EXPECT_NEAR(screen->getScaleY(), c.scalePixels / 100.f, kScaleTolerance) << nameOf(c);
        EXPECT_NEAR(screen->getScaleX(), 1.f, kScaleTolerance) << nameOf(c);
        EXPECT_FALSE(IsScaleWithAnimation.load()) << nameOf(c);
    }
}

TEST_F(BannerRoomTest, ScreenShrinksFromItsTopEdgeLeavingTheBottomStripFree) {
    BannerRoom::report("90");
    BannerScreen* screen = enterScreen();
    Size win = director().getWinSize();
    EXPECT_NEAR(screen->convertToWorldSpace(Vec2(0, win.height)).y, win.height, 1e-3f);
    // The anchor is on the top edge, so the bottom edge rises by the height given up: at 0.89 it
    // stands at 0.11 of the window height.
    EXPECT_NEAR(screen->convertToWorldSpace(Vec2(0, 0)).y, win.height * (1 - 0.89f), 1e-3f);
    EXPECT_NEAR(screen->convertToWorldSpace(Vec2(win.width, 0)).x, win.width, 1e-3f);
}

TEST_F(BannerRoomTest, ReportDuringALevelRescalesItAndTheNextScreenStartsThere) {
    BannerScreen* level = enterScreen();
    BannerRoom::report("90");
    step(1);
    advance(BannerRoom::kAnimationSeconds);
    EXPECT_NEAR(level->getScaleY(), 0.89f, kScaleTolerance);

    BannerScreen* next = enterScreen();
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.89f);
    // One frame runs the new screen's own check, which must find nothing left to animate from the
    // report the level already used.
    step(1);
    EXPECT_EQ(next->numberOfRunningActions(), 0u);
}

// Reports from another thread while the render thread checks every frame: the
// last one always ends up on screen, whatever the interleaving.
TEST_F(BannerRoomTest, NoReportFromAnotherThreadIsLost) {
    BannerScreen* screen = enterScreen();
    std::atomic<bool> done{false};
    std::thread java([&] {
        // The values cycle through 2..101, the whole accepted range, so ScalePixels passes through
        // 1..100 while the render loop reads it.
        for (int i = 0; i < 2000; ++i) BannerRoom::report(std::to_string(2 + i % 100).c_str());
        BannerRoom::report("77");
        // Set after the final report, so once the loop sees it, "77" has already been stored.
        done = true;
    });
    while (!done) step(1);
    java.join();
    // The last report may have landed after that frame's check, so one more frame is needed before
    // the animation is given its full time.
    step(1);
    advance(BannerRoom::kAnimationSeconds);
    EXPECT_FLOAT_EQ(ScalePixels.load(), 76.f);
    EXPECT_NEAR(screen->getScaleY(), 0.76f, kScaleTolerance);
}

}  // namespace
