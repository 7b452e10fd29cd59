/*
 * Turns the command line into a HostOptions and holds the help text. The arguments are walked
 * once, left to right, and the first mistake ends the walk with a message. Only the form of a
 * value is judged here; whether files and folders can be used is checked later by the host.
 */
#include "app/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

bool parseUnsigned(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // A stop before the end of the text refuses "12x" and "abc" alike. out is written only on
    // success.
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

}  // namespace

bool isStartScreen(const std::string& name) { return name == "design"; }

bool parseHostOptions(int argc, const char* const argv[], HostOptions& o, std::string& error) {
    // Starts from the defaults, so nothing survives from an earlier parse; after a failure o holds
    // the options read so far.
    o = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value. i is captured by reference, so the loop moves past
        // it. A value may look like an option: "--script --headless" names a file "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            // An empty string in HostOptions means "not given", so an empty value would be
            // silently ignored later.
            if (out.empty()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--physics-debug") o.physicsDebug = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--script") { if (!value(o.scriptFile)) return false; }
        else if (arg == "--dump-tree") { if (!value(o.treeDumpFile)) return false; }
        else if (arg == "--screenshot") { if (!value(o.screenshotFile)) return false; }
        else if (arg == "--lang") { if (!value(o.language)) return false; }
        else if (arg == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (arg == "--assets") { if (!value(o.assetsDir)) return false; }
        else if (arg == "--start") {
            if (!value(o.startScreen)) return false;
            if (!isStartScreen(o.startScreen)) {
                error = "--start: no screen '" + o.startScreen + "' to start on (known: design)";
                return false;
            }
        }
        else if (arg == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return false;
            // The limit fits an int, which keeps the cast below exact. Zero is accepted and runs
            // no frames, unlike the default of -1.
            if (!parseUnsigned(v, 1000000000u, n)) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            o.frames = int(n);
        } else if (arg == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return false;
            // Any 64-bit seed is allowed, including 0, since the optional tells "not given" apart.
            if (!parseUnsigned(v, UINT64_MAX, n)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = n;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    return true;
}

// The frame count of 120 is written out by hand here and must follow HostOptions::kHeadlessFrames.
std::string hostUsage() {
    return "Usage: whiskerby [options]\n"
           "  --headless         no window: draw offscreen in software, fixed 1/60 s frames\n"
           "  --frames N         stop after N frames (headless default: 120)\n"
           "  --script FILE      replay timed touches and keys from FILE\n"
           "  --dump-tree FILE   write the running scene as JSON when done\n"
           "  --screenshot FILE  write the last frame as a PNG when done\n"
           "  --lang CODE        play in language CODE (en, es, ru, ja, ...)\n"
           "  --data-dir DIR     keep settings in DIR (default: $XDG_DATA_HOME/whiskerby)\n"
           "  --assets DIR       look for pictures, sounds and fonts in DIR first\n"
           "  --seed N           seed the random source with N\n"
           "  --physics-debug    draw the level's physics shapes over the game\n"
           "  --start design     start on the drawing screen (no other screen opens it)\n"
           "  --help             show this text\n";
}

}  // namespace host
