/*
 * Drives the level map through simulated touches, keys and frame time, then reads back button
 * positions, log lines, sounds and Java calls. Most tests start from openMap(), which leaves the
 * map at rest after its intro; those about entry show the scene themselves. Two globals carry
 * state from one map to the next: Level_Once decides whether the intro plays, and Level_Position
 * remembers where the strip was left. Expected values are in points for a 480x320 screen, and
 * waits are chosen to end just before or just after a timed step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KIVButton.h"
#include "LevelFrame.h"
#include "ScreenTestSupport.h"
#include "engine/services/KeypadDispatcher.h"

using namespace engine;
using screens_test::ScreensFixture;
using screens_test::TestLevel;

namespace {

// At 480x320: sx = 0.46875, so a page is 300 points, the page travel
// 187.5 points and the tap travel 9.375 points; the centre x is 240.
constexpr float kCentreX = 240, kButtonY = 160, kPage = 300;

struct LevelMapTest : ScreensFixture {
    // Points at the map on screen now. A test that leaves the map and comes back has to look it up
    // again before using x() or centred().
    LevelScreen* map = nullptr;
    void openMap() { map = mapAfterIntro(); }
    float x(int i) const { return map->button(i)->getPositionX(); }
    // Index of the button standing on the screen's centre, or -1 when none does. With buttons 300
    // points apart and a tolerance of 0.1, a strip still gliding or springing back gives -1, so an
    // expected index also proves that the strip has come to rest.
    int centred() const {
        for (int i = 0; i < LevelScreen::kButtonCount; ++i)
            if (std::fabs(x(i) - kCentreX) < 0.1f) return i;
        return -1;
    }
    /// A finger from `from` through evenly spaced moves to `to`.
    void swipe(Vec2 from, Vec2 to, int moves = 4) {
        touchBegin(from);
        // Equal steps that land exactly on the end point. A 300 point swipe in four moves travels
        // 75, 150, 225 and 300, so it passes the 187.5 point page travel on the third move.
        for (int k = 1; k <= moves; ++k) touchMove(from + (to - from) * (float(k) / moves));
        touchEnd(to);
    }
    void pageLeft() {
        swipe({400, kButtonY}, {100, kButtonY});
        // The strip takes up to 0.15 s to settle, so after this wait centred() can be trusted and
        // the next swipe starts from a page.
        advance(0.2f);
    }
};

TEST_F(LevelMapTest, SetUpPlacesDecorButtonsShadowsAndTheBackItem) {
    openMap();
    const float sx = ref::sx(), sy = ref::sy();
    for (int i = 0; i < LevelScreen::kButtonCount; ++i) {
        Sprite* b = map->button(i);
        EXPECT_EQ(b->textureFileName(), "LVL_Level_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(b->getTag(), i);
        EXPECT_EQ(b->getZOrder(), 5);
        // Buttons stand 640 reference units apart: button 1 is at 1152 * 0.46875 = 540 points, one
        // page to the right of the centre at 240.
        EXPECT_NEAR(b->getPositionX(), ref::x(512 + 640 * i), 0.01) << i;
        EXPECT_NEAR(b->getPositionY(), ref::y(384), 0.01);
        EXPECT_EQ(b->isFlipX(), i == 9) << "only level 10's picture is mirrored";
        Sprite* sh = map->shadow(i);
        EXPECT_EQ(sh->textureFileName(), "LVL_level_shadoe.png");
        EXPECT_NEAR(sh->getPositionY(), ref::y(114), 0.01);
        EXPECT_NEAR(sh->getPositionX(), b->getPositionX(), 0.01);
        EXPECT_FLOAT_EQ(b->getScaleX(), sx);
        EXPECT_FLOAT_EQ(b->getScaleY(), sy);
    }
    EXPECT_NE(spriteWithPicture("Lv_new_ipad.png"), nullptr);
    EXPECT_NE(spriteWithPicture("LVL_RIng.png"), nullptr);
    EXPECT_NE(spriteWithPicture("Lv_new_Shadow2.png"), nullptr);
    EXPECT_NE(spriteWithPicture("LVL_Light.png"), nullptr);
    EXPECT_EQ(map->backItem(), itemWithPicture("LVL_Next.png"));
    EXPECT_EQ(map->backMenu()->getPosition(), ref::pt(130, 205));
    EXPECT_EQ(map->backMenu()->getZOrder(), 15);
    EXPECT_EQ(map->backItem()->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(map->counter().panel->getZOrder(), 15);
    EXPECT_EQ(map->counter().total->getZOrder(), 16);
    // Only the centred button lies fully on screen; its neighbour peeks in.
    EXPECT_LE(map->button(0)->boundingBox().maxX(), 480);
    EXPECT_LT(map->button(1)->boundingBox().minX(), 480);
}

TEST_F(LevelMapTest, IntroGlidesFromLevelEighteenToLevelOneWithInputOff) {
    goHome();
    show(LevelScreen::scene());
    // Fetched directly because openMap() would have let the intro finish, and the checks below
    // need its first frames.
    map = screen<LevelScreen>();
    EXPECT_EQ(Level_Once, 1);
    EXPECT_EQ(centred(), 17);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(map->backMenu()->isEnabled());
    EXPECT_FALSE(map->isKeypadEnabled());
    EXPECT_NEAR(map->shadow(0)->getPositionX(), kCentreX, 0.01) << "the shadows stay where they are";

    backKey();
    step(1);
    EXPECT_EQ(screen<LevelScreen>(), map) << "the back key is off during the intro";
    // This is where a tap would start a level once the map is live. The missing sound shows that
    // it was ignored.
    tap({kCentreX, kButtonY});
    advance(0.7f);
    EXPECT_EQ(audio().playCount("more button.mp3"), 0);

    advance(3.05f);  // 0.5 + 0.2 + 3 s in all, and a little
    EXPECT_EQ(centred(), 0);
    EXPECT_FALSE(map->isTouchEnabled());
    // The waits add up to about 4.55 s, just past the 4.5 s mark. The strip has been at level 1
    // since 3.7 s, so input stays off for a while after the glide has ended.
    advance(0.8f);  // on at 4.5 s
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_TRUE(map->backMenu()->isEnabled());
    EXPECT_TRUE(map->isKeypadEnabled());
}

TEST_F(LevelMapTest, DragMovesTheStripByTheFingerTimesSxAndSpringsBack) {
    openMap();
    touchBegin({kCentreX, kButtonY});
    for (int k = 1; k <= 4; ++k) touchMove({kCentreX - 25.f * k, kButtonY});
    // The finger went 100 points left and the strip follows by 100 * 0.46875 = 46.875. That is
    // short of the 187.5 needed for a page, so the release brings it back.
    EXPECT_NEAR(x(0), kCentreX - 46.875f, 1e-3);
    EXPECT_NEAR(x(1), kCentreX + kPage - 46.875f, 1e-3);
    EXPECT_NEAR(map->shadow(0)->getPositionX(), x(0), 1e-3);
    EXPECT_NEAR(map->shadow(0)->getPositionY(), x(0) * 0 + ref::y(114), 1e-3);
    // Drops what the moves logged, so the count below covers the release alone.
    lines.clear();
    touchEnd({kCentreX - 100, kButtonY});
    EXPECT_EQ(count("End 400"), 1);
    advance(0.15f);
    EXPECT_NEAR(x(0), kCentreX, 1e-3);
    EXPECT_NEAR(map->shadow(0)->getPositionX(), kCentreX, 1e-3);
    EXPECT_NEAR(Level_Position[0].x, kCentreX, 1e-6) << "a drag never changes the memory";
}

TEST_F(LevelMapTest, APageTurnsAtFourHundredUnitsAndOnlyOncePerTouch) {
    struct Case {
        const char* name;
        std::vector<float> moveXs;  // finger x after each move, from 400
        int pages;
    };
    // All start at x 400. Ending at 212.6 is 187.4 points of travel and turns nothing; 212.5 is
    // exactly 187.5 and turns the page. Going to 20 is 380 points, more than two page travels
    // (375), and still gives one page. In the last case the finger lifts only 50 points from its
    // start, so a page once turned is not taken back.
    const Case cases[] = {
        {"just short of the travel", {300, 212.6f}, 0},
        {"exactly the travel", {300, 212.5f}, 1},
        {"far past it", {300, 200, 100, 20}, 1},
        {"there and back again", {100, 400, 20}, 1},
        {"pages, then ends near the start", {200, 100, 350}, 1},
    };
    for (const auto& c : cases) {
        // Each case needs level 1 centred again, because the expected position is counted from
        // there: 240 for no page, 240 - 300 = -60 for one.
        openMap();
        touchBegin({400, kButtonY});
        for (float mx : c.moveXs) touchMove({mx, kButtonY});
        touchEnd({c.moveXs.back(), kButtonY});
        advance(0.2f);
        EXPECT_NEAR(Level_Position[0].x, kCentreX - kPage * c.pages, 1e-3) << c.name;
        EXPECT_EQ(centred(), c.pages) << c.name;
    }
}

TEST_F(LevelMapTest, SwipingPastEitherEndOnlySpringsBack) {
    openMap();
    swipe({100, kButtonY}, {400, kButtonY});  // right with level 1 centred
    advance(0.2f);
    EXPECT_EQ(centred(), 0);
    EXPECT_NEAR(Level_Position[0].x, kCentreX, 1e-3);

    // Seventeen pages lead from level 1 to level 18, index 17. The remembered position has to stay
    // put at both ends, or the next swipe would start from a place with no button.
    for (int i = 0; i < 17; ++i) pageLeft();
    EXPECT_EQ(centred(), 17);
    pageLeft();  // left with level 18 centred
    EXPECT_EQ(centred(), 17);
    EXPECT_NEAR(Level_Position[17].x, kCentreX, 1e-3);
    swipe({100, kButtonY}, {400, kButtonY});
    advance(0.2f);
    EXPECT_EQ(centred(), 16);
}

TEST_F(LevelMapTest, OnlyATapOnTheCentredButtonStartsItsLevel) {
    struct Case {
        const char* name;
        Vec2 began, ended;
        bool starts;
    };
    // The limit is 9.375 points, so 9 still counts as a tap and 10 does not. No move is sent in
    // between, so the distance has to come from where the finger lifts.
    const Case cases[] = {
        {"tap on the centre", {kCentreX, kButtonY}, {kCentreX, kButtonY}, true},
        {"nine points of travel", {kCentreX, kButtonY}, {kCentreX + 9, kButtonY}, true},
        {"ten points of travel", {kCentreX, kButtonY}, {kCentreX + 10, kButtonY}, false},
        {"partly visible neighbour", {465, kButtonY}, {465, kButtonY}, false},
        {"beside the button", {kCentreX, 300}, {kCentreX, 300}, false},
    };
    for (const auto& c : cases) {
        // Level 2 is overridden as well, so that a neighbour started by mistake would show up as a
        // TestLevel and fail the checks.
        LevelTable::overrideForTests(1, &TestLevel::scene);
        LevelTable::overrideForTests(2, &TestLevel::scene);
        openMap();
        audio().clearEvents();
        touchBegin(c.began);
        touchEnd(c.ended);
        EXPECT_EQ(audio().playCount("more button.mp3"), c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(map->isTouchEnabled(), !c.starts) << c.name;
        // Checks at 0.45 s, 0.55 s and 1.15 s: before the 0.5 s delay is over, inside the 0.5 s
        // fade, and after both.
        advance(0.45f);
        EXPECT_EQ(screen<TestLevel>(), nullptr) << c.name << ": not before 0.5 s";
        advance(0.1f);
        EXPECT_EQ(transitionRunning(), c.starts) << c.name << ": a 0.5 s fade";
        advance(0.6f);
        EXPECT_EQ(screen<TestLevel>() != nullptr, c.starts) << c.name;
        if (c.starts) {
            // Current_Level is not the number on the map: starting level 1 leaves it at 3.
            EXPECT_EQ(Current_Level, 3);
            EXPECT_TRUE(askedJava("hideMore"));
        }
    }
}

TEST_F(LevelMapTest, TappedButtonAndShadowPulse) {
    LevelTable::overrideForTests(1, &TestLevel::scene);
    openMap();
    lines.clear();
    tap({kCentreX, kButtonY});
    EXPECT_EQ(count(" IF "), 1);
    EXPECT_EQ(map->selectedIndex(), 0);
    advance(0.1f);
    // The low point of the pulse uses the uniform scale ref::s(), while the rest scale differs per
    // axis (sx and sy). Both axes are therefore checked on return, to show that the button gets
    // its own stretch back.
    EXPECT_NEAR(map->button(0)->getScaleX(), 0.9f * ref::s(), 1e-3);
    EXPECT_NEAR(map->shadow(0)->getScaleX(), 0.9f * ref::s(), 1e-3);
    advance(0.1f);
    EXPECT_NEAR(map->button(0)->getScaleX(), ref::sx(), 1e-3);
    EXPECT_NEAR(map->button(0)->getScaleY(), ref::sy(), 1e-3);
    advance(0.35f);
    EXPECT_EQ(count("Navigate Start"), 1);
}

TEST_F(LevelMapTest, ALevelNotBuiltYetLogsOnceAndLeavesTheMapUsable) {
    LevelTable::overrideForTests(2, &LevelTable::notBuiltForTests);
    openMap();
    pageLeft();  // level 2
    lines.clear();
    tap({kCentreX, kButtonY});
    EXPECT_EQ(count("LEVELS: level 2 is not built yet, the map stays"), 1);
    // The level is looked up before anything is set off: no sound, no input switched off, and the
    // same map object a second later.
    EXPECT_EQ(audio().playCount("more button.mp3"), 0);
    advance(1);
    EXPECT_EQ(screen<LevelScreen>(), map);
    EXPECT_TRUE(map->isTouchEnabled());
    pageLeft();
    EXPECT_EQ(centred(), 2);
}

TEST_F(LevelMapTest, TheMapReopensWhereItWasLeftUntilTheNextHomeVisit) {
    LevelTable::overrideForTests(3, &TestLevel::scene);
    openMap();
    pageLeft();
    pageLeft();
    ASSERT_EQ(centred(), 2);
    tap({kCentreX, kButtonY});
    settle();
    TestLevel* level = screen<TestLevel>();
    ASSERT_NE(level, nullptr);

    backKey();  // the level's back key: the map at once
    step(1);
    // The pointer from openMap() belongs to the map that was left for the level, so the one now on
    // screen is looked up.
    map = screen<LevelScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(centred(), 2);
    EXPECT_NEAR(map->shadow(2)->getPositionX(), kCentreX, 1e-3);
    EXPECT_TRUE(map->isTouchEnabled()) << "no intro: everything on at once";
    EXPECT_TRUE(map->isKeypadEnabled());

    backKey();  // the map's back key: home at once
    step(1);
    ASSERT_NE(screen<HomeScreen>(), nullptr);
    // The home screen clears the flag that the map sets on entry. A return from a level leaves it
    // at 1, which is why only a visit home brings the intro back.
    EXPECT_EQ(Level_Once, 0);
    show(LevelScreen::scene());
    map = screen<LevelScreen>();
    EXPECT_EQ(centred(), 17) << "the intro again";
    advance(4.6f);
    EXPECT_EQ(centred(), 0);
}

TEST_F(LevelMapTest, BackItemGoesHomeThroughAFade) {
    openMap();
    lines.clear();
    tapNode(map->backItem());
    EXPECT_EQ(audio().playCount("more button.mp3"), 1);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(map->backMenu()->isEnabled());
    // The item has grown to 1.2 times its size at 0.2 s, the fade is running at 0.55 s and home is
    // there by 1.15 s. The back key skips all of this.
    advance(0.2f);
    EXPECT_NEAR(map->backItem()->getScaleX(), 1.2f * ref::sx(), 1e-3);
    advance(0.35f);
    EXPECT_TRUE(transitionRunning());
    advance(0.6f);
    EXPECT_NE(screen<HomeScreen>(), nullptr);
}

TEST_F(LevelMapTest, BackKeyGoesHomeAtOnce) {
    openMap();
    lines.clear();
    backKey();
    EXPECT_EQ(count("Tested OK"), 1);
    step(1);
    EXPECT_FALSE(transitionRunning());
    EXPECT_NE(screen<HomeScreen>(), nullptr);
}

TEST_F(LevelMapTest, EveryEntryAsksForTheInterstitialAndSendsItsScreenView) {
    goHome();
    // Taken after the home visit, so requests made on the way there do not count. The three
    // entries follow one another without going home, so they cover entry with and without the
    // intro.
    const int before = javaCount("showInterstitialAd");
    for (int k = 1; k <= 3; ++k) {
        show(LevelScreen::scene());
        EXPECT_EQ(javaCount("showInterstitialAd"), before + k);
    }
    EXPECT_EQ(count("ANALYTICS: no tracking id set, screen view 'LevelScreen' not sent"), 3);
    EXPECT_EQ(count("Lvel_Start"), 3);
    EXPECT_TRUE(askedJava("mainScreenFalse"));
    EXPECT_TRUE(askedJava("showMore"));
}

TEST_F(LevelMapTest, EnteringStopsEveryEffect) {
    goHome();
    // Cleared after reaching home, so a stop found below was caused by entering the map.
    audio().clearEvents();
    show(LevelScreen::scene());
    bool stopped = false;
    for (const auto& e : audio().events()) stopped |= e.kind == AudioEvent::Kind::StopAllEffects;
    EXPECT_TRUE(stopped);
}

TEST_F(LevelMapTest, ACancelledDragSpringsBackSoTheNextTapOrSwipeWorks) {
    struct Case {
        const char* name;
        float dragTo;  // finger x when the app leaves, from the centre
        int pageAfterCancel;
    };
    // Four equal moves and no release: 100 points in all turns no page, while 200 passes 187.5 on
    // the last move and turns one.
    const Case cases[] = {
        {"a drag off the page", kCentreX - 100, 0},
        {"a swipe that turned a page", kCentreX - 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMap();
        touchBegin({kCentreX, kButtonY});
        for (int k = 1; k <= 4; ++k) touchMove({kCentreX + (c.dragTo - kCentreX) * k / 4, kButtonY});
        background();  // the window is minimised mid-drag
        foreground();
        advance(0.2f);
        EXPECT_EQ(centred(), c.pageAfterCancel) << "the strip stands on a page";
        // The next swipe turns a page: the cancelled touch's paged flag is gone.
        pageLeft();
        EXPECT_EQ(centred(), c.pageAfterCancel + 1);
        // Goes back one page to show that swipes work in both directions after the cancel. The
        // last case therefore ends on level 2, which the swipe after the loop relies on to reach
        // level 1.
        swipe({100, kButtonY}, {400, kButtonY});
        advance(0.2f);
        ASSERT_EQ(centred(), c.pageAfterCancel);
    }
    // And a tap on the centred button starts its level.
    swipe({100, kButtonY}, {400, kButtonY});
    advance(0.2f);
    ASSERT_EQ(centred(), 0);
    touchBegin({kCentreX, kButtonY});
    // 60 points is far beyond the tap limit of 9.375. If the cancelled touch left its travel
    // behind, the tap below would not count as one.
    touchMove({kCentreX - 60, kButtonY});
    background();
    foreground();
    advance(0.2f);
    tap({kCentreX, kButtonY});
    advance(1.2f);
    LevelFrame* started = screen<LevelFrame>();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->config().level, 1);
}

}  // namespace
