// The OpenAL backend on a loopback output (mixed on demand, so what it plays can be measured):
// volume, mute, ends and loops, fades, reopening and losing the device, streamed music across
// its loop point; and on the default device where there is one.
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
#include "Platform/Audio/OpenAlAudio.h"
#include "SoundTestSupport.h"

namespace tf::test {
namespace {

// --- OpenAL on a loopback output ---

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    static constexpr int kSilence = 2;  ///< the loudest sample of silence (OpenAL dithers)

    void SetUp() override {
        audio = tf::OpenAlAudio::Open(kSoundResources, tf::OpenAlAudio::Output::Loopback);
        // Skipping in SetUp also keeps the test body from running, so the tests can use audio
        // without checking it for null.
        if (!audio) GTEST_SKIP() << "this OpenAL has no loopback output";
    }
    /// The loudest sample of the next `frames` frames mixed.
    int Peak(int frames) {
        // Two values per frame, as the output is stereo. Unlike Mix, this neither fills the
        // streams nor runs Update, so a test that relies on queued music or a moving fade has to
        // do that itself.
        std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2);
        audio->RenderLoopback(out.data(), frames);
        int peak = 0;
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        for (const std::int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // Fades run on real time, not on the number of frames mixed, so the tests have to wait in
    // earnest for one to pass.
    static void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    /// Mixes `frames` stereo frames the way frames of the game would: before every block of
    /// kBlock, the streams are read ahead and the backend runs its per-frame work.
    std::vector<std::int16_t> Mix(long frames) {
        std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2);
        // The last block may be shorter: 2500 frames are mixed as 1024, 1024 and 452.
        for (long at = 0; at < frames; at += kBlock) {
            // Filling comes before Update so that the chunks Update hands to the device are
            // already there. Waiting here also keeps the result independent of how quickly the
            // reading thread runs.
            audio->WaitUntilStreamsFilled();
            audio->Update();
            audio->RenderLoopback(out.data() + at * 2, static_cast<int>(std::min(kBlock, frames - at)));
        }
        return out;
    }
    static long Frames(double seconds) { return std::lround(seconds * tf::OpenAlAudio::kLoopbackRate); }
    static constexpr long kBlock = 1024;

    std::unique_ptr<tf::OpenAlAudio> audio;
};

TEST_F(OpenAlLoopbackTest, PlaysAtItsVolumeAndMutedMakesNoSound) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("SE/ding"));
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id));
    const int full = Peak(4096);
    EXPECT_GT(full, 1000);

    // Stopped and played again so that both measurements cover the same opening of the clip; a
    // later part could be louder or softer by itself and spoil the ratio.
    audio->Stop(id);
    Peak(2048);  // OpenAL fades a stopped sound out over one mix
    audio->SetVolume(id, 0.25f);
    audio->Play(id, 0);
    const int quarter = Peak(4096);  // the same start of the clip
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.05);

    audio->SetMute(id, true);
    Peak(8192);  // and eases a change of gain in over a few
    EXPECT_LE(Peak(4096), kSilence);
    EXPECT_TRUE(audio->IsPlaying(id)) << "muted still plays";
}

TEST_F(OpenAlLoopbackTest, AClipThatDoesNotLoopEndsAndOneThatLoopsGoesOn) {
    const auto blip = audio->CreateSource();
    const auto loop = audio->CreateSource();
    // Both sources get the same clip and start together, so the loop setting is the one difference
    // between them.
    audio->SetClip(blip, audio->LoadClip("SE/text"));
    audio->SetClip(loop, audio->LoadClip("SE/text"));
    audio->SetLoop(loop, true);
    audio->Play(blip, 0);
    audio->Play(loop, 0);
    Peak(static_cast<int>(tf::OpenAlAudio::kLoopbackRate * 0.2));  // four times the blip's length
    EXPECT_FALSE(audio->IsPlaying(blip));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(OpenAlLoopbackTest, ATrackStillDecodingPlaysAsSoonAsItIsReady) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("BGM/velun_win"));
    // Nothing has been read ahead for certain at this point, yet the source must already count as
    // playing. The fill and the Update below are what put it on the device.
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id)) << "playing from the moment it was asked";
    audio->WaitUntilStreamsFilled();
    audio->Update();
    EXPECT_TRUE(audio->IsPlaying(id));
    EXPECT_EQ(audio->Report(id).clip, "velun_win") << "now on the device";
    EXPECT_GT(Peak(8192), 500);
}

