// The music stream without a device: its chunks follow the file sample for sample, a loop joins
// the end to the start, a loop turned off or on midway holds from then on, and an unreadable
// file fails.
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
#include "SoundTestSupport.h"

namespace tf::test {
namespace {

// Reads clips through MusicStream and compares every chunk with a decode of the whole file. Fill
// reads ahead into a ring of kSlots chunks, Front shows the oldest one or null, and Pop gives its
// slot back so that the next Fill has room. Each chunk carries its start frame, its lap and
// whether it is the last, and the tests predict these from the chunk before. The later tests
// switch the loop at awkward moments, when chunks read under the old setting are still in the
// ring.
struct ReadCase {
    const char* name;
    const char* path;
    long fromEnd;  ///< frames before the clip's end to start at; 0: at the start
    bool loop;
    long chunkFrames;
    double clips;  ///< clip lengths to read, at most (a clip that does not loop stops at its end)
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class StreamReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StreamReadTest, ChunksFollowTheFileSampleExactlyAndLoopsJoinItsEndToItsStart) {
    const ReadCase& c = GetParam();
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr clip = library.Load(c.path);
    ASSERT_NE(clip, nullptr);
    const std::vector<std::int16_t> whole = Decoded(*clip);
    const long frames = clip->frames();
    const long ch = clip->channels();
    ASSERT_EQ(static_cast<long>(whole.size()), frames * ch);
    const long from = c.fromEnd ? frames - c.fromEnd : 0;
    // For a clip that does not loop, 2 asks for twice what is there, so that read can finish only
    // on a chunk marked last. For a loop it sets how far past the end to go: 0.05 of velun_win's
    // 1058400 frames is 52920, which is 30000 to the end and 22920 into the next lap.
    const long want = std::lround(c.clips * frames);

    tf::MusicStream stream(clip, from, c.loop, c.chunkFrames);
    long got = 0, expectStart = from, mismatches = 0, chunks = 0;
    unsigned expectLap = 0;
    bool sawLast = false;
    while (got < want && !sawLast) {
        // Either something new was read or a chunk is still waiting. If neither held, the outer
        // loop would spin for ever, so the test stops here.
        ASSERT_TRUE(stream.Fill() || stream.Front()) << "the reader stalled at " << got;
        ASSERT_FALSE(stream.failed());
        for (const tf::StreamChunk* k = stream.Front(); k && got < want; k = stream.Front()) {
            ++chunks;
            EXPECT_EQ(k->start, expectStart) << "chunk " << chunks;
            EXPECT_EQ(k->lap, expectLap) << "chunk " << chunks;
            EXPECT_LE(k->start + k->frames, frames) << "a chunk never crosses the clip's end";
            EXPECT_LE(k->frames, c.chunkFrames);
            // Mismatches are counted rather than expected one by one, so a shifted stream gives
            // one failure instead of thousands.
            for (long i = 0; i < k->frames * ch; ++i)
                mismatches += k->samples[static_cast<size_t>(i)] != whole[static_cast<size_t>(k->start * ch + i)];
            got += k->frames;
            expectStart = k->start + k->frames;
            // A chunk that stops exactly at the end moves the prediction to frame 0 of the next
            // lap. Without a loop, the last flag ends the reading before that prediction is used.
            if (expectStart == frames) {
                EXPECT_EQ(k->last, !c.loop) << "the end is marked only without a loop";
                expectStart = 0;
                ++expectLap;
            } else {
                EXPECT_FALSE(k->last);
            }
            // Taken before Pop, which gives up the slot k points to.
            sawLast = k->last;
            stream.Pop();
        }
    }
    EXPECT_EQ(mismatches, 0) << "samples differ from the whole decode";
    if (c.loop) {
        EXPECT_GE(got, want);
        // With the figures of TrackWrapFromASeek, (1028400 + 52920) / 1058400 is 1 in whole
        // numbers, so at least one wrap must have been seen.
        EXPECT_GE(expectLap, static_cast<unsigned>((from + want) / frames)) << "laps counted";
    } else {
        EXPECT_TRUE(sawLast);
        EXPECT_EQ(got, frames - from) << "to the end and no further";
        EXPECT_FALSE(stream.Fill()) << "nothing after the end";
        EXPECT_EQ(stream.Front(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, StreamReadTest,
    ::testing::Values(ReadCase{"WholeTrackInQuarterSeconds", "BGM/velun_win", 0, false, 11025, 2},  // 96 chunks exactly
                      ReadCase{"WholeTrackInUnevenChunks", "BGM/velun_fail", 0, false, 10000, 2},
                      ReadCase{"TrackEndFromNearTheEnd", "BGM/velun_play", 30000, false, 11025, 2},
                      ReadCase{"TrackWrapFromASeek", "BGM/velun_win", 30000, true, 11025, 0.05},
                      ReadCase{"TrackWrapUnevenChunks", "BGM/velun_menu", 25001, true, 10000, 0.04},
                      ReadCase{"ChunkLongerThanTheRest", "BGM/velun_blackstart", 30000, true, 12000, 0.03},
                      ReadCase{"ShortClipManyLaps", "SE/ding", 0, true, 1000, 3.5},
                      ReadCase{"ShortClipOnce", "SE/walk", 0, false, 4096, 2}),
    [](const auto& info) { return std::string(info.param.name); });

/// Reads every chunk there is now, filling once.
std::vector<tf::StreamChunk> Drain(tf::MusicStream& stream) {
    stream.Fill();
    std::vector<tf::StreamChunk> out;
    for (const tf::StreamChunk* k = stream.Front(); k; k = stream.Front()) {
        // Copied out because Pop hands the slot back to the stream for the next Fill.
        out.push_back(*k);
        stream.Pop();
    }
    return out;
}

TEST(StreamReadTest, ALoopTurnedOffAfterTheEndWasReadSaysTheEndAndOneTurnedOnGoesOn) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    const tf::AudioClipPtr clip = library.Load("SE/ding");
    const long frames = clip->frames();
    {
        // Only 500 frames remain, so the first chunk is cut to 500 instead of crossing the end,
        // and the second starts at 0 in lap 1.
        tf::MusicStream stream(clip, frames - 500, true, 1000);  // reads the end, then wraps
        std::vector<tf::StreamChunk> a = Drain(stream);
        ASSERT_EQ(a.size(), static_cast<size_t>(tf::MusicStream::kSlots));
        EXPECT_EQ(a[0].frames, 500);
        EXPECT_FALSE(a[0].last);
        EXPECT_EQ(a[1].start, 0);
        EXPECT_EQ(a[1].lap, 1u);
        stream.SetLoop(false);
        // The frames of lap 1 that were not yet read when the loop went off. The chunks that
        // follow must add up to exactly this and stay in lap 1.
        long left = frames - a.back().start - a.back().frames;
        bool sawLast = false;
        while (!sawLast) {
            std::vector<tf::StreamChunk> b = Drain(stream);
            ASSERT_FALSE(b.empty());
            for (const auto& k : b) {
                left -= k.frames;
                sawLast = k.last;
                EXPECT_EQ(k.lap, 1u);
            }
        }
        EXPECT_EQ(left, 0) << "the lap being read plays to its end";
        EXPECT_TRUE(Drain(stream).empty());
    }
    {
        tf::MusicStream stream(clip, frames - 1000, false, 1000);  // the one chunk to the end
        std::vector<tf::StreamChunk> a = Drain(stream);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_TRUE(a[0].last);
        // The end has already been handed out as last. Turning the loop on must still let Fill
        // carry on from frame 0, as lap 1.
        stream.SetLoop(true);
        std::vector<tf::StreamChunk> b = Drain(stream);
        ASSERT_EQ(b.size(), static_cast<size_t>(tf::MusicStream::kSlots));
        EXPECT_EQ(b[0].start, 0);
        EXPECT_EQ(b[0].lap, 1u);
        EXPECT_FALSE(b[0].last);
    }
    {
        // The ring filled up just as the end was read with the loop on; turned off before the
        // wrap was read, a chunk of no frames tells the end.
        tf::MusicStream stream(clip, frames - 1000 * tf::MusicStream::kSlots, true, 1000);
        // The start is exactly kSlots chunks of 1000 before the end, so one Fill takes the ring up
        // to the end with no slot left for the wrap.
        stream.Fill();
        for (int i = 0; i < tf::MusicStream::kSlots - 1; ++i) {
            ASSERT_NE(stream.Front(), nullptr);
            stream.Pop();
        }
        ASSERT_NE(stream.Front(), nullptr);
        EXPECT_EQ(stream.Front()->start + stream.Front()->frames, frames);
        EXPECT_FALSE(stream.Front()->last) << "read while the loop was on";
        stream.SetLoop(false);
        // Frees the last slot only after the loop is off. The chunk that reached the end is
        // already out without its mark, so the end has to come as a chunk of its own.
        stream.Pop();
        std::vector<tf::StreamChunk> b = Drain(stream);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].frames, 0);
        EXPECT_TRUE(b[0].last);
        EXPECT_EQ(b[0].lap, 0u) << "no wrap read";
        EXPECT_TRUE(Drain(stream).empty());
    }
}

TEST(StreamReadTest, AFileThatCannotBeReadFails) {
    const auto clip = std::make_shared<tf::AudioClip>("BGM/gone", "/nonexistent/gone.ogg", 2, 44100, 441000);
    tf::MusicStream stream(clip, 0, true, 1000);
    ::testing::internal::CaptureStderr();
    // The stream was built before stderr was captured, so the message has to come from this call.
    // The clip's format and length are given by hand, which leaves reading the file as the step
    // that fails.
    stream.Fill();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error: sound clip \"BGM/gone\" cannot be streamed\n");
    EXPECT_TRUE(stream.failed());
    EXPECT_EQ(stream.Front(), nullptr);
    EXPECT_FALSE(stream.Fill());
}

}  // namespace
}  // namespace tf::test
