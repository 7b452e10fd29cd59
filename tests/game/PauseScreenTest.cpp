#include <gtest/gtest.h>

#include "BannerRoom.h"
#include "ScreenTestSupport.h"
#include "engine/services/Language.h"

using namespace engine;
using screens_test::ScreensFixture;
using screens_test::TestLevel;

namespace {

// Both pointers are borrowed from scenes on the stack: level is stale once Menu, Replay or the
// back key has destroyed it, and pause once its scene has gone.
struct PauseTest : ScreensFixture {
    TestLevel* level = nullptr;
    PauseScreen* pause = nullptr;

    void SetUp() override {
        ScreensFixture::SetUp();
        LevelTable::overrideForTests(3, &TestLevel::scene);
    }
    /// Home, the map, the centred level-3 button: the stand-in level runs.
    void playLevelFromMap() {
        // Skipped when the map is already running, as it is after Menu: the page is remembered, so
        // swiping again would move off level 3.
        if (!screen<LevelScreen>()) {
            mapAfterIntro();
            for (int i = 0; i < 2; ++i) {  // two pages on: level 3 centred (and remembered)
                touchBegin({400, 160});
                touchMove({100, 160});
                touchEnd({100, 160});
                advance(0.2f);
            }
        }
        tap({240, 160});
        settle();
        level = screen<TestLevel>();
        ASSERT_NE(level, nullptr);
    }
    // Needs level to be set already. The single step lets the pause scene become the running one
    // before it is looked up.
    void pauseLevel() {
        level->pause();
        step(1);
        pause = screen<PauseScreen>();
        ASSERT_NE(pause, nullptr);
    }
    // Gives an empty string when the item's image is not a sprite, so a comparison fails instead
    // of crashing.
    std::string soundPicture() const {
        auto* s = dynamic_cast<Sprite*>(pause->soundItem()->getNormalImage());
        return s ? s->textureFileName() : "";
    }
};

TEST_F(PauseTest, LaysOutTheBoxTitleAndFourButtons) {
    goHome();
    level = showLevel();
    pauseLevel();
    EXPECT_EQ(stackSize(), 2u);
    EXPECT_EQ(Game_pause, 1);
    EXPECT_NE(spriteWithPicture("Lc_ipad_bg.jpg"), nullptr);
    EXPECT_NE(spriteWithPicture("pause_BOx.png"), nullptr);
    Label* title = pause->titleLabel();
    EXPECT_EQ(title->getString(), "Game Paused");
    EXPECT_EQ(title->getFontSize(), 50);
    EXPECT_EQ(title->getPosition(), ref::pt(518, 570));
    EXPECT_FLOAT_EQ(title->getScaleX(), ref::sy());
    EXPECT_FLOAT_EQ(title->getScaleY(), ref::sx());
    EXPECT_EQ(title->getColor(), Color3B(15, 0, 183));
    struct Button {
        MenuItemSprite* item;
        Vec2 anchor, at;
    };
    // Anchors and design-space positions. Play is anchored at its bottom edge and rises from 324,
    // while the other three are anchored at their top edge and hang from 302, so the rows stay 22
    // design points apart whatever the pictures' heights. The position is held by each item's
    // parent, not the item.
    const Button buttons[] = {{pause->playItem(), {0.5f, 0}, {507, 324}},
                              {pause->replayItem(), {0.5f, 1}, {324, 302}},
                              {pause->menuItem(), {0.5f, 1}, {507, 302}},
                              {pause->soundItem(), {0.5f, 1}, {684, 302}}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.item->getAnchorPoint(), b.anchor);
        EXPECT_EQ(b.item->getParent()->getPosition(), ref::pt(b.at.x, b.at.y));
        EXPECT_EQ(b.item->getParent()->getZOrder(), 4);
        EXPECT_FLOAT_EQ(b.item->getScaleX(), ref::s());
    }
    EXPECT_EQ(soundPicture(), "Sound_on.png");
    EXPECT_EQ(count("ANALYTICS: no tracking id set, screen view 'PauseScreen' not sent"), 1);
    EXPECT_TRUE(askedJava("mainScreenFalse"));
}

TEST_F(PauseTest, TitleFollowsTheDeviceLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Game Paused"}, {"es", "Juego pausado"}, {"ru", "игры Пауза"}, {"ja", "ゲームの一時停止"}, {"it", "Game Paused"}};
    for (auto [code, text] : cases) {
        // The title is looked up on each call, so no screen has to be built; Italian has no text
        // of its own and falls back to English.
        setLanguageOverride(code);
        EXPECT_STREQ(PauseScreen::titleText(), text) << code;
    }
}

