// The silent backend, which headless runs play through: its clock ends a clip after its length
// in real time at any pitch, and it keeps what each source was given.
#include <cmath>

#include "SoundTestSupport.h"

namespace tf::test {
namespace {

// Drives the silent backend through a headless world and reads back what it reports about a
// source. A test makes a source, gives it a clip and settings, starts it and then runs frames, so
// the time a sound has played is counted in frames run and not on a wall clock. One parameterized
// test checks when a clip ends at different pitches. The other follows a single source through
// playing, stopping, changes of clip and destruction.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override { g.world->CreateScene("Persistent"); }
    /// Runs whole frames until at least `seconds` of real time have passed.
    void Wait(double seconds) { g.Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

    SoundWorld g;
    // Must stay declared after g, since it binds to a member of g.
    tf::SilentAudio& audio = g.audio;
};

struct EndCase {
    const char* name;
    bool loop;
    float pitch;
    double share;  ///< of the clip's length at that pitch, in real time
    bool playing;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SilentEndTest : public SilentAudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SilentEndTest, AClipThatDoesNotLoopStopsAfterItsLengthInRealTime) {
    const EndCase& c = GetParam();
    const tf::AudioClipPtr clip = audio.LoadClip("SE/ding");
    ASSERT_NE(clip, nullptr);
    const auto id = audio.CreateSource();
    audio.SetClip(id, clip);
    audio.SetLoop(id, c.loop);
    audio.SetPitch(id, c.pitch);
    g.Frames(1);
    audio.Play(id, 0);
    // The clip takes length / pitch to play, so 2 s of sound at pitch 2 is over in 1 s, and a
    // share of 0.9 waits 0.9 s. Wait rounds up to whole frames, so the gap before the end has to
    // be wider than one frame: at share 0.95 and pitch 1 a clip longer than 20 frames is enough.
    Wait(clip->length() / c.pitch * c.share);
    EXPECT_EQ(audio.IsPlaying(id), c.playing);
    EXPECT_EQ(audio.Report(id).playing, c.playing);
}

// The slow case waits 0.6 / 0.5 = 1.2 recorded lengths but has played only 0.6 of the clip, so
// dividing by the pitch is what keeps it playing.
INSTANTIATE_TEST_SUITE_P(Clocks, SilentEndTest,
                         ::testing::Values(EndCase{"NearTheEnd", false, 1, 0.95, true}, EndCase{"PastTheEnd", false, 1, 1.05, false},
                                           EndCase{"FastNearTheEnd", false, 2, 0.9, true},
                                           EndCase{"FastPastTheEnd", false, 2, 1.1, false},
                                           EndCase{"SlowPastTheRecordedLength", false, 0.5f, 0.6, true},
                                           EndCase{"LoopLongAfter", true, 1, 3.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SilentAudioTest, KeepsWhatASourceWasGiven) {
    const auto id = audio.CreateSource();
    audio.SetClip(id, audio.LoadClip("SE/walk"));
    audio.SetVolume(id, 0.3f);
    audio.SetPitch(id, 1.2f);
    audio.SetMute(id, true);
    audio.SetLoop(id, true);
    audio.Play(id, 0.05f);
    Wait(0.5);
    const tf::SourceReport r = audio.Report(id);
    EXPECT_EQ(r.clip, "walk");
    EXPECT_TRUE(r.playing) << "muted still plays";
    EXPECT_FLOAT_EQ(r.volume, 0.3f);
    EXPECT_FLOAT_EQ(r.pitch, 1.2f);
    EXPECT_TRUE(r.mute);
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.fadeIn, 0.05f);
    // Half a second at pitch 1.2 moves 0.6 s through the clip, and the loop wraps that at the
    // clip's length. The tight tolerance needs Wait to run exactly half a second, which is why it
    // takes 1e-9 off before rounding up.
    EXPECT_NEAR(r.position, std::fmod(0.5 * 1.2, audio.LoadClip("SE/walk")->length()), 1e-6);

    audio.Stop(id);
    EXPECT_FALSE(audio.IsPlaying(id));
    // Started again so that the change of clip has a running sound to stop.
    audio.Play(id, 0);
    audio.SetClip(id, audio.LoadClip("SE/yes"));
    EXPECT_FALSE(audio.IsPlaying(id)) << "a new clip stops the sound";
    EXPECT_EQ(audio.Report(id).clip, "yes");
    audio.SetClip(id, nullptr);
    audio.Play(id, 0);
    EXPECT_FALSE(audio.IsPlaying(id)) << "nothing plays without a clip";
    audio.DestroySource(id);
    EXPECT_EQ(audio.SourceCount(), 0u);
    EXPECT_FALSE(audio.IsPlaying(id));
}

}  // namespace
}  // namespace tf::test
