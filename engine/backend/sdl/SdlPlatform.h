// The desktop platform: a resizable SDL window (or an offscreen surface),
// drawing, input, sound and the app's background/foreground life.
//
// Usage (what the host does):
//
//   engine::SdlPlatform platform;
//   engine::PlatformConfig config;          // 960x640 window by default
//   config.headless = wantHeadless;         // offscreen software drawing, no window
//   if (!platform.start(config)) return 1;  // logged why
//   ... create the application, run it (the view's frame size is set) ...
//   while (platform.pollEvents() && !done) {
//       platform.frame(platform.measureDt());  // headless: a fixed step instead
//       platform.pace();
//   }
//   platform.saveScreenshot("shot.png");
//   platform.stop();
//
// start() installs the SDL_image picture decoder, the SDL_ttf text renderer,
// the transition painter and (windowed, with a device) the SDL_mixer audio
// backend; it attaches the renderer to the director and sets the shared view's
// frame size to the output size. stop() takes all of it out again.
//
// Input: the left mouse button is touch id 0 (press, drag, release); touch
// screen fingers are touches with ids from 1 up; GLView lets several through
// only while its multi-touch is on. Moves that arrive in one frame (one
// pollEvents or handleEvents batch) reach the game as one event holding every
// touch that moved, at its last point, as a phone's view reports them; a
// press or release in between first delivers the moves before it. Escape, Backspace and the AC Back key are
// the back key. Minimising sends the application to the background, restoring
// brings it back.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

struct PlatformConfig {
    bool headless = false;       // offscreen software renderer, no window, silent
    int width = 960;             // window or offscreen size in pixels
    int height = 640;
    std::string title = "Whiskerby";
    bool sound = true;           // windowed: try the SDL_mixer backend
    bool vsync = true;           // windowed: present waits for the display
    bool drawFrames = true;      // false: frames only run (headless runs that
                                 // want just a final screenshot draw once then)
};

class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Starts SDL and the output; false (with one log line) when no window or
    /// surface can be made.
    bool start(const PlatformConfig& config);
    /// Shuts everything start() set up; safe to call twice.
    void stop();
    bool isStarted() const { return m_active != nullptr; }
    bool isHeadless() const { return m_config.headless; }

    /// Handles every pending SDL event (windowed only); false once the window
    /// was closed or the director has ended.
    bool pollEvents();
    /// Handles one event: input, window size, minimise/restore, quit.
    void handleEvent(const SDL_Event& event);
    /// Handles one frame's events in order, gathering their touch moves
    /// into one event (see above).
    void handleEvents(const std::vector<SDL_Event>& events);

    /// One frame of dt seconds: Director::runFrame draws into the output,
    /// which is then shown. Nothing is drawn while the frame loop is stopped.
    void frame(float dt);
    /// Seconds since the last call, capped at 0.1 s; 0 on the first call.
    float measureDt();
    /// Waits out the rest of a 1/60 s frame when presenting did not.
    void pace();

    /// Draws the current state once more (no time passes) and writes it as a
    /// PNG of the output's size; false (one log line) on failure.
    bool saveScreenshot(const std::string& path);

    /// The app's life, as minimising and restoring drive it; both do nothing
    /// when already in that state. Touches still down are cancelled first.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }

    /// Called after the drawing device was lost and made again (the textures
    /// are uploaded again on their own); the host re-runs the renderer entry.
    void setContextRestoredHandler(std::function<void()> fn) { m_contextRestored = std::move(fn); }

    bool quitRequested() const { return m_quit; }
    void requestQuit() { m_quit = true; }
    SdlRenderer* renderer() { return m_active; }
    SDL_Window* window() const { return m_window; }
    /// The output size in pixels (the view's frame size).
    int outputWidth() const;
    int outputHeight() const;
    bool hasSound() const { return m_sound; }

private:
    bool openWindow();
    bool openOffscreen();
    void installHooks();
    void syncFrameSize();
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleMouse(const SDL_Event& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void sendTouch(Uint32 type, int id, float px, float py);
    void flushMoves();
    int fingerId(SDL_FingerID finger, bool create);

    PlatformConfig m_config;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<OffscreenTarget> m_offscreen;
    std::unique_ptr<SdlRenderer> m_renderer;  // windowed; offscreen's own otherwise
    SdlRenderer* m_active = nullptr;
    bool m_sdlStarted = false;
    bool m_sound = false;
    bool m_quit = false;
    bool m_background = false;
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers;  // finger -> touch id
    struct Move {
        int id;
        float x, y;  // frame pixels
    };
    std::vector<Move> m_moves;   // gathered during a batch, in first-moved order
    bool m_gatherMoves = false;  // inside handleEvents
    Uint64 m_lastTick = 0;
    Uint64 m_frameStart = 0;
    std::function<void()> m_contextRestored;
};

}  // namespace engine
