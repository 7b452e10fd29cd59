// The host program's library: options, input scripts, tree dumps and whole
// scripted headless runs.
#include <SDL_image.h>

#include <fstream>

#include "SdlTestSupport.h"
#include "app/DemoScene.h"
#include "app/Host.h"
#include "app/HostOptions.h"
#include "app/InputScript.h"
#include "app/TreeDump.h"
#include "engine/services/Application.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/actions/Actions.h"
#include "engine/services/GLView.h"
#include "engine/services/Transition.h"
#if WHISKERBY_HAS_GAME
#include "PhysicsWorld.h"
#include "demoClass.h"
#endif

using namespace engine;
using host::HostOptions;
using host::ScriptEvent;

namespace {

// --- options --------------------------------------------------------------------------

struct GoodArgs {
    // The arguments without the program's name, which parse() puts in front.
    std::vector<const char*> argv;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each sees
    // only the options it is given.
    void (*check)(const HostOptions&);
};
// The first rows fix the frame limit: -1 stands for no limit, a headless run without --frames
// stops at 120, and an explicit 0 is kept as 0 and not taken for a missing value.
const GoodArgs kGoodArgs[] = {
    {{}, [](const HostOptions& o) { EXPECT_FALSE(o.headless); EXPECT_EQ(o.frameLimit(), -1); }},
    {{"--headless"}, [](const HostOptions& o) { EXPECT_EQ(o.frameLimit(), 120); }},
    {{"--headless", "--frames", "5"}, [](const HostOptions& o) { EXPECT_EQ(o.frameLimit(), 5); }},
    {{"--frames", "0"}, [](const HostOptions& o) { EXPECT_EQ(o.frameLimit(), 0); }},
    {{"--script", "a.txt", "--dump-tree", "t.json", "--screenshot", "s.png"},
     [](const HostOptions& o) {
         EXPECT_EQ(o.scriptFile, "a.txt");
         EXPECT_EQ(o.treeDumpFile, "t.json");
         EXPECT_EQ(o.screenshotFile, "s.png");
     }},
    {{"--lang", "ja", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed", "42"},
     [](const HostOptions& o) {
         EXPECT_EQ(o.language, "ja");
         EXPECT_EQ(o.dataDir, "/tmp/d");
         EXPECT_EQ(o.assetsDir, "/tmp/a");
         // An unset seed reads as 0 here, so a lost option fails the comparison with 42.
         EXPECT_EQ(o.seed.value_or(0), 42u);
     }},
    {{"--help"}, [](const HostOptions& o) { EXPECT_TRUE(o.help); }},
    {{"--start", "design"}, [](const HostOptions& o) { EXPECT_EQ(o.startScreen, "design"); }},
    {{"--physics-debug"}, [](const HostOptions& o) { EXPECT_TRUE(o.physicsDebug); }},
};

// Takes args by value because it adds the program's name as argv[0]. The array has no closing null
// pointer, so the parser must go by the count.
bool parse(std::vector<const char*> args, HostOptions& o, std::string& error) {
    args.insert(args.begin(), "whiskerby");
    return host::parseHostOptions(int(args.size()), args.data(), o, error);
}

TEST(HostOptions, EveryOptionIsRead) {
    for (const GoodArgs& c : kGoodArgs) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.argv, o, error)) << error;
        c.check(o);
    }
}

TEST(HostOptions, BadOptionsSayWhatIsWrongInOneLine) {
    // Options lacking their value, values of the wrong kind or range, an empty language, a stray
    // word and a start screen that is not offered. Each row breaks one rule, so a row that parses
    // points to that rule.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--seed", "1.5"},
        {"--script"}, {"--lang", ""}, {"extra"}, {"--start"}, {"--start", "splash"},
    };
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message has to fit one line of output, so it must not even end in a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// --- scripts ----------------------------------------------------------------------------

