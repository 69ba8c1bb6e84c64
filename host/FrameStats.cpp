/*
 * Counts frame times into bins spaced by a constant ratio and reads percentiles back from them.
 * add() updates the exact figures and one bin, and percentile() walks the bins from the shortest
 * time upwards. binOf() and lowerEdge() must stay inverse to each other, or the percentiles shift.
 */
#include "host/FrameStats.h"

#include <algorithm>
#include <cmath>

#include "engine/base/StringFormat.h"

namespace salon_host {

namespace {

constexpr double kSmallest = 0.001;  // ms; everything below shares the first bin
const double kStep = std::log(1.01);

}  // namespace

size_t FrameStats::binOf(double ms) {
    if (!(ms > kSmallest)) return 0;
    // 1 ms gives log(1000) / log(1.01) = 694.2, so bin 695, which starts at 0.998 ms.
    double i = std::floor(std::log(ms / kSmallest) / kStep) + 1;
    // Capped as a double, before the cast, so a huge time shares the last bin.
    return static_cast<size_t>(std::min(i, static_cast<double>(kBins - 1)));
}

double FrameStats::lowerEdge(size_t bin) {
    return bin == 0 ? 0 : kSmallest * std::exp(static_cast<double>(bin - 1) * kStep);
}

void FrameStats::add(double ms) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    if (count_ == 0 || ms < min_) min_ = ms;
    if (count_ == 0 || ms > max_) max_ = ms;
    ++count_;
    if (ms > 33) ++slow_;
    sum_ += ms;
    uint32_t& bin = bins_[binOf(ms)];
    // A full bin stays at its top value instead of wrapping to 0.
    if (bin < UINT32_MAX) ++bin;
}

double FrameStats::percentile(double p) const {
    if (count_ == 0) return 0;
    // p 50 of 5 samples gives ceil(2.5), the third smallest.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
    uint64_t want = std::max<uint64_t>(1, static_cast<uint64_t>(rank));
    if (want >= count_) return max_;
    uint64_t seen = 0;
    for (size_t b = 0; b < kBins; ++b) {
        seen += bins_[b];
        if (seen < want) continue;
        // Below a microsecond all is the smallest time seen; otherwise the
        // middle of the bin (in ratio), never outside what was seen.
        if (b == 0) return min_;
        return std::clamp(lowerEdge(b) * std::sqrt(1.01), min_, max_);
    }
    // Reached only if full bins stopped counting, so that their sum falls short of the wanted
    // rank.
    return max_;
}

std::string FrameStats::summary() const {
    double mean = count_ == 0 ? 0 : sum_ / static_cast<double>(count_);
    return stage::format(
        "frames %llu, mean %.2f ms, p50 %.2f, p90 %.2f, p99 %.2f, max %.2f, over 33 ms %llu",
        static_cast<unsigned long long>(count_), mean, percentile(50), percentile(90),
        percentile(99), max_, static_cast<unsigned long long>(slow_));
}

}  // namespace salon_host
