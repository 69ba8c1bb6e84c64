#pragma once

#include <functional>
#include <string>

namespace stage {

// The engine's log: printf-style, one line per call, to stderr and to an
// optional sink (tests and the host capture lines through it).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Platform log with a tag, as the host's own log would show it: "TAG: text".
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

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