TEST(InputScript, LinesAreTimedEventsInReferenceUnitsOrPoints) {
    // Nine lines give seven events: the comment line and the empty line yield none, and a # after
    // an event ends what is read of that line.
    const std::string text =
        "# a tap in the middle, then keys\n"
        "0.5 began 0 512 384\n"
        "0.6 moved 0 1024 768   # the top-right corner\n"
        "\n"
        "0.7 ended 3 240 160 pt\n"
        "0.8 cancelled 1 0 0\n"
        "1 back\n"
        "2 background\n"
        "2.5 foreground\n";
    std::vector<ScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(host::parseScript(text, "s", ev, error)) << error;
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].kind, ScriptEvent::Kind::Began);
    // Reference units are scaled from 1024x768 to 480x320 points: 512 * 480 / 1024 = 240 and 384 *
    // 320 / 768 = 160.
    EXPECT_EQ(ev[0].point, Vec2(240, 160));
    EXPECT_EQ(ev[1].point, Vec2(480, 320));
    EXPECT_EQ(ev[2].id, 3);
    // With pt the numbers are points already, so 240 160 stays as written although the line before
    // was scaled.
    EXPECT_EQ(ev[2].point, Vec2(240, 160));
    EXPECT_EQ(ev[3].kind, ScriptEvent::Kind::Cancelled);
    EXPECT_EQ(ev[4].kind, ScriptEvent::Kind::Back);
    EXPECT_EQ(ev[5].kind, ScriptEvent::Kind::Background);
    EXPECT_DOUBLE_EQ(ev[6].time, 2.5);
    EXPECT_EQ(ev[6].line, 9);
}

TEST(InputScript, ALineMayCarrySeveralTouches) {
    std::vector<ScriptEvent> ev;
    std::string error;
    // After the time and the phase come groups of id, x and y. Without pt each is scaled: 300 *
    // 480 / 1024 = 140.625 and 700 * 480 / 1024 = 328.125.
    ASSERT_TRUE(host::parseScript("0.5 moved 0 300 384 1 700 0\n0.6 ended 2 10 20 3 30 40 pt\n", "s", ev, error))
        << error;
    ASSERT_EQ(ev.size(), 2u);
    ASSERT_EQ(ev[0].touches.size(), 2u);
    EXPECT_EQ(ev[0].touches[0].id, 0);
    EXPECT_EQ(ev[0].touches[0].point, Vec2(140.625f, 160));
    EXPECT_EQ(ev[0].touches[1].id, 1);
    EXPECT_EQ(ev[0].touches[1].point, Vec2(328.125f, 0));
    EXPECT_EQ(ev[1].touches[1].point, Vec2(30, 40)) << "pt at the end holds for every touch";
    // The event's own id is that of its first touch, so code that handles one finger can read it
    // without the list.
    EXPECT_EQ(ev[1].id, 2);
    // In order: a second group without its y, the same finger twice in one event, an x that is no
    // number, and pt before the last group.
    const char* bad[] = {"1 began 0 1 2 1 3", "1 began 0 1 2 0 3 4", "1 moved 0 1 2 1 x 4", "1 ended 0 1 2 pt 1 3 4"};
    for (const char* text : bad) EXPECT_FALSE(host::parseScript(text, "s", ev, error)) << text;
}

TEST(InputScript, AMalformedLineIsReportedWithItsNumber) {
    // Besides wrong words and counts, these cover the limits: ids and times may not be negative,
    // times may not run backwards from one line to the next, and numbers must fit their type.
    // 1e40, for instance, is past the largest float, about 3.4e38.
    const char* bad[] = {
        "began 0 1 2", "x began 0 1 2", "1 tap 0 1 2", "1 began 0 1", "1 began -1 1 2", "1 began 0 1 2 cm",
        "1 back now", "-1 back", "2 back\n1 back",
        // Found by fuzzing: an id past any int was converted unchecked.
        "0.5 began 444444444444444444444444444444444444444444 512 1.2", "1e300 back", "1 began 0 1e40 2",
    };
    for (const char* text : bad) {
        std::vector<ScriptEvent> ev;
        std::string error;
        EXPECT_FALSE(host::parseScript(text, "s.txt", ev, error)) << text;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The script's name and the word line must come first in the message.
        EXPECT_EQ(error.rfind("script s.txt line ", 0), 0u) << error;
    }
    std::vector<ScriptEvent> ev;
    std::string error;
    // A file that cannot be read has no line to blame, so its message names the path instead.
    EXPECT_FALSE(host::loadScript("/no/such/script.txt", ev, error));
    EXPECT_EQ(error, "cannot read script '/no/such/script.txt'");
}

