/*
 * Drives the home screen with simulated touches and time steps, then checks what it shows, plays,
 * logs and asks of the Java side. Most tests open the screen directly, while two come through the
 * splash to cover the entry itself. Times add up over a test, so each advance counts from where
 * the last one stopped, and changing one shifts all later checks. The sound switch, the pause flag
 * and the hint values are globals that outlive a screen, and several tests rely on that. The
 * closing tour visits the neighbouring screens as well, for the banner room and for missing
 * assets.
 */
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/services/Language.h"

using namespace engine;
using screens_test::ScreensFixture;

namespace {

struct HomeTest : ScreensFixture {
    // Set by open; the tests that arrive through the splash look the screen up themselves.
    HomeScreen* home = nullptr;
    // Stores the screen in the member instead of returning it, because ASSERT works only in a
    // function that returns void.
    void open() {
        home = goHome();
        ASSERT_NE(home, nullptr);
    }
    // Gives an empty name when the item's image is no sprite, so the comparison in the test fails
    // instead of the test crashing.
    std::string soundPicture() const {
        auto* s = dynamic_cast<Sprite*>(home->soundItem()->getNormalImage());
        return s ? s->textureFileName() : "";
    }
    std::string soundSelectedPicture() const {
        auto* s = dynamic_cast<Sprite*>(home->soundItem()->getSelectedImage());
        return s ? s->textureFileName() : "";
    }
};

TEST_F(HomeTest, TheSplashLeadsHereAtOnce) {
    boot();
    tapRef(538, 203);
    // One frame is enough, as the splash changes screens without a transition. The stack of one
    // shows that it was replaced, not left underneath.
    step(1);
    EXPECT_FALSE(transitionRunning());
    EXPECT_NE(screen<HomeScreen>(), nullptr);
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(HomeTest, EnteringClearsThePauseGuardTheHintsAndTheMapMemory) {
    boot();
    // Everything that entering must clear is first given a value other than zero. The hints
    // alternate between 1 for odd levels and 10 for even ones, so both kinds of mark are covered.
    Game_pause = 1;
    Level_Once = 1;
    for (int n = 1; n <= 18; ++n) *levelHint(n) = n % 2 ? 1 : 10;
    tapRef(538, 203);
    step(1);
    ASSERT_NE(screen<HomeScreen>(), nullptr);
    EXPECT_EQ(Game_pause, 0);
    EXPECT_EQ(Level_Once, 0);
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(*levelHint(n), 0) << "L" << n << "_Hint";
    EXPECT_EQ(count("Home Start"), 1);
    EXPECT_EQ(count("ANALYTICS: no tracking id set, screen view 'HomeScreen' not sent"), 1);
    EXPECT_TRUE(askedJava("mainScreenTrue"));
    EXPECT_TRUE(askedJava("showMore"));
}

TEST_F(HomeTest, TitleFollowsTheDeviceLanguage) {
    struct Case {
        const char* code;
        const char* picture;
        float y, scaleYFactor;
        bool animated;
    };
    // Spanish, Russian and Japanese have their own pictures, placed at 195 and slightly flattened.
    // French and German fall back to the English picture and place but, unlike English, do not
    // pulse.
    const Case cases[] = {
        {"en", "Main_Title.png", 100, 1, true},      {"es", "title_Spanish.png", 195, 0.95f, true},
        {"ru", "title_Russian.png", 195, 0.95f, true}, {"ja", "title_Japnese.png", 195, 0.95f, true},
        {"fr", "Main_Title.png", 100, 1, false},     {"de", "Main_Title.png", 100, 1, false},
    };
    for (const auto& c : cases) {
        // The language must be set before the screen is built, so each case opens a new one.
        setLanguageOverride(c.code);
        open();
        Sprite* title = home->titleSprite();
        EXPECT_EQ(title->textureFileName(), c.picture) << c.code;
        EXPECT_EQ(title->getPosition(), ref::pt(512, c.y)) << c.code;
        EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0)) << c.code;
        EXPECT_FLOAT_EQ(title->getScaleX(), ref::sx()) << c.code;
        EXPECT_FLOAT_EQ(title->getScaleY(), c.scaleYFactor * ref::sy()) << c.code;
        EXPECT_EQ(title->numberOfRunningActions() > 0, c.animated) << c.code;
        if (c.animated) {
            advance(0.1f);  // the first pulse step: 1.3·s wide
            EXPECT_NEAR(title->getScaleX(), 1.3f * ref::s(), 1e-3) << c.code;
        }
    }
}

