/*
 * Floods the two native entry points from several threads and checks what reaches the game. Each
 * host thread marks its calls with its own number and the round, so the receiver and the
 * notification observer can tell whose call they got and in what order. The main thread keeps
 * stepping frames until the hosts are done, then steps one more before it checks the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "game/bridge/NativeEntryPoints.h"
#include "game/bridge/ZKUtils.h"

namespace {

constexpr int kThreads = 8;
// A multiple of 100, so the pause count expected below divides exactly.
constexpr int kRounds = 3000;

// "thread:round"
std::pair<int, int> parse(const std::string& s) {
    // "3:17" gives {3, 17}. The text must hold a number on both sides of the colon, as std::stoi
    // throws otherwise.
    size_t colon = s.find(':');
    return {std::stoi(s.substr(0, colon)), std::stoi(s.substr(colon + 1))};
}

class BridgeThreadsTest : public BridgeTest {
protected:
    void TearDown() override {
        // The observer holds a reference to a local of the test body, which is gone by now, so it
        // must be off the center before anything else can post.
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        BridgeTest::TearDown();
    }
};

// Host threads call both entry points as fast as they can while the main thread
// runs frames: the bridge's own work (posts, audio actions) runs once each, in
// each thread's order; the answer for the receiver is the latest one, never
// delivered twice, never out of a thread's order, and the very last one arrives.
TEST_F(BridgeThreadsTest, EightHostThreadsAgainstTheMainThreadsFrames) {
    // Has no lock: it relies on the observer running on the main thread, inside frame().
    std::vector<std::vector<int>> posted(kThreads);
    stage::NotificationCenter::getInstance()->addObserver(
        this, "bridge-thread", [&posted](stage::Ref* o) {
            auto [t, i] = parse(static_cast<stage::String*>(o)->getString());
            posted[static_cast<size_t>(t)].push_back(i);
        });
    // Gives the hosts' answers a receiver, and must come before the first thread starts.
    ZKUtils::showMessageYesNo("?", 0, receiver_,
                              zk_callback_selector(&RecordingReceiver::onAnswer));
    ZKUtils::setAdsDisabled(true);

    // Starts at the full count instead of being raised by each thread, so the frame loop cannot
    // see zero before the hosts have begun.
    std::atomic<int> running{kThreads};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([t, &running, &wrongAnswers] {
            stage::NativeEnv env;
            for (int i = 0; i < kRounds; ++i) {
                std::string mark = std::to_string(t) + ":" + std::to_string(i);
                Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, t, env.newString(mark),
                                                  hostCode(HostAction::AskYesNo));
                // The name stands before the comma and the payload after it: "bridge-thread,3:17"
                // reaches the observer as "3:17".
                std::string note = "bridge-thread," + mark;
                Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, 0, env.newString(note),
                                                  hostCode(HostAction::Notification));
                // Rounds 0, 100, ... 2900: 30 pauses a thread.
                if (i % 100 == 0)
                    Java_zk_utils_ZKUtils_cppcallback(&env, nullptr, 0, nullptr,
                                                      hostCode(HostAction::PauseAudio));
                jstring a = Java_zk_utils_ZKUtils_javaActionRetString(&env, nullptr,
                                                                      hostCode(HostAction::AdsOff));
                // "1" is the answer because ads were disabled before the threads started.
                if (std::string(stage::NativeEnv::chars(a)) != "1") ++wrongAnswers;
            }
            --running;
        });
    }
    while (running > 0) frame();
    for (std::thread& h : hosts) h.join();
    // A host may make its last calls after the loop's final frame and before the loop sees zero;
    // this frame delivers them.
    frame();

    EXPECT_EQ(wrongAnswers, 0);
    for (int t = 0; t < kThreads; ++t) {
        const std::vector<int>& p = posted[static_cast<size_t>(t)];
        ASSERT_EQ(p.size(), static_cast<size_t>(kRounds)) << "thread " << t;
        for (int i = 0; i < kRounds; ++i) ASSERT_EQ(p[static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(audio().callsOf("pauseBackgroundMusic").size(),
              static_cast<size_t>(kThreads * kRounds / 100));

    // Starts at -1 so that round 0 counts as later. Rounds may be missing, since a newer answer
    // replaces a waiting one, but they must rise within a thread.
    std::vector<int> last(kThreads, -1);
    for (const auto& [tag, value] : receiver_->got) {
        auto [t, i] = parse(value);
        EXPECT_EQ(tag, t);
        EXPECT_GT(i, last[static_cast<size_t>(t)]) << "thread " << t << " delivered out of order";
        last[static_cast<size_t>(t)] = i;
    }
    ASSERT_FALSE(receiver_->got.empty());
    // Whichever thread calls last, its last call is round 2999.
    EXPECT_EQ(parse(receiver_->got.back().second).second, kRounds - 1)
        << "the last answer of all is delivered";
    EXPECT_FALSE(receiver_->onOtherThread);
}

}  // namespace
