#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// The sum of everything that sounds at once, kept under full scale. The mixer
// writes the music into each block itself; the effect channels are added here
// in floating point instead, so that no partial sum saturates, and the block
// then leaves with a fixed headroom and, when music, effects and voices still
// reach the ceiling together, a limiter that lowers the whole block at once and
// recovers over a fraction of a second. Samples are 16-bit and interleaved;
// everything runs on the mixer's thread.
class MixBus {
public:
    static constexpr float kHeadroom = 0.708f;  // -3 dB on everything
    static constexpr float kCeiling = 0.891f;   // -1 dB of full scale, the loudest a sample gets
    static constexpr float kReleaseSeconds = 0.3f;
    static constexpr int kSources = 256;  // effect channels at most

    MixBus(int sampleRate, int channels);

    // Adds `count` samples of `source` at `gain` (0..1) after what it added
    // before in this block (a channel can arrive in pieces when it loops).
    void add(int source, const int16_t* samples, size_t count, float gain);
    // Writes the block: `stream` holds the music on entry and the whole sum on return.
    void finish(int16_t* stream, size_t count);
    // The limiter's gain after the last block (1 when it does not act).
    float limiterGain() const { return gain_; }

private:
    std::vector<float> sum_;
    std::vector<size_t> offset_;
    size_t used_ = 0;
    float gain_ = 1;
    float releaseStep_;  // gain regained per sample
};

}  // namespace stage
