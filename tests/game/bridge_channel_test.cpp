/*
 * Drives the bridge between the game and its host in both directions. Requests go out through
 * ZKUtils and are read back from the fake host's recorded calls. Answers come in through
 * hostAnswers, wait, and take effect only when frame() runs on the main thread, so the tests check
 * the state before and after a frame. An answer reaches only the receiver that an earlier callback
 * request recorded, which is why most tests call recordReceiver first. Some action codes are
 * handled by the bridge itself and never reach that receiver.
 */
#include <gtest/gtest.h>

#include <thread>

#include "BridgeFixture.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/bridge/NativeEntryPoints.h"
#include "game/bridge/ZKUtils.h"

namespace {

SEL_ZKCallback onAnswer() {
    return zk_callback_selector(&RecordingReceiver::onAnswer);
}

using Answers = std::vector<std::pair<int, std::string>>;

// Collects posted notifications in posts_ beside the answers that receiver_ collects, so a test
// can tell which of the two ways an incoming call took.
class BridgeChannelTest : public BridgeTest {
protected:
    // Registers with this test as the target, which lets TearDown remove every observer in one
    // call. A payload that is not a String is stored as "<no payload>", so it cannot pass for an
    // empty text.
    void listenFor(const std::string& name) {
        stage::NotificationCenter::getInstance()->addObserver(
            this, name, [this, name](stage::Ref* o) {
                auto* s = dynamic_cast<stage::String*>(o);
                posts_.emplace_back(name, s ? s->getString() : "<no payload>");
            });
    }
    void TearDown() override {
        // The observers capture this test and the notification center is shared, so they must go
        // before the test object does.
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        BridgeTest::TearDown();
    }
    // Makes the test receiver the one answers go to.
    void recordReceiver() { ZKUtils::showMessageYesNo("?", 1, receiver_, onAnswer()); }
    std::vector<std::pair<std::string, std::string>> posts_;
};

TEST_F(BridgeChannelTest, RequestsReachTheHostMethodsWithCodeTagAndText) {
    ZKUtils::callaction_void(HostAction::OpenUrl, "https://example.org/ü");
    ZKUtils::callaction_void(HostAction::SetMoreGameFolder, nullptr);
    ZKUtils::callaction_void_callback(HostAction::AskYesNo, 7, "Quit?", receiver_, onAnswer());
    host_.answers[hostCode(HostAction::TemporaryFolder)] = stage::HostValue(std::string("/tmp/x/"));
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::TemporaryFolder, nullptr), "/tmp/x/");
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::DeviceType, ""), "");  // the host answers null

    // Calls are kept in the order made, so the indexes below follow the five requests above.
    ASSERT_EQ(host_.calls.size(), 5u);
    EXPECT_EQ(host_.calls[0].method, "void");
    EXPECT_EQ(host_.calls[0].arg, "https://example.org/ü");
    // The null text of SetMoreGameFolder arrives as an empty string.
    EXPECT_EQ(host_.calls[1].arg, "");
    EXPECT_EQ(host_.calls[2].method, "callback");
    EXPECT_EQ(host_.calls[2].tag, 7);
    EXPECT_EQ(host_.calls[2].arg, "Quit?");
    EXPECT_EQ(host_.calls[3].method, "retstr");
    EXPECT_EQ(countLogs("ZKUtils: callaction_void: actiontype 1"), 1u);
    EXPECT_EQ(countLogs("ZKUtils: callaction_void_callback: actiontype 3"), 1u);
}

// With no host methods installed, each request falls back to a fixed result and must not fail.
TEST_F(BridgeChannelTest, AHostWithoutTheMethodsMakesEveryRequestANoOp) {
    stage::HostMethods::clear();
    ZKUtils::callaction_void(HostAction::OpenUrl, "x");
    ZKUtils::callaction_void_callback(HostAction::AskYesNo, 1, "x", receiver_, onAnswer());
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::TemporaryFolder, "x"), "");
    EXPECT_FALSE(ZKUtils::isNetworkAvailable());
    // The fallbacks differ: without an answer the network counts as absent, but more games counts
    // as enabled.
    EXPECT_TRUE(ZKUtils::isMoreGameEnabled());
    EXPECT_EQ(ZKUtils::getAdsSize('5'), (stage::Size{0, 0}));
    EXPECT_TRUE(host_.calls.empty());
}

// Only one answer waits at a time. Here 5 "second" replaces 4 "first" before the first frame, and
// the second frame finds nothing left to deliver.
TEST_F(BridgeChannelTest, TwoAnswersBeforeAFrameDeliverOnceWithTheSecond) {
    recordReceiver();
    hostAnswers(4, "first", hostCode(HostAction::AskYesNo));
    hostAnswers(5, "second", hostCode(HostAction::AskYesNo));
    EXPECT_TRUE(receiver_->got.empty()) << "answers wait for the main thread's frame";
    frame();
    frame();
    EXPECT_EQ(receiver_->got, (Answers{{5, "second"}}));
    // The receiver stays recorded for later, unsolicited answers.
    hostAnswers(6, "later", 99);
    frame();
    EXPECT_EQ(receiver_->got.back(), (std::pair<int, std::string>{6, "later"}));
}

TEST_F(BridgeChannelTest, AnAnswerWithoutAReceiverIsDropped) {
    hostAnswers(4, "nobody listens", hostCode(HostAction::AskYesNo));
    // This frame uses up the answer while no receiver is recorded, so the receiver set afterwards
    // must not get it.
    frame();
    recordReceiver();
    frame();
    EXPECT_TRUE(receiver_->got.empty());
}

