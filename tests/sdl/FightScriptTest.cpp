// The push fight played through the desktop host as two players would: the
// scripts in app/scripts go from the splash to level 11 and tap both mice
// with two fingers on one line; one ends in a ring-out, the other in a draw
// on time, a replay and the way back to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Host.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "SdlTestSupport.h"

#if WHISKERBY_HAS_GAME
#include "Globals.h"
#include "LevelScreen.h"
#include "Lv_11_Fight.h"
#include "NativeEntry.h"
#endif

using namespace engine;

namespace {

#if WHISKERBY_HAS_GAME

std::string scriptPath(const char* name) { return std::string(WHISKERBY_SCRIPTS_DIR) + "/" + name; }

template <class T>
T* find(Node* node) {
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (Node* child : node->getChildren())
        if (T* t = find<T>(child)) return t;
    return nullptr;
}

struct Outcome {
    bool fight = false, decided = false, map = false;
    std::string picture, banner;
    std::vector<std::string> judged;  // the time-outs' "red = %d" and "blue = %d" lines
};

class FightScript : public ::testing::Test {
protected:
    // Each run starts the game afresh, as a new process would.
    void SetUp() override {
        whiskerby_resetForTests();
        Director::instance().reset();
        resetGlobalsToInitialValues();
    }
    void TearDown() override {
        whiskerby_resetForTests();
        FileUtils::instance().reset();
    }
    Outcome play(const char* script, int frames) {
        host::HostOptions o;
        o.headless = true;
        o.frames = frames;
        o.scriptFile = scriptPath(script);
        o.dataDir = dir.file(script);
        host::HostHooks hooks;
        Outcome out;
        setLogSink(
            [&out](const std::string& line, bool) {
                if (line.rfind("red = ", 0) == 0 || line.rfind("blue = ", 0) == 0) out.judged.push_back(line);
            },
            true);
        hooks.finished = [&] {
            Scene* scene = Director::instance().getRunningScene();
            out.map = find<LevelScreen>(scene) != nullptr;
            Lv_11_Fight* fight = find<Lv_11_Fight>(scene);
            out.fight = fight != nullptr;
            if (!fight) return;
            out.decided = fight->isDecided();
            if (auto* s = dynamic_cast<Sprite*>(fight->winScreen()->pictureItem()->getNormalImage()))
                out.picture = s->textureFileName();
            out.banner = fight->banner().label(0)->isVisible() ? fight->banner().label(0)->getString() : "";
        };
        EXPECT_EQ(host::runHost(o, hooks), 0) << script;
        setLogSink(nullptr);
        return out;
    }
    sdl_testing::TempDir dir;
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
