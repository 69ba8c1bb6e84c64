#pragma once

#include <cstddef>

namespace stage {

// The log lines of resources that cannot be loaded. A bad picture, property
// list or armature file is asked for again every time a screen is built; its
// line is said the first time, and the same line after that is not. The
// remembered lines are bounded: past kRemembered the oldest are forgotten.
class LoadFailures {
public:
    static constexpr size_t kRemembered = 512;
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // How many lines are remembered now (tests).
    static size_t remembered();
    static void forget();
};

}  // namespace stage
