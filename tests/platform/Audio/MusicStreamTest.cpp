// The music stream without a device: its chunks follow the file sample for sample, a loop joins
// the end to the start, a loop turned off or on midway holds from then on, and an unreadable
// file fails.
#include <deque>

#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
#include "SoundTestSupport.h"

namespace tf::test {
namespace {

// Reads clips chunk by chunk through MusicStream and compares them with a whole decode of the same
// file. Fill reads ahead into a ring of kSlots chunks, Front shows the oldest one and Pop drops
// it, so a consumer copies or checks a chunk before popping it. Each chunk carries its start
// frame, its lap and a mark for the end. The later tests change the loop while chunks are waiting,
// and drive streams through an inline StreamWorker at a given frame rate while a small model of a
// playback queue consumes them.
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
    // A fromEnd of 30000 on a clip of 1058400 frames starts reading at frame 1028400, which brings
    // the loop point close without reading the whole track.
    const long from = c.fromEnd ? frames - c.fromEnd : 0;
    const long want = std::lround(c.clips * frames);

    tf::MusicStream stream(clip, from, c.loop, c.chunkFrames);
    long got = 0, expectStart = from, mismatches = 0, chunks = 0;
    unsigned expectLap = 0;
    bool sawLast = false;
    while (got < want && !sawLast) {
        // Front is asked only when Fill reports nothing new. If both come back empty the loop
        // would spin for ever, so the test stops here instead.
        ASSERT_TRUE(stream.Fill() || stream.Front()) << "the reader stalled at " << got;
        ASSERT_FALSE(stream.failed());
        for (const tf::StreamChunk* k = stream.Front(); k && got < want; k = stream.Front()) {
            ++chunks;
            EXPECT_EQ(k->start, expectStart) << "chunk " << chunks;
            EXPECT_EQ(k->lap, expectLap) << "chunk " << chunks;
            EXPECT_LE(k->start + k->frames, frames) << "a chunk never crosses the clip's end";
            EXPECT_LE(k->frames, c.chunkFrames);
            // start counts frames while the samples are interleaved, so it is multiplied by the
            // channel count: in stereo, sample 0 of a chunk starting at frame 1000 is whole[2000].
            // Differences are counted rather than asserted one by one, which keeps a failure to a
            // single message.
            for (long i = 0; i < k->frames * ch; ++i)
                mismatches += k->samples[static_cast<size_t>(i)] != whole[static_cast<size_t>(k->start * ch + i)];
            got += k->frames;
            expectStart = k->start + k->frames;
            // A chunk that reaches the clip's end closes the lap, so the next one has to start at
            // frame 0 with the lap one higher.
            if (expectStart == frames) {
                EXPECT_EQ(k->last, !c.loop) << "the end is marked only without a loop";
                expectStart = 0;
                ++expectLap;
            } else {
                EXPECT_FALSE(k->last);
            }
            // Taken before Pop, because k points at the chunk that Pop drops.
            sawLast = k->last;
            stream.Pop();
        }
    }
    EXPECT_EQ(mismatches, 0) << "samples differ from the whole decode";
    if (c.loop) {
        EXPECT_GE(got, want);
        // Integer division gives the number of times the end was passed. The short clip read for
        // 3.5 lengths from the start gives 3; a start 30000 frames before the end of 1058400, with
        // 52920 frames wanted, gives 1081320 / 1058400 = 1.
        EXPECT_GE(expectLap, static_cast<unsigned>((from + want) / frames)) << "laps counted";
    } else {
        EXPECT_TRUE(sawLast);
        EXPECT_EQ(got, frames - from) << "to the end and no further";
        EXPECT_FALSE(stream.Fill()) << "nothing after the end";
        EXPECT_EQ(stream.Front(), nullptr);
    }
}

// The starting points and chunk sizes vary how the last chunk meets the end. Quarter seconds
// divide the first track exactly, while 30000 frames in chunks of 12000 leave a last chunk of 6000
// that has to be cut short. Cases without a loop ask for 2 clip lengths, more than there is, so
// that they run into the end.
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
        // Copied before Pop, so the returned chunks stay usable while the stream goes on reading.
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
        tf::MusicStream stream(clip, frames - 500, true, 1000);  // reads the end, then wraps
        std::vector<tf::StreamChunk> a = Drain(stream);
        ASSERT_EQ(a.size(), static_cast<size_t>(tf::MusicStream::kSlots));
        // With 500 frames left and chunks of 1000, the first chunk is cut at the clip's end and
        // the second starts the new lap instead of being joined to it.
        EXPECT_EQ(a[0].frames, 500);
        EXPECT_FALSE(a[0].last);
        EXPECT_EQ(a[1].start, 0);
        EXPECT_EQ(a[1].lap, 1u);
        stream.SetLoop(false);
        // The chunks already drained belong partly to lap 1, so what remains is the clip's length
        // less the point where the last of them stopped. Each later chunk is subtracted, and the
        // end mark has to come exactly when this reaches 0.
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
        // The end has already been read and handed out as last. Turning the loop on must take the
        // stream out of its ended state, and it goes on with lap 1 from frame 0.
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
        // The start lies exactly kSlots chunks before the end, so one fill takes the whole ring up
        // to the last frame and leaves no slot for the wrap.
        stream.Fill();
        // Pops without filling, so the final chunk comes to the front while the stream has still
        // not read past the end.
        for (int i = 0; i < tf::MusicStream::kSlots - 1; ++i) {
            ASSERT_NE(stream.Front(), nullptr);
            stream.Pop();
        }
        ASSERT_NE(stream.Front(), nullptr);
        EXPECT_EQ(stream.Front()->start + stream.Front()->frames, frames);
        EXPECT_FALSE(stream.Front()->last) << "read while the loop was on";
        // The loop has to go off before the next fill, which is what would otherwise read the
        // first chunk of lap 1. The chunk in front was stored unmarked, so the end needs a chunk
        // of its own.
        stream.SetLoop(false);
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
    // The clip is made by hand with a plausible format and length, so nothing touches the file
    // until the stream tries to read it in Fill.
    const auto clip = std::make_shared<tf::AudioClip>("BGM/gone", "/nonexistent/gone.ogg", 2, 44100, 441000);
    tf::MusicStream stream(clip, 0, true, 1000);
    ::testing::internal::CaptureStderr();
    stream.Fill();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error: sound clip \"BGM/gone\" cannot be streamed\n");
    EXPECT_TRUE(stream.failed());
    EXPECT_EQ(stream.Front(), nullptr);
    // Failure lasts: a further Fill reads nothing and does not try to start over.
    EXPECT_FALSE(stream.Fill());
}