// --- tree dumps ---------------------------------------------------------------------------

class TreeDump : public testing_support::EngineFixture {};

TEST_F(TreeDump, EveryNodeShowsItsTypeTagPlaceAndLooks) {
    Scene* s = Scene::create();
    // Position, scale, rotation and opacity all get values unlike their defaults, so a field that
    // is left out or swapped shows in the text.
    ColorLayer* box = ColorLayer::create({1, 2, 3, 255}, 40, 20);
    box->setPosition(100, 50);
    box->setScale(2, 0.5f);
    box->setRotation(30);
    // A hidden node must still be listed, with visible false; the dump is not limited to what is
    // drawn.
    box->setVisible(false);
    box->setOpacity(128);
    s->addChild(box, 4, 42);
    runScene(s);
    const std::string json = host::dumpRunningScene();
    EXPECT_NE(json.find("\"type\": \"Scene\""), std::string::npos);
    // The text is compared as one piece, so the order of the fields and the number format count
    // too. The world place is the box's middle, 100 + 40 / 2 and 50 + 20 / 2, which scaling and
    // turning about that middle leave alone.
    EXPECT_NE(json.find("{\"type\": \"ColorLayer\", \"tag\": 42, \"z\": 4, \"position\": [100, 50], "
                        "\"world\": [120, 60], \"size\": [40, 20], \"scaleX\": 2, \"scaleY\": 0.5, "
                        "\"rotation\": 30, \"visible\": false, \"opacity\": 128"),
              std::string::npos)
        << json;
}

TEST_F(TreeDump, ARunningTransitionShowsBothScenes) {
    runScene(Scene::create());
    director().replaceScene(TransitionScene::create(1, 1.f, Scene::create()));
    // Half of the 1 s transition is 30 frames at 60 a second; the test takes 31 steps to see a
    // progress of 0.5.
    step(31);
    const std::string json = host::dumpRunningScene();
    EXPECT_NE(json.find("\"transition\": {\"kind\": 1, \"progress\": 0.5}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"inScene\":"), std::string::npos);
    EXPECT_NE(json.find("\"outScene\":"), std::string::npos);
}

TEST(JsonString, QuotesBackslashesAndControlsAreEscaped) {
    EXPECT_EQ(host::jsonString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\"");
    EXPECT_EQ(host::jsonString("Играть"), "\"Играть\"");
}

// --- whole runs -------------------------------------------------------------------------------

// A layer whose marker jumps to every touch; a tap (began + ended) adds one
// to its tag, so the dump shows how many taps arrived.
class TapTarget : public Layer {
public:
    // Only the first touch of an event moves the marker; further fingers on the same line would
    // leave no trace in the dump.
    void touchesBegan(const TouchList& t, Event*) override { marker->setPosition(t[0]->getLocation()); }
    void touchesMoved(const TouchList& t, Event*) override { marker->setPosition(t[0]->getLocation()); }
    void touchesEnded(const TouchList& t, Event*) override {
        marker->setPosition(t[0]->getLocation());
        // Counted at the end of a touch, so moves do not add to it and a cancelled touch would not
        // count as a tap.
        marker->setTag(marker->getTag() + 1);
    }
    // Hiding the marker makes the key press visible in the dump as visible false.
    void keyBackClicked() override { marker->setVisible(false); }
    // Not owned here: it is a child of the layer, which keeps it alive. It must be set before the
    // first event, as the handlers use it unchecked.
    Node* marker = nullptr;
};

