/*
 * Checks the splash screen as a player meets it: where its two pictures sit, which touches start
 * the game, how a banner report squeezes the screen, and what the back key sets off. The fixture
 * installs a log sink and then boots the game, so the tests can judge behaviour by counting exact
 * log lines as well as by reading the sprites. Tests that count lines clear the collected ones
 * before their own input, so nothing logged during the boot is counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BannerRoom.h"
#include "ReferenceFrame.h"
#include "SplashActivity.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

struct SplashTest : GameFixture {
    std::vector<std::string> lines;
    void SetUp() override {
        GameFixture::SetUp();
        // Installed before boot() so that lines logged during start-up are collected too.
        setLogSink([this](const std::string& line, bool) { lines.push_back(line); }, true);
        boot();
    }
    void TearDown() override {
        // The sink holds a pointer to this object, so it has to be gone before the object is; a
        // later log call would write into a dead vector.
        setLogSink(nullptr);
        GameFixture::TearDown();
    }
    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(SplashTest, ShowsTheSplashAndThePlayPictureWhereTheyBelong) {
    SplashActivity* splash = screen<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    Sprite* back = splash->splashSprite();
    Sprite* play = splash->playSprite();
    EXPECT_EQ(back->textureFileName(), "splash_kivora_landscape.png");
    EXPECT_EQ(play->textureFileName(), "play_portrait.png");
    EXPECT_NEAR(back->getPositionX(), 240, 1e-3);
    EXPECT_NEAR(back->getPositionY(), 160, 1e-3);
    EXPECT_NEAR(play->getPositionX(), ref::x(538), 1e-3);
    EXPECT_NEAR(play->getPositionY(), ref::y(203), 1e-3);
    for (Sprite* s : {back, play}) {
        EXPECT_FLOAT_EQ(s->getScaleX(), ref::sx());
        EXPECT_FLOAT_EQ(s->getScaleY(), ref::sy());
    }
    EXPECT_EQ(splash->getChildren().back(), play) << "the play picture draws on top";
    EXPECT_TRUE(askedJava("hideMore"));
}

struct TapCase {
    const char* name;
    Vec2 began, ended;  // reference units
    bool opens;
};

TEST_F(SplashTest, OnlyATouchEndingOnThePlayPictureOpensTheGame) {
    const TapCase cases[] = {
        {"tap on play", {538, 203}, {538, 203}, true},
        {"begins elsewhere, ends on play", {100, 600}, {538, 203}, true},
        {"begins on play, ends elsewhere", {538, 203}, {100, 600}, false},
        {"tap elsewhere", {900, 700}, {900, 700}, false},
    };
    for (const auto& c : cases) {
        boot();
        lines.clear();
        touchBeginRef(c.began.x, c.began.y);
        touchMoveRef((c.began.x + c.ended.x) / 2, (c.began.y + c.ended.y) / 2);
        touchEndRef(c.ended.x, c.ended.y);
        EXPECT_EQ(count("method called"), c.opens ? 1 : 0) << c.name;
        const Vec2 p = refPoint(c.ended.x, c.ended.y);
        char expected[64];
        // The report is expected once for every gesture, hit or miss, and carries the lifting
        // point; %2.0f rounds each coordinate to a whole number.
        std::snprintf(expected, sizeof expected, "ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
        EXPECT_EQ(count(expected), 1) << c.name;
    }
}

TEST_F(SplashTest, BannerReportShrinksTheSplashFromTheTopAndThePlayAreaFollows) {
    SplashActivity* splash = screen<SplashActivity>();
    ASSERT_TRUE(BannerRoom::report("51"));
    step(1);
    advance(0.5f);
    // With a vertical scale of 0.5, the 320 points of local height cover world y 160 to 320.
    EXPECT_NEAR(splash->getScaleY(), 0.5f, 1e-4);
    EXPECT_NEAR(splash->getScaleX(), 1.f, 1e-4);
    // The top edge stays where it was; the bottom half of the screen is free.
    EXPECT_NEAR(splash->convertToWorldSpace({0, 320}).y, 320, 1e-3);
    EXPECT_NEAR(splash->convertToWorldSpace({0, 0}).y, 160, 1e-3);

    lines.clear();
    // Reference y 203 is about 84.6 points, now below the squeezed splash; the picture itself has
    // moved to about 160 + 42.3 = 202.3.
    tapRef(538, 203);  // where the play picture was before the shrink
    EXPECT_EQ(count("method called"), 0);
    tapNode(splash->playSprite());
    EXPECT_EQ(count("method called"), 1);
}

TEST_F(SplashTest, BackKeyHandsOverToTheJavaSide) {
    lines.clear();
    backKey();
    EXPECT_TRUE(askedJava("getInstance"));
    EXPECT_EQ(count("Open Web View......"), 1);
    EXPECT_EQ(count("Back Key Click"), 1);
}

}  // namespace