TEST_F(BridgeChannelTest, ANullValueIsAnEmptyText) {
    recordReceiver();
    hostAnswers(2, nullptr, hostCode(HostAction::AskYesNo));
    // Sent after the real answer on purpose: if it took the waiting place, the receiver would get
    // {0, ""} instead of {2, ""}.
    hostAnswers(0, nullptr,
                hostCode(HostAction::Notification));  // a notification without text posts nothing
    frame();
    EXPECT_EQ(receiver_->got, (Answers{{2, ""}}));
}

// The value is split at its first comma, so "refresh,a,b" posts "refresh" with "a,b". An empty
// payload is allowed; an empty name or a missing comma posts nothing.
TEST_F(BridgeChannelTest, Action56PostsOnlyANameCommaPayload) {
    struct Case {
        const char* value;
        std::vector<std::pair<std::string, std::string>> posted;
    };
    const Case cases[] = {
        {"refresh,level 3", {{"refresh", "level 3"}}},
        {"refresh,a,b", {{"refresh", "a,b"}}},
        {"refresh,", {{"refresh", ""}}},
        {",level 3", {}},
        {"refresh", {}},
        {"", {}},
    };
    listenFor("refresh");
    // Catches a post under the empty name, which ",level 3" or "" would cause if the name were not
    // checked.
    listenFor("");
    recordReceiver();
    for (const Case& c : cases) {
        posts_.clear();
        hostAnswers(0, c.value, hostCode(HostAction::Notification));
        EXPECT_TRUE(posts_.empty()) << "posted on the host's call: " << c.value;
        frame();
        EXPECT_EQ(posts_, c.posted) << c.value;
    }
    EXPECT_TRUE(receiver_->got.empty()) << "notifications are not answers";
}

TEST_F(BridgeChannelTest, Action16EndsTheDirectorAndIsNotDelivered) {
    recordReceiver();
    hostAnswers(0, "", hostCode(HostAction::Quit));
    // The host's call only notes the request; the director ends in the next frame.
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());
    frame();
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
    EXPECT_TRUE(receiver_->got.empty());
}

TEST_F(BridgeChannelTest, HandledAudioActionsLeaveTheWaitingAnswerWhole) {
    recordReceiver();
    // The camera answer comes first, so any of the three audio actions would overwrite it if they
    // used the same waiting place.
    hostAnswers(9, "camera picture path", hostCode(HostAction::Camera));
    hostAnswers(0, "", hostCode(HostAction::PauseAudio));
    hostAnswers(0, "", hostCode(HostAction::ResumeAudio));
    hostAnswers(0, "", hostCode(HostAction::RestoreAudio));
    frame();
    EXPECT_EQ(receiver_->got, (Answers{{9, "camera picture path"}}));
    EXPECT_EQ(audio().callsOf("pauseBackgroundMusic").size(), 1u);
    EXPECT_EQ(audio().callsOf("pauseAllEffects").size(), 1u);
    EXPECT_EQ(audio().callsOf("resumeBackgroundMusic").size(), 1u);
    EXPECT_EQ(audio().callsOf("resumeAllEffects").size(), 1u);
    // Restoring with volume-0 muting and nothing muted: the stored volumes.
    EXPECT_EQ(audio().callsOf("setBackgroundMusicVolume").size(), 1u);
    EXPECT_EQ(audio().callsOf("setEffectsVolume").size(), 1u);
}

// An interstitial is neither sent nor logged while ads are disabled.
TEST_F(BridgeChannelTest, NoInterstitialWhileAdsAreDisabled) {
    ZKUtils::setAdsDisabled(true);
    ZKUtils::callaction_void(HostAction::Interstitial, "0");
    ZKUtils::showChartboost(0);
    EXPECT_EQ(host_.count(HostAction::Interstitial), 0u);
    EXPECT_FALSE(logged("actiontype 31"));
    ZKUtils::setAdsDisabled(false);
    ZKUtils::showChartboost(0);
    EXPECT_EQ(host_.argsOf(HostAction::Interstitial), (std::vector<std::string>{"0"}));
}

// The codes on either side of AdsOff, zero and the negated code must all give an empty text, so
// only an exact match is answered.
TEST_F(BridgeChannelTest, JavaActionRetStringAnswersOnlyTheAdsQuestion) {
    struct Case {
        bool adsDisabled;
        int code;
        const char* answer;
    };
    const int adsOff = hostCode(HostAction::AdsOff);
    const Case cases[] = {{true, adsOff, "1"},    {false, adsOff, "0"}, {true, adsOff - 1, ""},
                          {true, adsOff + 1, ""}, {false, 0, ""},       {true, -adsOff, ""}};
    for (const Case& c : cases) {
        ZKUtils::setAdsDisabled(c.adsDisabled);
        stage::NativeEnv env;
        jstring answer = Java_zk_utils_ZKUtils_javaActionRetString(&env, nullptr, c.code);
        // An unknown code still yields a Java string, never null.
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(stage::NativeEnv::chars(answer), c.answer) << c.code;
    }
}

TEST_F(BridgeChannelTest, AnAnswerFromAHostThreadArrivesOnTheMainThread) {
    recordReceiver();
    std::thread host(
        [] { hostAnswers(3, "from the host's thread", hostCode(HostAction::AskYesNo)); });
    // Joining before the frame makes sure the answer is already waiting when the main thread looks
    // for it.
    host.join();
    frame();
    EXPECT_EQ(receiver_->got, (Answers{{3, "from the host's thread"}}));
    EXPECT_FALSE(receiver_->onOtherThread);
}

}  // namespace
