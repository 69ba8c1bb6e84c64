/*
 * Drives a scheduler by hand in fixed steps and checks which callbacks run, in which frame and
 * with what dt. Each test builds its own Scheduler and registers lambdas under the address of a
 * local variable, plus a string key for timed callbacks. The lambdas record into locals that the
 * test compares after some updates. No real time is waited for, so results depend on the frame
 * lengths alone.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace stage {
namespace {

// Steps a scheduler in equal frames and keeps the time of day.
struct Frames {
    Scheduler& s;
    double now = 0;
    void run(double seconds, double dt) {
        // Rounded, since the quotient can land just under a whole number: 0.3 / 0.1 gives
        // 2.9999999999999996, which a plain cast would cut to 2 frames.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) {
            // Moved on before the update, so a callback that reads now sees the end of its own
            // frame.
            now += dt;
            s.update(static_cast<float>(dt));
        }
    }
};

// One schedule and the run times it must give. repeat counts the runs after the first, so a finite
// case expects repeat + 1 times. The first run comes after delay, or after one interval when delay
// is 0.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    double frame;
    double runFor;
    std::vector<double> expected;  // times of the runs
};

// Cases print as their name in test output.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, RunsAtTheDueTimes) {
    const TimingCase& c = GetParam();
    Scheduler s;
    Frames f{s};
    std::vector<double> runs;
    int target = 0;
    s.schedule([&](float) { runs.push_back(f.now); }, &target, "t", c.interval, c.repeat, c.delay);
    f.run(c.runFor, c.frame);
    ASSERT_EQ(runs.size(), c.expected.size());
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], c.expected[i], 1e-6) << i;
}

// In the last case, frames of 0.25 outlast the interval of 0.1: the runs due at 0.1 and 0.2 both
// happen at 0.25, those due at 0.3 and 0.4 at 0.5. Case names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimingCase{"every_tenth",
                                 0.1f,
                                 Scheduler::kRepeatForever,
                                 0,
                                 0.05,
                                 0.5,
                                 {0.1, 0.2, 0.3, 0.4, 0.5}},
                      TimingCase{"repeat_two_more", 0.1f, 2, 0, 0.05, 1.0, {0.1, 0.2, 0.3}},
                      TimingCase{"delay_then_interval", 0.2f, 1, 0.5f, 0.1, 2.0, {0.5, 0.7}},
                      TimingCase{"once_after_delay", 0, 0, 0.3f, 0.1, 1.0, {0.3}},
                      TimingCase{
                          "every_frame_after_delay", 0, 3, 0.2f, 0.1, 1.0, {0.2, 0.3, 0.4, 0.5}},
                      TimingCase{"frame_longer_than_interval_catches_up",
                                 0.1f,
                                 3,
                                 0,
                                 0.25,
                                 1.0,
                                 {0.25, 0.25, 0.5, 0.5}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Scheduler, FastTimerAfterALongDelayRunsExactlyItsCountOnSixtyHertz) {
    // Every 0.015 s, 100 repeats after the first, starting after 8.5 s: the
    // frames (1/60 s) are longer than the interval, yet no run is lost.
    Scheduler s;
    Frames f{s};
    int target = 0, runs = 0;
    double first = -1, total = 0;
    s.schedule(
        [&](float dt) {
            if (first < 0) first = f.now;
            total += dt;
            ++runs;
        },
        &target, "fade", 0.015f, 100, 8.5f);
    // 504 frames end at 8.4 s, just short of the delay. The next 180 reach 11.4 s, past the last
    // due time of 8.5 + 100 * 0.015 = 10 s.
    f.run(8.4, 1.0 / 60);
    EXPECT_EQ(runs, 0);
    f.run(3.0, 1.0 / 60);
    EXPECT_EQ(runs, 101);
    EXPECT_NEAR(first, 8.5, 1.0 / 60);
    EXPECT_NEAR(total, 8.5 + 100 * 0.015, 1e-4);  // dt adds up to the schedule
    EXPECT_FALSE(s.isScheduled(&target, "fade"));
}

TEST(Scheduler, PausedTargetNeitherRunsNorAgesAndResumesWhereItStopped) {
    Scheduler s;
    Frames f{s};
    int a = 0, b = 0, runsA = 0, runsB = 0;
    s.schedule([&](float) { ++runsA; }, &a, "t", 1.0f, Scheduler::kRepeatForever, 0);
    s.schedule([&](float) { ++runsB; }, &b, "t", 1.0f, Scheduler::kRepeatForever, 0);
    f.run(0.5, 0.1);
    s.pauseTarget(&a);
    EXPECT_TRUE(s.isTargetPaused(&a));
    // b reaches 3.5 s and has run three times, while a keeps the 0.5 s it had when paused. After
    // the resume, 0.4 s brings a to 0.9, still too early, and 0.1 more makes it due.
    f.run(3.0, 0.1);
    EXPECT_EQ(runsA, 0);
    EXPECT_EQ(runsB, 3);
    s.resumeTarget(&a);
    f.run(0.4, 0.1);
    EXPECT_EQ(runsA, 0);
    f.run(0.1, 0.1);
    EXPECT_EQ(runsA, 1);
}

TEST(Scheduler, ScheduledPausedWaitsForResume) {
    Scheduler s;
    int target = 0, runs = 0;
    s.scheduleUpdate([&](float) { ++runs; }, &target, 0, true);
    s.update(0.1f);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&target);
    s.update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler s;
    std::string order;
    int a, b, c, d;
    s.scheduleUpdate([&](float) { order += 'a'; }, &a, 5);
    s.scheduleUpdate([&](float) { order += 'b'; }, &b, 0);
    s.scheduleUpdate([&](float) { order += 'c'; }, &c, -1);
    s.scheduleUpdate([&](float) { order += 'd'; }, &d, 0);
    s.update(0.1f);
    EXPECT_EQ(order, "cbda");
}

TEST(Scheduler, CallbackMayUnscheduleItselfAndOthersAndScheduleNewOnes) {
    Scheduler s;
    int a = 0, b = 0;
    int runsA = 0, runsB = 0, runsNew = 0;
    s.schedule(
        [&](float) {
            // Both timers run in frames one and two. In the third, a gets here first and drops b
            // before its turn, so runsB stays at 2.
            if (++runsA == 3) {
                s.unschedule(&a, "t");
                s.unscheduleAllForTarget(&b);
                s.schedule([&](float) { ++runsNew; }, &a, "later", 0, Scheduler::kRepeatForever, 0);
            }
        },
        &a, "t", 0, Scheduler::kRepeatForever, 0);
    s.schedule([&](float) { ++runsB; }, &b, "t", 0, Scheduler::kRepeatForever, 0);
    s.update(0.1f);
    s.update(0.1f);
    s.update(0.1f);  // a unschedules itself and b before b runs
    EXPECT_EQ(runsA, 3);
    EXPECT_EQ(runsB, 2);
    EXPECT_EQ(runsNew, 0);  // new callbacks start with the next update
    EXPECT_TRUE(s.isScheduled(&a, "later"));
    EXPECT_FALSE(s.isScheduled(&a, "t"));
    s.update(0.1f);
    EXPECT_EQ(runsA, 3);
    EXPECT_EQ(runsB, 2);
    EXPECT_EQ(runsNew, 1);
}

// Counts its live instances, to see callbacks' captures freed exactly once.
struct Tracked : Ref {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

// Rescheduling own key inside the callback keeps the running callback alive.
TEST(Scheduler, ReschedulingOwnKeyKeepsRunningCallback) {
    Scheduler s;
    int target = 0, firstRuns = 0, secondRuns = 0;
    {
        // The new object starts with one reference and the RefPtr adds its own, so release()
        // leaves held as sole owner. Once this block closes, only the callback's captured copy
        // keeps the object alive.
        RefPtr<Tracked> held(new Tracked);
        held->release();
        s.schedule(
            [&, held](float) {
                ++firstRuns;
                // Replaces this very callback while it runs; its captures must
                // survive until it returns.
                s.schedule([&](float) { ++secondRuns; }, &target, "k", 0, Scheduler::kRepeatForever,
                           0);
                EXPECT_EQ(Tracked::alive, 1);
            },
            &target, "k", 0, Scheduler::kRepeatForever, 0);
    }
    s.update(0.1f);
    EXPECT_EQ(Tracked::alive, 0);
    s.update(0.1f);
    EXPECT_EQ(firstRuns, 1);
    // One run in two updates: the replacement waits for the frame after the one that scheduled it.
    EXPECT_EQ(secondRuns, 1);
}

TEST(Scheduler, SchedulingAnExistingKeyOutsideUpdateReplacesItsTiming) {
    Scheduler s;
    Frames f{s};
    int target = 0, runs = 0;
    s.schedule([&](float) { runs += 1; }, &target, "k", 1.0f, Scheduler::kRepeatForever, 0);
    f.run(0.5, 0.1);
    // The old timer is half way to its 1 s and would add 1 during the next second, giving 101.
    // Exactly 100 shows that it is gone and that repeat 0 means a single run.
    s.schedule([&](float) { runs += 100; }, &target, "k", 0.2f, 0, 0);
    f.run(1.0, 0.1);
    EXPECT_EQ(runs, 100);
}

TEST(Scheduler, UnscheduleAllSparesSystemUpdatesAndTimeScaleStretchesTime) {
    Scheduler s;
    int sys = 0, user = 0;
    float sysDt = 0;
    int userRuns = 0;
    s.scheduleUpdate([&](float dt) { sysDt = dt; }, &sys, Scheduler::kPrioritySystem);
    s.scheduleUpdate([&](float) { ++userRuns; }, &user, 0);
    // Clears the user update but leaves the one at kPrioritySystem, which then gets 0.2 * 0.5 =
    // 0.1 as its dt.
    s.unscheduleAll();
    s.setTimeScale(0.5f);
    s.update(0.2f);
    EXPECT_FLOAT_EQ(sysDt, 0.1f);
    EXPECT_EQ(userRuns, 0);
    EXPECT_TRUE(s.isUpdateScheduled(&sys));
}

TEST(Scheduler, DestroyingTheSchedulerFreesCapturesOnce) {
    {
        Scheduler s;
        // Declared after s and so destroyed before it, which leaves the two captured copies as the
        // last owners. The scheduler's destructor has to drop both for the count to reach 0.
        RefPtr<Tracked> held(new Tracked);
        held->release();
        int target = 0;
        s.schedule([held](float) {}, &target, "k", 1, 0, 0);
        s.scheduleUpdate([held](float) {}, &target, 0);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
}  // namespace stage
