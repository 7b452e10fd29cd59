// Timed input for the host: touches, the back key, background and foreground.
//
// One event per line, `<time_s> <event> ...`, `#` starts a comment:
//   0.50 began 0 512 384       touch 0 goes down at reference point (512, 384)
//   0.60 moved 0 600 384       ... in reference units of the 1024x768 frame
//   0.70 ended 0 600 384       (x*480/1024, y*320/768 design points, y up)
//   1.00 began 1 240 160 pt    "pt": the point is in design points instead
//   1.20 cancelled 1 240 160 pt
//   1.50 began 0 300 400 1 700 400   several touches in one event: <id> <x> <y>
//   1.60 moved 0 320 400 1 680 400   for each ("pt" at the end: all in points)
//   2.00 back                  the back key
//   3.00 background            the app goes to the background ...
//   3.50 foreground            ... and comes back
// An event at time t is delivered between frames, after the first frame that
// brings the host's clock to t or past it. Events keep their file order at
// equal times; times must not go backwards.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class SdlPlatform;
}

namespace host {

/// One touch of a script event.
struct ScriptTouch {
    int id = 0;
    engine::Vec2 point;  // design points, y up (already converted)
};

struct ScriptEvent {
    enum class Kind { Began, Moved, Ended, Cancelled, Back, Background, Foreground };
    double time = 0;          // seconds on the host's clock
    Kind kind = Kind::Back;
    int id = 0;               // touch id (of the first touch)
    engine::Vec2 point;       // design points, y up (already converted; the first touch)
    std::vector<ScriptTouch> touches;  // every touch of the event, the first included
    int line = 0;             // line in the script, for messages
};

/// Largest script file the host reads.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

/// Parses script text; false with a one-line error naming `name` and the line.
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptEvent>& events,
                 std::string& error);
/// Reads and parses a script file; false with a one-line error.
bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

/// A reference point (1024x768 frame, y up) in design points.
engine::Vec2 referenceToDesign(engine::Vec2 reference);

/// Delivers a script's events as the clock reaches them.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : m_events(std::move(events)) {}
    /// Delivers every event due at clock (seconds); returns how many.
    int deliverDue(double clock, engine::SdlPlatform* platform);
    bool finished() const { return m_next >= m_events.size(); }

private:
    std::vector<ScriptEvent> m_events;
    std::size_t m_next = 0;
};

/// Delivers one event now. Touches go through the view in frame pixels, as
/// the window's input does; background and foreground go through the
/// platform when given, else straight to the application.
void deliverEvent(const ScriptEvent& e, engine::SdlPlatform* platform);

}  // namespace host
