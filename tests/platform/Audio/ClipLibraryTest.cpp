// The clip library: effects decoded at once and kept, tracks only their header read for
// streaming, and a missing clip said once; a whole Ogg track decodes to real samples.
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
#include "Platform/Audio/SoundFile.h"
#include "SoundTestSupport.h"

namespace tf::test {
namespace {

// Loads packaged clips through ClipLibrary in its two sample modes and checks what each leaves in
// memory. In Stream mode a short effect is decoded on loading while a long track keeps its header
// and counts as ready; in HeaderOnly mode a track has a format and length but no samples, and
// DecodeSoundFile can still decode its file separately. The dividing length is kStreamedSeconds.
TEST(ClipLibraryTest, DecodesAnEffectAtOnceAndKeepsIt) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr yes = library.Load("SE/yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->name(), "yes");
    EXPECT_EQ(yes->path(), "SE/yes");
    EXPECT_LT(yes->length(), tf::ClipLibrary::kStreamedSeconds);
    ASSERT_TRUE(yes->samplesReady()) << "a short clip is ready as soon as it is loaded";
    // Samples are interleaved, so the vector holds one value per channel for each frame: 100
    // stereo frames would be 200 values.
    EXPECT_EQ(yes->samples().size(), static_cast<size_t>(yes->frames() * yes->channels()));
    EXPECT_EQ(library.Load("SE/yes"), yes) << "loaded once";
}

TEST(ClipLibraryTest, ATrackDecodesWholeFromOgg) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::HeaderOnly);
    const tf::AudioClipPtr track = library.Load("BGM/velun_menu");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->length(), tf::ClipLibrary::kStreamedSeconds);
    EXPECT_EQ(track->channels(), 2);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(tf::DecodeSoundFile(track->file(), samples));
    EXPECT_EQ(samples.size(), static_cast<size_t>(track->frames() * 2));
    bool audible = false;
    // The threshold is 1000 out of a 16-bit peak of 32767, so a decode that gives the right number
    // of zeros or faint noise still fails.
    for (const std::int16_t v : samples) audible = audible || std::abs(v) > 1000;
    EXPECT_TRUE(audible) << "real samples, not silence";
}

TEST(ClipLibraryTest, AMissingClipIsNullAndSaidOnce) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(library.Load("SE/not_packaged"), nullptr);
    // Both loads fall inside one capture, and the exact comparison below would fail on a second
    // copy of the message.
    EXPECT_EQ(library.Load("SE/not_packaged"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "error: no sound clip at \"SE/not_packaged\"\n");
}

TEST(ClipLibraryTest, WithoutSamplesReadsOnlyTheFormatAndLength) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::HeaderOnly);
    const tf::AudioClipPtr track = library.Load("BGM/velun_play");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->length(), 20);
    EXPECT_FALSE(track->samplesReady());
}

TEST(ClipLibraryTest, StreamingKeepsOnlyTheHeaderOfATrackAndDecodesAnEffect) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr track = library.Load("BGM/velun_menu");
    const tf::AudioClipPtr yes = library.Load("SE/yes");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(yes, nullptr);
    EXPECT_TRUE(track->streamed());
    EXPECT_TRUE(track->samplesReady()) << "a streamed clip can sound at once";
    EXPECT_FALSE(track->samplesFailed());
    EXPECT_TRUE(track->samples().empty());
    // Capacity is checked as well as emptiness, since a vector that was filled and then cleared
    // can still hold its memory.
    EXPECT_EQ(track->samples().capacity(), 0u) << "no samples held";
    EXPECT_EQ(track->frames(), 1881600);
    EXPECT_EQ(track->channels(), 2);
    EXPECT_FALSE(yes->streamed());
    ASSERT_TRUE(yes->samplesReady());
    EXPECT_EQ(yes->samples().size(), static_cast<size_t>(yes->frames() * yes->channels()));
}

}  // namespace
}  // namespace tf::test
