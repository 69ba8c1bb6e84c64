#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// Where the monkey's fingers go. Areas are shares of the visible rectangle
// (0..1 from its bottom-left corner); an event starts in one of them, chosen by
// weight. A drag from an area ends in the area `dragTo` names, or near its
// start when that is -1. Without areas every point of the rectangle is alike.
struct MonkeyArea {
    stage::Rect share;
    int weight = 1;
    int dragTo = -1;
};

struct MonkeyPlan {
    std::vector<MonkeyArea> areas;
    // Out of 100: taps, then drags; the rest are back keys.
    int tapShare = 60;
    int dragShare = 32;

    // Free play as a child plays it: picking tools on the shelf and flicking
    // them up onto the princess, tapping and dragging on her (tools, dye,
    // headdresses), the detail panel and the trim banner along the right edge,
    // a little of everything else, and seldom the back key, which leaves.
    static MonkeyPlan freePlay();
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

    explicit Monkey(uint32_t seed, MonkeyPlan plan = {}) : random_(seed), plan_(std::move(plan)) {}

    MonkeyEvent next(const stage::Rect& visible);

private:
    // In [0, 1).
    double unit();
    // In [lo, hi], both whole.
    int between(int lo, int hi);
    // A point of `r`; with reach < 1, also at most that share of r's size
    // from `near` along each axis.
    stage::Point pointIn(const stage::Rect& r, stage::Point near = {}, double reach = 1);

    // The area an event starts in (by weight), as a rectangle of `visible`.
    int pickArea();
    static stage::Rect areaOf(const MonkeyArea& a, const stage::Rect& visible);

    std::mt19937 random_;
    MonkeyPlan plan_;
};

}  // namespace salon_host