// The browser build reads its streams a little a frame on the main thread (StreamWorker's
// Inline filling). Played as OpenAL would (four buffers queued, each frame playing its share),
// no stream may run dry after its first chunk, no step may read more than its budget, and what
// is heard is the file sample for sample, across the loop point too.
struct SpreadCase {
    const char* name;
    std::vector<const char*> paths;  ///< played at once (a crossfade holds two)
    double fps;
    double seconds;   ///< played, at most (a clip that does not loop stops at its end)
    long fromEnd;     ///< frames before the end to start at; 0: at the start
    bool loop;
    long chunkFrames; ///< 0: a quarter second, as OpenAlAudio reads
};
void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class StreamSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(StreamSpreadTest, ReadingALittleAFrameNeverRunsDryAndPlaysTheSameSamples) {
    const SpreadCase& c = GetParam();
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    tf::StreamWorker worker(tf::StreamWorker::Filling::Inline);
    // One stream together with the model of its consumer: chunks move from the stream's ring to
    // queued, and from there sample by sample to heard.
    struct Playing {
        tf::AudioClipPtr clip;
        std::vector<std::int16_t> whole, heard;
        std::shared_ptr<tf::MusicStream> stream;
        std::deque<tf::StreamChunk> queued;  // as OpenAL's buffers
        long offset = 0;                     // frames of the front buffer played
        long from = 0;
        bool ended = false;
    };
    std::vector<Playing> playing;
    for (const char* path : c.paths) {
        Playing p;
        p.clip = library.Load(path);
        ASSERT_NE(p.clip, nullptr) << path;
        p.whole = Decoded(*p.clip);
        p.from = c.fromEnd ? p.clip->frames() - c.fromEnd : 0;
        // At 44100 frames a second the default chunk is 11025 frames.
        const long chunk = c.chunkFrames ? c.chunkFrames : std::lround(0.25 * p.clip->sampleRate());
        p.stream = std::make_shared<tf::MusicStream>(p.clip, p.from, c.loop, chunk);
        // The worker and the Playing entry share the stream, so moving p into the vector
        // afterwards leaves the worker's stream valid.
        worker.Add(p.stream);
        playing.push_back(std::move(p));
    }
    const int steps = static_cast<int>(std::lround(c.seconds * c.fps));
    for (int f = 0; f < steps; ++f) {
        std::vector<long> before;
        // Noted for all streams before the one step that serves them all, so that the difference
        // is each stream's own share of that step.
        for (const auto& p : playing) before.push_back(p.stream->framesRead());
        worker.Step(f / c.fps);
        for (size_t i = 0; i < playing.size(); ++i) {
            Playing& p = playing[i];
            const long read = p.stream->framesRead() - before[i];
            // The budget is about twice what a frame plays, so reading gains on playing. At 44100
            // Hz and 60 fps a frame plays 735 and the second term is 1471; at 20 fps it is 2205
            // and 4411. kStepFrames is the floor when frames are short.
            const long budget = std::max(tf::StreamWorker::kStepFrames, 2 * std::lround(p.clip->sampleRate() / c.fps) + 1);
            // A step is also held to one chunk, or to kStepFrames where the chunks are smaller
            // than that. The first step is treated apart because it may read a whole chunk, so
            // that sound can start at once.
            if (f > 0) EXPECT_LE(read, std::min(budget, std::max(tf::StreamWorker::kStepFrames, p.stream->chunkFrames())))
                << p.clip->path() << " step " << f << " read more than its share";
            else EXPECT_LE(read, p.stream->chunkFrames()) << "the first step reads one chunk";
            ASSERT_FALSE(p.stream->failed());
            while (p.queued.size() < 4 && p.stream->Front()) {
                // A chunk of no frames carries only the end mark. It is not queued, as it would
                // never be played off, but its mark is still taken on the next line.
                if (p.stream->Front()->frames > 0) p.queued.push_back(*p.stream->Front());
                p.ended = p.ended || p.stream->Front()->last;
                p.stream->Pop();
            }
            if (f == 0) ASSERT_FALSE(p.queued.empty()) << p.clip->path() << " sounds on the step it starts";
            const long ch = p.clip->channels();
            // Plays one frame's worth, which may span several buffers when chunks are small: with
            // 200 frames left in the front buffer and 735 wanted, 200 come from it and 535 from
            // those behind.
            for (long want = std::lround(p.clip->sampleRate() / c.fps); want > 0;) {
                if (p.queued.empty()) {
                    // An empty queue is accepted only after the end mark has been taken. Before
                    // that it means that reading fell behind playing.
                    ASSERT_TRUE(p.ended) << p.clip->path() << " ran dry at step " << f;
                    break;
                }
                const tf::StreamChunk& k = p.queued.front();
                const long n = std::min(want, k.frames - p.offset);
                p.heard.insert(p.heard.end(), k.samples.begin() + p.offset * ch, k.samples.begin() + (p.offset + n) * ch);
                p.offset += n;
                want -= n;
                if (p.offset == k.frames) {
                    // k refers to the front buffer, so it must not be used after this.
                    p.queued.pop_front();
                    p.offset = 0;
                }
            }
        }
    }
    for (const Playing& p : playing) {
        const long ch = p.clip->channels();
        const long frames = p.clip->frames();
        ASSERT_GT(p.heard.size(), 0u);
        long mismatches = 0;
        for (size_t i = 0; i < p.heard.size(); ++i) {
            // Maps a heard sample back to its clip frame, wrapping at the end. Started 44100
            // frames before the end of a stereo clip of 1058400, sample 88200 is frame 1014300 +
            // 44100 = 1058400, which wraps to 0.
            const long frame = (p.from + static_cast<long>(i) / ch) % frames;
            mismatches += p.heard[i] != p.whole[static_cast<size_t>(frame * ch + static_cast<long>(i) % ch)];
        }
        EXPECT_EQ(mismatches, 0) << p.clip->path() << ": heard differs from the whole decode";
        if (!c.loop) EXPECT_EQ(static_cast<long>(p.heard.size()), (frames - p.from) * ch) << "to the end, once";
    }
}