// English stands for pulse A and Spanish for pulse B. Only the state after the fourth step is
// compared here.
TEST_F(HomeTest, PulseAAndPulseBDifferOnlyInTheirFourthStep) {
    struct Case {
        const char* code;
        float endX, endY;  // as factors of s (A) or of sx, sy (B)
        bool b;
    };
    for (const Case& c : {Case{"en", 1.f, 1.1f, false}, Case{"es", 1.f, 0.95f, true}}) {
        setLanguageOverride(c.code);
        open();
        // The fourth step has just ended at 0.4 s; a later look would catch the next part of the
        // pulse.
        advance(0.4f);
        Sprite* t = home->titleSprite();
        // Pulse A ends on the uniform factor s, with the height at 1.1 times s. Pulse B ends on
        // the factor of each axis, with the height at 0.95 times sy.
        const float wantX = c.b ? ref::sx() : ref::s();
        const float wantY = c.b ? c.endY * ref::sy() : c.endY * ref::s();
        EXPECT_NEAR(t->getScaleX(), wantX, 1e-3) << c.code;
        EXPECT_NEAR(t->getScaleY(), wantY, 1e-3) << c.code;
    }
}

TEST_F(HomeTest, TitleAnswersTapsOnlyAfterItsLockRunsOut) {
    open();
    Sprite* title = home->titleSprite();
    // The title's position lies on its edge, because the anchor's y is 0; 20 units further is
    // inside the picture.
    const Vec2 onTitle = title->getPosition() + Vec2(0, 20);
    advance(0.6f);
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 1) << "the title speaks once 0.5 s after set-up";
    tap(onTitle);
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 1) << "locked for 1.5 s";
    // Now 1.6 s after set-up. The first lock counts from set-up, not from the sound at 0.5 s, so
    // it has run out; counted from the sound it would last until 2.0 s.
    advance(1.f);
    tap(onTitle);
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 2);
    EXPECT_TRUE(home->titleLocked());
    // The tap at 1.6 s locked the title until about 3.1 s, so this one at 3.0 s is still ignored.
    advance(1.4f);
    tap(onTitle);
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 2) << "a second tap within 1.5 s does nothing";
    // At 3.2 s the lock is over, so the silence after the next tap is due to its place alone. The
    // tap after that speaks, which shows that the miss did not lock the title again.
    advance(0.2f);
    tap({50, 300});
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 2) << "a tap elsewhere does nothing";
    tap(onTitle);
    EXPECT_EQ(audio().playCount("whiskerby.mp3"), 3);
}

TEST_F(HomeTest, TouchesLogTheirPosition) {
    open();
    // Drops what opening the screen logged, so the counts cover these three touches only.
    // Beginning and moving are logged, ending is not.
    lines.clear();
    touchBegin({100, 50});
    touchMove({110, 60});
    touchEnd({120, 70});
    EXPECT_EQ(count("100.000000,50.000000"), 1);
    EXPECT_EQ(count("110.000000,60.000000"), 1);
    EXPECT_EQ(count("120.000000,70.000000"), 0);
}

TEST_F(HomeTest, MusicStartsLoopedAtThreeTenthsOnlyWithSoundOn) {
    open();
    EXPECT_EQ(audio().musicFile(), "BGM.mp3");
    EXPECT_TRUE(audio().musicLoops());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_EQ(soundPicture(), "Sound_on.png");

    // Lets the switch fly in first, since it begins at scale zero and away from its place.
    advance(1.5f);
    tapNode(home->soundItem());  // off
    audio().clearEvents();
    // A second home screen is built while the sound is off. The events were cleared just before,
    // so a start of the music could only come from this one.
    show(HomeScreen::scene());
    home = screen<HomeScreen>();
    for (const auto& e : audio().events()) EXPECT_NE(e.kind, AudioEvent::Kind::PlayMusic);
    EXPECT_EQ(soundPicture(), "Sound_off.png");
    // Both states use the same picture, so pressing the switch does not flash the wrong one.
    EXPECT_EQ(soundSelectedPicture(), "Sound_off.png");
}

TEST_F(HomeTest, SoundSwitchPausesAndResumesTheMusic) {
    open();
    advance(1.7f);  // the switch has flown to its place
    EXPECT_NEAR(home->soundItem()->getScaleX(), ref::s(), 1e-3);
    audio().clearEvents();

    tapNode(home->soundItem());
    EXPECT_EQ(status_sound, 0);
    EXPECT_EQ(soundPicture(), "Sound_off.png");
    EXPECT_EQ(audio().musicState(), MusicState::Paused);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0);
    // Switching off makes no click, while switching on below does; the count there is still 1 for
    // that reason.
    EXPECT_EQ(audio().playCount("more button.mp3"), 0);
    advance(0.1f);
    EXPECT_NEAR(home->soundItem()->getScaleY(), -ref::sy(), 1e-3) << "the button flips upside down";
    // Lets the flip run on before the switch is tapped again.
    advance(0.3f);

    tapNode(home->soundItem());
    EXPECT_EQ(status_sound, 1);
    EXPECT_EQ(soundPicture(), "Sound_on.png");
    EXPECT_EQ(audio().musicState(), MusicState::Playing);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1);
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    int plays = 0;
    // Each comparison adds 1 for a start of the music and 0 otherwise.
    for (const auto& e : audio().events()) plays += e.kind == AudioEvent::Kind::PlayMusic;
    EXPECT_EQ(plays, 0) << "resumed where it paused, not restarted";
}

