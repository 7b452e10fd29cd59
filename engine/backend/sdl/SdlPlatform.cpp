/*
 * Runs the game on SDL: it opens a window or an offscreen surface, turns SDL events into touches
 * and back-key presses, and drives the director frame by frame. A successful start sets m_active,
 * which the other methods test to learn whether there is an output. In a loop, pollEvents feeds a
 * batch through handleEvent to the mouse and finger handlers, which meet in sendTouch; frame then
 * draws, and pace waits. Background state, held fingers and gathered moves are shared by the input
 * and life-cycle methods. Teardown runs in a fixed order because textures, renderer, window and
 * SDL depend on each other.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlImage.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/backend/sdl/TransitionPainter.h"
#include "engine/core/Backend.h"
#include "engine/services/Application.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
// A two-second stall therefore moves the game on by 0.1 s, not by 2 s.
constexpr float kMaxDt = 0.1f;              // seconds; a longer stall counts as this
constexpr double kFrameSeconds = 1.0 / 60;  // pacing when present does not wait
}  // namespace

SdlPlatform::~SdlPlatform() { stop(); }

// --- start and stop ------------------------------------------------------------------

bool SdlPlatform::start(const PlatformConfig& config) {
    // A second start while running keeps the first configuration and ignores the one passed in.
    if (isStarted()) return true;
    m_config = config;
    m_noDisplay = false;
    m_quit = m_background = m_mouseDown = false;
    m_fingers.clear();
    // A finger must not also arrive as a mouse click, nor the mouse as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Headless runs leave the video subsystem alone here, so they need no display. stop() works
    // out the same flags from m_config, so the headless setting must stay unchanged while started.
    const Uint32 systems = config.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(systems) != 0) {
        if (!config.headless) {
            m_noDisplay = true;  // the host says so, and what to do
            return false;
        }
        log("PLATFORM: cannot start SDL (%s)", SDL_GetError());
        return false;
    }
    // Set before the output is opened, so that the stop() below shuts SDL down again when opening
    // fails.
    m_sdlStarted = true;
    if (!(config.headless ? openOffscreen() : openWindow())) {
        stop();
        return false;
    }
    // Comes after the output exists: stop() takes a non-null m_active as the sign that these hooks
    // are in place.
    installHooks();
    m_sound = !config.headless && config.sound && installSdlAudio();
    syncFrameSize();
    // With drawFrames off the director gets no renderer here; saveScreenshot lends it one for a
    // single drawing.
    if (config.drawFrames) Director::instance().setRenderer(m_active);
    m_lastTick = 0;
    return true;
}

bool SdlPlatform::openWindow() {
    // With no display SDL falls back on its offscreen driver, which opens a
    // "window" nobody sees; a run with no window is what --headless is for.
    // Only a driver asked for by name (tests pick the dummy one) may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    // With SDL_VIDEODRIVER=dummy and the dummy driver running, the names match and the window
    // opens. With the variable unset, the same driver is refused.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        m_noDisplay = true;
        return false;
    }
    // A failure from here on leaves half-made members behind; start() calls stop(), which releases
    // whatever is set.
    m_window = SDL_CreateWindow(m_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_config.width, m_config.height, SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        log("PLATFORM: cannot open a %dx%d window (%s)", m_config.width, m_config.height, SDL_GetError());
        return false;
    }
    // The vsync flag reaches only the accelerated attempt. The software fallback is made without
    // it, and pace() then holds the frame rate.
    m_sdl = createSdlRenderer(m_window, m_config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0, "window", nullptr);
    if (!m_sdl) {
        log("PLATFORM: cannot draw into the window (%s)", SDL_GetError());
        return false;
    }
    // The wrapper does not own m_sdl, so stop() destroys the two separately.
    m_renderer = std::make_unique<SdlRenderer>(m_sdl);
    m_active = m_renderer.get();
    return true;
}

bool SdlPlatform::openOffscreen() {
    m_offscreen = std::make_unique<OffscreenTarget>(m_config.width, m_config.height);
    if (!m_offscreen->valid()) return false;  // logged by the target
    m_active = &m_offscreen->renderer();
    return true;
}

void SdlPlatform::installHooks() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // A failure here is only logged: the platform still starts.
    if (!TTF_WasInit() && TTF_Init() != 0) log("FONT: cannot start SDL_ttf (%s)", TTF_GetError());
    installImageDecoder();
    installTextRenderer();
    installTransitionPainter();
}

void SdlPlatform::stop() {
    // Detaches only our own renderer; one that somebody else attached since then stays.
    if (Director::instance().getRenderer() == m_active && m_active) Director::instance().setRenderer(nullptr);
    if (m_sound) shutdownSdlAudio();
    m_sound = false;
    if (m_active) {
        setImageDecoder({});
        setTextRenderer({});
        TransitionScene::setPainter(nullptr);
        // Fonts have to be closed while SDL_ttf is still running, so this precedes TTF_Quit.
        closeFonts();
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
    }
    m_active = nullptr;
    // The wrappers destroy their textures through SDL, so they go before the SDL renderer, and
    // that goes before its window. Each pointer is then nulled, which lets the destructor call
    // stop() again without effect.
    m_renderer.reset();
    m_offscreen.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    m_sdl = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_sdlStarted) SDL_QuitSubSystem(m_config.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlStarted = false;
}

int SdlPlatform::outputWidth() const { return m_active ? m_active->outputWidth() : 0; }
int SdlPlatform::outputHeight() const { return m_active ? m_active->outputHeight() : 0; }

void SdlPlatform::syncFrameSize() {
    if (!m_active) return;
    // This clears the output as well, so between frames the back buffer loses its picture until
    // the next draw.
    m_active->beginFrame();  // refreshes the output size
    GLView::shared().setFrameSize(float(outputWidth()), float(outputHeight()));
}

// --- frames -----------------------------------------------------------------------------

float SdlPlatform::measureDt() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Zero means there is no earlier tick, as after start() or a return from the background; that
    // call yields 0 instead of a huge step.
    const bool first = m_lastTick == 0;
    const double dt = first ? 0 : double(now - m_lastTick) / double(SDL_GetPerformanceFrequency());
    m_lastTick = now;
    return float(std::min<double>(dt, kMaxDt));
}

void SdlPlatform::frame(float dt) {
    if (!m_active) return;
    // Taken before any work, so pace() counts running, drawing and the wait inside present.
    m_frameStart = SDL_GetPerformanceCounter();
    Director& d = Director::instance();
    // Skipping both the clear and the present leaves the last shown picture in place.
    if (!d.isAnimating() || d.hasEnded() || !m_config.drawFrames) {
        d.runFrame(dt);  // stopped, or frames are not drawn: nothing reaches the output
        return;
    }
    m_active->beginFrame();
    d.runFrame(dt);
    m_active->present();
}

void SdlPlatform::pace() {
    if (m_config.headless || m_frameStart == 0) return;
    const double spent = double(SDL_GetPerformanceCounter() - m_frameStart) / double(SDL_GetPerformanceFrequency());
    // A frame that took 10 ms has about 6.67 ms left and sleeps 6, since the cast drops the
    // fraction. After a present that waited for a 60 Hz display little or nothing remains.
    if (spent < kFrameSeconds) SDL_Delay(Uint32((kFrameSeconds - spent) * 1000));
}

bool SdlPlatform::saveScreenshot(const std::string& path) {
    if (!m_active) {
        log("PLATFORM: no output to take a screenshot of");
        return false;
    }
    Director& d = Director::instance();
    // Remembered because it may be null or another renderer; it is put back once the scene is
    // drawn.
    Renderer* attached = d.getRenderer();
    d.setRenderer(m_active);
    m_active->beginFrame();
    d.drawScene();
    d.setRenderer(attached);
    // Read back without presenting, since the back buffer's content is not guaranteed after a
    // present.
    return m_active->savePng(path);
}

// --- life --------------------------------------------------------------------------------

void SdlPlatform::enterBackground() {
    // Minimising and the system's own background event may both arrive; the application is told
    // once.
    if (m_background) return;
    m_background = true;
    m_mouseDown = false;
    // A finger still held loses its id, so its later motion and release find none and are ignored.
    m_fingers.clear();
    m_moves.clear();  // those touches are cancelled where they last were
    GLView::shared().cancelAllTouches();
    if (Application* app = Application::sharedApplication()) app->applicationDidEnterBackground();
}

void SdlPlatform::enterForeground() {
    if (!m_background) return;
    m_background = false;
    m_lastTick = 0;  // the time away is not a frame
    if (Application* app = Application::sharedApplication()) app->applicationWillEnterForeground();
}

// --- events ---------------------------------------------------------------------------------

bool SdlPlatform::pollEvents() {
    if (!m_config.headless) {
        // The queue is emptied first and handled as one batch, which is what lets several fingers'
        // moves merge into one touch event.
        std::vector<SDL_Event> events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.push_back(e);
        handleEvents(events);
    }
    return !m_quit && !Director::instance().hasEnded();
}

void SdlPlatform::handleEvents(const std::vector<SDL_Event>& events) {
    // Outside a batch the flag is off, and a move given straight to handleEvent is delivered at
    // once.
    m_gatherMoves = true;
    for (const SDL_Event& e : events) handleEvent(e);
    m_gatherMoves = false;
    flushMoves();
}

void SdlPlatform::handleEvent(const SDL_Event& e) {
    // Gathered moves go out before anything else happens, so order holds.
    if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) flushMoves();
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(e.tfinger); break;
        case SDL_KEYDOWN:
            // A held key repeats; only the first press counts as a back press.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                KeypadDispatcher::instance().dispatchBack();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Old textures are dropped before the handler runs, so anything it draws uploads its
            // pixels anew.
            if (m_active) m_active->dropTextures();
            if (m_contextRestored) m_contextRestored();
            break;
        default: break;
    }
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncFrameSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising a window that was never minimised also lands here, and enterForeground then
        // does nothing.
        case SDL_WINDOWEVENT_MAXIMIZED: enterForeground(); break;
        case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
        default: break;
    }
}

void SdlPlatform::sendTouch(Uint32 type, int id, float px, float py) {
    GLView& view = GLView::shared();
    const bool move = type == SDL_MOUSEMOTION || type == SDL_FINGERMOTION;
    if (move && m_gatherMoves) {
        auto same = [id](const Move& m) { return m.id == id; };
        auto it = std::find_if(m_moves.begin(), m_moves.end(), same);
        // A later move overwrites the earlier one in its slot: touch 1 to (10,10), touch 2, then
        // touch 1 to (30,10) leaves two entries, touch 1 first at (30,10).
        if (it != m_moves.end()) *it = {id, px, py};
        else m_moves.push_back({id, px, py});
        return;
    }
    flushMoves();  // what moved before this press or release comes first
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) view.handleTouchesBegin(1, &id, &px, &py);
    else if (move) view.handleTouchesMove(1, &id, &px, &py);
    else view.handleTouchesEnd(1, &id, &px, &py);
}

void SdlPlatform::flushMoves() {
    if (m_moves.empty()) return;
    std::vector<Move> moves;
    // Emptied before delivery, so a game callback that adds or clears moves cannot disturb the
    // list being sent.
    moves.swap(m_moves);
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const Move& m : moves) {
        ids.push_back(m.id);
        xs.push_back(m.x);
        ys.push_back(m.y);
    }
    GLView::shared().handleTouchesMove(int(ids.size()), ids.data(), xs.data(), ys.data());
}

void SdlPlatform::handleMouse(const SDL_Event& e) {
    if (m_background) return;
    // Window coordinates to output pixels (they differ on high-DPI screens).
    float kx = 1, ky = 1;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        // A 960-wide window with 1920 output pixels gives kx = 2, so a click at x 100 becomes 200.
        // Without a window or with a zero size the factors stay 1.
        if (ww > 0 && wh > 0) kx = float(outputWidth()) / ww, ky = float(outputHeight()) / wh;
    }
    if (e.type == SDL_MOUSEMOTION) {
        if (m_mouseDown) sendTouch(e.type, 0, e.motion.x * kx, e.motion.y * ky);
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // Drops a press without a release between, and the release of a button whose touch was
    // cancelled on entering the background.
    if (down == m_mouseDown) return;
    m_mouseDown = down;
    sendTouch(e.type, 0, e.button.x * kx, e.button.y * ky);
}

// Returns the finger's touch id, giving out the lowest free one when create is set, or -1 for an
// unknown finger. With ids 1 and 2 held, lifting 1 makes the next finger 1 again.
int SdlPlatform::fingerId(SDL_FingerID finger, bool create) {
    auto it = m_fingers.find(finger);
    if (it != m_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // 0 is the mouse
    auto taken = [&](int candidate) {
        return std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    m_fingers[finger] = id;
    return id;
}

void SdlPlatform::handleFinger(const SDL_TouchFingerEvent& e) {
    if (m_background) return;
    const int id = fingerId(e.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    // Finger positions are 0..1 across the window.
    sendTouch(e.type, id, e.x * float(outputWidth()), e.y * float(outputHeight()));
    // The id becomes free only after the end of its touch was delivered.
    if (e.type == SDL_FINGERUP) m_fingers.erase(e.fingerId);
}

}  // namespace engine