TEST_F(OpenAlLoopbackTest, AFadeInRisesFromSilence) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("SE/ding"));
    audio->SetLoop(id, true);
    audio->Play(id, 0);
    // Establishes that the clip has no quiet opening; without this the silence measured after the
    // faded start would prove nothing.
    ASSERT_GT(Peak(256), 1000) << "the clip is loud from its first frames";
    audio->Stop(id);
    Peak(2048);

    audio->Play(id, 0.04f);
    EXPECT_LE(Peak(256), kSilence) << "the first mix of a fade-in is silent";
    Sleep(0.06);
    // The wait outlasts the fade of 0.04 s, but the volume moves only when Update runs, so it has
    // to come before the next measurement.
    audio->Update();
    Peak(2048);  // the step to full volume is smoothed over one mix
    EXPECT_GT(Peak(4096), 1000);
}

TEST_F(OpenAlLoopbackTest, ReopeningCarriesEverySourceOverAndResumesWhereItWas) {
    const auto music = audio->CreateSource();
    const auto idle = audio->CreateSource();
    audio->SetClip(music, audio->LoadClip("BGM/velun_play"));
    // This source is never played, and reopening must not start it.
    audio->SetClip(idle, audio->LoadClip("SE/yes"));
    audio->WaitUntilStreamsFilled();
    audio->SetLoop(music, true);
    audio->SetPitch(music, 1.25f);
    audio->SetVolume(music, 0.5f);
    audio->Play(music, 0);
    Mix(tf::OpenAlAudio::kLoopbackRate);  // one second mixed: 1.25 s into the track
    audio->Update();                      // where the device is, noted as every frame does

    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPlaying(idle));
    tf::SourceReport r = audio->Report(music);
    EXPECT_EQ(r.clip, "velun_play") << "read back from the new device";
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.pitch, 1.25f);
    // One second mixed at pitch 1.25 moves the track on by 1.25 s, and the new device has to take
    // it up from there rather than from the start.
    EXPECT_NEAR(r.position, 1.25, 0.1);
    Sleep(0.06);
    audio->WaitUntilStreamsFilled();  // the resumed stream's first chunks
    audio->Update();
    EXPECT_GT(Peak(8192), 300) << "heard again once its short fade-in is over";
}

TEST_F(OpenAlLoopbackTest, WithNoDeviceTheSourcesGoOnSilentlyAndComeBackWithOne) {
    const auto music = audio->CreateSource();
    audio->SetClip(music, audio->LoadClip("SE/walk"));
    audio->SetLoop(music, true);
    audio->Play(music, 0);

    audio->Reopen(tf::OpenAlAudio::Output::Nothing);
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    // Set while there is no device, so the backend has to keep the values itself and apply them
    // when a device comes back.
    audio->SetPitch(music, 0.8f);
    audio->SetVolume(music, 0.4f);
    EXPECT_LE(Peak(1024), kSilence);
    audio->Update();  // no retry: nothing was asked for

    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    const tf::SourceReport r = audio->Report(music);
    EXPECT_EQ(r.clip, "walk");
    EXPECT_FLOAT_EQ(r.pitch, 0.8f) << "what was set while silent holds on the new device";
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    Sleep(0.06);
    audio->Update();
    EXPECT_GT(Peak(8192), 0);
}

// --- OpenAL on a loopback output: streamed music ---

