#include "host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/StringFormat.h"

namespace salon_host {

double FrameStats::percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted(samples_);
    std::sort(sorted.begin(), sorted.end());
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string FrameStats::summary() const {
    double mean = samples_.empty() ? 0
                                   : std::accumulate(samples_.begin(), samples_.end(), 0.0) /
                                         static_cast<double>(samples_.size());
    return stage::format("frames %zu, mean %.2f ms, p50 %.2f, p90 %.2f, p99 %.2f, max %.2f",
                         samples_.size(), mean, percentile(50), percentile(90), percentile(99),
                         percentile(100));
}

}  // namespace salon_host
