#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/base/StringFormat.h"

namespace stage {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool toStderr = true;

void emit(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(line);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(std::string(tag) + ": " + line);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogToStderr(bool on) {
    toStderr = on;
}

}  // namespace stage