/// Left plus right: OpenAL pans a stereo source's two channels alike, so this follows the clip's
/// own left plus right up to a gain.
std::vector<double> Mid(const std::vector<std::int16_t>& stereo) {
    std::vector<double> mid(stereo.size() / 2);
    // Converted to double before adding, as two loud 16-bit samples can add up to 65534.
    for (size_t i = 0; i < mid.size(); ++i) mid[i] = double(stereo[2 * i]) + stereo[2 * i + 1];
    return mid;
}

/// How well `out[at .. at+n)` follows the clip's `ref` from clip frame `at - lag` on (wrapping),
/// up to a gain: 1 is exactly.
double Follows(const std::vector<double>& out, const std::vector<double>& ref, long at, long n, long lag) {
    const long frames = static_cast<long>(ref.size());
    // Sums for a normalised correlation. If out is half of ref throughout, ab is 0.5·bb and aa is
    // 0.25·bb, so the result is 0.5 / √0.25 = 1: the gain cancels out, and only the shape counts.
    double ab = 0, aa = 0, bb = 0;
    for (long i = at; i < at + n; ++i) {
        const double a = out[static_cast<size_t>(i)];
        // The remainder of a negative number is negative in C++, so the length is added and the
        // remainder taken again: with 10 frames, index -3 gives -3, then 7.
        const double b = ref[static_cast<size_t>(((i - lag) % frames + frames) % frames)];
        ab += a * b;
        aa += a * a;
        bb += b * b;
    }
    // If either side is all zeros there is nothing to compare, and 0 counts as no match instead of
    // dividing by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

/// The lag within `range` of `around` at which `out` follows `ref` best from `at` on.
long BestLag(const std::vector<double>& out, const std::vector<double>& ref, long at, long n, long range, long around = 0) {
    long best = 0;
    // A correlation is never below -1, so starting at -2 makes the first lag tried the first best.
    // On a tie the smaller lag stays.
    double score = -2;
    for (long lag = around - range; lag <= around + range; ++lag) {
        const double f = Follows(out, ref, at, n, lag);
        if (f > score) score = f, best = lag;
    }
    return best;
}

/// The longest run of samples no louder than `quiet`.
long LongestQuiet(const std::vector<double>& v, long from, long to, double quiet) {
    long run = 0, longest = 0;
    for (long i = from; i < to; ++i) {
        // One sample above the limit ends the run, so scattered quiet samples do not add up to a
        // gap.
        run = std::abs(v[static_cast<size_t>(i)]) <= quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(OpenAlLoopbackTest, AStreamedLoopGoesOnAcrossItsLoopPointWithoutAGap) {
    const tf::AudioClipPtr clip = audio->LoadClip("BGM/velun_win");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    ASSERT_EQ(clip->sampleRate(), tf::OpenAlAudio::kLoopbackRate) << "compared frame for frame";
    const std::vector<double> ref = Mid(Decoded(*clip));
    const long frames = clip->frames();
    const auto id = audio->CreateSource();
    audio->SetClip(id, clip);
    audio->SetLoop(id, true);
    audio->Play(id, 0);
    // Mixes the whole clip and one second more, which leaves enough output after the loop point
    // for the windows below.
    const std::vector<double> out = Mid(Mix(frames + Frames(1)));

    constexpr long kWindow = 4096;
    // The device may delay the sound by some frames. That delay is measured once, far from the
    // loop point, and has to hold unchanged across it.
    const long lag = BestLag(out, ref, Frames(1), kWindow, 256);
    ASSERT_GT(Follows(out, ref, Frames(1), kWindow, lag), 0.99) << "the mix is the clip, " << lag << " frames late";
    // Each window from before the loop point to well after it: a gap or a repeat would shift
    // the lag or break the match.
    for (long at = frames + lag - 3 * kWindow; at < frames + lag + 3 * kWindow; at += kWindow / 2) {
        EXPECT_GT(Follows(out, ref, at, kWindow, lag), 0.99) << "at output frame " << at;
        EXPECT_EQ(BestLag(out, ref, at, kWindow, 64), lag) << "at output frame " << at;
    }
    const long wrap = frames + lag;
    // The clip may itself be quiet at its end and at its start, and these stretches join when it
    // loops. Their sum is therefore the longest silence that belongs to the music; the 16 samples
    // added below are tolerance.
    const long quietRef = LongestQuiet(ref, frames - kWindow, frames, 8) + LongestQuiet(ref, 0, kWindow, 8);
    EXPECT_LE(LongestQuiet(out, wrap - kWindow, wrap + kWindow, 8), quietRef + 16) << "no silence at the loop point";
    EXPECT_TRUE(audio->IsPlaying(id));
    const tf::SourceReport r = audio->Report(id);
    EXPECT_TRUE(r.playing);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.clip, "velun_win");
    EXPECT_NEAR(r.position, 1.0, 0.1) << "counted from the start again";
}

struct StreamEndCase {
    const char* name;
    float pitch;
    double share;  ///< of the clip's length at that pitch, mixed
    bool playing;
};
void PrintTo(const StreamEndCase& c, std::ostream* os) { *os << c.name; }

class OpenAlStreamEndTest : public OpenAlLoopbackTest, public ::testing::WithParamInterface<StreamEndCase> {};

TEST_P(OpenAlStreamEndTest, AStreamedClipThatDoesNotLoopStopsAtItsEnd) {
    const StreamEndCase& c = GetParam();
    const tf::AudioClipPtr clip = audio->LoadClip("BGM/velun_win");
    const auto id = audio->CreateSource();
    audio->SetClip(id, clip);
    audio->SetPitch(id, c.pitch);
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id)) << "from the moment it was asked";
    // Pitch shortens or stretches the mix: the clip lasts 24 s, so a share of 1.01 at double speed
    // is 24 / 2 × 1.01 = 12.12 s of output.
    Mix(Frames(clip->length() / c.pitch * c.share));
    audio->Update();
    EXPECT_EQ(audio->IsPlaying(id), c.playing);
    const tf::SourceReport r = audio->Report(id);
    EXPECT_EQ(r.playing, c.playing);
    // Position is in clip seconds, whatever the pitch. A share of 0.97 gives 23.28, and a clip
    // played out stays at 24 rather than going back to 0.
    EXPECT_NEAR(r.position, std::min(1.0, c.share) * clip->length(), 0.15);
    // Lets a sound that has just stopped fade out before the level is measured. While still
    // playing, even the fast case has about 0.36 s of output left, well beyond these few thousand
    // frames.
    Mix(2048);
    EXPECT_EQ(Peak(2048) > 300, c.playing) << "heard while it plays, silent after";
}

