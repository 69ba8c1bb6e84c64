#include "engine/audio/MixBus.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
constexpr float kFullScale = 32768.0f;
}

MixBus::MixBus(int sampleRate, int channels)
    : offset_(kSources, 0),
      releaseStep_(1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate)) *
                           static_cast<float>(std::max(1, channels)))) {
    sum_.reserve(16384);
}

void MixBus::add(int source, const int16_t* samples, size_t count, float gain) {
    if (source < 0 || source >= kSources) return;
    size_t& at = offset_[static_cast<size_t>(source)];
    if (sum_.size() < at + count) sum_.resize(at + count, 0.0f);
    for (size_t i = 0; i < count; ++i) sum_[at + i] += static_cast<float>(samples[i]) * gain;
    at += count;
    used_ = std::max(used_, at);
}

void MixBus::finish(int16_t* stream, size_t count) {
    if (sum_.size() < count) sum_.resize(count, 0.0f);
    float peak = 0;
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(static_cast<float>(stream[i]) + sum_[i]));
    peak *= kHeadroom / kFullScale;
    const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
    // Down at once for the whole block, so no sample of it passes the
    // ceiling; up gradually, never above what this block allows.
    const float from = allowed < gain_ ? allowed : gain_;
    const float to = std::min(allowed, gain_ + releaseStep_ * static_cast<float>(count));
    const float step = count > 0 ? (to - from) / static_cast<float>(count) : 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float g = kHeadroom * (from + step * static_cast<float>(i + 1));
        float v = std::round((static_cast<float>(stream[i]) + sum_[i]) * g);
        stream[i] = static_cast<int16_t>(std::clamp(v, -kFullScale, kFullScale - 1));
    }
    gain_ = to;
    std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(std::max(used_, count)),
              0.0f);
    std::fill(offset_.begin(), offset_.end(), 0);
    used_ = 0;
}

}  // namespace stage
