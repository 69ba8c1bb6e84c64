/*
 * Formats a failure message and passes it to the engine log only when the same text is not already
 * remembered. A set answers whether a line is known, and a queue holds the same lines by age. Both
 * change together under one mutex, so their contents match.
 */
#include "engine/io/LoadFailures.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/base/Log.h"

namespace stage {

namespace {

// Pictures decode on worker threads too: one lock for the lines said.
struct Said {
    std::mutex mutex;
    std::unordered_set<std::string> lines;
    std::deque<std::string> order;  // oldest first, to forget in turn
};

Said& said() {
    static Said s;
    return s;
}

}  // namespace

void LoadFailures::log(const char* format, ...) {
    // A longer message is cut to 1023 characters, so two that differ only beyond that count as one
    // line.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line(buffer);
    {
        Said& s = said();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.lines.insert(line).second) return;
        s.order.push_back(line);
        // The 513th distinct line pushes out the oldest, which is logged again if it recurs.
        if (s.order.size() > kRemembered) {
            s.lines.erase(s.order.front());
            s.order.pop_front();
        }
    }
    stage::log("%s", line.c_str());
}

size_t LoadFailures::remembered() {
    Said& s = said();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.order.size();
}

void LoadFailures::forget() {
    Said& s = said();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
    s.order.clear();
}

}  // namespace stage
