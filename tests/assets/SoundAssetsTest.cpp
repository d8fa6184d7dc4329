// Checks the committed BGM and SE clips the game loads by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ExpectedClips.h"
#include "soundcheck/clip.hpp"
#include "soundcheck/levels.hpp"
#include "soundcheck/loop_join.hpp"

namespace twofloors::assets_tests {
namespace {

namespace fs = std::filesystem;
using soundcheck::Clip;

// The macro comes from the build and must expand to a string. Clip names such as SE/yes are
// resolved below this folder.
const fs::path kResources = TWOFLOORS_RESOURCES_DIR;
// The game finds a name under either extension.
const std::vector<std::string> kExtensions = {".wav", ".ogg"};
// About 0.966 of full scale, since 10^(-0.3/20) is roughly 0.966.
constexpr double kPeakLimitDbfs = -0.3;
// Decimal megabytes: 5,000,000 bytes, not 5 MiB, which would be 5,242,880.
constexpr std::uintmax_t kBudgetBytes = 5'000'000;

// Returns every match instead of the first, so callers can tell a missing clip (none) from one
// present under both extensions (two).
std::vector<fs::path> filesFor(std::string_view name)
{
    std::vector<fs::path> found;
    for (const std::string& extension : kExtensions) {
        const fs::path candidate = kResources / (std::string(name) + extension);
        if (fs::is_regular_file(candidate)) {
            found.push_back(candidate);
        }
    }
    return found;
}

// Decoding is the slow part, so each clip is decoded once for all the tests.
const Clip& decoded(std::string_view name)
{
    // Map nodes do not move when others are added, so a returned reference stays valid while later
    // clips are decoded. std::less<> lets find take the string_view without building a string.
    static std::map<std::string, Clip, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    const auto files = filesFor(name);
    // Throwing is the way out because the function must return a reference. GoogleTest reports it
    // as a failure of the calling test, and since nothing was cached, the next test on that clip
    // fails the same way.
    if (files.size() != 1) {
        throw std::runtime_error(std::string(name) + ": expected exactly one clip file");
    }
    return cache.emplace(std::string(name), soundcheck::loadClip(files.front())).first->second;
}

class CommittedClip : public testing::TestWithParam<ExpectedClip> {};

TEST_P(CommittedClip, IsOneFileThatDecodes)
{
    const ExpectedClip& expected = GetParam();
    // ASSERT rather than EXPECT: it stops the test here with a clear message before decoded()
    // would throw for the same reason.
    ASSERT_EQ(filesFor(expected.name).size(), 1u) << "want exactly one of .wav/.ogg for " << expected.name;
    const Clip& clip = decoded(expected.name);
    EXPECT_GT(clip.frames(), 0u);
    EXPECT_TRUE(clip.channels == 1 || clip.channels == 2) << clip.channels << " channels";
    EXPECT_TRUE(clip.sampleRate == 44100 || clip.sampleRate == 32000) << clip.sampleRate << " Hz";
}

TEST_P(CommittedClip, LengthSuitsItsRole)
{
    const ExpectedClip& expected = GetParam();
    const double seconds = decoded(expected.name).seconds();
    EXPECT_GE(seconds, expected.minSeconds);
    EXPECT_LE(seconds, expected.maxSeconds);
}

TEST_P(CommittedClip, LevelsAreSane)
{
    const ExpectedClip& expected = GetParam();
    const soundcheck::Levels levels = soundcheck::measureLevels(decoded(expected.name));
    // Strict, so a peak of exactly -0.3 dBFS fails.
    EXPECT_LT(levels.peakDbfs, kPeakLimitDbfs) << "clips after decoding";
    if (expected.role == Role::Music) {
        // Music sits around -16..-12 dBFS RMS; a little slack either side.
        EXPECT_GE(levels.rmsDbfs, -18.0);
        EXPECT_LE(levels.rmsDbfs, -10.0);
    } else {
        // Effects have no upper RMS bound, only this floor. Together with the peak check below,
        // their peak has to lie from -12 up to just under -0.3 dBFS.
        EXPECT_GE(levels.rmsDbfs, -30.0) << "too quiet to hear over the music";
        EXPECT_GE(levels.peakDbfs, -12.0) << "too quiet to hear over the music";
    }
}

TEST_P(CommittedClip, EdgesDoNotClick)
{
    const ExpectedClip& expected = GetParam();
    const Clip& clip = decoded(expected.name);
    // Music and LoopEffect both take the other branch: they run straight from their last sample
    // into their first, so what matters is that join, not silence at the edges.
    if (expected.role == Role::OneShot) {
        // One-shots start and stop on silence.
        constexpr float kEdgeLimit = 0.01f; // -40 dBFS
        // Channels are checked one by one, so a click on one side of a stereo clip is not hidden
        // by the other.
        for (int ch = 0; ch < clip.channels; ++ch) {
            EXPECT_LT(std::abs(clip.at(0, ch)), kEdgeLimit) << "first sample, channel " << ch;
            // frames() - 1 needs a clip with at least one frame.
            EXPECT_LT(std::abs(clip.at(clip.frames() - 1, ch)), kEdgeLimit) << "last sample, channel " << ch;
        }
    } else {
        const soundcheck::LoopJoin join = soundcheck::measureLoopJoin(clip);
        EXPECT_TRUE(soundcheck::isClickFree(join))
            << "step " << join.stepRatio << "x, slope " << join.slopeRatio << "x the signal around the join";
    }
}

// GoogleTest names may not contain a slash, so SE/yes becomes SE_yes.
std::string testName(const testing::TestParamInfo<ExpectedClip>& info)
{
    std::string name(info.param.name);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Resources, CommittedClip, testing::ValuesIn(kExpectedClips), testName);

// Looks only at files directly inside the two folders; subfolders are not entered.
std::vector<fs::path> soundFiles()
{
    std::vector<fs::path> files;
    for (const char* folder : {"BGM", "SE"}) {
        // directory_iterator throws on a missing folder, so it is skipped here. If both are
        // missing the list is empty, which the budget test turns into a failure.
        if (!fs::is_directory(kResources / folder)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(kResources / folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

// The reverse of the CommittedClip tests: those go from the table to the files, this goes from the
// files to the table.
TEST(SoundResources, HoldOnlyClipsTheGameLoads)
{
    for (const fs::path& file : soundFiles()) {
        // For example, SE/yes.wav below the resources folder becomes SE/yes. generic_string gives
        // forward slashes on every platform, as the table has them.
        const std::string name = fs::relative(file, kResources).replace_extension().generic_string();
        const bool known = std::any_of(kExpectedClips.begin(), kExpectedClips.end(),
                                       [&](const ExpectedClip& clip) { return clip.name == name; });
        EXPECT_TRUE(known) << file << " is not a clip the game loads";
        const std::string extension = file.extension().string();
        // The name check ignores the extension, so SE/yes.mp3 would pass it and is caught only
        // here.
        EXPECT_NE(std::find(kExtensions.begin(), kExtensions.end(), extension), kExtensions.end()) << file;
    }
}

TEST(SoundResources, WholeSetFitsTheBudget)
{
    std::uintmax_t total = 0;
    for (const fs::path& file : soundFiles()) {
        total += fs::file_size(file);
    }
    // Without this, an empty or missing set of clips would total 0 and pass the limit.
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, kBudgetBytes);
}

} // namespace
} // namespace twofloors::assets_tests
