// The platform's input and life: SDL events in, touches, keys and the
// application's background and foreground out.
#include <SDL.h>

#include "SdlTestSupport.h"
#include "engine/services/Application.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"

using namespace engine;

namespace {

// Remembers every touch phase it hears, in design points.
class TouchLog : public Layer {
public:
    // The phase is 'b', 'm', 'e' or 'c', for began, moved, ended and cancelled.
    struct Entry {
        char phase;
        int id;
        Vec2 at;
    };
    void touchesBegan(const TouchList& t, Event*) override { add('b', t); }
    void touchesMoved(const TouchList& t, Event*) override { add('m', t); }
    void touchesEnded(const TouchList& t, Event*) override { add('e', t); }
    void touchesCancelled(const TouchList& t, Event*) override { add('c', t); }
    void keyBackClicked() override { ++backs; }
    std::vector<Entry> entries;
    std::vector<std::string> events;  // "<phase> <ids>", one per event
    int backs = 0;

private:
    // Writes both logs: a move of touches 1 and 2 adds the single event "m 1 2" but two entries.
    // Tests compare events to see how touches were grouped, and entries to see where they were.
    void add(char phase, const TouchList& t) {
        std::string e(1, phase);
        for (Touch* touch : t) e += " " + std::to_string(touch->getID());
        events.push_back(e);
        for (Touch* touch : t) entries.push_back({phase, touch->getID(), touch->getLocation()});
    }
};

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    // Counted rather than flagged, so that a repeated notification shows up.
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

// SDL_Event is a union, so the member filled in has to be the one that the type selects. For a
// motion the button argument is ignored.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y down, unlike the mouse's
// pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is set and the keycode stays 0, so the platform has to recognise these keys by
// scancode.
SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

class PlatformInput : public sdl_testing::SdlFixture {
protected:
    // The view is shared between tests and some of them turn multi-touch on, so the starting value
    // is set for each test.
    void SetUp() override {
        SdlFixture::SetUp();
        GLView::shared().setMultipleTouchEnabled(false);  // the host's default
        Scene* s = Scene::create();
        log = new TouchLog();
        log->init();
        log->setTouchEnabled(true);
        log->setKeypadEnabled(true);
        s->addChild(log);
        // addChild holds its own reference, so dropping the one from new leaves the log to the
        // scene. The member is a plain pointer, valid only as long as the scene keeps the node.
        log->release();
        runScene(s);
    }
    TouchLog* log = nullptr;
};

TEST_F(PlatformInput, TheLeftMouseButtonIsTouchZeroInFramePixels) {
    ASSERT_EQ(GLView::shared().getFrameSize(), Size(960, 640));
    platform.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));  // not pressed: nothing
    platform.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));
    platform.handleEvent(mouse(SDL_MOUSEMOTION, 500, 300));
    platform.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));  // ignored
    platform.handleEvent(mouse(SDL_MOUSEBUTTONUP, 100, 600));
    // Five events but three entries: the motion without a button and the right button leave no
    // trace.
    ASSERT_EQ(log->entries.size(), 3u);
    const char phases[] = {'b', 'm', 'e'};
    // For the last point, x is 100 / 2 = 50 and y is (640 - 600) / 2 = 20.
    const Vec2 points[] = {{240, 160}, {250, 170}, {50, 20}};  // 2 pixels per point, y up
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log->entries[i].phase, phases[i]);
        EXPECT_EQ(log->entries[i].id, 0);
        EXPECT_NEAR(log->entries[i].at.x, points[i].x, 1e-3);
        EXPECT_NEAR(log->entries[i].at.y, points[i].y, 1e-3);
    }
}

TEST_F(PlatformInput, FingersAreTouchesOfTheirOwnAndSeveralOnlyWithMultiTouch) {
    platform.handleEvent(finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f));
    platform.handleEvent(finger(SDL_FINGERDOWN, 902, 0.75f, 0.5f));  // multi-touch off: refused
    // Lifting a refused finger must stay silent as well, or the game would see an end without a
    // beginning.
    platform.handleEvent(finger(SDL_FINGERUP, 902, 0.75f, 0.5f));
    platform.handleEvent(finger(SDL_FINGERUP, 901, 0.25f, 0.5f));
    ASSERT_EQ(log->entries.size(), 2u);
    // SDL's finger id 901 is turned into a small touch id. Fingers count from 1, as 0 belongs to
    // the mouse.
    EXPECT_EQ(log->entries[0].id, 1);
    // 0.25 of 480 points is 120 across, and half of 320 is 160 up.
    EXPECT_NEAR(log->entries[0].at.x, 120, 1e-3);
    EXPECT_NEAR(log->entries[0].at.y, 160, 1e-3);

    log->entries.clear();
    GLView::shared().setMultipleTouchEnabled(true);
    platform.handleEvent(finger(SDL_FINGERDOWN, 903, 0.1f, 0.1f));
    platform.handleEvent(finger(SDL_FINGERDOWN, 904, 0.9f, 0.9f));
    // Finger 904 must keep the id it got when it went down, so this motion is expected as touch 2.
    platform.handleEvent(finger(SDL_FINGERMOTION, 904, 0.8f, 0.9f));
    ASSERT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(log->entries[0].id, 1) << "ids are reused once free";
    EXPECT_EQ(log->entries[1].id, 2);
    EXPECT_EQ(log->entries[2].phase, 'm');
    EXPECT_EQ(log->entries[2].id, 2);
}

