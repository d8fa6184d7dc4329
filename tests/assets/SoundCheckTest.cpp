// The measurements the asset tests rely on, run on signals whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include "soundcheck/levels.hpp"
#include "soundcheck/loop_join.hpp"

namespace twofloors::assets_tests {
namespace {

using soundcheck::Clip;
constexpr int kRate = 44100;

using Signal = std::function<double(int channel, std::size_t frame, std::size_t frames)>;

Clip makeClip(int channels, std::size_t frames, const Signal& signal)
{
    Clip clip{kRate, channels, {}};
    clip.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < channels; ++ch) {
            clip.samples.push_back(static_cast<float>(signal(ch, i, frames)));
        }
    }
    return clip;
}

// `cycles` whole or half cycles over the clip, so the cut at the end is known.
Signal sine(double cycles, double amplitude = 0.5, double phase = 0.0)
{
    return [=](int, std::size_t i, std::size_t n) {
        return amplitude * std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(i) / static_cast<double>(n) + phase);
    };
}

Signal noise()
{
    return [state = std::uint32_t{12345}](int, std::size_t, std::size_t) mutable {
        state = state * 1664525u + 1013904223u;
        return 0.3 * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    };
}

struct JoinCase {
    std::string label;
    int channels;
    Signal signal;
    bool clickFree;
};

// Readable names in failure messages instead of a byte dump.
void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.label; }

class LoopJoinVerdict : public testing::TestWithParam<JoinCase> {};

TEST_P(LoopJoinVerdict, MatchesWhatTheWaveformDoesAtTheJoin)
{
    const JoinCase& c = GetParam();
    const soundcheck::LoopJoin join = soundcheck::measureLoopJoin(makeClip(c.channels, kRate, c.signal));
    EXPECT_EQ(soundcheck::isClickFree(join), c.clickFree) << "step " << join.stepRatio << "x, slope " << join.slopeRatio << "x";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, LoopJoinVerdict,
    testing::Values(
        JoinCase{"WholeCycles", 1, sine(220.0), true},
        JoinCase{"LowWholeCycles", 1, sine(41.0), true},
        // Half a cycle over: the value leaps from -0.5 to +0.5.
        JoinCase{"ValueJumps", 1, sine(220.5, 0.5, std::numbers::pi / 2.0), false},
        // Half a cycle over from zero: the value meets, but the slope flips.
        JoinCase{"SlopeFlips", 1, sine(40.5), false},
        JoinCase{"Noise", 1, noise(), true},
        JoinCase{"Silence", 1, [](int, std::size_t, std::size_t) { return 0.0; }, true},
        // A fade-out with nothing wrapped round: loud end, silent start.
        JoinCase{"FadeCutOff", 1, [](int, std::size_t i, std::size_t n) {
                     return 0.4 * std::sin(2.0 * std::numbers::pi * 3.0 * static_cast<double>(i) / static_cast<double>(n)) +
                            0.3 * static_cast<double>(i) / static_cast<double>(n);
                 }, false},
        // A burst of noise just after the join hides the cut from the local ratios,
        // as a drum hit on the first beat would; the jump is still as big as the music.
        JoinCase{"CutUnderTransient", 1, [burst = noise()](int ch, std::size_t i, std::size_t n) mutable {
                     const double hit = i < n / 50 ? 2.0 * burst(ch, i, n) : 0.0;
                     return hit + sine(220.5, 0.5, std::numbers::pi / 2.0)(ch, i, n);
                 }, false},
        JoinCase{"OneChannelClicks", 2, [](int ch, std::size_t i, std::size_t n) {
                     return ch == 0 ? sine(220.0)(ch, i, n) : sine(220.5, 0.5, std::numbers::pi / 2.0)(ch, i, n);
                 }, false}),
    [](const testing::TestParamInfo<JoinCase>& info) { return info.param.label; });

struct LevelCase {
    std::string label;
    int channels;
    double amplitude;
    double peakDbfs;
    double rmsDbfs;
    double loudnessLufs;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.label; }

class MeasuredLevels : public testing::TestWithParam<LevelCase> {};

// A 997 Hz sine reads the same in LUFS as its RMS per channel, summed over channels.
TEST_P(MeasuredLevels, MatchReferenceValues)
{
    const LevelCase& c = GetParam();
    const Clip clip = makeClip(c.channels, 2 * kRate, sine(2.0 * 997.0, c.amplitude));
    const soundcheck::Levels levels = soundcheck::measureLevels(clip);
    EXPECT_NEAR(levels.peakDbfs, c.peakDbfs, 0.01);
    EXPECT_NEAR(levels.rmsDbfs, c.rmsDbfs, 0.01);
    EXPECT_NEAR(levels.loudnessLufs, c.loudnessLufs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sines, MeasuredLevels,
                         testing::Values(LevelCase{"FullScaleMono", 1, 1.0, 0.0, -3.01, -3.01},
                                         LevelCase{"Minus20Mono", 1, 0.1, -20.0, -23.01, -23.01},
                                         LevelCase{"Minus20Stereo", 2, 0.1, -20.0, -23.01, -20.0}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.label; });

TEST(MeasuredLevels, SilenceHasNoLoudness)
{
    const soundcheck::Levels levels = soundcheck::measureLevels(makeClip(1, kRate, [](int, std::size_t, std::size_t) { return 0.0; }));
    EXPECT_LE(levels.rmsDbfs, -150.0);
    EXPECT_LE(levels.loudnessLufs, -150.0);
}

} // namespace
} // namespace twofloors::assets_tests
