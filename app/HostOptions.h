// The host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct HostOptions {
    bool headless = false;               // --headless: no window, software drawing, fixed 1/60 s steps
    int frames = -1;                     // --frames N: stop after N frames (-1: until closed; headless 120)
    std::string scriptFile;              // --script FILE: timed touches and keys
    std::string treeDumpFile;            // --dump-tree FILE: the running scene as JSON at the end
    std::string screenshotFile;          // --screenshot FILE: PNG of the last frame
    std::string language;                // --lang CODE: overrides the locale ("es", "ru", "ja")
    std::string dataDir;                 // --data-dir DIR: writable folder (default: XDG data folder)
    std::string assetsDir;               // --assets DIR: searched ahead of the generated assets
    std::optional<uint64_t> seed;        // --seed N: seeds the random source
    bool physicsDebug = false;           // --physics-debug: the level's Box2D shapes over the game
    std::string startScreen;             // --start NAME: begin on a screen no other one opens ("design")
    bool help = false;                   // --help

    /// Frames to run: --frames, else 120 headless, else -1 (until the window closes).
    int frameLimit() const { return frames >= 0 ? frames : headless ? kHeadlessFrames : -1; }
    static constexpr int kHeadlessFrames = 120;
};

/// The screens --start accepts: those no other screen opens.
bool isStartScreen(const std::string& name);

/// Reads argv into options; false with a one-line `error` for an unknown
/// option, a missing or malformed value.
bool parseHostOptions(int argc, const char* const argv[], HostOptions& options, std::string& error);

/// The --help text.
std::string hostUsage();

}  // namespace host
