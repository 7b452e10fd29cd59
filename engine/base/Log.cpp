/*
 * Formats log messages and sends them to stderr, an optional sink and, for assertions, a list kept
 * in memory. log() and logAssert() differ only in a flag: both format first, then go through
 * emit(), which shortens long lines and delivers them under one mutex. The escape helpers are
 * separate and make arbitrary bytes printable before a caller logs them.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    bool quiet = false;
    std::vector<std::string> asserts;
};

LogState& state() {
    // Built on first use, so logging already works while other globals are being initialised.
    static LogState s;
    return s;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // Measuring consumes an argument list, so the first pass runs on a copy and the second on the
    // original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return format;
    std::string out(static_cast<size_t>(n), '\0');
    // n leaves out the terminator; the extra byte is the string's own closing null.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

void emit(std::string line, bool isAssert) {
    if (line.size() > kMaxLogLine) {
        const std::size_t full = line.size();
        // The suffix is added after the cut, so a shortened line ends up a little longer than
        // kMaxLogLine.
        line.resize(kMaxLogLine);
        line += "... (" + std::to_string(full) + " bytes)";
    }
    LogState& s = state();
    // Held while the sink runs, which keeps lines in order across threads; a sink must not call
    // log() itself, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (isAssert) s.asserts.push_back(line);
    if (!s.quiet) std::fprintf(stderr, "%s%s\n", isAssert ? "ASSERT: " : "", line.c_str());
    if (s.sink) s.sink(line, isAssert);
}

}  // namespace

std::string escapeForLog(const std::string& text, std::size_t limit) {
    return escapeBytesForLog(text.data(), text.size(), limit);
}

std::string escapeBytesForLog(const char* text, std::size_t size, std::size_t limit) {
    std::string out;
    // The limit counts input bytes; one byte can become four characters, such as \xE9.
    const std::size_t shown = size < limit ? size : limit;
    for (std::size_t i = 0; i < shown; ++i) {
        // Without the unsigned step, bytes from 0x80 up could be negative and print as FFFFFF...
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    out += static_cast<char>(c);
                } else {
                    char escaped[5];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                    out += escaped;
                }
        }
    }
    if (shown < size) out += "... (" + std::to_string(size) + " bytes)";
    return out;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line, false);
}

void logAssert(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line, true);
}

void setLogSink(LogSink sink, bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty sink switches delivery off; quiet silences stderr only, while assertions are still
    // recorded.
    s.sink = std::move(sink);
    s.quiet = quiet;
}

const std::vector<std::string>& assertionLog() { return state().asserts; }

void clearAssertionLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.asserts.clear();
}

}  // namespace engine
