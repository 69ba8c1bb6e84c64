#include "host/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/base/StringFormat.h"

namespace salon_host {

using stage::Point;
using stage::Rect;

namespace {

// Out of 100: mostly taps, which reach buttons; drags for the tools; a few
// back keys, which may leave a screen (or the game).
constexpr int kTapShare = 60;
constexpr int kDragShare = 32;

// A drag moves at most this share of the rectangle's size along each axis.
constexpr double kDragReach = 0.4;

}  // namespace

std::string MonkeyEvent::scriptLine() const {
    switch (kind) {
        case Kind::Tap:
            return stage::format("tap %.0f %.0f", from.x, from.y);
        case Kind::Drag:
            return stage::format("drag %.0f %.0f %.0f %.0f %.2f", from.x, from.y, to.x, to.y,
                                 seconds);
        case Kind::Back:
            break;
    }
    return "back";
}

double Monkey::unit() {
    // 32 random bits, whatever the library's mt19937 result type.
    return static_cast<double>(random_() & 0xffffffffu) / 4294967296.0;
}

int Monkey::between(int lo, int hi) {
    return lo + static_cast<int>(unit() * (hi - lo + 1));
}

Point Monkey::pointIn(const Rect& r, Point near, double reach) {
    // Whole units from the first inside the rectangle to the last.
    int x0 = static_cast<int>(std::ceil(r.getMinX()));
    int y0 = static_cast<int>(std::ceil(r.getMinY()));
    int x1 = std::max(x0, static_cast<int>(std::floor(r.getMaxX())) - 1);
    int y1 = std::max(y0, static_cast<int>(std::floor(r.getMaxY())) - 1);
    if (reach < 1) {
        int rx = static_cast<int>(r.size.width * reach),
            ry = static_cast<int>(r.size.height * reach);
        int nx = static_cast<int>(near.x), ny = static_cast<int>(near.y);
        x0 = std::max(x0, nx - rx), x1 = std::min(x1, nx + rx);
        y0 = std::max(y0, ny - ry), y1 = std::min(y1, ny + ry);
    }
    return Point(static_cast<float>(between(x0, x1)), static_cast<float>(between(y0, y1)));
}

MonkeyEvent Monkey::next(const Rect& visible) {
    MonkeyEvent e;
    e.pauseFrames = between(kMinPause, kMaxPause);
    int roll = between(0, 99);
    if (roll >= kTapShare + kDragShare) {
        e.kind = MonkeyEvent::Kind::Back;
        return e;
    }
    e.from = pointIn(visible);
    e.to = e.from;
    if (roll < kTapShare) return e;
    e.kind = MonkeyEvent::Kind::Drag;
    // The end is near the start, as a finger moves a tool, and inside too.
    e.to = pointIn(visible, e.from, kDragReach);
    e.seconds = static_cast<float>(between(5, 25)) / 50.0f;  // 0.1 to 0.5 s
    return e;
}

}  // namespace salon_host