TEST_F(PlatformInput, FingersThatMoveInOneFrameReachTheGameAsOneEvent) {
    GLView::shared().setMultipleTouchEnabled(true);
    // handleEvents takes the events of one frame together, which is what allows moves to be
    // merged; presses still arrive one by one.
    platform.handleEvents({finger(SDL_FINGERDOWN, 905, 0.2f, 0.5f), finger(SDL_FINGERDOWN, 906, 0.8f, 0.5f)});
    platform.handleEvents({
        finger(SDL_FINGERMOTION, 905, 0.25f, 0.5f),
        finger(SDL_FINGERMOTION, 906, 0.75f, 0.5f),
        finger(SDL_FINGERMOTION, 905, 0.3f, 0.5f),  // the same finger again: its last point counts
        mouse(SDL_MOUSEBUTTONDOWN, 480, 100),       // a press: the moves before it go first
        mouse(SDL_MOUSEMOTION, 490, 100),
        finger(SDL_FINGERMOTION, 906, 0.7f, 0.5f),
    });
    // The first three motions collapse into "m 1 2". The mouse press then forces them out ahead of
    // itself as "b 0", and the two motions after it form "m 0 2". Merging across the press would
    // change the order the game sees.
    EXPECT_EQ(log->events, (std::vector<std::string>{"b 1", "b 2", "m 1 2", "b 0", "m 0 2"}));
    // One entry per touch in each event: 1 + 1 + 2 + 1 + 2 = 7. Entry 2 is therefore finger 905's
    // merged move, and entry 6 is finger 906 at 0.7 of 480 points.
    ASSERT_EQ(log->entries.size(), 7u);
    EXPECT_NEAR(log->entries[2].at.x, 144, 1e-3) << "finger 1 at 0.3 of 480 points";
    EXPECT_NEAR(log->entries[6].at.x, 336, 1e-3);
    platform.handleEvents({finger(SDL_FINGERUP, 905, 0.3f, 0.5f), finger(SDL_FINGERUP, 906, 0.7f, 0.5f)});
}

TEST_F(PlatformInput, EscapeBackspaceAndTheBackButtonAreTheBackKey) {
    const SDL_Scancode backKeys[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK};
    for (SDL_Scancode code : backKeys) platform.handleEvent(key(code));
    EXPECT_EQ(log->backs, 3);
    // A key held down must not go back several times, so repeats are dropped.
    platform.handleEvent(key(SDL_SCANCODE_ESCAPE, true));  // auto-repeat
    platform.handleEvent(key(SDL_SCANCODE_SPACE));
    platform.handleEvent(key(SDL_SCANCODE_RETURN));
    EXPECT_EQ(log->backs, 3);
}

TEST_F(PlatformInput, MinimisingSendsTheAppToTheBackgroundAndRestoringBringsItBack) {
    // Nothing hands app to the platform: constructing it is enough for the calls to reach it.
    CountingApp app;
    // Leaves a touch down, so that going to the background has something to cancel.
    platform.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));
    platform.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    // A second minimise without a restore between them must not notify the app again; the same
    // holds for the restores below.
    platform.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_TRUE(platform.isInBackground());
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.back().phase, 'c') << "a touch still down is cancelled";
    // Had this press got through, the last entry would be a 'b'.
    platform.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));  // no input while away
    EXPECT_EQ(log->entries.back().phase, 'c');
    platform.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    platform.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_FALSE(platform.isInBackground());
}

TEST_F(PlatformInput, ClosingTheWindowEndsTheLoop) {
    // Polled once before the quit, to show that the false below comes from that event.
    EXPECT_TRUE(platform.pollEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform.handleEvent(quit);
    EXPECT_FALSE(platform.pollEvents());
}

TEST_F(PlatformInput, FramesRunTheDirectorAndStopWithItsFrameLoop) {
    // Counts are compared with this starting value, since the director may have run frames before.
    const uint64_t before = director().frameCount();
    platform.frame(1.f / 60);
    EXPECT_EQ(director().frameCount(), before + 1);
    director().stopAnimation();
    // The platform's frame may still be called while the director is stopped; it just runs no
    // director frame.
    platform.frame(1.f / 60);
    EXPECT_EQ(director().frameCount(), before + 1);
    director().startAnimation();
    // The frames above got their dt as an argument, so this is the first time this test measures
    // one and there is no earlier moment to subtract.
    EXPECT_EQ(platform.measureDt(), 0.f) << "the first measured frame is 0";
}

// A real window on SDL's dummy video driver: its size is the view's frame.
TEST(PlatformWindow, TheViewFollowsTheWindowSize) {
    // Has to come before start. The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatform platform;
    PlatformConfig config;
    config.sound = false;
    if (!platform.start(config)) GTEST_SKIP() << "no dummy video driver";
    EXPECT_EQ(GLView::shared().getFrameSize(), Size(960, 640));
    SDL_SetWindowSize(platform.window(), 1200, 600);
    // Sent by hand and without the new size in its data fields, so the platform has to ask the
    // window itself.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    platform.handleEvent(resized);
    EXPECT_EQ(GLView::shared().getFrameSize(), Size(1200, 600));
    // The larger ratio wins, 2.5 over 1.875, so the design area covers the window and is cropped
    // in height.
    EXPECT_FLOAT_EQ(GLView::shared().getScaleX(), 2.5f);  // max(1200/480, 600/320)
    platform.stop();
}

}  // namespace
