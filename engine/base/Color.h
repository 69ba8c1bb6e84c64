/*
 * Plain colour values with 8-bit or float channels, where the from overloads map 0..255 to 0..1.
 */
#pragma once

#include <cstdint>

namespace stage {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    // The default is fully transparent black, since alpha starts at 0 too.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4F&) const = default;
    static constexpr Color4F from(Color4B c) {
        // The float divisor avoids integer division: 51 becomes 0.2, not 0.
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    static constexpr Color4F from(Color3B c, uint8_t opacity) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity / 255.0f};
    }
};

}  // namespace stage
