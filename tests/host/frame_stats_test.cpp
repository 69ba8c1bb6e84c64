// Frame-time statistics in a fixed histogram: good to 1 % against the exact
// figures of the same samples, whatever the run's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "host/FrameStats.h"

using salon_host::FrameStats;

namespace {

// Nearest-rank percentile, the yardstick for the histogram. For 7 samples and p 50 the rank is
// ceil(3.5) = 4, so index 3 is returned; p 0 gives rank 0, which is raised to 1, the smallest
// sample. Needs at least one sample. The vector is a copy, so sorting leaves the caller's order
// alone.
double exactPercentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    double rank = std::ceil(p / 100.0 * static_cast<double>(v.size()));
    return v[std::max<size_t>(1, static_cast<size_t>(rank)) - 1];
}

}  // namespace

TEST(FrameStats, PercentilesWithinOnePercentOfTheExactOnes) {
    std::mt19937 random(3);
    std::lognormal_distribution<double> frameMs(1.0, 0.8);  // a long tail, as stalls give
    for (size_t n : {1u, 2u, 7u, 1000u, 100000u}) {
        FrameStats stats;
        std::vector<double> samples;
        for (size_t i = 0; i < n; ++i) {
            samples.push_back(frameMs(random));
            stats.add(samples.back());
        }
        for (double p : {0.0, 50.0, 90.0, 99.0, 100.0}) {
            double want = exactPercentile(samples, p);
            EXPECT_NEAR(stats.percentile(p), want, want * 0.01) << "n " << n << " p" << p;
        }
        // Unlike the percentiles, the maximum and the count get no tolerance.
        EXPECT_EQ(stats.max(), *std::max_element(samples.begin(), samples.end()));
        EXPECT_EQ(stats.count(), n);
    }
}

TEST(FrameStats, EdgesOfTheRange) {
    FrameStats none;
    EXPECT_EQ(none.percentile(50), 0);
    EXPECT_EQ(none.summary(),
              "frames 0, mean 0.00 ms, p50 0.00, p90 0.00, p99 0.00, max 0.00, over 33 ms 0");

    FrameStats odd;
    for (double ms : {0.0, -1.0, std::nan(""), 1e-9, 5e6})
        odd.add(ms);  // clock hiccups, a long pause
    EXPECT_EQ(odd.count(), 5u);
    EXPECT_EQ(odd.max(), 5e6);
    EXPECT_EQ(odd.percentile(50), 0);
    EXPECT_EQ(odd.percentile(100), 5e6);
    EXPECT_EQ(odd.slow(), 1u) << "only the long pause is over 33 ms";

    FrameStats even;
    for (int i = 0; i < 600; ++i) even.add(2.0);
    even.add(33.0);  // exactly two frames of 60 Hz is not over
    EXPECT_EQ(even.summary(),
              "frames 601, mean 2.05 ms, p50 2.00, p90 2.00, p99 2.00, max 33.00, over 33 ms 0");
}
