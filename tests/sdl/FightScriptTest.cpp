// The push fight played through the desktop host as two players would: the
// scripts in app/scripts go from the splash to level 11 and tap both mice
// with two fingers on one line; one ends in a ring-out, the other in a draw
// on time, a replay and the way back to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostScriptSupport.h"
#include "engine/services/Director.h"
#include "engine/base/Log.h"

#if WHISKERBY_HAS_GAME
#include "LevelScreen.h"
#include "Lv_11_Fight.h"
#endif

using namespace engine;

namespace {

#if WHISKERBY_HAS_GAME

using sdl_testing::find;

struct Outcome {
    bool fight = false, decided = false, map = false;
    std::string picture, banner;
    std::vector<std::string> judged;  // the time-outs' "red = %d" and "blue = %d" lines
};

class FightScript : public sdl_testing::HostScriptFixture {
protected:
    Outcome play(const char* script, int frames) {
        Outcome out;
        setLogSink(
            [&out](const std::string& line, bool) {
                if (line.rfind("red = ", 0) == 0 || line.rfind("blue = ", 0) == 0) out.judged.push_back(line);
            },
            true);
        runScript(script, frames, script, [&] {
            Scene* scene = Director::instance().getRunningScene();
            out.map = find<LevelScreen>(scene) != nullptr;
            Lv_11_Fight* fight = find<Lv_11_Fight>(scene);
            out.fight = fight != nullptr;
            if (!fight) return;
            out.decided = fight->isDecided();
            if (auto* s = dynamic_cast<Sprite*>(fight->winScreen()->pictureItem()->getNormalImage()))
                out.picture = s->textureFileName();
            out.banner = fight->banner().label(0)->isVisible() ? fight->banner().label(0)->getString() : "";
        });
        setLogSink(nullptr);
        return out;
    }
};

TEST_F(FightScript, TwoFingersPlayAFightToARingOut) {
    const Outcome out = play("fight-ring-out.txt", 1400);
    ASSERT_TRUE(out.fight) << "the script reaches level 11";
    EXPECT_TRUE(out.decided);
    EXPECT_EQ(out.picture, "L11_win_Red.png");
    EXPECT_EQ(out.banner, "Red Wins !");
}

TEST_F(FightScript, TwoFingersPlayAFightToADrawThenReplayAndMenu) {
    const Outcome out = play("fight-draw.txt", 2640);
    // Five steps each, boxes one behind: equal distances; the replay untouched.
    const std::vector<std::string> judged = {"red = 60", "blue = 60", "red = 98", "blue = 98"};
    EXPECT_EQ(out.judged, judged);
    EXPECT_TRUE(out.map) << "Menu after the replayed fight";
    EXPECT_FALSE(out.fight);
}

#endif

}  // namespace
