#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace salon_host {

// Frame times in milliseconds, summarised as percentiles at exit. The times
// are counted in a fixed histogram (bins 1 % apart from 1 microsecond to
// 100 seconds), so a run of any length uses the same memory; percentiles are
// good to 1 %, the mean and the maximum are exact.
class FrameStats {
public:
    void add(double ms);
    uint64_t count() const { return count_; }
    // Nearest-rank percentile, p in 0..100; 0 with no samples.
    double percentile(double p) const;
    double max() const { return max_; }
    double mean() const { return count_ == 0 ? 0 : sum_ / static_cast<double>(count_); }
    // Frames that took over 33 ms: two frames of a 60 Hz screen, a stutter a player sees.
    uint64_t slow() const { return slow_; }
    // "frames 600, mean 1.20 ms, p50 1.10, p90 1.40, p99 2.00, max 3.10, over 33 ms 0"
    std::string summary() const;

private:
    static constexpr size_t kBins = 1900;
    static size_t binOf(double ms);
    static double lowerEdge(size_t bin);

    std::array<uint32_t, kBins> bins_{};
    uint64_t count_ = 0;
    uint64_t slow_ = 0;
    double sum_ = 0;
    double min_ = 0;
    double max_ = 0;
};

}  // namespace salon_host