INSTANTIATE_TEST_SUITE_P(Ends, OpenAlStreamEndTest,
                         ::testing::Values(StreamEndCase{"NearTheEnd", 1, 0.97, true},
                                           StreamEndCase{"PastTheEnd", 1, 1.01, false},
                                           StreamEndCase{"FastNearTheEnd", 2, 0.97, true},
                                           StreamEndCase{"FastPastTheEnd", 2, 1.01, false},
                                           StreamEndCase{"SlowMidway", 0.5f, 0.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoopChangeCase {
    const char* name;
    bool loop;         ///< when it starts
    double beforeEnd;  ///< clip seconds before the end at which the loop is changed
    bool playing;      ///< a second past the clip's end
};
void PrintTo(const LoopChangeCase& c, std::ostream* os) { *os << c.name; }

class OpenAlStreamLoopTest : public OpenAlLoopbackTest, public ::testing::WithParamInterface<LoopChangeCase> {};

TEST_P(OpenAlStreamLoopTest, ALoopChangedWhilePlayingHoldsFromThenOn) {
    const LoopChangeCase& c = GetParam();
    const tf::AudioClipPtr clip = audio->LoadClip("BGM/velun_win");
    const auto id = audio->CreateSource();
    audio->SetClip(id, clip);
    audio->SetLoop(id, c.loop);
    audio->Play(id, 0);
    Mix(Frames(clip->length() - c.beforeEnd));
    audio->SetLoop(id, !c.loop);
    EXPECT_TRUE(audio->IsPlaying(id));
    EXPECT_NEAR(audio->Report(id).position, clip->length() - c.beforeEnd, 0.1) << "the change does not move it";
    // Stops a tenth of a second before the clip's end; the 1.1 s mixed next then lead to one
    // second past it, where the two outcomes differ.
    Mix(Frames(c.beforeEnd - 0.1));
    EXPECT_TRUE(audio->IsPlaying(id)) << "before the end";
    Mix(Frames(1.1));
    audio->Update();
    EXPECT_EQ(audio->IsPlaying(id), c.playing);
    const tf::SourceReport r = audio->Report(id);
    EXPECT_EQ(r.loop, !c.loop);
    if (c.playing) {
        EXPECT_NEAR(r.position, 1.0, 0.15) << "round again";
    }
    Mix(2048);
    EXPECT_EQ(Peak(2048) > 300, c.playing);
}

// The changes at 12 s come long before the stream has read up to the end. Those at 0.3 s come when
// the end, or the start of the next lap, is already read ahead, so what is waiting has to be
// corrected and not just what is read later.
INSTANTIATE_TEST_SUITE_P(Changes, OpenAlStreamLoopTest,
                         ::testing::Values(LoopChangeCase{"OffMidway", true, 12, false},
                                           LoopChangeCase{"OffWithTheLoopPointQueued", true, 0.3, false},
                                           LoopChangeCase{"OnMidway", false, 12, true},
                                           LoopChangeCase{"OnWithTheEndQueued", false, 0.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAlLoopbackTest, AStreamStopsIsReplacedAndLetsGoOfItsBuffers) {
    const tf::AudioClipPtr menu = audio->LoadClip("BGM/velun_menu");
    const tf::AudioClipPtr fail = audio->LoadClip("BGM/velun_fail");
    const auto id = audio->CreateSource();
    audio->SetClip(id, menu);
    audio->SetLoop(id, true);
    audio->SetVolume(id, 0.5f);
    audio->Play(id, 0);
    Mix(Frames(0.5));
    EXPECT_TRUE(audio->IsPlaying(id));
    EXPECT_GT(audio->HeldBytes().streamBuffers, 0u);

    audio->Stop(id);
    EXPECT_FALSE(audio->IsPlaying(id));
    // Checked with no Update in between: Stop itself has to release the ring and the device
    // buffers.
    EXPECT_EQ(audio->HeldBytes().streamRings, 0u);
    EXPECT_EQ(audio->HeldBytes().streamBuffers, 0u);
    tf::SourceReport r = audio->Report(id);
    EXPECT_FALSE(r.playing);
    EXPECT_NEAR(r.position, 0.5, 0.1) << "where it stopped";
    Mix(2048);
    EXPECT_LE(Peak(4096), kSilence);

    audio->Play(id, 0);
    Mix(Frames(0.3));
    // Stop keeps the position for reports, but Play does not resume from it; otherwise this would
    // be near 0.8.
    EXPECT_NEAR(audio->Report(id).position, 0.3, 0.1) << "played again from its start";

    audio->SetClip(id, fail);
    EXPECT_FALSE(audio->IsPlaying(id)) << "a new clip stops the sound";
    EXPECT_EQ(audio->Report(id).clip, "velun_fail");
    EXPECT_EQ(audio->HeldBytes().streamBuffers, 0u);
    Mix(2048);
    EXPECT_LE(Peak(4096), kSilence);
    audio->Play(id, 0);
    const std::vector<double> out = Mid(Mix(Frames(1)));
    const std::vector<double> ref = Mid(Decoded(*fail));
    const long lag = BestLag(out, ref, Frames(0.5), 4096, 256);
    EXPECT_GT(Follows(out, ref, Frames(0.5), 4096, lag), 0.99) << "the new clip is heard";
    EXPECT_NEAR(audio->Report(id).position, 1.0, 0.1);

    audio->SetClip(id, audio->LoadClip("SE/ding"));  // a whole clip after a streamed one
    audio->Play(id, 0);
    // Peak is enough here, since the effect is held whole and needs no stream filled before it
    // sounds.
    EXPECT_GT(Peak(4096), 300);
    EXPECT_EQ(audio->Report(id).clip, "ding");

    audio->SetClip(id, menu);
    audio->Play(id, 0);
    Mix(Frames(0.2));
    EXPECT_GT(audio->HeldBytes().streamBuffers, 0u);
    audio->DestroySource(id);
    // The id is stale after DestroySource, and asking about it still has to give a plain no.
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_EQ(audio->HeldBytes().streamBuffers, 0u);
    EXPECT_EQ(audio->HeldBytes().streamRings, 0u);
}

TEST_F(OpenAlLoopbackTest, AStreamedTrackIsMutedAndQuietenedLikeAnyClip) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("BGM/velun_play"));
    audio->Play(id, 0);
    Mix(Frames(1));
    const int full = Peak(4096);
    ASSERT_GT(full, 1000);
    audio->SetVolume(id, 0.25f);
    Mix(8192);  // OpenAL eases a change of gain in over a few mixes
    const std::vector<double> quarter = Mid(Mix(Frames(1)));
    audio->SetVolume(id, 1);
    Mix(8192);
    const std::vector<double> whole = Mid(Mix(Frames(1)));
    // Compares energy over a whole second, because the two stretches are different music and
    // single peaks could mislead. Energy goes with the square of the gain, 0.25² = 0.0625, so the
    // root of the ratio brings back 0.25.
    double q = 0, w = 0;
    for (const double v : quarter) q += v * v;
    for (const double v : whole) w += v * v;
    EXPECT_NEAR(std::sqrt(q / w), 0.25, 0.1) << "a quarter of the level, over a second of music each";
    audio->SetMute(id, true);
    Mix(8192);
    EXPECT_LE(Peak(4096), kSilence);
    EXPECT_TRUE(audio->IsPlaying(id)) << "muted still plays";
    audio->SetMute(id, false);
    audio->SetPitch(id, 1.5f);
    EXPECT_FLOAT_EQ(audio->Report(id).pitch, 1.5f);
    // Taken as a starting point because the source has been playing for some seconds; the
    // difference alone shows the new speed.
    const double before = audio->Report(id).position;
    Mix(Frames(1));
    EXPECT_NEAR(audio->Report(id).position - before, 1.5, 0.1) << "a second at 1.5 times the speed";
}

TEST_F(OpenAlLoopbackTest, AStreamedTrackFadesIn) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("BGM/velun_menu"));
    audio->SetLoop(id, true);
    audio->Play(id, 0.2f);
    audio->WaitUntilStreamsFilled();
    audio->Update();
    EXPECT_LE(Peak(256), kSilence) << "the first mix of a fade-in is silent";
    // Longer than the fade of 0.2 s. The Update calls inside the next Mix then bring the volume up
    // to full.
    Sleep(0.25);
    Mix(8192);
    EXPECT_GT(Peak(4096), 1000);
}

TEST_F(OpenAlLoopbackTest, ReopeningResumesAStreamWhereItWas) {
    const tf::AudioClipPtr clip = audio->LoadClip("BGM/velun_menu");
    const auto id = audio->CreateSource();
    audio->SetClip(id, clip);
    audio->Play(id, 0);
    Mix(Frames(2));
    audio->Update();
    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(id));
    Sleep(0.06);  // past the resume's fade-in
    const std::vector<double> out = Mid(Mix(Frames(1)));
    // Two seconds before the reopening and one after it; a stream restarted from the beginning
    // would report about 1.
    EXPECT_NEAR(audio->Report(id).position, 3.0, 0.15);
    // Heard from about where it was: the mix follows the clip from near 2 s on.
    const std::vector<double> ref = Mid(Decoded(*clip));
    const long at = Frames(0.5);
    // A lag is the output frame less the clip frame. Half a second into this mix the clip should
    // be at 2.5 s, so the lag is about -2 s, and the search covers 0.2 s to either side of that.
    const long lag = BestLag(out, ref, at, 4096, Frames(0.2), -Frames(2));
    EXPECT_GT(Follows(out, ref, at, 4096, lag), 0.99);
    EXPECT_NEAR(static_cast<double>(-lag) / tf::OpenAlAudio::kLoopbackRate, 2.0, 0.15) << "resumed at about 2 s";

    audio->Reopen(tf::OpenAlAudio::Output::Nothing);  // lost, and no device to be had
    EXPECT_TRUE(audio->IsPlaying(id));
    // The source still counts as playing, but its buffers belonged to the lost device and must not
    // be kept.
    EXPECT_EQ(audio->HeldBytes().streamBuffers, 0u);
    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    Sleep(0.06);
    Mix(8192);
    EXPECT_GT(Peak(4096), 300) << "back with the device";
}

