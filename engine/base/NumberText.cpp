/*
 * Writes a float or double through std::to_chars as the shortest text that reads back as the same
 * value.
 */
#include "engine/base/NumberText.h"

#include <charconv>

namespace stage {

namespace {

template <class T>
std::string shortest(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

std::string shortestNumberText(double v) {
    return shortest(v);
}

// Not widened to double: 0.1f gives 0.1, not 0.10000000149011612.
std::string shortestNumberText(float v) {
    return shortest(v);
}

}  // namespace stage
