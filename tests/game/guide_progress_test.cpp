#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "engine/io/UserDefault.h"
#include "game/play/GuideHander.h"

namespace {

class GuideProgressTest : public GameTest {
protected:
    // What a later run of the game reads: the store reloaded from its file.
    static void restart() { stage::UserDefault::destroyInstance(); }
};

TEST_F(GuideProgressTest, HintInsistsOnLevelModeThenFreeModeThenCycles) {
    struct Step {
        bool copyPlayed, freePlayed;
        int arg, expected;
    };
    const Step steps[] = {
        {false, false, 5, 0}, {false, false, 1, 0},  // first run: level mode whatever is asked
        {false, true, 2, 0},                         // free mode alone does not count
        {true, false, 0, 1},  {true, false, 7, 1},   // level mode tried: free mode next
        {true, true, 3, 0},   {true, true, 2, 2},
        {true, true, 4, 1},   {true, true, -1, 2},  // a damaged stored index still names a button
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.copyPlayed << s.freePlayed << " arg " << s.arg);
        stage::UserDefault* store = stage::UserDefault::getInstance();
        store->setBoolForKey("GuideHander_isPlayedCopyMode", s.copyPlayed);
        store->setBoolForKey("GuideHander_isPlayedFreeMode", s.freePlayed);
        store->setIntegerForKey("GuideHander_tip_idx", 9);
        store->flush();
        EXPECT_EQ(GuideHander::setGuideIdx(s.arg), s.expected);
        restart();
        EXPECT_EQ(GuideHander::getGuideIdx(), s.expected);
    }
}

TEST_F(GuideProgressTest, FlagsAndIndexSurviveARestart) {
    EXPECT_EQ(GuideHander::getGuideIdx(), 0);
    EXPECT_FALSE(GuideHander::isPlayed(true));
    EXPECT_FALSE(GuideHander::isPlayed(false));

    GuideHander::setPlayed(false);
    restart();
    EXPECT_TRUE(GuideHander::isPlayed(false));
    EXPECT_FALSE(GuideHander::isPlayed(true));

    GuideHander::setPlayed(true);
    restart();
    EXPECT_TRUE(GuideHander::isPlayed(true));
    // The start scene passes the stored index plus one: the hint walks 0, 1, 2, 0.
    int seen[4];
    for (int& s : seen) {
        s = GuideHander::setGuideIdx(GuideHander::getGuideIdx() + 1);
        restart();
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 0);
    EXPECT_EQ(seen[3], 1);
    // The flags never go back.
    GuideHander::setPlayed(true);
    EXPECT_TRUE(GuideHander::isPlayed(true) && GuideHander::isPlayed(false));
}

}  // namespace