TEST_F(OpenAlLoopbackTest, StreamedTracksHoldNoSamplesAndAPlayingOneOnlyItsRingAndQueue) {
    std::vector<tf::AudioClipPtr> tracks;
    for (const char* t : {"BGM/velun_menu", "BGM/velun_play", "BGM/velun_win", "BGM/velun_fail", "BGM/velun_blackstart"})
        tracks.push_back(audio->LoadClip(t));
    const tf::AudioClipPtr ding = audio->LoadClip("SE/ding");
    const auto id = audio->CreateSource();
    audio->SetClip(id, tracks[0]);
    audio->SetLoop(id, true);
    audio->Play(id, 0);
    Mix(Frames(1));
    for (const auto& t : tracks) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->streamed()) << t->name();
        EXPECT_EQ(t->samples().capacity(), 0u) << t->name();
    }
    const tf::OpenAlAudio::Held h = audio->HeldBytes();
    // Equality with the one effect shows that the five loaded tracks add nothing.
    EXPECT_EQ(h.clipSamples, ding->samples().capacity() * sizeof(std::int16_t)) << "only the effect is decoded";
    // Frames in a chunk times 2 channels times 2 bytes: a quarter second at 44100 is 11025 frames,
    // or 44100 bytes.
    const size_t chunkBytes = static_cast<size_t>(std::lround(tf::OpenAlAudio::kStreamSeconds * 44100)) * 2 * sizeof(std::int16_t);
    EXPECT_EQ(h.streamRings, tf::MusicStream::kSlots * chunkBytes);
    // An upper limit rather than an exact figure, because the number of filled device buffers
    // varies as they are played and refilled.
    EXPECT_LE(h.streamBuffers, tf::OpenAlAudio::kStreamBuffers * chunkBytes);
    EXPECT_GT(h.streamBuffers, 0u);
    // The bound is 1048576 bytes. A single track of 1058400 stereo frames would take 4233600 once
    // decoded, so holding even one would break it.
    EXPECT_LE(h.total(), 1u << 20) << "under a megabyte, where the tracks decoded would take tens";
}

// --- OpenAL on the default device, where there is one ---

TEST(OpenAlDeviceTest, PlaysOnTheDefaultDevice) {
    auto audio = tf::OpenAlAudio::Open(kSoundResources);
    if (!audio) GTEST_SKIP() << "no audio device here";
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("SE/yes"));
    // Kept very low, as this test sounds on the machine's real output. That output cannot be read
    // back, so the checks stop at the reported state.
    audio->SetVolume(id, 0.05f);
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id));
    audio->Update();
    EXPECT_EQ(audio->Report(id).clip, "yes");
}

}  // namespace
}  // namespace tf::test
