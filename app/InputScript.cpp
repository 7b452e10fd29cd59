/*
 * Reads a text script of timed touches and keys and plays it into the engine. loadScript reads the
 * file, parseScript cuts it into lines and checks their order, and parseLine turns each line into
 * one event. ScriptPlayer then walks the events with the host's clock and passes those that are
 * due to deliverEvent. Touch points are kept in design points and become frame pixels only on
 * delivery.
 */
#include "app/InputScript.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

#include <fstream>
#include <sstream>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/services/Application.h"
#include "engine/services/Director.h"
#include "engine/services/GLView.h"
#include "engine/services/KeypadDispatcher.h"

using engine::Vec2;

namespace host {
namespace {

constexpr double kClockTolerance = 1e-6;  // 1/60 s steps add up with rounding

// touch tells parseLine whether the name is followed by touch triples or by nothing.
struct EventName {
    const char* name;
    ScriptEvent::Kind kind;
    bool touch;
};
const EventName kEventNames[] = {
    {"began", ScriptEvent::Kind::Began, true},         {"moved", ScriptEvent::Kind::Moved, true},
    {"ended", ScriptEvent::Kind::Ended, true},         {"cancelled", ScriptEvent::Kind::Cancelled, true},
    {"back", ScriptEvent::Kind::Back, false},          {"background", ScriptEvent::Kind::Background, false},
    {"foreground", ScriptEvent::Kind::Foreground, false},
};

// A script has no use for numbers past a billion; bounding them keeps every
// later conversion (to an int id, to float points) defined.
constexpr double kLargestNumber = 1e9;

// Takes a whole word first and then demands that the number use it up, so "12abc" is refused
// rather than read as 12 with "abc" left for the next field.
bool readNumber(std::istringstream& in, double& out) {
    std::string tok;
    if (!(in >> tok)) return false;
    std::istringstream num(tok);
    return (num >> out) && num.peek() == EOF && std::fabs(out) <= kLargestNumber;
}

// Parses one non-empty line (comment already cut); error says what is wrong.
bool parseLine(const std::string& line, ScriptEvent& e, std::string& error) {
    std::istringstream in(line);
    if (!readNumber(in, e.time) || e.time < 0) {
        error = "expected a time in seconds first";
        return false;
    }
    std::string name;
    if (!(in >> name)) {
        error = "expected an event after the time";
        return false;
    }
    const EventName* found = nullptr;
    for (const EventName& n : kEventNames)
        if (name == n.name) found = &n;
    if (!found) {
        error = "unknown event '" + name + "'";
        return false;
    }
    e.kind = found->kind;
    if (found->touch) {
        // <id> <x> <y>, once or more, then an optional unit for all of them.
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // The unit is looked for only as the last word and removed before counting, so the rest
        // must be a multiple of three.
        const bool designPoints = !words.empty() && words.back() == "pt";
        if (designPoints) words.pop_back();
        const std::string usage = "'" + name + "' needs <id> <x> <y> for each touch";
        if (words.empty() || words.size() % 3 != 0) {
            // A lone fourth word is most likely a mistyped unit.
            if (words.size() % 3 == 1 && words.size() > 1) {
                // With four, seven or more such words the last one decides the message: "1 10 20
                // px" reports an unknown unit, while "1 10 20 5" ends in a number and gets the
                // usage text.
                double n = 0;
                std::istringstream last(words.back());
                if (!(last >> n) || last.peek() != EOF) {
                    error = "unknown unit '" + words.back() + "' (only 'pt')";
                    return false;
                }
            }
            error = usage;
            return false;
        }
        for (std::size_t i = 0; i < words.size(); i += 3) {
            double id = 0, x = 0, y = 0;
            std::istringstream nums(words[i] + " " + words[i + 1] + " " + words[i + 2]);
            // The order matters: readNumber bounds the id to a billion before it is cast to int.
            // Comparing with the cast value refuses fractions such as 1.5.
            if (!readNumber(nums, id) || id < 0 || id != double(int(id)) || !readNumber(nums, x) ||
                !readNumber(nums, y)) {
                error = usage;
                return false;
            }
            // One finger cannot be in two places at once, so an id may appear only once per event.
            for (const ScriptTouch& t : e.touches)
                if (t.id == int(id)) {
                    error = "touch " + std::to_string(int(id)) + " twice in one event";
                    return false;
                }
            ScriptTouch t;
            t.id = int(id);
            // Both forms end up as design points, so delivery needs no knowledge of the unit.
            t.point = designPoints ? Vec2(float(x), float(y)) : referenceToDesign(Vec2(float(x), float(y)));
            e.touches.push_back(t);
        }
        // The single id and point mirror the first touch for code that looks at one touch only.
        e.id = e.touches.front().id;
        e.point = e.touches.front().point;
    }
    // Touch events have used up their words by now; this catches extras after the others, such as
    // "2 back now".
    std::string extra;
    if (in >> extra) {
        error = "unexpected '" + extra + "'";
        return false;
    }
    return true;
}

}  // namespace

// Scales from a 1024x768 reference screen to the current design size; each axis is scaled on its
// own. With a 480x320 window size, (512, 384) becomes (240, 160).
Vec2 referenceToDesign(Vec2 r) {
    const engine::Size win = engine::Director::instance().getWinSize();
    return {r.x * win.width / 1024.f, r.y * win.height / 768.f};
}

// events is emptied first; after an error it holds the events of the lines before the bad one.
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptEvent>& events,
                 std::string& error) {
    events.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // The carriage return counts as blank, so empty lines of a file with CRLF endings are
        // skipped too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent e;
        e.line = number;
        std::string why;
        if (!parseLine(line, e, why)) {
            error = "script " + name + " line " + std::to_string(number) + ": " + why;
            return false;
        }
        // Equal times are allowed and keep their order in the script. Going backwards is refused
        // because deliverDue stops at the first event that is not yet due, and an earlier one
        // behind it would come late.
        if (!events.empty() && e.time < events.back().time) {
            error = "script " + name + " line " + std::to_string(number) + ": time goes backwards";
            return false;
        }
        events.push_back(e);
    }
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
    // Only a plain file of a sane size: a FIFO or /dev/zero would never end,
    // a folder would read as an empty script.
    struct stat st {};
    const std::string shown = engine::escapeForLog(path);
    if (stat(path.c_str(), &st) != 0) {
        error = "cannot read script '" + shown + "'";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "script '" + shown + "' is not a regular file";
        return false;
    }
    if (st.st_size > off_t(kMaxScriptBytes)) {
        error = "script '" + shown + "' is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read script '" + shown + "'";
        return false;
    }
    // Room for one byte past the limit: if the file grew after the stat, the read fills that byte
    // and the check below refuses it instead of cutting the script short.
    std::string text(kMaxScriptBytes + 1, '\0');
    f.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(f.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "script '" + shown + "' is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    return parseScript(text, shown, events, error);
}

