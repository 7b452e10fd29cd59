/*
 * Checks the native entry points and the state that must survive them. The first renderer call
 * builds the application and its splash, while later calls keep both, restore the GL defaults and
 * announce the return to the foreground. Going to the background must stop frames, music and
 * effects, and coming back restores sound only if the sound switch is on. The last test pins the
 * mapping from the 1024x768 reference frame to the 480x320 window.
 */
#include <gtest/gtest.h>

#include "GameApplication.h"
#include "Globals.h"
#include "KIVSound.h"
#include "NativeEntry.h"
#include "ReferenceFrame.h"
#include "SplashActivity.h"
#include "engine/services/Director.h"
#include "engine/services/NotificationCenter.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

class Counter : public Ref {
public:
    void heard(Ref*) { ++count; }
    int count = 0;
};

struct StartupTest : GameFixture {};

TEST_F(StartupTest, FirstRendererCallRunsTheSplashLaterOnesOnlyRestoreGlState) {
    boot();
    GameApplication* app = whiskerby_application();
    ASSERT_NE(app, nullptr);
    SplashActivity* splash = screen<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(Director::instance().getWinSize(), Size(480, 320));

    RefPtr<Counter> counter(new Counter);
    // Drops the reference that came with new, which leaves the RefPtr as the only owner.
    counter->release();
    NotificationCenter::instance().addObserver(counter, callfuncO_selector(Counter::heard),
                                               "event_come_to_foreground");
    // boot() made the first renderer call, so these are the later ones; each must add exactly one
    // notification and one GL restore.
    for (int i = 1; i <= 3; ++i) {
        whiskerby_rendererInit(1280, 720);
        step(1);
        EXPECT_EQ(counter->count, i);
        EXPECT_EQ(whiskerby_application(), app) << "a second application was made";
        EXPECT_EQ(screen<SplashActivity>(), splash) << "the splash was rebuilt";
        EXPECT_EQ(Director::instance().glDefaultsRestoredCount(), i);
    }
    // The notification centre outlives this test, so the observer is taken out before the counter
    // goes.
    NotificationCenter::instance().removeAllObservers(counter);
}

struct LifecycleCase {
    const char* name;
    int soundSwitch;
    float effectsVolumeBefore;
    bool musicResumes;
    float effectsVolumeAfter;
};

TEST_F(StartupTest, BackgroundAndForegroundFollowTheSoundSwitch) {
    const LifecycleCase cases[] = {
        {"switch on resumes at full volume", 1, 0.4f, true, 1.0f},
        {"switch off stays paused and silent", 0, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        boot();
        status_sound = c.soundSwitch;
        KIVSound::playMusic("BGM.mp3", true);
        // With the switch off, the music is already paused before the background call, so the
        // return must not start it.
        if (c.soundSwitch == 0) KIVSound::pauseMusic();
        // The first row starts at 0.4 and ends at 1.0: returning sets full volume and does not
        // bring back the earlier one.
        KIVSound::applyEffectsVolume(c.effectsVolumeBefore);

        background();
        EXPECT_FALSE(Director::instance().isAnimating()) << c.name;
        EXPECT_FALSE(KIVSound::checkMusicPlaying()) << c.name;
        EXPECT_EQ(KIVSound::fetchEffectsVolume(), 0.f) << c.name;
        const uint64_t frames = Director::instance().frameCount();
        step(10);
        EXPECT_EQ(Director::instance().frameCount(), frames) << c.name << ": frames ran in the background";

        foreground();
        EXPECT_TRUE(Director::instance().isAnimating()) << c.name;
        EXPECT_EQ(KIVSound::checkMusicPlaying(), c.musicResumes) << c.name;
        EXPECT_FLOAT_EQ(KIVSound::fetchEffectsVolume(), c.effectsVolumeAfter) << c.name;
    }
}

struct FrameCase {
    float rx, ry;
    float x, y;
};

TEST_F(StartupTest, ReferenceFrameMapsOntoTheWindowWhateverTheScreen) {
    const int frames[][2] = {{480, 320}, {960, 640}, {1024, 768}, {2400, 1080}, {720, 1280}};
    // Each axis scales on its own: 100 × 480 / 1024 = 46.875 and 100 × 320 / 768 = 41.6667.
    const FrameCase points[] = {{0, 0, 0, 0}, {1024, 768, 480, 320}, {512, 384, 240, 160}, {100, 100, 46.875f, 41.6667f}};
    for (const auto& f : frames) {
        boot(f[0], f[1]);
        EXPECT_EQ(Director::instance().getWinSize(), Size(480, 320)) << f[0] << "x" << f[1];
        for (const auto& p : points) {
            EXPECT_NEAR(ref::pt(p.rx, p.ry).x, p.x, 1e-3);
            EXPECT_NEAR(ref::pt(p.rx, p.ry).y, p.y, 1e-3);
        }
        // The uniform scale is the mean of the two axis scales: (0.46875 + 0.4166667) / 2 =
        // 0.4427083.
        EXPECT_NEAR(ref::s(), 0.4427083f, 1e-6);
        EXPECT_NEAR(ref::sx(), 0.46875f, 1e-6);
        EXPECT_NEAR(ref::sy(), 0.4166667f, 1e-6);
    }
}

}  // namespace