// The cases vary the frame rate, the number of streams sharing a step and the chunk size. The one
// across the loop point starts 44100 frames before the end and plays for 3 s, so most of it lies
// after the wrap. The one without a loop plays for 4 s, far more than its 60000 frames last at
// 44100 a second.
INSTANTIATE_TEST_SUITE_P(
    Spread, StreamSpreadTest,
    ::testing::Values(SpreadCase{"TrackAt60Fps", {"BGM/velun_play"}, 60, 6, 0, true, 0},
                      SpreadCase{"TrackAt20FpsReadsMoreAStep", {"BGM/velun_menu"}, 20, 6, 0, true, 0},
                      SpreadCase{"TwoTracksAtOnce", {"BGM/velun_menu", "BGM/velun_play"}, 60, 4, 0, true, 0},
                      SpreadCase{"AcrossTheLoopPoint", {"BGM/velun_win"}, 60, 3, 44100, true, 0},
                      SpreadCase{"ToTheEndWithoutALoop", {"BGM/velun_fail"}, 60, 4, 60000, false, 0},
                      SpreadCase{"ShortClipManyLapsInSmallChunks", {"SE/ding"}, 60, 2, 0, true, 1000},
                      SpreadCase{"ChunksLargerThanAStep", {"BGM/velun_blackstart"}, 30, 4, 30000, true, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamSpreadTest, WaitUntilFilledFillsEveryRingWholeInline) {
    tf::ClipLibrary library(kSoundResources, tf::ClipLibrary::Samples::Stream);
    tf::StreamWorker worker(tf::StreamWorker::Filling::Inline);
    auto stream = std::make_shared<tf::MusicStream>(library.Load("BGM/velun_play"), 0, true, 11025);
    worker.Add(stream);
    // With inline filling there is no thread to wake, so this call must leave the ring empty.
    worker.Wake();
    EXPECT_EQ(stream->Front(), nullptr) << "nothing is read but by a step";
    worker.WaitUntilFilled();
    // The wait ignores the share allowed per step and reads until all kSlots chunks are in the
    // ring.
    EXPECT_EQ(stream->framesRead(), 11025 * tf::MusicStream::kSlots);
}

}  // namespace
}  // namespace tf::test
