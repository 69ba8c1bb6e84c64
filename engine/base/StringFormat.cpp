/*
 * Formats in two passes, first measuring the text and then writing it into a string of that size.
 */
#include "engine/base/StringFormat.h"

#include <cstdio>

namespace stage {

std::string formatV(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up the list it reads, so it gets a copy and args stays fresh for the second
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = formatV(fmt, args);
    va_end(args);
    return out;
}

}  // namespace stage
