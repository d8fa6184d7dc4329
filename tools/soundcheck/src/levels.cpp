/*
 * Measures a clip's peak, RMS and integrated loudness. Peak and RMS come from one pass over the
 * interleaved samples. Loudness filters each channel through two biquads in series, averages the
 * squares over overlapping blocks, and gates those blocks twice before the final mean. Means are
 * taken on power, and decibels appear at the comparisons and the result.
 */
#include "soundcheck/levels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace twofloors::soundcheck {

namespace {

// Second-order filter in transposed direct form II, with coefficients already divided by a0. z1
// and z2 carry the history from sample to sample, so each channel needs a fresh instance.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0;
    double z2 = 0.0;

    double process(double x)
    {
        const double y = b0 * x + z1;
        // Must run before z2 is overwritten, since it needs the previous sample's z2.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages of BS.1770, derived for any sample rate; at 48 kHz they
// give the coefficients printed in the recommendation.
Biquad headShelf(double sampleRate)
{
    constexpr double kGainDb = 3.999843853973347;
    constexpr double kFrequency = 1681.974450955533;
    constexpr double kQ = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * kFrequency / sampleRate);
    // Gain of the shelf for high frequencies, about 1.585. The coefficients give a gain of 1 at 0
    // Hz and vh at half the sample rate.
    const double vh = std::pow(10.0, kGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / kQ + k * k;
    return {(vh + vb * k / kQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

Biquad lowCut(double sampleRate)
{
    constexpr double kFrequency = 38.13547087602444;
    constexpr double kQ = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * kFrequency / sampleRate);
    const double a0 = 1.0 + k / kQ + k * k;
    // The numerator 1, -2, 1 sums to zero, so a constant offset is removed completely.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kQ + k * k) / a0};
}

// The floor keeps log10 away from zero; digital silence reads about -200.7, far under both gates.
double blockLoudness(double summedMeanSquare) { return -0.691 + 10.0 * std::log10(std::max(summedMeanSquare, 1e-20)); }

double integratedLoudness(const Clip& clip)
{
    const std::size_t frames = clip.frames();
    // Per channel K-weighted squares.
    std::vector<std::vector<double>> squares(static_cast<std::size_t>(clip.channels), std::vector<double>(frames));
    for (int ch = 0; ch < clip.channels; ++ch) {
        Biquad shelf = headShelf(clip.sampleRate);
        Biquad cut = lowCut(clip.sampleRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = cut.process(shelf.process(clip.at(i, ch)));
            squares[static_cast<std::size_t>(ch)][i] = y * y;
        }
    }
    // 400 ms blocks overlapping by 75%; a clip shorter than a block is one block.
    const std::size_t block = std::min(frames, static_cast<std::size_t>(0.4 * clip.sampleRate));
    // At 48 kHz a block is 19200 frames and the hop 4800. The minimum of 1 keeps the loop moving
    // when a block has fewer than four frames.
    const std::size_t hop = std::max<std::size_t>(1, block / 4);
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0.0;
        for (const auto& channel : squares) {
            double channelSum = 0.0;
            for (std::size_t i = start; i < start + block; ++i) {
                channelSum += channel[i];
            }
            // Channels add with equal weight, so the same signal in two channels reads about 3 dB
            // louder than in one.
            sum += channelSum / static_cast<double>(block);
        }
        blocks.push_back(sum);
    }
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double z : blocks) {
            if (blockLoudness(z) > threshold) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double absoluteGated = gatedMean(-70.0);
    // Zero means no block passed -70, so there is no level to set the second gate from.
    if (absoluteGated <= 0.0) {
        return -200.0;
    }
    // The second gate sits 10 below the loudness of the blocks that passed the first: a mean of
    // -20 drops blocks at -30 or lower.
    const double relativeGated = gatedMean(blockLoudness(absoluteGated) - 10.0);
    return relativeGated > 0.0 ? blockLoudness(relativeGated) : -200.0;
}

} // namespace

// The cutoff meets the formula, as 1e-10 is exactly -200 dB. An amplitude of 0.5 gives about
// -6.02.
double toDb(double amplitude) { return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0; }

Levels measureLevels(const Clip& clip)
{
    double peak = 0.0;
    double sumSquares = 0.0;
    for (float s : clip.samples) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        sumSquares += static_cast<double>(s) * s;
    }
    const double rms = clip.samples.empty() ? 0.0 : std::sqrt(sumSquares / static_cast<double>(clip.samples.size()));
    return {toDb(peak), toDb(rms), clip.frames() > 0 ? integratedLoudness(clip) : -200.0};
}

} // namespace twofloors::soundcheck
