/*
 * Pins down the text protocol between the game and its host: the operation code each bridge call
 * sends, how its arguments are joined, and how the answer is read. host_ stands for the host,
 * recording the method, code and text of each call and returning the text stored in host_.answers.
 * Other tests cover what the bridge remembers between calls, such as cached answers, whether the
 * banner is up, counters and the time of the last press. Conversions between design units and
 * device pixels depend on the frame, so those tests call screen() first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BridgeFixture.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Adds to the base fixture a record of the banner notifications and a way to change the screen.
class BridgeServicesTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The test object is the observer's key, by which TearDown removes it. The callback writes
        // to a member, so it must not outlive the test.
        stage::NotificationCenter::getInstance()->addObserver(
            this, "ADMOB_NOTIFICATION", [this](stage::Ref* o) {
                // The cast relies on the notification carrying an Integer: 1 when the banner is
                // shown, 2 when it is hidden.
                banner_.push_back(static_cast<stage::Integer*>(o)->getValue());
            });
    }
    void TearDown() override {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        BridgeTest::TearDown();
    }
    // Sets the scale for the conversions. A 1152 x 1728 frame over the 768 x 1152 design gives 1.5
    // pixels per unit; a frame of another shape adds margins or crops, depending on the policy.
    void screen(stage::Size frame, stage::ResolutionPolicy policy) {
        stage::Director* d = stage::Director::getInstance();
        d->setFrameSize(frame);
        d->setDesignResolutionSize(768, 1152, policy);
    }
    // The posted values in order of arrival.
    std::vector<int> banner_;
};

TEST_F(BridgeServicesTest, EveryOperationSendsItsCodeWithItsArgumentText) {
    struct Row {
        // The host method that must be used: "void", "retstr" for calls that return text at once,
        // or "callback" for those routed through the callback method.
        const char* kind;
        int code;
        std::function<void()> call;
        // The full argument text. The separator belongs to the operation, a comma for some and a
        // bar for others.
        std::string arg;
    };
    stage::Ref* r = receiver_;
    SEL_ZKCallback cb = zk_callback_selector(&RecordingReceiver::onAnswer);
    // A null string becomes an empty field, as in "to|subject||body", but in umengEvent it ends
    // the list. Booleans are sent as 1 or 0 and floats with six decimals. Fields need not follow
    // parameter order: _facebookUploadPhoto("/p", "t2", "t3") sends "t3|/p|t2". A callback's tag
    // is not in the text.
    const Row rows[] = {
        {"void", 1, [] { ZKUtils::openURL("https://a.example/x?y=1"); }, "https://a.example/x?y=1"},
        {"void", 1, [] { ZKUtils::openBerrytown(nullptr); }, "https://example.org/more-games"},
        {"void", 2, [] { ZKUtils::sendEMail("to", "subject", nullptr, "body"); },
         "to|subject||body"},
        {"callback", 3, [&] { ZKUtils::showMessageYesNo("Quit?", 4, r, cb); }, "Quit?"},
        {"callback", 7, [] { ZKUtils::showMessage("saved"); }, "saved"},
        {"void", 8, [] { ZKUtils::facebookUploadPhoto("/p/shot.png", nullptr, nullptr); },
         "|/p/shot.png|"},
        {"void", 8, [] { ZKUtils::_facebookUploadPhoto("/p", "t2", "t3"); }, "t3|/p|t2"},
        {"void", 13, [] { ZKUtils::hideAds(); }, ""},
        {"void", 16, [] { JNICommon::exitAppConfirm(); }, ""},
        {"void", 19, [] { ZKUtils::showMoreGameButton(-1, 20, 100, 50, "a", nullptr, 0, 'b'); },
         "-1,20,100,50,b,a,"},
        {"void", 20, [] { ZKUtils::hideMoreGameButton(); }, ""},
        {"void", 21, [] { ZKUtils::updateMoreGameData("a", true, "b"); }, "a,1,b"},
        {"void", 22, [] { ZKUtils::checkRatingOnStartup("a", "b", "c", false); }, "a,b,c,0"},
        {"void", 23, [] { ZKUtils::promptForRating("a", nullptr, "c", true); }, "a,,c,1"},
        {"void", 24, [] { ZKUtils::setMoreGameFolder("more/"); }, "more/"},
        {"void", 25, [] { ZKUtils::showMoreGameDialog("a", "b"); }, "a,b"},
        {"void", 29, [] { ZKUtils::showAwardDialog("a", "b"); }, "a|b"},
        {"callback", 30,
         [&] { ZKUtils::showARCamera(0, "/p.png", true, false, false, true, r, cb, true, ""); },
         "/p.png|1|0|0|1|1|"},
        {"void", 31, [] { ZKUtils::showChartboost(3); }, "3"},
        {"retstr", 32, [] { ZKUtils::backPressed(); }, ""},
        {"retstr", 33, [] { ZKUtils::getDeviceType(); }, ""},
        {"void", 35, [] { ZKUtils::removeAds(); }, ""},
        {"retstr", 36, [] { ZKUtils::isAdsVisible(); }, ""},
        {"retstr", 40, [] { ZKUtils::getTemporaryFolderPath(); }, ""},
        {"void", 41, [] { ZKUtils::prepareAdsFullScreen("unit"); }, "unit"},
        {"void", 42, [] { ZKUtils::showAdsFullScreen(); }, ""},
        {"void", 43, [] { ZKUtils::umengEvent("level", "3", "won", nullptr); }, "level,3,won"},
        {"void", 43, [] { ZKUtils::umengEvent0("start"); }, "start"},
        {"void", 43, [] { ZKUtils::umengEvent1("start", "x"); }, "start,x"},
        {"callback", 45, [&] { ZKUtils::talkingStartRecord(1.5f, 2, 0.25f, true, 3, 9, r, cb); },
         "1.500000,2.000000,0.250000,1,3.000000"},
        {"void", 46, [] { ZKUtils::talkingStopRecord(); }, ""},
        {"callback", 47, [&] { ZKUtils::talkingStartPlayLast(0.5f, 2, r, cb); }, "0.500000"},
        {"void", 48, [] { ZKUtils::talkingStopPlaying(true); }, "1"},
        {"void", 49, [] { ZKUtils::clearAllLocalNotifications(); }, ""},
        {"void", 50, [] { ZKUtils::addLocalNotification("Come back!", 86400, false, "x"); },
         "Come back!|86400.000000|0|x"},
        {"retstr", 57, [] { ZKUtils::isAdsReallyVisible(); }, ""},
        {"void", 63, [] { ZKUtils::showForParentDialog("a", "b"); }, "a|b"},
        {"retstr", 64, [] { ZKUtils::isNetworkAvailable(); }, ""},
        {"retstr", 78, [] { ZKUtils::getPlatformStoreName(); }, ""},
        {"retstr", 79, [] { ZKUtils::isMoreGameEnabled(); }, ""},
        {"void", 83, [] { ZKUtils::setMoreGameDialogClickCallbackEnabled(false); }, "0"},
        {"void", 86, [] { ZKUtils::setRateClickCallbackEnabled(true); }, "1"},
        {"void", 97, [] { ZKUtils::setChartboostParentControlEnabled(); }, ""},
        {"retstr", 102, [] { ZKUtils::getAdsSize('5'); }, "5"},
        {"retstr", 126, [] { ZKUtils::getVemloChannel(); }, ""},
        {"retstr", 136, [] { ZKUtils::setVemloNativeAndroidVersion(2); }, "2"},
        {"callback", 7, [] { JNICommon::saveToAppSucess(); }, "图片已经保存到游戏相册!"},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so an extra host call fails as surely as a missing one. Bridge
        // state is not reset, so a new row runs with whatever the rows before it left behind.
        host_.calls.clear();
        row.call();
        // Must be an ASSERT, because the lines below index the first call.
        ASSERT_EQ(host_.calls.size(), 1u) << "code " << row.code;
        EXPECT_EQ(host_.calls[0].method, row.kind) << "code " << row.code;
        EXPECT_EQ(host_.calls[0].code, row.code);
        EXPECT_EQ(host_.calls[0].arg, row.arg) << "code " << row.code;
    }
}

TEST_F(BridgeServicesTest, AnswersAreReadAsTheirFormatsSay) {
    // Yes and no are spelled differently by operation: "Y" or "N" for some, a digit for others,
    // and "1 yes" still counts as true.
    host_.answers = {{32, stage::HostValue("1 yes")},     {36, stage::HostValue("Y")},
                     {57, stage::HostValue("N")},         {64, stage::HostValue("Y")},
                     {79, stage::HostValue("0")},         {40, stage::HostValue("/tmp/t/")},
                     {102, stage::HostValue("{640,100}")}};
    EXPECT_TRUE(ZKUtils::backPressed());
    EXPECT_TRUE(ZKUtils::isAdsVisible());
    EXPECT_FALSE(ZKUtils::isAdsReallyVisible());
    EXPECT_TRUE(ZKUtils::isNetworkAvailable());
    EXPECT_FALSE(ZKUtils::isMoreGameEnabled());
    EXPECT_EQ(ZKUtils::getTemporaryFolderPath(), "/tmp/t/");
    screen({1152, 1728}, stage::ResolutionPolicy::NoBorder);  // 1.5 pixels per unit
    stage::Size ad = ZKUtils::getAdsSize('5');
    // The host answers in pixels and the caller gets design units: 640 / 1.5 is about 426.67.
    EXPECT_FLOAT_EQ(ad.width, 640 / 1.5f);
    EXPECT_FLOAT_EQ(ad.height, 100 / 1.5f);
}

TEST_F(BridgeServicesTest, CachedAnswersAreAskedUntilTheyAreNotEmpty) {
    // No answer is set yet. The empty text is returned but not cached, so the next call asks
    // again.
    EXPECT_EQ(ZKUtils::getDeviceType(), "");
    host_.answers[33] = stage::HostValue("iPhone5");
    host_.answers[78] = stage::HostValue("store");
    EXPECT_EQ(ZKUtils::getDeviceType(), "iPhone5");
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "store");
    // Different answers from here on would show up if the bridge asked again.
    host_.answers[33] = stage::HostValue("Android x");
    host_.answers[78] = stage::HostValue("other");
    EXPECT_EQ(ZKUtils::getDeviceType(), "iPhone5");
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "store");
    // Two requests: the one that got empty text and the one that got "iPhone5". The third call was
    // served from the cache.
    EXPECT_EQ(host_.count(33), 2u);
    // The device checks also work from the cached name; the host would now say "Android x".
    EXPECT_TRUE(ZKUtils::isIPhone5());
    EXPECT_TRUE(ZKUtils::isSmallScreen());
    EXPECT_FALSE(ZKUtils::isLowPerformanceDevice());
    EXPECT_FALSE(ZKUtils::isIosLowPerformanceDevice());
}

TEST_F(BridgeServicesTest, TheBannerIsSentOnceAndPostedOnceForTwoCalls) {
    JNICommon::showAdmob();
    JNICommon::showAdmob();
    // The list has a single entry, so the second call sent nothing.
    EXPECT_EQ(host_.argsOf(12), (std::vector<std::string>{"5,-2,-1,0,0,,0,0"}));
    EXPECT_EQ(banner_, (std::vector<int>{1}));
    JNICommon::hiddenAdmob();
    JNICommon::hiddenAdmob();
    EXPECT_EQ(host_.count(13), 1u);
    EXPECT_EQ(banner_, (std::vector<int>{1, 2}));
}

TEST_F(BridgeServicesTest, AdsAreDroppedWhileDisabledAndNeedTheStart) {
    // While ads are disabled, the four calls below return before reaching the host.
    ZKUtils::setAdsDisabled(true);
    JNICommon::showInterstitial(4);
    ZKUtils::showAds("", '5', 0, 0, 0, 0, 0, {0, 0});
    ZKUtils::prepareAdsFullScreen("x");
    ZKUtils::showAdsFullScreen();
    EXPECT_TRUE(host_.calls.empty());

    // Ads are enabled again first, so that the missing start is what stops the next call.
    ZKUtils::setAdsDisabled(false);
    ZKUtils::resetState();  // not started
    ZKUtils::showAds("", '5', 0, 0, 0, 0, 0, {0, 0});
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(logged("please call ZKUtils::start(xxx, xxx)."));
    // Showing ads before start is treated as a programming error: besides the log line, the
    // director is ended.
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(BridgeServicesTest, TheCountingInterstitialShowsEverySecondCallOfFour) {
    // With both flags false the calls are counted, and two of the four get through.
    for (int i = 0; i < 4; ++i) ZKUtils::showChartboost(2, false, false, 0);
    EXPECT_EQ(host_.count(31), 2u);
    // Either flag alone sends at once, whatever the count. The last argument is the text sent,
    // hence "7" and "8" after the two zeros.
    ZKUtils::showChartboost(5, true, false, 7);
    ZKUtils::showChartboost(5, false, true, 8);
    EXPECT_EQ(host_.argsOf(31), (std::vector<std::string>{"0", "0", "7", "8"}));
}

TEST_F(BridgeServicesTest, ThePlayButtonSkipsTheFirstPlayAndDebounces) {
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.count(31), 0u) << "the very first play";
    // The default passed is true, so reading false proves that the first press stored the key.
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("isFirstPlay", true));
    advance(1.0);
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.count(31), 0u) << "within 3 s of the last accepted press";
    // Now 3.5 s after the first press, which counted as accepted although it showed nothing. The
    // refused press at 1.0 s did not restart the wait, or 2.5 s would still be too soon.
    advance(2.5);
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.argsOf(31), (std::vector<std::string>{"1"}));
}

TEST_F(BridgeServicesTest, PositionsAreConvertedToDevicePixelsUnlessTheyAreHostCodes) {
    screen({1152, 1728}, stage::ResolutionPolicy::NoBorder);
    ZKUtils::showAds("unit", '5', -2, 10, 20, 0, 0, {100, 50});
    // Values at 1.5 pixels per unit: 10, 20, 100 and 50 become 15, 30, 150 and 75. The negative
    // code -2 goes through unscaled.
    EXPECT_EQ(host_.argsOf(12), (std::vector<std::string>{"5,-2,15,30,0,unit,150,75"}));
    host_.calls.clear();
    ZKUtils::showAds("", '1', 10, -1, -3, 4, 0, {0, 0});
    // Codes are recognised in each position field on its own: -1 and -3 stay, while 10 and 4 in
    // the same call become 15 and 6.
    EXPECT_EQ(host_.argsOf(12), (std::vector<std::string>{"1,15,-1,-3,6,,0,0"}));

    // A frame wider than the design: the canvas is centred with 96 pixels at each side.
    screen({960, 1152}, stage::ResolutionPolicy::ShowAll);
    // ShowAll takes the smaller of 960 / 768 and 1152 / 1152, so the scale is 1 and the margin is
    // (960 - 768) / 2 = 96. Plain adds it once, 10 + 96 = 106, and twice gives 202.
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentPlain), 106);
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentNoOrigin), 10);
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentTwiceOrigin), 202);
    // The design fills the height of the frame, so there is no vertical margin to add.
    EXPECT_EQ(ZKUtils::design2RuntimeY(10, ZKAlignmentPlain), 10);
    // A width is a length, not a position, so the margin plays no part.
    EXPECT_FLOAT_EQ(ZKUtils::runtime2DesignW(96), 96);
}

TEST_F(BridgeServicesTest, FirstRunKeysLastUntilTheSecondStart) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    // Both keys are removed so that the next start finds the store as a new installation would.
    store->deleteValueForKey("_firstRun2");
    store->deleteValueForKey("_firstRun");
    ZKUtils::start("", 0);
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall());
    // The next getInstance() loads the store anew, so the pointer taken above must not be used
    // after this.
    stage::UserDefault::destroyInstance();  // the application starts again
    ZKUtils::start("", 0);
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());
    stage::UserDefault::destroyInstance();
    // A third start shows that the answer stays false and does not alternate.
    ZKUtils::start("", 0);
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());
}

TEST_F(BridgeServicesTest, TheNativeVersionIsStoredOnlyWhenTheHostSaysY) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setIntegerForKey("IsNewVemloAndroidNativeVersion", 0);
    EXPECT_TRUE(ZKUtils::isUseNewAndroidAdRule());
    ZKUtils::setVemloNativeAndroidVersion(2);
    // The host gave no "Y", so the 0 stays. The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->getIntegerForKey("IsNewVemloAndroidNativeVersion", -1), 0);
    host_.answers[136] = stage::HostValue("Y");
    ZKUtils::setVemloNativeAndroidVersion(2);
    // What is stored is the mark 1, not the version 2 that was passed.
    EXPECT_EQ(store->getIntegerForKey("IsNewVemloAndroidNativeVersion", -1), 1);
    EXPECT_FALSE(ZKUtils::isUseNewAndroidAdRule());
}

TEST_F(BridgeServicesTest, TheBannerHeightLeavesOutTheLetterboxMargin) {
    struct Case {
        stage::Size frame;
        stage::ResolutionPolicy policy;
        const char* answer;
        float height;
    };
    // The answer is in pixels and the expected height in design units: 150 / 1.5 = 100. In the
    // tall frame the scale is 1 and the margin (1536 - 1152) / 2 = 192, so 250 leaves 58, and 100
    // lies wholly in the margin and gives 0, not a negative height. An empty answer also gives 0.
    const Case cases[] = {
        {{768, 1152}, stage::ResolutionPolicy::NoBorder, "{768,100}", 100},
        {{1152, 1728}, stage::ResolutionPolicy::NoBorder, "{1152,150}", 100},
        // 192 units of margin above and below the canvas.
        {{768, 1536}, stage::ResolutionPolicy::ShowAll, "{768,250}", 58},
        {{768, 1536}, stage::ResolutionPolicy::ShowAll, "{768,100}", 0},
        {{768, 1152}, stage::ResolutionPolicy::NoBorder, "", 0},
    };
    for (const Case& c : cases) {
        screen(c.frame, c.policy);
        host_.answers[102] = stage::HostValue(c.answer);
        EXPECT_FLOAT_EQ(JNICommon::getAdomHeight(), c.height) << c.answer;
    }
    // The log holds the height before the margin is taken off.
    EXPECT_TRUE(logged("getAdomHeight old admobHeight = 250.000000"));
}

}  // namespace
