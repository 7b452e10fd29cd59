#include "app/InputScript.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/services/Log.h"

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

bool readNumber(std::istringstream& in, double& out) {
    std::string tok;
    if (!(in >> tok)) return false;
    std::istringstream num(tok);
    return (num >> out) && num.peek() == EOF;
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
        double id = 0, x = 0, y = 0;
        if (!readNumber(in, id) || id < 0 || id != double(int(id)) || !readNumber(in, x) || !readNumber(in, y)) {
            error = "'" + name + "' needs <id> <x> <y>";
            return false;
        }
        e.id = int(id);
        std::string unit;
        const bool designPoints = bool(in >> unit);
        if (designPoints && unit != "pt") {
            error = "unknown unit '" + unit + "' (only 'pt')";
            return false;
        }
        e.point = designPoints ? Vec2(float(x), float(y)) : referenceToDesign(Vec2(float(x), float(y)));
    }
    std::string extra;
    if (in >> extra) {
        error = "unexpected '" + extra + "'";
        return false;
    }
    return true;
}

}  // namespace

Vec2 referenceToDesign(Vec2 r) {
    const engine::Size win = engine::Director::instance().getWinSize();
    return {r.x * win.width / 1024.f, r.y * win.height / 768.f};
}

bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptEvent>& events,
                 std::string& error) {
    events.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent e;
        e.line = number;
        std::string why;
        if (!parseLine(line, e, why)) {
            error = "script " + name + " line " + std::to_string(number) + ": " + why;
            return false;
        }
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
    std::string text(kMaxScriptBytes + 1, '\0');
    f.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(f.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "script '" + shown + "' is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    return parseScript(text, shown, events, error);
}

void deliverEvent(const ScriptEvent& e, engine::SdlPlatform* platform) {
    using K = ScriptEvent::Kind;
    engine::GLView& view = engine::GLView::shared();
    // Design point (y up) -> view point (y down) -> frame pixel.
    const Vec2 px = view.designToFrame(engine::Director::instance().convertToUI(e.point));
    const int id = e.id;
    switch (e.kind) {
        case K::Began: view.handleTouchesBegin(1, &id, &px.x, &px.y); break;
        case K::Moved: view.handleTouchesMove(1, &id, &px.x, &px.y); break;
        case K::Ended: view.handleTouchesEnd(1, &id, &px.x, &px.y); break;
        case K::Cancelled: view.handleTouchesCancel(1, &id, &px.x, &px.y); break;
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

int ScriptPlayer::deliverDue(double clock, engine::SdlPlatform* platform) {
    int n = 0;
    while (m_next < m_events.size() && m_events[m_next].time <= clock + kClockTolerance) {
        deliverEvent(m_events[m_next++], platform);
        ++n;
    }
    return n;
}

}  // namespace host
