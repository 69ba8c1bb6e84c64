#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/base/Geometry.h"

namespace salon_host {

// One pseudo-random input: after `pauseFrames` frames of nothing, a tap at
// `from`, a drag from `from` to `to` over `seconds`, or the back key.
struct MonkeyEvent {
    enum class Kind { Tap, Drag, Back };
    Kind kind = Kind::Tap;
    int pauseFrames = 0;
    stage::Point from, to;
    float seconds = 0;

    // The same input as a script line ("tap 120 340", "drag 10 20 300 400 0.25",
    // "back"), so that an event worth keeping can be pasted into a script.
    std::string scriptLine() const;
};

// Makes the monkey's inputs. The sequence depends only on the seed and the
// rectangles asked for: the generator is our own mt19937 and the numbers are
// drawn from its raw output (no standard distribution, whose results differ
// between libraries), so a seed repeats on every machine. Points are whole
// design units inside the rectangle.
class Monkey {
public:
    // Frames of rest before each event: a few, so the game gets to answer.
    static constexpr int kMinPause = 2;
    static constexpr int kMaxPause = 8;

    explicit Monkey(uint32_t seed) : random_(seed) {}

    MonkeyEvent next(const stage::Rect& visible);

private:
    // In [0, 1).
    double unit();
    // In [lo, hi], both whole.
    int between(int lo, int hi);
    // A point of `r`; with reach < 1, also at most that share of r's size
    // from `near` along each axis.
    stage::Point pointIn(const stage::Rect& r, stage::Point near = {}, double reach = 1);

    std::mt19937 random_;
};

}  // namespace salon_host