// platform may be null; background and foreground then go straight to the application object, if
// there is one.
void deliverEvent(const ScriptEvent& e, engine::SdlPlatform* platform) {
    using K = ScriptEvent::Kind;
    engine::GLView& view = engine::GLView::shared();
    // Design point (y up) -> view point (y down) -> frame pixel.
    std::vector<int> ids;
    // The three lists run in parallel: entry i of each describes the same touch.
    std::vector<float> xs, ys;
    // An event made in code may name its one touch by id and point alone.
    const std::vector<ScriptTouch> one{{e.id, e.point}};
    for (const ScriptTouch& t : e.touches.empty() ? one : e.touches) {
        const Vec2 px = view.designToFrame(engine::Director::instance().convertToUI(t.point));
        ids.push_back(t.id);
        xs.push_back(px.x);
        ys.push_back(px.y);
    }
    const int n = int(ids.size());
    // All touches of an event go out in one call, so fingers that land together arrive together.
    // The last three kinds ignore the lists.
    switch (e.kind) {
        case K::Began: view.handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case K::Moved: view.handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
        case K::Ended: view.handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        case K::Cancelled: view.handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
        case K::Back: engine::KeypadDispatcher::instance().dispatchBack(); break;
        case K::Background:
            if (platform) platform->enterBackground();
            else if (auto* app = engine::Application::sharedApplication()) app->applicationDidEnterBackground();
            break;
        case K::Foreground:
            if (platform) platform->enterForeground();
            else if (auto* app = engine::Application::sharedApplication()) app->applicationWillEnterForeground();
            break;
    }
}

// Delivers every event due by clock, several in one call if need be, and returns how many. The
// tolerance keeps rounding from delaying an event by a frame: one timed 1.0 is delivered when the
// clock reads 0.9999995.
int ScriptPlayer::deliverDue(double clock, engine::SdlPlatform* platform) {
    int n = 0;
    while (m_next < m_events.size() && m_events[m_next].time <= clock + kClockTolerance) {
        // m_next moves on before the event is handled, so no event is delivered twice.
        deliverEvent(m_events[m_next++], platform);
        ++n;
    }
    return n;
}

}  // namespace host
