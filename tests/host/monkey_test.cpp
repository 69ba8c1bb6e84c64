// The host's monkey: its events depend on the seed alone and stay inside the
// rectangle they are asked for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/Monkey.h"

using salon_host::Monkey;
using salon_host::MonkeyEvent;

namespace {

const stage::Rect kVisible{0, 96, 768, 960};

std::vector<std::string> events(uint32_t seed, int n, const stage::Rect& r = kVisible) {
    Monkey m(seed);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        MonkeyEvent e = m.next(r);
        out.push_back(std::to_string(e.pauseFrames) + " " + e.scriptLine());
    }
    return out;
}

bool inside(const stage::Rect& r, stage::Point p) {
    return p.x >= r.getMinX() && p.x < r.getMaxX() && p.y >= r.getMinY() && p.y < r.getMaxY();
}

}  // namespace

TEST(MonkeyTest, TheSameSeedGivesTheSameEvents) {
    EXPECT_EQ(events(7, 300), events(7, 300));
    EXPECT_NE(events(7, 300), events(8, 300));
    // Fixed by the seed on every machine, not only within one build: the first
    // events of seed 1 as they were when the monkey was written.
    // (mt19937 seeded with 1 starts 1791095845, 4282876139: 4 frames of rest,
    // then 99 out of 100, a back key.)
    std::vector<std::string> want = {"4 back",
                                     "7 back",
                                     "2 tap 767 386",
                                     "3 tap 304 184",
                                     "3 tap 514 427",
                                     "4 back",
                                     "5 drag 240 498 287 640 0.18"};
    EXPECT_EQ(events(1, 7), want);
}

TEST(MonkeyTest, EventsStayInsideTheRectangleAndMixAllKinds) {
    const stage::Rect rects[] = {kVisible, {-40.5f, 10.25f, 100, 50}, {3, 3, 1, 1}};
    for (const stage::Rect& r : rects) {
        Monkey m(42);
        std::set<MonkeyEvent::Kind> kinds;
        for (int i = 0; i < 2000; ++i) {
            MonkeyEvent e = m.next(r);
            kinds.insert(e.kind);
            EXPECT_GE(e.pauseFrames, Monkey::kMinPause);
            EXPECT_LE(e.pauseFrames, Monkey::kMaxPause);
            if (e.kind == MonkeyEvent::Kind::Back) continue;
            ASSERT_TRUE(inside(r, e.from)) << e.scriptLine();
            ASSERT_TRUE(inside(r, e.to)) << e.scriptLine();
            if (e.kind == MonkeyEvent::Kind::Drag) {
                EXPECT_GT(e.seconds, 0);
            }
        }
        EXPECT_EQ(kinds.size(), 3u);
    }
}
