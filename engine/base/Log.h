// One place every log line goes through.
//
// `log` writes a printf-style line to standard error (and to any recorder a
// test installs). `logAssert` is the assertion log: it records the message,
// writes it with an "ASSERT:" prefix and never aborts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives every line after formatting; `isAssert` marks the assertion log.
using LogSink = std::function<void(const std::string& line, bool isAssert)>;

/// Installs a sink that sees every line (nullptr removes it). Lines still go
/// to standard error unless `quiet` is set.
void setLogSink(LogSink sink, bool quiet = false);

/// Outside text made fit for a log line: at most `limit` bytes of it, with
/// backslashes, control and non-ASCII bytes escaped (\n, \x1B, ...) and the
/// full length noted when it was cut.
std::string escapeForLog(const std::string& text, std::size_t limit = 200);
/// The same for `size` bytes at data (a reply body, without copying it).
std::string escapeBytesForLog(const char* data, std::size_t size, std::size_t limit = 200);

/// Longest line the log writes; a longer one is cut and its length noted.
constexpr std::size_t kMaxLogLine = 4096;

/// Every assertion message since the last clear, oldest first.
const std::vector<std::string>& assertionLog();
void clearAssertionLog();

}  // namespace engine
