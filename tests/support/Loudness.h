#pragma once
// The loudness of a clip as the sound generator measures it with tools/audio/loudness: the RMS
// over the sounding part. The clip is cut into 50 ms blocks (the last may be shorter); a block
// sounds when its mean square is within 20 dB of the loudest block's; the loudness is the mean
// square of every sounding sample in dB below full scale (a full-scale sine is -3 dB).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace lw::testing {

inline constexpr double kLoudnessBlockSeconds = 0.05;
inline constexpr double kLoudnessGateDb = 20;

/// Loudness in dB of interleaved 16-bit samples; minus infinity for silence.
inline double loudnessOf(const std::vector<int16_t>& samples, int channels, int rate) {
    const size_t block = static_cast<size_t>(std::lround(rate * kLoudnessBlockSeconds)) *
                         static_cast<size_t>(channels);
    struct Block {
        double sum;
        size_t count;
        double meanSquare() const { return sum / static_cast<double>(count); }
    };
    std::vector<Block> blocks;
    for (size_t at = 0; at < samples.size(); at += block) {
        const size_t end = std::min(samples.size(), at + block);
        double sum = 0;
        for (size_t i = at; i < end; ++i) {
            const double s = samples[i] / 32768.0;
            sum += s * s;
        }
        blocks.push_back({sum, end - at});
    }
    double loudest = 0;
    for (const Block& b : blocks)
        loudest = std::max(loudest, b.meanSquare());
    if (loudest <= 0) return -std::numeric_limits<double>::infinity();
    const double floor = loudest * std::pow(10.0, -kLoudnessGateDb / 10);
    double sum = 0;
    size_t count = 0;
    for (const Block& b : blocks) {
        if (b.meanSquare() < floor) continue;
        sum += b.sum;
        count += b.count;
    }
    return 10 * std::log10(sum / static_cast<double>(count));
}

/// The largest sample's size in dB below full scale; minus infinity for silence.
inline double peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, s < 0 ? -int{s} : int{s});
    return peak == 0 ? -std::numeric_limits<double>::infinity() : 20 * std::log10(peak / 32768.0);
}

/// Loudness of a decoded clip.
inline double loudnessOf(const AudioClip& clip) {
    return loudnessOf(clip.samples(), clip.channels(), clip.sampleRate());
}

}  // namespace lw::testing