TEST_F(PauseTest, HasNoBannerRoom) {
    goHome();
    level = showLevel();
    pauseLevel();
    // The report has to be accepted first; otherwise an unchanged scale would say nothing about
    // how the screen treats a banner.
    ASSERT_TRUE(BannerRoom::report("51"));
    advance(1);
    EXPECT_FLOAT_EQ(pause->getScaleY(), 1);
    EXPECT_EQ(pause->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(PauseTest, PlayResumesTheLevelExactlyWhereItStopped) {
    goHome();
    level = showLevel();
    advance(2.5f);
    pauseLevel();
    const int clock = level->clock, score = Current_Level_Score;
    const Vec2 at = level->mover->getPosition();
    // The clock counts whole seconds: 2.5 s of play gives 2, with half a second of the next one
    // already used up.
    ASSERT_EQ(clock, 2);
    advance(5);
    EXPECT_EQ(level->clock, clock);
    EXPECT_EQ(Current_Level_Score, score);
    EXPECT_EQ(level->mover->getPosition(), at);

    tapNode(pause->playItem());
    // The flag clears with the tap itself, while the pause scene stays on the stack until the 0.3
    // s wait is over.
    EXPECT_EQ(Game_pause, 0);
    EXPECT_EQ(audio().playCount("play button.mp3"), 1);
    advance(0.25f);
    EXPECT_EQ(stackSize(), 2u) << "not before 0.3 s";
    advance(0.1f);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(screen<TestLevel>(), level);
    EXPECT_EQ(level->clock, clock);
    // Just under 0.5 s of the interrupted second were left when it froze.
    advance(0.4f);
    // The level has run for about 0.05 s since the pop, so this makes roughly 0.45 s, short of the
    // half second left; the next 0.1 s crosses it. A timer restarted from zero on return would not
    // tick there.
    EXPECT_EQ(level->clock, clock);
    advance(0.1f);
    EXPECT_EQ(level->clock, clock + 1);
    EXPECT_GT(level->mover->getPositionX(), at.x);

    level->pause();  // the pause button works again
    step(1);
    EXPECT_NE(screen<PauseScreen>(), nullptr);
}

// Repeated rounds would expose a scene or level left behind each time. The first round goes
// through home and the swipes, later ones start from the map that Menu returned to.
TEST_F(PauseTest, MenuManyTimesLeavesOneSceneAndNoLevelAlive) {
    for (int k = 0; k < 12; ++k) {
        playLevelFromMap();
        pauseLevel();
        tapNode(pause->menuItem());
        EXPECT_EQ(Game_pause, 0);
        advance(0.2f);
        EXPECT_TRUE(transitionRunning()) << "round " << k;
        advance(0.4f);
        ASSERT_NE(screen<LevelScreen>(), nullptr) << "round " << k;
        EXPECT_EQ(stackSize(), 1u) << "round " << k;
        EXPECT_EQ(TestLevel::live, 0) << "round " << k;
    }
    // Three clicks in each of twelve rounds make 36.
    EXPECT_EQ(audio().playCount("more button.mp3"), 12 * 3)
        << "a tap on the level button, the level's pause button and Menu each round";
}

TEST_F(PauseTest, MenuEmptiesThePauseSceneAtOnceAndFadesFromIt) {
    goHome();
    level = showLevel();
    pauseLevel();
    // Taken before the tap so it can be compared with the transition's outgoing scene, which must
    // be this very scene, already emptied of its children.
    Scene* pauseScene = runningScene();
    tapNode(pause->menuItem());
    advance(0.2f);
    TransitionScene* t = runningTransition();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind(), TransitionKind::Fade);
    EXPECT_FLOAT_EQ(t->duration(), 0.3f);
    EXPECT_EQ(t->outScene(), pauseScene);
    EXPECT_EQ(pauseScene->getChildrenCount(), 0u);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(TestLevel::live, 0);
}

TEST_F(PauseTest, ReplayRebuildsTheLevelAsTheOnlyScene) {
    goHome();
    level = showLevel();
    // Compared as a difference because the count is static. One more built with one alive means a
    // new level replaced the old one, rather than the old one being resumed.
    const int built = TestLevel::built;
    pauseLevel();
    tapNode(pause->replayItem());
    EXPECT_EQ(audio().playCount("more button.mp3"), 2) << "the level's pause button, then Replay";
    expectFadeAfter(0.3f, 0.5f);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(TestLevel::built, built + 1);
    EXPECT_EQ(TestLevel::live, 1);
    EXPECT_NE(screen<TestLevel>(), nullptr);
    EXPECT_EQ(Game_pause, 0);
}

TEST_F(PauseTest, ReplayOfALevelOutsideTheMapDoesNothing) {
    goHome();
    level = showLevel();
    pauseLevel();
    for (int bad : {0, 19, -3}) {
        Current_Level = bad;
        // Called directly instead of tapped, so each value is tried whether or not the buttons are
        // still enabled after the previous one.
        pause->fun_Replay(0);
        step(2);
        EXPECT_EQ(screen<PauseScreen>(), pause) << bad;
    }
}

TEST_F(PauseTest, BackKeyGoesToTheMapAtOnceAndTheLevelNeverHearsIt) {
    goHome();
    level = showLevel();
    pauseLevel();
    // Drops earlier log lines so the count below covers only the back key.
    lines.clear();
    backKey();
    EXPECT_EQ(level->backKeys, 0);
    EXPECT_EQ(count("Tested OK"), 1);
    EXPECT_EQ(Game_pause, 0);
    step(1);
    // Unlike Menu, the back key uses no fade: one step later the map is already running.
    EXPECT_FALSE(transitionRunning());
    EXPECT_NE(screen<LevelScreen>(), nullptr);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(TestLevel::live, 0);
}

TEST_F(PauseTest, TheFirstPressDisablesEveryButton) {
    goHome();
    level = showLevel();
    const int built = TestLevel::built;
    pauseLevel();
    tapNode(pause->playItem());
    tapNode(pause->replayItem());
    tapNode(pause->menuItem());
    tapNode(pause->soundItem());
    // Replay and an accepted Menu tap would each have added a click, and the switch would have
    // changed status_sound. Play's own sound is a different file and does not count here.
    EXPECT_EQ(audio().playCount("more button.mp3"), 1) << "only the level's pause button";
    EXPECT_EQ(status_sound, 1);
    EXPECT_FALSE(pause->isTouchEnabled());
    advance(1);
    EXPECT_EQ(screen<TestLevel>(), level);
    EXPECT_EQ(TestLevel::built, built);
    EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PauseTest, SoundOffOnThePauseScreenLastsIntoTheLevelAndHome) {
    goHome();
    level = showLevel();
    pauseLevel();
    tapNode(pause->soundItem());
    EXPECT_EQ(status_sound, 0);
    EXPECT_EQ(soundPicture(), "Sound_off.png");
    EXPECT_EQ(audio().musicState(), MusicState::Paused);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0);
    advance(0.1f);
    // Caught partway through the press animation, at 0.8 of the normal scale; the next 0.2 s lets
    // it finish before Play is tapped.
    EXPECT_NEAR(pause->soundItem()->getScaleX(), 0.8f * ref::s(), 1e-3) << "press feedback";
    advance(0.2f);

    tapNode(pause->playItem());
    advance(0.5f);
    EXPECT_EQ(screen<TestLevel>(), level);
    // Returning to the level must not bring the effects volume back up.
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0);

    show(HomeScreen::scene());
    // The home screen is built afresh here, so its picture has to come from the shared sound
    // state.
    auto* picture = dynamic_cast<Sprite*>(screen<HomeScreen>()->soundItem()->getNormalImage());
    EXPECT_EQ(picture->textureFileName(), "Sound_off.png");
}

TEST_F(PauseTest, SwitchingSoundBackOnResumesAndPlaysTheClick) {
    goHome();
    level = showLevel();
    pauseLevel();
    tapNode(pause->soundItem());
    tapNode(pause->soundItem());
    EXPECT_EQ(status_sound, 1);
    EXPECT_EQ(soundPicture(), "Sound_on.png");
    EXPECT_EQ(audio().musicState(), MusicState::Playing);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1);
    // Switching off is silent and switching on clicks; a click both ways would make this 3.
    EXPECT_EQ(audio().playCount("more button.mp3"), 2) << "the level's pause button and the switch's click";
    EXPECT_TRUE(pause->isTouchEnabled()) << "the switch leaves the other buttons on";
}

}  // namespace