TEST_F(HomeTest, PlayOpensTheLevelMapAfterFourTenthsInAFade) {
    open();
    advance(1.4f);
    tapNode(home->playItem());
    EXPECT_EQ(audio().playCount("play button.mp3"), 1);
    // Touches and menu go off with the press itself, so nothing else can be chosen during the 0.4
    // s before the change.
    EXPECT_FALSE(home->isTouchEnabled());
    EXPECT_FALSE(home->menu()->isEnabled());
    advance(0.2f);
    EXPECT_NEAR(home->playItem()->getScaleX(), -0.5f * ref::sx(), 1e-3);
    // 0.35 s after the press, still before the change; the next 0.1 s crosses 0.4 s and finds the
    // fade running with the map already in place.
    advance(0.15f);
    EXPECT_EQ(screen<LevelScreen>(), nullptr);
    advance(0.1f);
    EXPECT_TRUE(transitionRunning());
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    // 0.8 s after the press, when the fade is over.
    advance(0.35f);
    EXPECT_FALSE(transitionRunning());
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_EQ(audio().musicFile(), "BGM.mp3") << "the music plays on into the map";
}

TEST_F(HomeTest, ButtonsFlyInAfterTheirDelays) {
    open();
    // The buttons begin at scale zero, so they are not visible until their delays have passed.
    EXPECT_EQ(home->playItem()->getScaleX(), 0);
    EXPECT_EQ(home->soundItem()->getScaleX(), 0);
    advance(1.35f);
    EXPECT_NEAR(home->playItem()->getScaleX(), ref::s(), 1e-3);
    advance(0.3f);
    // An item's position is relative to its menu, so it is converted to world coordinates before
    // being compared with the screen place.
    const Vec2 world = home->soundItem()->getParent()->convertToWorldSpace(home->soundItem()->getPosition());
    EXPECT_NEAR(world.x, ref::x(332), 1e-3);
    EXPECT_NEAR(world.y, ref::y(244), 1e-3);
    const Vec2 play = home->playItem()->getParent()->convertToWorldSpace(home->playItem()->getPosition());
    EXPECT_NEAR(play.x, ref::x(512), 1e-3);
    EXPECT_NEAR(play.y, ref::y(244), 1e-3);
}

TEST_F(HomeTest, BackKeyHandsOverToTheJavaSideAndStays) {
    open();
    lines.clear();
    backKey();
    step(1);
    EXPECT_TRUE(askedJava("getInstance"));
    EXPECT_EQ(count("Open Web View......"), 1);
    EXPECT_EQ(count("Back Key Click"), 1);
    // Compares the object itself, so a newly built home screen in its place would fail too.
    EXPECT_EQ(screen<HomeScreen>(), home);
}

}  // namespace

namespace {

struct ScreensTour : ScreensFixture {};

TEST_F(ScreensTour, HomeMapAndPanelMakeBannerRoomButThePauseScreenDoesNot) {
    // A percentage: 80 makes the scale 0.8. It is set before the screens are created. The anchor
    // holds the edge at y = 1 in place, so the freed room appears at the opposite edge.
    ScalePixels = 80;
    HomeScreen* home = goHome();
    EXPECT_NEAR(home->getScaleY(), 0.8f, 1e-5);
    EXPECT_EQ(home->getAnchorPoint(), Vec2(0.5f, 1));
    show(LevelScreen::scene());
    EXPECT_NEAR(screen<LevelScreen>()->getScaleY(), 0.8f, 1e-5);
    show(PauseScreen::scene());
    EXPECT_FLOAT_EQ(screen<PauseScreen>()->getScaleY(), 1);
}

// Missing assets are found through the log, so a picture or sound is checked only if this walk
// really makes the screens load it.
TEST_F(ScreensTour, EveryPictureAndSoundTheScreensUseIsInTheAssets) {
    for (const char* code : {"en", "es", "ru", "ja"}) {
        setLanguageOverride(code);
        lines.clear();
        goHome();
        // Long enough for the home screen's delayed sound and buttons to have had their turn.
        advance(2);
        show(LevelScreen::scene());
        advance(1);
        show(PauseScreen::scene());
        screens_test::TestLevel* level = showLevel();
        // Ending the level brings up what follows it, and the next second gives that time to load
        // before the log is read.
        level->finish(100);
        advance(1);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("cannot load"), std::string::npos) << code << ": " << line;
            EXPECT_EQ(line.find("not found"), std::string::npos) << code << ": " << line;
        }
    }
}

}  // namespace
