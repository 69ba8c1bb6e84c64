#pragma once

#include <functional>
#include <string>

namespace stage {

// How much a line matters. Debug lines trace what the game does (requests to
// the host, ratings, sizes); they reach stderr only when asked for.
enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: printf-style, one line per call, to stderr and to an
// optional sink (tests and the host capture lines through it). `log` is Info.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Platform log with a tag, as the host's own log would show it: "TAG: text".
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logTaggedAt(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The least level written to stderr (Info by default). The sink sees every
// line whatever its level.
void setLogLevel(LogLevel shown);
LogLevel logLevel();

// Any thread may log. The sink is called for one line at a time, on the
// logging thread; a line the sink logs itself goes to stderr only.
using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; returns the previous one. An empty sink disables capture.
// Once it returns, the previous sink is not running and is never called again
// (unless it is the caller: a sink may replace itself).
LogSink setLogSink(LogSink sink);
// Whether lines also go to stderr (on by default).
void setLogToStderr(bool on);

}  // namespace stage