// Stops and restarts the frame loop the way a game's application does, and counts the calls so
// that a test can tell one from two.
class LifeApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { Director::instance().stopAnimation(); ++backgrounds; }
    void applicationWillEnterForeground() override { Director::instance().startAnimation(); ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

void startTapScene() {
    Scene* s = Scene::create();
    auto* layer = new TapTarget();
    layer->init();
    layer->marker = ColorLayer::create({255, 255, 255, 255}, 10, 10);
    // The count starts at 1000, so a tag of 1003 in the dump means three taps and is hard to
    // confuse with another node's tag.
    layer->marker->setTag(1000);
    layer->addChild(layer->marker);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    s->addChild(layer);
    // new left one reference with this function. The scene holds its own since addChild, so giving
    // this one up leaves the scene as the owner.
    layer->release();
    Director::instance().runWithScene(s);
}

class HostRun : public ::testing::Test {
protected:
    // A run changes the shared search paths and the writable folder, which points into dir. They
    // are reset before dir goes, so that the next test does not inherit them.
    void TearDown() override { FileUtils::instance().reset(); }
    sdl_testing::TempDir dir;
};

TEST_F(HostRun, AScriptOfTouchesPlaysAgainstTheSceneAndTheDumpShowsTheResult) {
    const std::string script = dir.file("taps.txt");
    ASSERT_TRUE(sdl_testing::writeFile(script,
                                       "0.10 began 0 512 384\n"
                                       "0.20 ended 0 512 384\n"
                                       "0.30 began 0 100 100\n"
                                       "0.40 moved 0 200 300\n"
                                       "0.50 ended 0 1024 0\n"
                                       "0.60 began 0 20 20 pt\n"
                                       "0.70 ended 0 30 40 pt\n"
                                       "0.80 back\n"));
    HostOptions o;
    o.headless = true;
    // 60 frames are 1 s, which leaves time after the last event at 0.80 s.
    o.frames = 60;
    o.scriptFile = script;
    o.treeDumpFile = dir.file("tree.json");
    o.dataDir = dir.file("data");
    host::HostHooks hooks;
    hooks.startUp = startTapScene;
    ASSERT_EQ(host::runHost(o, hooks), 0);
    const std::string json = sdl_testing::readFile(o.treeDumpFile);
    EXPECT_NE(json.find("\"frame\": 60"), std::string::npos);
    // Three ended touches give 1000 + 3, and the marker stays where the last one ended, at 30 40
    // in points.
    EXPECT_NE(json.find("\"tag\": 1003, \"z\": 0, \"position\": [30, 40]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"visible\": false"), std::string::npos) << "the back key arrived";
}

// A layer that writes each touch event it hears: "<phase> <ids>".
class EventLog : public Layer {
public:
    void touchesBegan(const TouchList& t, Event*) override { add("began", t); }
    void touchesMoved(const TouchList& t, Event*) override { add("moved", t); }
    void touchesEnded(const TouchList& t, Event*) override { add("ended", t); }
    void touchesCancelled(const TouchList& t, Event*) override { add("cancelled", t); }
    std::vector<std::string> events;

private:
    // Writes the ids in the order of the list, so two fingers in one event read "began 0 1", while
    // two separate events would give two entries.
    void add(const char* phase, const TouchList& t) {
        std::string e = phase;
        for (Touch* touch : t) e += " " + std::to_string(touch->getID());
        events.push_back(e);
    }
};

#if WHISKERBY_HAS_GAME
TEST_F(HostRun, TwoFingersOfOneScriptLineReachTheGameAsOneEventOnceItSwitchedMultiTouchOn) {
    const std::string script = dir.file("fingers.txt");
    ASSERT_TRUE(sdl_testing::writeFile(script,
                                       "0.10 began 0 300 400 1 700 400\n"  // multi-touch off: one finger
                                       "0.15 ended 0 300 400 1 700 400\n"
                                       "0.50 began 0 300 400 1 700 400\n"
                                       "0.55 moved 0 320 400 1 680 400\n"
                                       "0.60 cancelled 0 320 400 1 680 400\n"));
    HostOptions o;
    o.headless = true;
    // 45 frames are 0.75 s, just past the last event at 0.60 s.
    o.frames = 45;
    o.scriptFile = script;
    host::HostHooks hooks;
    // Held here as well as by the scene, so the log can be read whatever the scene does with its
    // layer.
    RefPtr<EventLog> layer;
    hooks.startUp = [&] {
        Scene* s = Scene::create();
        layer = createWith<EventLog>();
        layer->setTouchEnabled(true);
        s->addChild(layer);
        Director::instance().runWithScene(s);
        // The game's switch, 0.3 s in, as a level that takes two players would.
        layer->runAction(Sequence::create(DelayTime::create(0.3f),
                                          CallFunc::create([] { demoClass::setMultiTouchOn(true); }), nullptr));
    };
    std::vector<std::string> heard;
    // Copied while the game still stands; the comparison after the run uses only the copy.
    hooks.finished = [&] { heard = layer->events; };
    ASSERT_EQ(host::runHost(o, hooks), 0);
    // The switch outlives the run, so it is turned off again for the tests that follow.
    demoClass::setMultiTouchOn(false);
    EXPECT_FALSE(GLView::shared().isMultipleTouchEnabled());
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0", "ended 0", "began 0 1", "moved 0 1", "cancelled 0 1"}));
}
#endif

#if WHISKERBY_HAS_GAME
// A layer with a world of one edge across it, 100 points up, drawn by
// nothing but the debug overlay.
class EdgeLayer : public Layer {
public:
    // The world needs this layer as its space node: the overlay then draws in the layer's
    // coordinates, and moving the layer moves the lines.
    bool init() override {
        if (!Layer::init()) return false;
        physics = std::make_unique<PhysicsWorld>();
        physics->setSpaceNode(this);
        // A default body definition is a static body at the origin, so the edge's ends are layer
        // coordinates and its colour is the one for static bodies.
        b2BodyDef def;
        physics->addEdge(physics->createBody(def), {0, 100}, {480, 100}, b2FixtureDef());
        return true;
    }
    // Owned by the layer, so the world goes when the layer does.
    std::unique_ptr<PhysicsWorld> physics;
};

// Reads one pixel, with y counted down from the top; x and y must lie inside the picture. A file
// that cannot be loaded or converted gives a default colour.
Color4B pixelOf(const std::string& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {};
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, so the bytes can
    // be read by index whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    // Steps by pitch and not by width * 4, because a surface's rows may be padded.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    const Color4B c{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST_F(HostRun, PhysicsDebugDrawsTheLevelsWorldOverTheGameInItsLayersSpace) {
    const Color4B kStaticGreen{128, 230, 128, 255};  // Box2D's colour for static bodies
    // The run without the option is the control: the same scene must show no green line, so the
    // line can only come from the overlay.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--physics-debug" : "without it");
        HostOptions o;
        o.headless = true;
        o.frames = 2;
        o.physicsDebug = debug;
        o.screenshotFile = dir.file(debug ? "debug.png" : "plain.png");
        host::HostHooks hooks;
        hooks.startUp = [] {
            Scene* s = Scene::create();
            Layer* layer = createWith<EdgeLayer>();
            layer->setPosition(0, 50);  // the edge shows 150 points up
            s->addChild(layer);
            Director::instance().runWithScene(s);
        };
        ASSERT_EQ(host::runHost(o, hooks), 0);
        // 960x640 output: 2 pixels per point, y down.
        const Color4B onEdge = pixelOf(o.screenshotFile, 480, 640 - 2 * 150);
        // Row 640 - 2 * 150 = 340 must be green exactly when the option is on. The tolerance of 8
        // allows for small differences in blending.
        EXPECT_EQ(sdl_testing::near(onEdge, kStaticGreen, 8), debug)
            << int(onEdge.r) << "," << int(onEdge.g) << "," << int(onEdge.b);
        // Row 640 - 2 * 100 = 440 is where the line would be if the layer's shift of 50 points
        // were ignored.
        EXPECT_FALSE(sdl_testing::near(pixelOf(o.screenshotFile, 480, 640 - 2 * 100), kStaticGreen, 8));
    }
    // Both runs have ended, so their layers and the worlds they owned must be gone; a leaked scene
    // would show here.
    EXPECT_TRUE(PhysicsWorld::liveWorlds().empty());
}
#endif

