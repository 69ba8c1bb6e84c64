/*
 * Drives the static service calls and checks the traces they leave: log lines, posted
 * notifications and stored flags. The fixture records the value of each banner notification in
 * order, while the other tests read the log or the user defaults.
 */
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/UserDefault.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "game/play/GuideHander.h"

namespace {

class PlatformServicesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        stage::NotificationCenter::getInstance()->addObserver(
            this, "ADMOB_NOTIFICATION", [this](stage::Ref* o) {
                posted_.push_back(static_cast<stage::Integer*>(o)->getValue());
            });
    }
    void TearDown() override {
        // The observer's lambda captures this, so it has to go before the fixture does.
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        GameTest::TearDown();
    }
    std::vector<int> posted_;
};

TEST_F(PlatformServicesTest, BannerRequestsOncePerChangeOfState) {
    JNICommon::showAdmob();
    JNICommon::showAdmob();
    JNICommon::hiddenAdmob();
    JNICommon::hiddenAdmob();
    EXPECT_EQ(countLogs("callaction_void: actiontype 12"), 1u);
    EXPECT_EQ(countLogs("callaction_void: actiontype 13"), 1u);
    EXPECT_EQ(posted_, (std::vector<int>{1, 2}));
}

TEST_F(PlatformServicesTest, InterstitialIsDroppedWhileAdsAreDisabled) {
    JNICommon::showInterstitial(1);
    ZKUtils::setAdsDisabled(true);
    JNICommon::showInterstitial(1);
    // The count spans both calls; the one logged came before ads were disabled.
    EXPECT_EQ(countLogs("actiontype 31"), 1u);
}

TEST_F(PlatformServicesTest, FirstRunLastsUntilTheSecondStart) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->deleteValueForKey("_firstRun2");
    store->deleteValueForKey("_firstRun");
    ZKUtils::start("", 0);
    // The default is true, so a first start may leave the key unset or true; the second must store
    // false.
    EXPECT_TRUE(store->getBoolForKey("_firstRun", true));
    ZKUtils::start("", 0);
    EXPECT_FALSE(store->getBoolForKey("_firstRun", true));
}

TEST_F(PlatformServicesTest, SetPlayedMarksOnlyItsMode) {
    GuideHander::setPlayed(false);
    // Dropping the instance makes the next one start afresh, so the flags read below are those
    // that outlived it.
    stage::UserDefault::destroyInstance();
    stage::UserDefault* store = stage::UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("GuideHander_isPlayedFreeMode"));
    EXPECT_FALSE(store->getBoolForKey("GuideHander_isPlayedCopyMode"));
}

}  // namespace
