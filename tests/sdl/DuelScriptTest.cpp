// The duels played through the desktop host as two players would, two
// fingers on one script line: the balloon race and air hockey to 3 goals,
// each with a replay from its result.
#include <gtest/gtest.h>

#include <string>

#include "HostScriptSupport.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

#if WHISKERBY_HAS_GAME
#include "GlowHockey.h"
#include "Lv_16_Fly_the_Mouse.h"
#endif

using namespace engine;

namespace {

#if WHISKERBY_HAS_GAME

using sdl_testing::find;

// Plays one script per test to a chosen frame count. The result and the replay tests share a
// script and differ only in how far they let it run.
class DuelScript : public sdl_testing::HostScriptFixture {
protected:
    /// Plays script for frames; atEnd sees the running scene after the last frame.
    void play(const char* script, int frames, const std::function<void(Scene*)>& atEnd) {
        // The data folder is named after script and length, for example balloon-race.txt1500. The
        // scene is looked up inside the callback because the game stands only until the run is
        // finished.
        runScript(script, frames, std::string(script) + std::to_string(frames),
                  [&] { atEnd(Director::instance().getRunningScene()); });
    }
};

TEST_F(DuelScript, TwoPlayersRaceTheirBalloonsAndGreenGoesFirst) {
    // A failed ASSERT inside the lambda leaves only the lambda, and a callback that never ran
    // would fail nothing, so this flag shows that the checks were reached.
    bool reached = false;
    play("balloon-race.txt", 1500, [&](Scene* scene) {
        auto* race = find<Lv_16_Fly_the_Mouse>(scene);
        ASSERT_NE(race, nullptr) << "the script reaches level 16";
        reached = true;
        // Player 1 is Green here; 0 means that nobody has won yet, as the replay test expects.
        EXPECT_EQ(race->winner(), 1);
        ASSERT_NE(race->winScreen(), nullptr);
        EXPECT_EQ(race->banner().label(0)->getString(), "Green Wins !");
        EXPECT_TRUE(race->banner().label(0)->isVisible());
        EXPECT_GT(race->balloon(Lv_16_Fly_the_Mouse::kRight)->getScale(), 0.4f) << "Blue was close behind";
    });
    EXPECT_TRUE(reached);
}

TEST_F(DuelScript, ReplayFromTheRaceResultStartsANewRace) {
    bool reached = false;
    // The same script for 100 frames more, long enough for its replay tap to have started the next
    // race.
    play("balloon-race.txt", 1600, [&](Scene* scene) {
        auto* race = find<Lv_16_Fly_the_Mouse>(scene);
        ASSERT_NE(race, nullptr);
        reached = true;
        EXPECT_EQ(race->winner(), 0);
        EXPECT_EQ(race->winScreen(), nullptr);
    });
    EXPECT_TRUE(reached);
}

TEST_F(DuelScript, TwoFingersPlayAHockeyMatchToThreeGoals) {
    bool reached = false;
    play("hockey-match.txt", 1700, [&](Scene* scene) {
        GlowHockey* hockey = find<GlowHockey>(scene);
        ASSERT_NE(hockey, nullptr) << "the script reaches level 18";
        reached = true;
        EXPECT_EQ(hockey->goals(GlowHockey::kBlue), 3);
        // Red's single goal shows that both sides can score and that three goals, not the first
        // one, decide the match.
        EXPECT_EQ(hockey->goals(GlowHockey::kRed), 1);
        EXPECT_TRUE(hockey->isDecided());
        EXPECT_TRUE(hockey->winScreen()->isShown());
        EXPECT_EQ(hockey->banner().label(0)->getString(), "Blue Wins !");
        EXPECT_TRUE(hockey->banner().label(0)->isVisible());
    });
    EXPECT_TRUE(reached);
}

TEST_F(DuelScript, ReplayFromTheHockeyResultStartsANewMatch) {
    bool reached = false;
    play("hockey-match.txt", 1800, [&](Scene* scene) {
        GlowHockey* hockey = find<GlowHockey>(scene);
        ASSERT_NE(hockey, nullptr);
        reached = true;
        EXPECT_FALSE(hockey->isDecided());
        EXPECT_EQ(hockey->goals(GlowHockey::kBlue), 0);
        // Hockey keeps its result screen and hides it, so this asks isShown(), while the race's
        // winScreen() is null until somebody wins.
        EXPECT_FALSE(hockey->winScreen()->isShown());
    });
    EXPECT_TRUE(reached);
}

#endif

}  // namespace