TEST_F(HostRun, BackgroundAndForegroundStopAndRestartTheFrameLoop) {
    const std::string script = dir.file("life.txt");
    ASSERT_TRUE(sdl_testing::writeFile(script, "0.25 background\n0.75 foreground\n"));
    // Never handed to the host: that it exists during the run is enough for the host to reach it.
    LifeApp app;
    HostOptions o;
    o.headless = true;
    // The limit also counts the time away. If it waited for the stopped loop, the dump would show
    // 60 frames and not 30.
    o.frames = 60;
    o.scriptFile = script;
    o.treeDumpFile = dir.file("tree.json");
    host::HostHooks hooks;
    hooks.startUp = startTapScene;
    ASSERT_EQ(host::runHost(o, hooks), 0);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    // 15 frames before, none for 30 frames away, 15 after.
    EXPECT_NE(sdl_testing::readFile(o.treeDumpFile).find("\"frame\": 30,"), std::string::npos);
}

// The tap ends at 0.15 s, about frame 9, and the fade takes 60 frames more, so the new page stands
// alone from about frame 70.
TEST_F(HostRun, TheDemosButtonTurnsThePageThroughATransition) {
    const std::string script = dir.file("demo.txt");
    ASSERT_TRUE(sdl_testing::writeFile(script, "0.1 began 0 440 40 pt\n0.15 ended 0 440 40 pt\n"));
    HostOptions o;
    o.headless = true;
    o.frames = 90;  // the 1 s cross-fade is over by then
    o.scriptFile = script;
    o.treeDumpFile = dir.file("tree.json");
    o.screenshotFile = dir.file("demo.png");
    // Declared outside the hook so that it lives through the whole run, not just the start.
    host::DemoApplication demo;
    host::HostHooks hooks;
    hooks.startUp = [&] { demo.run(); };
    ASSERT_EQ(host::runHost(o, hooks), 0);
    const std::string json = sdl_testing::readFile(o.treeDumpFile);
    EXPECT_NE(json.find("\"text\": \"Page 1, came in by kind 0:"), std::string::npos) << json;
    // The name would still be in the dump if the fade were running, so its absence shows that the
    // new page has taken over.
    EXPECT_EQ(json.find("TransitionScene"), std::string::npos);
}

