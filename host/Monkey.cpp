#include "host/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/base/StringFormat.h"

namespace salon_host {

using stage::Point;
using stage::Rect;

namespace {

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

MonkeyPlan MonkeyPlan::freePlay() {
    MonkeyPlan plan;
    // One back key in 100: each leaves the play view for a few seconds.
    plan.tapShare = 58;
    plan.dragShare = 41;
    // 0 the shelf along the bottom, 1 the princess, 2 the right edge (the
    // detail panel and the trim banner), 3 anywhere.
    plan.areas = {
        {Rect(0.02f, 0.0f, 0.96f, 0.17f), 35, 1},
        {Rect(0.12f, 0.2f, 0.76f, 0.68f), 35, -1},
        {Rect(0.8f, 0.22f, 0.2f, 0.56f), 20, 1},
        {Rect(0.0f, 0.0f, 1.0f, 1.0f), 10, -1},
    };
    return plan;
}

int Monkey::pickArea() {
    int total = 0;
    for (const MonkeyArea& a : plan_.areas) total += std::max(a.weight, 0);
    if (total <= 0) return -1;
    int roll = between(0, total - 1);
    for (size_t i = 0; i < plan_.areas.size(); ++i) {
        roll -= std::max(plan_.areas[i].weight, 0);
        if (roll < 0) return static_cast<int>(i);
    }
    return -1;
}

Rect Monkey::areaOf(const MonkeyArea& a, const Rect& visible) {
    const Rect& s = a.share;
    return Rect(visible.origin.x + visible.size.width * s.origin.x,
                visible.origin.y + visible.size.height * s.origin.y,
                std::max(1.0f, visible.size.width * s.size.width),
                std::max(1.0f, visible.size.height * s.size.height));
}

MonkeyEvent Monkey::next(const Rect& visible) {
    MonkeyEvent e;
    e.pauseFrames = between(kMinPause, kMaxPause);
    int roll = between(0, 99);
    if (roll >= plan_.tapShare + plan_.dragShare) {
        e.kind = MonkeyEvent::Kind::Back;
        return e;
    }
    const int area = pickArea();
    const Rect start = area < 0 ? visible : areaOf(plan_.areas[area], visible);
    e.from = pointIn(start);
    e.to = e.from;
    if (roll < plan_.tapShare) return e;
    e.kind = MonkeyEvent::Kind::Drag;
    const int dragTo = area < 0 ? -1 : plan_.areas[area].dragTo;
    if (dragTo >= 0 && dragTo < static_cast<int>(plan_.areas.size())) {
        // Across, as a tool is carried from the shelf or a picture from the panel.
        e.to = pointIn(areaOf(plan_.areas[dragTo], visible));
    } else {
        // The end is near the start, as a finger moves a tool, and inside too.
        e.to = pointIn(visible, e.from, kDragReach);
    }
    e.seconds = static_cast<float>(between(5, 25)) / 50.0f;  // 0.1 to 0.5 s
    return e;
}

}  // namespace salon_host
