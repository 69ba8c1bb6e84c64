#pragma once

#include <functional>
#include <string>

namespace stage {

// The engine's log: printf-style, one line per call, to stderr and to an
// optional sink (tests and the host capture lines through it).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Platform log with a tag, as the host's own log would show it: "TAG: text".
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; returns the previous one. An empty sink disables capture.
LogSink setLogSink(LogSink sink);
// Whether lines also go to stderr (on by default).
void setLogToStderr(bool on);

}  // namespace stage
