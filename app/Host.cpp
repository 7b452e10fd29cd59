#include "app/Host.h"

#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/DemoScene.h"
#include "app/InputScript.h"
#include "app/PhysicsOverlay.h"
#include "app/TreeDump.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/GLView.h"
#include "engine/services/Language.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"

// The game's native entry points, when this build has the game; without
// them the engine demo runs.
#if defined(WHISKERBY_HAS_GAME) && __has_include("NativeEntry.h")
#include "NativeEntry.h"
#define WHISKERBY_CALLS_GAME 1
#endif

namespace host {
namespace {

constexpr float kHeadlessStep = 1.f / 60.f;  // seconds per frame without a window

void fail(const std::string& message) { std::fprintf(stderr, "whiskerby: %s\n", message.c_str()); }

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Checked before the run, so a long run never ends on an unwritable file.
// Outputs are written whole or not at all (a new file renamed into place),
// and never onto a device or folder.
bool checkWritable(const std::string& path, const char* what, std::string& error) {
    std::string why;
    if (engine::FileUtils::canWriteFile(path, why)) return true;
    error = std::string("cannot write ") + what + " '" + engine::escapeForLog(path) + "' (" + why + ")";
    return false;
}

// SIGTERM and SIGINT end the run between frames: outputs and settings are
// then written as at any end. (SDL's own handlers are off: it would turn the
// signal into a quit event that a headless run never reads.)
volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int sig) { g_stopSignal = sig; }

void catchStopSignals() {
    g_stopSignal = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool checkOptions(const HostOptions& o, std::vector<ScriptEvent>& script, std::string& error) {
    if (!o.assetsDir.empty() && !isDirectory(o.assetsDir)) {
        error = "--assets: no such folder '" + o.assetsDir + "'";
        return false;
    }
    if (!o.scriptFile.empty() && !loadScript(o.scriptFile, script, error)) return false;
    if (!o.treeDumpFile.empty() && !checkWritable(o.treeDumpFile, "tree dump", error)) return false;
    if (!o.screenshotFile.empty() && !checkWritable(o.screenshotFile, "screenshot", error)) return false;
    if (!o.startScreen.empty() && !startsGame()) {
        error = "--start: this build has no game to start on '" + o.startScreen + "'";
        return false;
    }
    return true;
}

void setUpServices(const HostOptions& o) {
    std::vector<std::string> paths;
    if (!o.assetsDir.empty()) paths.push_back(o.assetsDir);
#ifdef WHISKERBY_ASSETS_DIR
    paths.push_back(WHISKERBY_ASSETS_DIR);
#endif
    engine::FileUtils::instance().setSearchPaths(paths);
    if (!o.dataDir.empty()) engine::FileUtils::instance().setWritablePath(o.dataDir);
    if (!o.language.empty()) engine::setLanguageOverride(o.language);
    if (o.seed) engine::seedRandom(*o.seed);
}

// Starts the game, the hook's scene or the demo; the demo's application
// object is kept in `demo`.
void startUp(engine::SdlPlatform& platform, const HostOptions& o, const HostHooks& hooks,
             std::unique_ptr<engine::Application>& demo) {
    const int w = platform.outputWidth(), h = platform.outputHeight();
    engine::GLView& view = engine::GLView::shared();
    if (hooks.startUp) {
        view.setFrameSize(float(w), float(h));
        engine::Director::instance().setOpenGLView(&view);
        view.setDesignResolutionSize(480, 320, engine::ResolutionPolicy::NoBorder);
        hooks.startUp();
        return;
    }
#ifdef WHISKERBY_CALLS_GAME
    whiskerby_onLoad();
    whiskerby_setFirstScreen(o.startScreen.c_str());
    whiskerby_rendererInit(w, h);
    // A lost and re-made device takes the renderer entry's second path.
    platform.setContextRestoredHandler([&platform] {
        whiskerby_rendererInit(platform.outputWidth(), platform.outputHeight());
    });
#else
    view.setFrameSize(float(w), float(h));
    demo = std::make_unique<DemoApplication>();
    demo->run();
#endif
}

bool finish(const HostOptions& o, engine::SdlPlatform& platform) {
    std::string error;
    if (!o.treeDumpFile.empty() && !writeTreeDump(o.treeDumpFile, error)) {
        fail(error);
        return false;
    }
    if (!o.screenshotFile.empty() && !platform.saveScreenshot(o.screenshotFile)) {
        fail("cannot write screenshot '" + o.screenshotFile + "'");
        return false;
    }
    return true;
}

}  // namespace

bool startsGame() {
#ifdef WHISKERBY_CALLS_GAME
    return true;
#else
    return false;
#endif
}

int runHost(const HostOptions& o, const HostHooks& hooks) {
    std::vector<ScriptEvent> events;
    std::string error;
    if (!checkOptions(o, events, error)) {
        fail(error);
        return 1;
    }
    setUpServices(o);
    catchStopSignals();
    engine::SdlPlatform platform;
    engine::PlatformConfig config;
    config.headless = o.headless;
    // Headless frames draw nothing anyone sees: only the screenshot draws.
    config.drawFrames = !o.headless;
    if (!platform.start(config)) {
        if (platform.noDisplay())
            fail("no display to open a window on; run with --headless to play without one");
        else
            fail(o.headless ? "cannot make the offscreen surface" : "cannot open the window (is there a display?)");
        return 1;
    }
    if (o.physicsDebug && !installPhysicsOverlay())
        engine::log("HOST: --physics-debug: this build has no game, so no physics to draw");
    std::unique_ptr<engine::Application> demo;
    startUp(platform, o, hooks, demo);

    ScriptPlayer player(std::move(events));
    const int limit = o.frameLimit();
    double clock = 0;
    for (int frame = 0; limit < 0 || frame < limit; ++frame) {
        if (g_stopSignal) break;
        if (!platform.pollEvents()) break;
        const float dt = o.headless ? kHeadlessStep : platform.measureDt();
        platform.frame(dt);
        clock += dt;
        player.deliverDue(clock, &platform);
        platform.pace();
    }
    if (g_stopSignal) std::fprintf(stderr, "whiskerby: stopped by %s\n", g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    if (hooks.finished) hooks.finished();
    const bool ok = finish(o, platform);
    engine::Settings::instance().flush();
    removePhysicsOverlay();
    engine::Director::instance().reset();
    platform.stop();
    demo.reset();
    engine::Settings::instance().close();
    if (!ok) return 1;
    return g_stopSignal ? 128 + int(g_stopSignal) : 0;
}

}  // namespace host
