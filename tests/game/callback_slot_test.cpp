// The queue between the host's threads and the game's main thread.
#include <gtest/gtest.h>

#include <string>

#include "game/bridge/ZKCallbackSlot.h"
#include "support/TempDir.h"

namespace {

using Kind = ZKCallbackSlot::Kind;

ZKCallbackSlot::Item notify(size_t i) {
    return {Kind::Notify, 0, 56, "n", std::to_string(i)};
}

}  // namespace

// A host that floods the queue while the main thread does not take it fills
// it to the bound and no further; what waits keeps its order, the answer
// still gets through, and the drops are said once.
TEST(CallbackSlot, AFloodStopsAtTheBoundAndIsLoggedOnce) {
    ZKCallbackSlot slot;
    const size_t extra = 10;
    size_t refused = 0;
    for (size_t i = 0; i < ZKCallbackSlot::kMaxEvents + extra; ++i)
        if (!slot.putEvent(notify(i))) ++refused;
    slot.putAnswer(7, 3, "yes");
    EXPECT_EQ(refused, extra);
    EXPECT_EQ(slot.waiting(), ZKCallbackSlot::kMaxEvents + 1);

    testsupport::LogCapture log;
    auto taken = slot.takeAll();
    ASSERT_EQ(taken.size(), ZKCallbackSlot::kMaxEvents + 1);
    for (size_t i = 0; i < ZKCallbackSlot::kMaxEvents; ++i)
        ASSERT_EQ(taken[i].payload, std::to_string(i));
    EXPECT_EQ(taken.back().kind, Kind::Answer);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("10 host events dropped"), std::string::npos) << log.lines[0];

    // Taken, the queue has room again and nothing more is said.
    EXPECT_TRUE(slot.putEvent(notify(0)));
    EXPECT_EQ(slot.takeAll().size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Texture purges do the same thing however many wait: one is kept.
TEST(CallbackSlot, PurgesWaitingTogetherAreOne) {
    ZKCallbackSlot slot;
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(slot.putEvent({Kind::Purge, 60, 0, {}, {}}));
        EXPECT_TRUE(slot.putEvent(notify(static_cast<size_t>(i))));
    }
    EXPECT_EQ(slot.waiting(), 101u);
    EXPECT_EQ(slot.takeAll().front().kind, Kind::Purge);
}