TEST_F(HostRun, AHeadlessRunWritesAScreenshotOfTheOutputSize) {
    HostOptions o;
    o.headless = true;
    o.frames = 3;
    o.screenshotFile = dir.file("demo.png");
    // No hooks are given, so the host picks the scene itself; only the size of the picture is
    // checked.
    ASSERT_EQ(host::runHost(o), 0);
    SDL_Surface* png = IMG_Load(o.screenshotFile.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    SDL_FreeSurface(png);
}

TEST_F(HostRun, UnreadableScriptsAndUnwritableOutputsFailBeforeRunning) {
    HostOptions o;
    o.headless = true;
    o.scriptFile = dir.file("missing.txt");
    EXPECT_NE(host::runHost(o), 0);
    // Starts from fresh options, so that the missing script cannot be what fails the next run.
    // Below, each bad path is cleared for the same reason.
    o = HostOptions{};
    o.headless = true;
    o.treeDumpFile = dir.path();  // a folder
    EXPECT_NE(host::runHost(o), 0);
    o.treeDumpFile.clear();
    // Folders missing on the way to an output are not created; the run fails instead.
    o.screenshotFile = dir.file("no/such/folder/s.png");
    EXPECT_NE(host::runHost(o), 0);
    o.screenshotFile.clear();
    o.assetsDir = dir.file("no-such-assets");
    EXPECT_NE(host::runHost(o), 0);
}

// Inputs that would hang or fool the host, and outputs it could not write
// whole: each stops the host before it runs, with one line.
TEST_F(HostRun, OnlyAPlainScriptOfASaneSizeIsReadAndOutputsGoOnlyToPlainFiles) {
    const std::string fifo = dir.file("fifo");
    // Opening a FIFO to read normally waits for a writer, and there is none here, so a host that
    // just opened it would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.file("big.txt");
    // One byte past the bound, and all of it a comment, so nothing but the size can be the reason
    // to refuse it.
    ASSERT_TRUE(sdl_testing::writeFile(big, std::string(host::kMaxScriptBytes + 1, '#')));
    struct Case {
        const char* what;
        std::string script, screenshot;
    };
    // An empty path leaves that option unset, so each case has a single fault. /dev/zero never
    // ends, which is why a size check after reading would come too late.
    const Case kCases[] = {
        {"a FIFO as the script", fifo, ""},
        {"/dev/zero as the script", "/dev/zero", ""},
        {"a folder as the script", dir.path(), ""},
        {"a script past the size bound", big, ""},
        {"a device as the screenshot", "", "/dev/full"},
    };
    for (const Case& c : kCases) {
        HostOptions o;
        o.headless = true;
        o.frames = 2;
        o.scriptFile = c.script;
        o.screenshotFile = c.screenshot;
        // Exactly 1, the host's own failure code, and not just anything other than 0.
        EXPECT_EQ(host::runHost(o), 1) << c.what;
    }
    struct stat st {};
    // Replacing a file by renaming a new one over it could turn the device into a plain file, so
    // its type is looked at afterwards.
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is left alone";
}

TEST(FileUtilsWrite, AFileIsReplacedWholeOrLeftAsItWas) {
    sdl_testing::TempDir dir;
    const std::string path = dir.file("out.json");
    ASSERT_TRUE(sdl_testing::writeFile(path, "old"));
    std::string error;
    // The old text has the same length as the new one, so the content is compared below, not the
    // size.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, "new", 3, error)) << error;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");
    // The folder is missing, so there is nowhere to put the file; the call returns false and
    // creates no folders.
    EXPECT_FALSE(engine::FileUtils::writeFileAtomically(dir.file("no/such/folder/x"), "a", 1, error));
    // Reuses error, so the exact text checked next also shows that the message of the failed call
    // before was replaced.
    EXPECT_FALSE(engine::FileUtils::writeFileAtomically(dir.path(), "a", 1, error));
    EXPECT_EQ(error, "it is a folder");
}

TEST_F(HostRun, AssetsGoAheadOfTheGeneratedOnesAndTheDataFolderIsUsed) {
    HostOptions o;
    o.headless = true;
    o.frames = 1;
    o.assetsDir = dir.path();
    o.dataDir = dir.file("data");
    host::HostHooks hooks;
    std::vector<std::string> paths;
    std::string writable;
    // The host has set its paths by the time it calls this, so they are read here, before the run
    // ends.
    hooks.startUp = [&] {
        paths = FileUtils::instance().getSearchPaths();
        writable = FileUtils::instance().getWritablePath();
        // The hook takes the place of the usual start, so it still has to give the director a
        // scene to run.
        startTapScene();
    };
    ASSERT_EQ(host::runHost(o, hooks), 0);
    ASSERT_EQ(paths.size(), 2u);
    // Order matters: the first folder that has a file wins, so the given assets must come before
    // the generated ones. Only the start is compared, which allows for a closing slash.
    EXPECT_EQ(paths[0].rfind(dir.path(), 0), 0u);
    EXPECT_NE(paths[1].find("assets/generated"), std::string::npos);
    EXPECT_EQ(writable.rfind(dir.file("data"), 0), 0u);
}

}  // namespace
