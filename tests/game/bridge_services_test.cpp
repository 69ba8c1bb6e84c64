/*
 * Checks the individual services built on the bridge: which request each one sends, how the host's
 * text answer is turned into a value, and what is remembered between calls. A large table covers
 * the requests, and the later tests look at state, such as cached answers, whether the banner is
 * showing, the ads switch, the interstitial counter, the play button's timer and keys in
 * UserDefault. Several tests also set a screen size, because banner positions and sizes are
 * converted between design units and device pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BridgeFixture.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Records the number carried by each banner notification, so a test can check both how often one
// was posted and whether it announced showing (1) or hiding (2).
class BridgeServicesTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        stage::NotificationCenter::getInstance()->addObserver(
            this, "ADMOB_NOTIFICATION", [this](stage::Ref* o) {
                // The cast is unchecked, so whatever posts this notification must carry an
                // Integer.
                banner_.push_back(static_cast<stage::Integer*>(o)->getValue());
            });
    }
    void TearDown() override {
        // The observer captures this test, so it is removed before the base class tears down the
        // rest.
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        BridgeTest::TearDown();
    }
    // Sets the frame and the design size together, since the scale and the margins follow from
    // both. For example, 1152 by 1728 gives 1.5 pixels per unit, and 768 by 1536 with ShowAll
    // leaves 192 units above and below.
    void screen(stage::Size frame, stage::ResolutionPolicy policy) {
        stage::Director* d = stage::Director::getInstance();
        d->setFrameSize(frame);
        d->setDesignResolutionSize(768, 1152, policy);
    }
    std::vector<int> banner_;
};

// Each row pairs one service call with the exact request it must cause. The argument texts are a
// contract with the host, so a changed separator or number format has to fail here.
TEST_F(BridgeServicesTest, EveryOperationSendsItsCodeWithItsArgumentText) {
    struct Row {
        const char* kind;
        HostAction action;
        std::function<void()> call;
        std::string arg;
    };
    stage::Ref* r = receiver_;
    SEL_ZKCallback cb = zk_callback_selector(&RecordingReceiver::onAnswer);
    // The rows show the encoding: a null text becomes an empty field, a bool becomes 1 or 0, and a
    // float is written with six decimals, so 1.5 is sent as "1.500000". Some operations separate
    // fields with commas and others with a bar. A new operation needs a row of its own.
    const Row rows[] = {
        {"void", HostAction::OpenUrl, [] { ZKUtils::openURL("https://a.example/x?y=1"); },
         "https://a.example/x?y=1"},
        {"void", HostAction::OpenUrl, [] { ZKUtils::openBerrytown(nullptr); },
         "https://example.org/more-games"},
        {"void", HostAction::SendEMail,
         [] { ZKUtils::sendEMail("to", "subject", nullptr, "body"); }, "to|subject||body"},
        {"callback", HostAction::AskYesNo, [&] { ZKUtils::showMessageYesNo("Quit?", 4, r, cb); },
         "Quit?"},
        {"callback", HostAction::ShowMessage, [] { ZKUtils::showMessage("saved"); }, "saved"},
        {"void", HostAction::SharePhoto,
         [] { ZKUtils::facebookUploadPhoto("/p/shot.png", nullptr, nullptr); }, "|/p/shot.png|"},
        {"void", HostAction::SharePhoto, [] { ZKUtils::_facebookUploadPhoto("/p", "t2", "t3"); },
         "t3|/p|t2"},
        {"void", HostAction::HideBanner, [] { ZKUtils::hideAds(); }, ""},
        {"void", HostAction::ConfirmExit, [] { JNICommon::exitAppConfirm(); }, ""},
        {"void", HostAction::ShowMoreGameButton,
         [] { ZKUtils::showMoreGameButton(-1, 20, 100, 50, "a", nullptr, 0, 'b'); },
         "-1,20,100,50,b,a,"},
        {"void", HostAction::HideMoreGameButton, [] { ZKUtils::hideMoreGameButton(); }, ""},
        {"void", HostAction::UpdateMoreGameData,
         [] { ZKUtils::updateMoreGameData("a", true, "b"); }, "a,1,b"},
        {"void", HostAction::CheckRatingOnStartup,
         [] { ZKUtils::checkRatingOnStartup("a", "b", "c", false); }, "a,b,c,0"},
        {"void", HostAction::PromptForRating,
         [] { ZKUtils::promptForRating("a", nullptr, "c", true); }, "a,,c,1"},
        {"void", HostAction::SetMoreGameFolder, [] { ZKUtils::setMoreGameFolder("more/"); },
         "more/"},
        {"void", HostAction::ShowMoreGameDialog, [] { ZKUtils::showMoreGameDialog("a", "b"); },
         "a,b"},
        {"void", HostAction::ShowAwardDialog, [] { ZKUtils::showAwardDialog("a", "b"); }, "a|b"},
        {"callback", HostAction::Camera,
         [&] { ZKUtils::showARCamera(0, "/p.png", true, false, false, true, r, cb, true, ""); },
         "/p.png|1|0|0|1|1|"},
        {"void", HostAction::Interstitial, [] { ZKUtils::showChartboost(3); }, "3"},
        {"retstr", HostAction::BackPressed, [] { ZKUtils::backPressed(); }, ""},
        {"retstr", HostAction::DeviceType, [] { ZKUtils::getDeviceType(); }, ""},
        {"void", HostAction::RemoveAds, [] { ZKUtils::removeAds(); }, ""},
        {"retstr", HostAction::IsBannerVisible, [] { ZKUtils::isAdsVisible(); }, ""},
        {"retstr", HostAction::TemporaryFolder, [] { ZKUtils::getTemporaryFolderPath(); }, ""},
        {"void", HostAction::PrepareFullScreenAd, [] { ZKUtils::prepareAdsFullScreen("unit"); },
         "unit"},
        {"void", HostAction::ShowFullScreenAd, [] { ZKUtils::showAdsFullScreen(); }, ""},
        {"void", HostAction::AnalyticsEvent,
         [] { ZKUtils::umengEvent("level", "3", "won", nullptr); }, "level,3,won"},
        {"void", HostAction::AnalyticsEvent, [] { ZKUtils::umengEvent0("start"); }, "start"},
        {"void", HostAction::AnalyticsEvent, [] { ZKUtils::umengEvent1("start", "x"); }, "start,x"},
        {"callback", HostAction::StartRecording,
         [&] { ZKUtils::talkingStartRecord(1.5f, 2, 0.25f, true, 3, 9, r, cb); },
         "1.500000,2.000000,0.250000,1,3.000000"},
        {"void", HostAction::StopRecording, [] { ZKUtils::talkingStopRecord(); }, ""},
        {"callback", HostAction::PlayLastRecording,
         [&] { ZKUtils::talkingStartPlayLast(0.5f, 2, r, cb); }, "0.500000"},
        {"void", HostAction::StopPlaying, [] { ZKUtils::talkingStopPlaying(true); }, "1"},
        {"void", HostAction::ClearNotifications, [] { ZKUtils::clearAllLocalNotifications(); }, ""},
        {"void", HostAction::AddNotification,
         [] { ZKUtils::addLocalNotification("Come back!", 86400, false, "x"); },
         "Come back!|86400.000000|0|x"},
        {"retstr", HostAction::IsBannerReallyVisible, [] { ZKUtils::isAdsReallyVisible(); }, ""},
        {"void", HostAction::ShowForParentDialog, [] { ZKUtils::showForParentDialog("a", "b"); },
         "a|b"},
        {"retstr", HostAction::NetworkAvailable, [] { ZKUtils::isNetworkAvailable(); }, ""},
        {"retstr", HostAction::StoreName, [] { ZKUtils::getPlatformStoreName(); }, ""},
        {"retstr", HostAction::MoreGamesEnabled, [] { ZKUtils::isMoreGameEnabled(); }, ""},
        {"void", HostAction::MoreGameClickCallback,
         [] { ZKUtils::setMoreGameDialogClickCallbackEnabled(false); }, "0"},
        {"void", HostAction::RateClickCallback, [] { ZKUtils::setRateClickCallbackEnabled(true); },
         "1"},
        {"void", HostAction::AdParentControl, [] { ZKUtils::setChartboostParentControlEnabled(); },
         ""},
        {"retstr", HostAction::AdSize, [] { ZKUtils::getAdsSize('5'); }, "5"},
        {"retstr", HostAction::Channel, [] { ZKUtils::getVemloChannel(); }, ""},
        {"retstr", HostAction::NativeVersion, [] { ZKUtils::setVemloNativeAndroidVersion(2); },
         "2"},
        {"callback", HostAction::ShowMessage, [] { JNICommon::saveToAppSucess(); },
         "图片已经保存到游戏相册!"},
    };
    // Translates the method name seen by the fake host into the kind of call listed in the action
    // table.
    const std::map<std::string, HostCall> calls = {
        {"void", HostCall::Void}, {"callback", HostCall::Callback}, {"retstr", HostCall::Text}};
    for (const Row& row : rows) {
        const HostActionRow& action = hostAction(row.action);
        // Starts each row from an empty list, so the count of one below also rules out extra
        // requests.
        host_.calls.clear();
        row.call();
        ASSERT_EQ(host_.calls.size(), 1u) << action.name;
        EXPECT_EQ(host_.calls[0].method, row.kind) << action.name;
        // Compares the action table with the row as well, so the table cannot name one kind of
        // call while the function uses another.
        EXPECT_EQ(calls.at(row.kind), action.call) << action.name << " goes by another call";
        EXPECT_EQ(host_.calls[0].code, action.code) << action.name;
        EXPECT_EQ(host_.calls[0].arg, row.arg) << action.name;
    }
}

// The host answers in text, and the formats differ from one action to the next: "1 yes" counts as
// true for the back button, the banner and network questions use Y and N, more games uses "0" for
// off, and a size is written as "{640,100}".
TEST_F(BridgeServicesTest, AnswersAreReadAsTheirFormatsSay) {
    host_.answers = {{hostCode(HostAction::BackPressed), stage::HostValue("1 yes")},
                     {hostCode(HostAction::IsBannerVisible), stage::HostValue("Y")},
                     {hostCode(HostAction::IsBannerReallyVisible), stage::HostValue("N")},
                     {hostCode(HostAction::NetworkAvailable), stage::HostValue("Y")},
                     {hostCode(HostAction::MoreGamesEnabled), stage::HostValue("0")},
                     {hostCode(HostAction::TemporaryFolder), stage::HostValue("/tmp/t/")},
                     {hostCode(HostAction::AdSize), stage::HostValue("{640,100}")}};
    EXPECT_TRUE(ZKUtils::backPressed());
    EXPECT_TRUE(ZKUtils::isAdsVisible());
    EXPECT_FALSE(ZKUtils::isAdsReallyVisible());
    EXPECT_TRUE(ZKUtils::isNetworkAvailable());
    EXPECT_FALSE(ZKUtils::isMoreGameEnabled());
    EXPECT_EQ(ZKUtils::getTemporaryFolderPath(), "/tmp/t/");
    screen({1152, 1728}, stage::ResolutionPolicy::NoBorder);  // 1.5 pixels per unit
    stage::Size ad = ZKUtils::getAdsSize('5');
    // The host speaks in device pixels and the game in design units, so 640 pixels become about
    // 426.67 units and 100 become about 66.67.
    EXPECT_FLOAT_EQ(ad.width, 640 / 1.5f);
    EXPECT_FLOAT_EQ(ad.height, 100 / 1.5f);
}

TEST_F(BridgeServicesTest, CachedAnswersAreAskedUntilTheyAreNotEmpty) {
    // The host has no answer yet. The empty text must not be cached, or the real name given later
    // would never be seen.
    EXPECT_EQ(ZKUtils::getDeviceType(), "");
    host_.answers[hostCode(HostAction::DeviceType)] = stage::HostValue("iPhone5");
    host_.answers[hostCode(HostAction::StoreName)] = stage::HostValue("store");
    EXPECT_EQ(ZKUtils::getDeviceType(), "iPhone5");
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "store");
    host_.answers[hostCode(HostAction::DeviceType)] = stage::HostValue("Android x");
    host_.answers[hostCode(HostAction::StoreName)] = stage::HostValue("other");
    EXPECT_EQ(ZKUtils::getDeviceType(), "iPhone5");
    EXPECT_EQ(ZKUtils::getPlatformStoreName(), "store");
    // The first request found nothing and the second found "iPhone5"; the third call was served
    // from the cache and did not reach the host.
    EXPECT_EQ(host_.count(HostAction::DeviceType), 2u);
    // The host would now say "Android x", so these results show that the checks use the cached
    // name.
    EXPECT_TRUE(ZKUtils::isIPhone5());
    EXPECT_TRUE(ZKUtils::isSmallScreen());
    EXPECT_FALSE(ZKUtils::isLowPerformanceDevice());
    EXPECT_FALSE(ZKUtils::isIosLowPerformanceDevice());
}

// The bridge remembers whether the banner is showing. A repeated show or hide sends no request and
// posts no notification, so listeners see exactly one 1 followed by one 2.
TEST_F(BridgeServicesTest, TheBannerIsSentOnceAndPostedOnceForTwoCalls) {
    JNICommon::showAdmob();
    JNICommon::showAdmob();
    EXPECT_EQ(host_.argsOf(HostAction::ShowBanner), (std::vector<std::string>{"5,-2,-1,0,0,,0,0"}));
    EXPECT_EQ(banner_, (std::vector<int>{1}));
    JNICommon::hiddenAdmob();
    JNICommon::hiddenAdmob();
    EXPECT_EQ(host_.count(HostAction::HideBanner), 1u);
    EXPECT_EQ(banner_, (std::vector<int>{1, 2}));
}

// Two separate conditions hold ads back. While ads are disabled, the calls are dropped without
// reaching the host; before start, showAds also logs a message and ends the director.
TEST_F(BridgeServicesTest, AdsAreDroppedWhileDisabledAndNeedTheStart) {
    ZKUtils::setAdsDisabled(true);
    JNICommon::showInterstitial(4);
    ZKUtils::showAds("", '5', 0, 0, 0, 0, 0, {0, 0});
    ZKUtils::prepareAdsFullScreen("x");
    ZKUtils::showAdsFullScreen();
    EXPECT_TRUE(host_.calls.empty());

    ZKUtils::setAdsDisabled(false);
    // The ads switch is turned off before this, so the missing start is the only reason left for
    // the banner to be held back.
    ZKUtils::resetState();  // not started
    ZKUtils::showAds("", '5', 0, 0, 0, 0, 0, {0, 0});
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(logged("please call ZKUtils::start(xxx, xxx)."));
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

// Two of the four plain calls are sent. The next two each set one of the flags and both go out,
// although counting alone would let only one of them through.
TEST_F(BridgeServicesTest, TheCountingInterstitialShowsEverySecondCallOfFour) {
    for (int i = 0; i < 4; ++i) ZKUtils::showChartboost(2, false, false, 0);
    EXPECT_EQ(host_.count(HostAction::Interstitial), 2u);
    ZKUtils::showChartboost(5, true, false, 7);
    ZKUtils::showChartboost(5, false, true, 8);
    // The text sent is the last argument, so the first four calls give "0" and not their first
    // argument 2.
    EXPECT_EQ(host_.argsOf(HostAction::Interstitial),
              (std::vector<std::string>{"0", "0", "7", "8"}));
}

// The first press only records that a play has happened. Later presses show an interstitial, but
// not within 3 seconds of the last accepted press.
TEST_F(BridgeServicesTest, ThePlayButtonSkipsTheFirstPlayAndDebounces) {
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.count(HostAction::Interstitial), 0u) << "the very first play";
    // The default is true, so a key that was never written would fail this check.
    EXPECT_FALSE(stage::UserDefault::getInstance()->getBoolForKey("isFirstPlay", true));
    advance(1.0);
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.count(HostAction::Interstitial), 0u) << "within 3 s of the last accepted press";
    // Now 3.5 seconds after the first press but only 2.5 after the dropped one, so the request
    // below proves that a dropped press does not restart the wait.
    advance(2.5);
    ZKUtils::showChartboostOnPlayButton(false, true, false, 1);
    EXPECT_EQ(host_.argsOf(HostAction::Interstitial), (std::vector<std::string>{"1"}));
}

// Ordinary positions and sizes are multiplied by the scale, while small negative numbers are codes
// for the host and must pass unchanged. Scaling -2 by 1.5 would turn it into -3, which is another
// code.
TEST_F(BridgeServicesTest, PositionsAreConvertedToDevicePixelsUnlessTheyAreHostCodes) {
    screen({1152, 1728}, stage::ResolutionPolicy::NoBorder);
    // At 1.5 pixels per unit, 10 and 20 become 15 and 30, and the size 100 by 50 becomes 150 by
    // 75; the -2 stays.
    ZKUtils::showAds("unit", '5', -2, 10, 20, 0, 0, {100, 50});
    EXPECT_EQ(host_.argsOf(HostAction::ShowBanner),
              (std::vector<std::string>{"5,-2,15,30,0,unit,150,75"}));
    host_.calls.clear();
    // Codes and positions are mixed here: 10 and 4 become 15 and 6, while -1 and -3 are sent as
    // they are.
    ZKUtils::showAds("", '1', 10, -1, -3, 4, 0, {0, 0});
    EXPECT_EQ(host_.argsOf(HostAction::ShowBanner),
              (std::vector<std::string>{"1,15,-1,-3,6,,0,0"}));

    // A frame wider than the design: the canvas is centred with 96 pixels at each side.
    screen({960, 1152}, stage::ResolutionPolicy::ShowAll);
    // The scale is 1 here, so only the margin counts: 10 + 96 = 106 for a plain position, 10
    // without the origin, and 10 + 2 x 96 = 202 with it added twice.
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentPlain), 106);
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentNoOrigin), 10);
    EXPECT_EQ(ZKUtils::design2RuntimeX(10, ZKAlignmentTwiceOrigin), 202);
    // The frame's height equals the design height, so there is no vertical margin to add.
    EXPECT_EQ(ZKUtils::design2RuntimeY(10, ZKAlignmentPlain), 10);
    // A width is a distance and not a position, so the margin does not enter into it.
    EXPECT_FLOAT_EQ(ZKUtils::runtime2DesignW(96), 96);
}

// Removing both keys gives the state of a fresh install. The first start then reports a first run,
// and the second and third do not.
TEST_F(BridgeServicesTest, FirstRunKeysLastUntilTheSecondStart) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->deleteValueForKey("_firstRun2");
    store->deleteValueForKey("_firstRun");
    ZKUtils::start("", 0);
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall());
    // Drops the store object so that the next start reads the saved values again. The pointer
    // store must not be used from here on.
    stage::UserDefault::destroyInstance();  // the application starts again
    ZKUtils::start("", 0);
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());
    stage::UserDefault::destroyInstance();
    ZKUtils::start("", 0);
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());
}

TEST_F(BridgeServicesTest, TheNativeVersionIsStoredOnlyWhenTheHostSaysY) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    // Begins from a known 0. The reads below use -1 as their default, so a missing key cannot be
    // mistaken for it.
    store->setIntegerForKey("IsNewVemloAndroidNativeVersion", 0);
    EXPECT_TRUE(ZKUtils::isUseNewAndroidAdRule());
    ZKUtils::setVemloNativeAndroidVersion(2);
    // The host gave no answer to the request, so the stored value has to stay 0.
    EXPECT_EQ(store->getIntegerForKey("IsNewVemloAndroidNativeVersion", -1), 0);
    host_.answers[hostCode(HostAction::NativeVersion)] = stage::HostValue("Y");
    ZKUtils::setVemloNativeAndroidVersion(2);
    // What is stored is a yes or no mark: the request carried 2, but the key becomes 1. That
    // switches the new ad rule off.
    EXPECT_EQ(store->getIntegerForKey("IsNewVemloAndroidNativeVersion", -1), 1);
    EXPECT_FALSE(ZKUtils::isUseNewAndroidAdRule());
}

// The banner first covers the empty strip below the canvas, so only the part reaching into the
// canvas counts. With a margin of 192, a banner of 250 leaves 58, and one of 100 leaves 0 rather
// than a negative height. An empty answer also gives 0.
TEST_F(BridgeServicesTest, TheBannerHeightLeavesOutTheLetterboxMargin) {
    struct Case {
        stage::Size frame;
        stage::ResolutionPolicy policy;
        const char* answer;
        float height;
    };
    const Case cases[] = {
        {{768, 1152}, stage::ResolutionPolicy::NoBorder, "{768,100}", 100},
        {{1152, 1728}, stage::ResolutionPolicy::NoBorder, "{1152,150}", 100},
        // 192 units of margin above and below the canvas.
        {{768, 1536}, stage::ResolutionPolicy::ShowAll, "{768,250}", 58},
        {{768, 1536}, stage::ResolutionPolicy::ShowAll, "{768,100}", 0},
        {{768, 1152}, stage::ResolutionPolicy::NoBorder, "", 0},
    };
    for (const Case& c : cases) {
        // Set before the height is asked for, because both the pixel scale and the margin come
        // from the current screen.
        screen(c.frame, c.policy);
        host_.answers[hostCode(HostAction::AdSize)] = stage::HostValue(c.answer);
        EXPECT_FLOAT_EQ(JNICommon::getAdomHeight(), c.height) << c.answer;
    }
    // The logged height is the one before the margin is taken off, 250 and not 58.
    EXPECT_TRUE(logged("getAdomHeight old admobHeight = 250.000000"));
}

}  // namespace
