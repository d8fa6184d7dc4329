/*
 * Judges how well a clip's end runs into its start when looped. For each channel the step and bend
 * at the join are divided by their usual size nearby, and the largest ratios are kept. The largest
 * jump is then set against the step size and RMS level of the whole clip. The maxima are taken
 * separately, so they may come from different channels.
 */
#include "soundcheck/loop_join.hpp"

#include <algorithm>
#include <cmath>

#include "soundcheck/levels.hpp"

namespace twofloors::soundcheck {

namespace {

// Keeps near-silent joins from dividing by almost nothing.
constexpr double kSilenceFloor = 1e-5;

double rms(double sumSquares, std::size_t count) { return count > 0 ? std::sqrt(sumSquares / static_cast<double>(count)) : 0.0; }

} // namespace

LoopJoin measureLoopJoin(const Clip& clip, double windowSeconds)
{
    const std::size_t frames = clip.frames();
    LoopJoin worst{0.0, 0.0, -200.0, -200.0, 0.0};
    // Very short clips return the neutral values, which isClickFree accepts.
    if (frames < 8) {
        return worst;
    }
    const auto window = std::clamp<std::size_t>(static_cast<std::size_t>(windowSeconds * clip.sampleRate), 4, frames / 2 - 2);

    double worstJump = 0.0;
    for (int ch = 0; ch < clip.channels; ++ch) {
        // Index as if the clip repeated: -1 is the last frame.
        auto x = [&](long i) {
            // The % operator keeps the sign of a negative operand, hence the second wrap: with n =
            // 100, -1 becomes 99 and -2 becomes 98.
            const long n = static_cast<long>(frames);
            return static_cast<double>(clip.at(static_cast<std::size_t>(((i % n) + n) % n), ch));
        };
        double stepSquares = 0.0;
        double slopeSquares = 0.0;
        std::size_t count = 0;
        const long w = static_cast<long>(window);
        // Steps and second differences on both sides, leaving out the ones that span the join.
        for (long i = -w; i < w; ++i) {
            // This step runs from the last frame to the first, the very jump being judged;
            // counting it would raise the yardstick.
            if (i == -1) {
                continue;
            }
            const double step = x(i + 1) - x(i);
            stepSquares += step * step;
            // At i = 0 the bend reaches back to x(-1) across the join, though the step to x(1)
            // does not. So there is one bend fewer than steps, hence count - 1 below: a window of
            // 4 gives 7 steps and 6 bends.
            if (i != 0) {
                const double bend = x(i + 1) - 2.0 * x(i) + x(i - 1);
                slopeSquares += bend * bend;
            }
            ++count;
        }
        const double jump = std::abs(x(0) - x(-1));
        // Two second differences span the join, one centred on the last frame and one on the
        // first; the larger counts.
        const double bend = std::max(std::abs(x(0) - 2.0 * x(-1) + x(-2)), std::abs(x(1) - 2.0 * x(0) + x(-1)));
        const double stepRatio = jump / std::max(rms(stepSquares, count), kSilenceFloor);
        const double slopeRatio = bend / std::max(rms(slopeSquares, count - 1), kSilenceFloor);
        worst.stepRatio = std::max(worst.stepRatio, stepRatio);
        worst.slopeRatio = std::max(worst.slopeRatio, slopeRatio);
        worstJump = std::max(worstJump, jump);
    }
    worst.jumpDbfs = toDb(worstJump);

    double stepSquares = 0.0;
    for (std::size_t i = 1; i < frames; ++i) {
        for (int ch = 0; ch < clip.channels; ++ch) {
            const double step = static_cast<double>(clip.at(i, ch)) - clip.at(i - 1, ch);
            stepSquares += step * step;
        }
    }
    worst.jumpToStepRatio = worstJump / std::max(rms(stepSquares, (frames - 1) * static_cast<std::size_t>(clip.channels)), kSilenceFloor);
    // With no jump the field stays at -200. In a silent clip the subtraction would give 0 dB, as
    // if the jump were as loud as the clip.
    if (worstJump > 0.0) {
        worst.jumpToRmsDb = worst.jumpDbfs - measureLevels(clip).rmsDbfs;
    }
    return worst;
}

} // namespace twofloors::soundcheck
