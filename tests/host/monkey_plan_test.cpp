// The monkey's free-play aim: every event stays on the screen, drags from the
// shelf and the right edge end on the princess, and back keys, which leave
// the play view, are rare.
#include <gtest/gtest.h>

#include <vector>

#include "host/Monkey.h"

using salon_host::Monkey;
using salon_host::MonkeyEvent;
using salon_host::MonkeyPlan;

TEST(MonkeyPlanTest, FreePlayAimsAtShelfPrincessAndRightEdge) {
    const stage::Rect visible{0, 0, 768, 1152};
    const MonkeyPlan plan = MonkeyPlan::freePlay();
    Monkey m(3, plan);
    const int n = 5000;
    int back = 0, shelf = 0, model = 0, edge = 0, shelfToModel = 0, shelfDrags = 0;
    for (int i = 0; i < n; ++i) {
        MonkeyEvent e = m.next(visible);
        if (e.kind == MonkeyEvent::Kind::Back) {
            ++back;
            continue;
        }
        ASSERT_TRUE(visible.containsPoint(e.from)) << e.scriptLine();
        ASSERT_TRUE(visible.containsPoint(e.to)) << e.scriptLine();
        const bool onShelf = e.from.y < 1152 * 0.17f;
        const bool onModel = e.from.y > 1152 * 0.2f && e.from.y < 1152 * 0.88f &&
                             e.from.x > 768 * 0.12f && e.from.x < 768 * 0.88f;
        shelf += onShelf;
        model += onModel;
        edge += e.from.x >= 768 * 0.8f && !onShelf;
        if (onShelf && e.kind == MonkeyEvent::Kind::Drag) {
            ++shelfDrags;
            shelfToModel += e.to.y > 1152 * 0.2f;
        }
    }
    EXPECT_GT(back, 0);
    EXPECT_LT(back, n * 2 / 100);
    EXPECT_GT(shelf, n * 30 / 100);
    EXPECT_GT(model, n * 35 / 100);
    EXPECT_GT(edge, n * 15 / 100);
    EXPECT_GT(shelfToModel, shelfDrags * 9 / 10) << "tools are carried up onto her";
}
