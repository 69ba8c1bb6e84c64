#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/base/StringFormat.h"

namespace stage {

namespace {
// Held while a line is written and handed to the sink, so that lines from
// several threads come out whole and the sink sees one line at a time. Only
// the thread holding it reads or replaces the sink.
std::mutex& lineMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const LogSink>& sink() {
    static std::shared_ptr<const LogSink> s;
    return s;
}
std::atomic<bool> toStderr{true};
std::atomic<LogLevel> shownLevel{LogLevel::Info};
// Set while this thread runs the sink: a line the sink logs itself goes to
// stderr only, and the sink may replace itself, without waiting on the lock
// this thread already holds.
thread_local bool insideSink = false;

void emit(LogLevel level, const std::string& line) {
    const bool shown = toStderr.load() && level >= shownLevel.load();
    if (insideSink) {
        if (shown) std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(lineMutex());
    if (shown) std::fprintf(stderr, "%s\n", line.c_str());
    std::shared_ptr<const LogSink> current = sink();  // alive even if the sink replaces itself
    if (!current) return;
    insideSink = true;
    (*current)(line);
    insideSink = false;
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(LogLevel::Info, line);
}

void logAt(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(level, line);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(LogLevel::Info, std::string(tag) + ": " + line);
}

void logTaggedAt(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatV(fmt, args);
    va_end(args);
    emit(level, std::string(tag) + ": " + line);
}

void setLogLevel(LogLevel shown) {
    shownLevel.store(shown);
}

LogLevel logLevel() {
    return shownLevel.load();
}

LogSink setLogSink(LogSink s) {
    // From inside the sink this thread already holds the lock.
    std::unique_lock<std::mutex> lock(lineMutex(), std::defer_lock);
    if (!insideSink) lock.lock();
    std::shared_ptr<const LogSink> old = std::move(sink());
    if (s) sink() = std::make_shared<const LogSink>(std::move(s));
    return old ? *old : LogSink();
}

void setLogToStderr(bool on) {
    toStderr.store(on);
}

}  // namespace stage
