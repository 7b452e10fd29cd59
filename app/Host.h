// The desktop host: plays the app's Java side and the engine's activity.
//
// runHost() checks the options' files, sets up the asset folders, the data
// folder, the language and the random seed, starts the SDL platform (window,
// or offscreen with --headless), starts the game (or the engine demo), runs
// the frame loop with the input script, and at the end writes the tree dump
// and the screenshot.
//
// Start-up: built with the game, the host calls the game's native entry
// points as the Java side would: whiskerby_onLoad() once (the library-load
// step), then whiskerby_rendererInit(width, height) with the frame size in
// pixels (the renderer's first surface); again after the drawing device was
// lost and re-made. Without them, DemoApplication runs.
#pragma once

#include <functional>
#include <string>

#include "app/HostOptions.h"

namespace host {

struct HostHooks {
    /// Replaces the start-up (game or demo) when set: runs with the view
    /// attached and the 480x320 no-border design resolution already set.
    std::function<void()> startUp;
    /// Called after the last frame, before the tree dump and screenshot.
    std::function<void()> finished;
};

/// Runs the host; returns the process exit code (0 on success). Every
/// failure prints one line on stderr ("whiskerby: ...").
int runHost(const HostOptions& options, const HostHooks& hooks = {});

/// True when this build starts the game rather than the demo.
bool startsGame();

}  // namespace host
