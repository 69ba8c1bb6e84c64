#pragma once

#include <string>
#include <vector>

namespace salon_host {

// Frame times in milliseconds; summarised as percentiles at exit.
class FrameStats {
public:
    void add(double ms) { samples_.push_back(ms); }
    size_t count() const { return samples_.size(); }
    // Nearest-rank percentile, p in 0..100; 0 with no samples.
    double percentile(double p) const;
    // "frames 600, mean 1.2 ms, p50 1.1, p90 1.4, p99 2.0, max 3.1"
    std::string summary() const;

private:
    std::vector<double> samples_;
};

}  // namespace salon_host
