/*
 * Formats printf-style messages, writes them to stderr and hands them to an optional sink. log()
 * and logAssert() build the line with vformat() before taking the lock, then pass it to emit(),
 * which also keeps assertion lines until clearAssertionLog().
 */
#include "engine/services/Log.h"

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
    static LogState s;
    return s;
}

// A va_list can be walked only once, so the measuring pass uses a copy. For "abc" it gives 3, and
// the second pass gets room for 4 with the terminator. A formatting error returns the raw format.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return format;
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

void emit(const std::string& line, bool isAssert) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (isAssert) s.asserts.push_back(line);
    if (!s.quiet) std::fprintf(stderr, "%s%s\n", isAssert ? "ASSERT: " : "", line.c_str());
    // The sink runs with the mutex held, so it must not call log(), logAssert() or setLogSink(),
    // which would lock it again.
    if (s.sink) s.sink(line, isAssert);
}

}  // namespace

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
