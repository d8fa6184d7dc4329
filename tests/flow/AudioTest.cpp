// Sound below the game: clips read and decoded by the library, the silent backend's state and
// clock, the AudioSource component from scene files, and the OpenAL backend on a loopback
// output (mixed on demand, so what it plays can be measured) and on the default device.
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/OpenAlAudio.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

// --- the clip library ---

TEST(ClipLibraryTest, DecodesAnEffectAtOnceAndKeepsIt) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::Decode);
    const tf::AudioClipPtr yes = library.Load("SE/yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->name(), "yes");
    EXPECT_EQ(yes->path(), "SE/yes");
    // The next check relies on this: below the limit the clip is decoded within Load(), so no wait
    // is needed before its samples are read.
    EXPECT_LT(yes->length(), tf::ClipLibrary::kWorkerSeconds);
    ASSERT_TRUE(yes->samplesReady()) << "a short clip is ready as soon as it is loaded";
    // Channels are interleaved, so there is one sample per channel in each frame.
    EXPECT_EQ(yes->samples().size(), static_cast<size_t>(yes->frames() * yes->channels()));
    // Compares pointers: the second call must return the same clip object, not an equal one.
    EXPECT_EQ(library.Load("SE/yes"), yes) << "loaded once";
}

TEST(ClipLibraryTest, DecodesATrackOnTheWorkerFromOgg) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::Decode);
    const tf::AudioClipPtr track = library.Load("BGM/velun_menu");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->length(), tf::ClipLibrary::kWorkerSeconds);
    EXPECT_EQ(track->channels(), 2);
    // A track above the limit is decoded on another thread, so the samples may be read only after
    // this wait.
    library.WaitForDecodes();
    ASSERT_TRUE(track->samplesReady());
    EXPECT_EQ(track->samples().size(), static_cast<size_t>(track->frames() * 2));
    // The threshold of 1000 is about 3 percent of the 16-bit range, well above noise.
    bool audible = false;
    for (const std::int16_t v : track->samples()) audible = audible || std::abs(v) > 1000;
    EXPECT_TRUE(audible) << "real samples, not silence";
}

TEST(ClipLibraryTest, AMissingClipIsNullAndSaidOnce) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::Decode);
    ::testing::internal::CaptureStderr();
    // Both loads run inside the capture and the whole text is compared, so a second message would
    // fail the test.
    EXPECT_EQ(library.Load("SE/not_packaged"), nullptr);
    EXPECT_EQ(library.Load("SE/not_packaged"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "error: no sound clip at \"SE/not_packaged\"\n");
}

TEST(ClipLibraryTest, WithoutSamplesReadsOnlyTheFormatAndLength) {
    tf::ClipLibrary library(kResources, tf::ClipLibrary::Samples::HeaderOnly);
    const tf::AudioClipPtr track = library.Load("BGM/velun_play");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->length(), 20);
    // Without the wait, samples that are not ready could just mean a decode still under way; after
    // it, they show that none was started.
    library.WaitForDecodes();
    EXPECT_FALSE(track->samplesReady());
}

// --- the silent backend ---

class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override { g.world->CreateScene("Persistent"); }
    /// Runs whole frames until at least `seconds` of real time have passed.
    void Wait(double seconds) { g.Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

    GameWorld g;
    // Refers into g, so g must be declared first; members are initialized in the order of
    // declaration.
    tf::SilentAudio& audio = g.audio;
};

// One playback and how long to wait before asking whether it still plays.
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
    // A frame passes before Play(), so the sound does not begin at the very start of the clock.
    g.Frames(1);
    audio.Play(id, 0);
    // At pitch 2 a share of 0.9 waits 0.45 of the recorded length. At pitch 0.5 a share of 0.6
    // waits 1.2 times that length, which would be past the end at normal pitch.
    Wait(clip->length() / c.pitch * c.share);
    EXPECT_EQ(audio.IsPlaying(id), c.playing);
    EXPECT_EQ(audio.Report(id).playing, c.playing);
}

// Wait() rounds up to whole frames, so the shares keep a margin on either side of 1 instead of
// testing the exact end.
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
    // The position is in clip time: half a second at pitch 1.2 is 0.6 s of sound. The source
    // loops, so the remainder after whole passes is what counts.
    EXPECT_NEAR(r.position, std::fmod(0.5 * 1.2, audio.LoadClip("SE/walk")->length()), 1e-6);

    audio.Stop(id);
    EXPECT_FALSE(audio.IsPlaying(id));
    // The source has to be playing again before the clip is replaced, or the check below would
    // hold because of the earlier Stop().
    audio.Play(id, 0);
    audio.SetClip(id, audio.LoadClip("SE/yes"));
    EXPECT_FALSE(audio.IsPlaying(id)) << "a new clip stops the sound";
    EXPECT_EQ(audio.Report(id).clip, "yes");
    audio.SetClip(id, nullptr);
    audio.Play(id, 0);
    EXPECT_FALSE(audio.IsPlaying(id)) << "nothing plays without a clip";
    audio.DestroySource(id);
    EXPECT_EQ(audio.SourceCount(), 0u);
    // A destroyed id may still be asked about; the answer is that it is not playing.
    EXPECT_FALSE(audio.IsPlaying(id));
}

// --- the AudioSource component ---

class AudioSourceTest : public ::testing::Test {
protected:
    // This world reads its scenes from the test's own directory, which holds the objects named
    // below.
    GameWorld g{TWOFLOORS_FLOW_TEST_SCENES_DIR};
};

TEST_F(AudioSourceTest, TakesItsSettingsFromTheSceneAndHandsThemToTheBackend) {
    g.world->LoadScene("Sources");
    auto* hum = g.world->FindByPath("/Hum")->GetComponent<tf::AudioSource>();
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(hum->clip(), nullptr);
    EXPECT_EQ(hum->clip()->name(), "walk");
    EXPECT_TRUE(hum->loop());
    EXPECT_FLOAT_EQ(hum->volume(), 0.25f);
    EXPECT_FLOAT_EQ(hum->pitch(), 1.5f);
    EXPECT_TRUE(hum->mute());
    EXPECT_TRUE(hum->isPlaying()) << "playOnAwake";
    // The same numbers are read again from the backend's report, so a setting kept in the
    // component but not handed on is caught.
    const tf::SourceReport r = hum->Report();
    EXPECT_EQ(r.clip, "walk");
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.volume, 0.25f);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_TRUE(r.mute);
}

TEST_F(AudioSourceTest, PlaysOnActivationAndFallsSilentWhenDeactivated) {
    g.world->LoadScene("Sources");
    tf::GameObject* quiet = g.world->FindByPath("/Quiet");
    quiet->SetActive(true);
    auto* source = quiet->GetComponent<tf::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the object stops the sound, but the source and its clip remain and can still be
    // reported.
    quiet->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->Report().clip, "yes") << "the clip stays";
}

TEST_F(AudioSourceTest, ASceneNamingAClipThatIsNotPackagedDoesNotLoad) {
    try {
        g.world->LoadScene("BadClip");
        // Reached only when no exception came. FAIL() returns from the test, and an exception of
        // another type is not caught here and also fails it.
        FAIL() << "the scene loaded";
    } catch (const tf::SceneError& e) {
        // The message must name the object's path, the component with its field, and the clip that
        // was asked for.
        EXPECT_NE(std::string(e.what()).find("/Speaker: AudioSource.clip: no sound clip \"SE/nothing_here\""), std::string::npos)
            << e.what();
    }
}

TEST(AudioStandInTest, AWorldWithoutAnAudioServicePlaysSilently) {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_FLOW_TEST_SCENES_DIR;
    c.resourcesDir = kResources;
    tf::World world(c);
    RegisterGameComponents(world.registry());
    world.LoadScene("Sources");
    auto* hum = world.FindByPath("/Hum")->GetComponent<tf::AudioSource>();
    EXPECT_EQ(world.GetService<tf::AudioBackend>(), nullptr);
    EXPECT_TRUE(hum->isPlaying());
    // Compares addresses: both calls must return the same backend, or sources made through one
    // would be unknown to the other.
    EXPECT_EQ(&tf::AudioOf(world), &tf::AudioOf(world)) << "one stand-in";
}

// --- OpenAL on a loopback output ---

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    static constexpr int kSilence = 2;  ///< the loudest sample of silence (OpenAL dithers)

    void SetUp() override {
        audio = tf::OpenAlAudio::Open(kResources, tf::OpenAlAudio::Output::Loopback);
        // A skip in SetUp() keeps the test body from running, so the bodies use audio without
        // checking it for null.
        if (!audio) GTEST_SKIP() << "this OpenAL has no loopback output";
    }
    /// The loudest sample of the next `frames` frames mixed.
    int Peak(int frames) {
        // Two samples per frame, as the output is stereo. Mixing is also what moves playback
        // forward, so several tests call Peak() and ignore the result just to let the sound run
        // on.
        std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2);
        audio->RenderLoopback(out.data(), frames);
        int peak = 0;
        // Widened to int before the absolute value is taken, because the magnitude of -32768 does
        // not fit 16 bits.
        for (const std::int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // Fade-ins follow real time and not the number of frames mixed, so tests that wait for one
    // sleep and then call Update().
    static void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    std::unique_ptr<tf::OpenAlAudio> audio;
};

TEST_F(OpenAlLoopbackTest, PlaysAtItsVolumeAndMutedMakesNoSound) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("SE/ding"));
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id));
    // Serves as the reference for the quieter run below; comparing the two makes the check
    // independent of how loud the clip was recorded.
    const int full = Peak(4096);
    EXPECT_GT(full, 1000);

    audio->Stop(id);
    Peak(2048);  // OpenAL fades a stopped sound out over one mix
    audio->SetVolume(id, 0.25f);
    audio->Play(id, 0);
    const int quarter = Peak(4096);  // the same start of the clip
    // The tolerance accepts a ratio from 0.20 to 0.30.
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.05);

    audio->SetMute(id, true);
    Peak(8192);  // and eases a change of gain in over a few
    // Measured only after the 8192 frames above, so the easing of the gain does not count as
    // sound.
    EXPECT_LE(Peak(4096), kSilence);
    EXPECT_TRUE(audio->IsPlaying(id)) << "muted still plays";
}

TEST_F(OpenAlLoopbackTest, AClipThatDoesNotLoopEndsAndOneThatLoopsGoesOn) {
    const auto blip = audio->CreateSource();
    // Plays the same clip for the same time, so the loop flag is the one thing that sets the two
    // sources apart.
    const auto loop = audio->CreateSource();
    audio->SetClip(blip, audio->LoadClip("SE/text"));
    audio->SetClip(loop, audio->LoadClip("SE/text"));
    audio->SetLoop(loop, true);
    audio->Play(blip, 0);
    audio->Play(loop, 0);
    // 0.2 times the rate is the number of frames in 0.2 s of output.
    Peak(static_cast<int>(tf::OpenAlAudio::kLoopbackRate * 0.2));  // four times the blip's length
    EXPECT_FALSE(audio->IsPlaying(blip));
    EXPECT_TRUE(audio->IsPlaying(loop));
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(OpenAlLoopbackTest, ATrackStillDecodingPlaysAsSoonAsItIsReady) {
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("BGM/velun_win"));
    // Play() is called without waiting for the decode, so the source has to remember the request
    // until there are samples.
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id)) << "playing from the moment it was asked";
    audio->WaitForDecodes();
    // Must follow the wait: this is the call in which a track that has finished decoding is taken
    // up for playing.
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
    // Measured without a fade and over the same first 256 frames as below, so the silence found
    // there can only come from the fade. If the clip were quiet at its start, the rest would prove
    // nothing.
    ASSERT_GT(Peak(256), 1000) << "the clip is loud from its first frames";
    audio->Stop(id);
    Peak(2048);

    audio->Play(id, 0.04f);
    EXPECT_LE(Peak(256), kSilence) << "the first mix of a fade-in is silent";
    // Longer than the fade of 0.04 s, so the Update() that follows finds it finished and sets the
    // full volume.
    Sleep(0.06);
    audio->Update();
    Peak(2048);  // the step to full volume is smoothed over one mix
    EXPECT_GT(Peak(4096), 1000);
}

TEST_F(OpenAlLoopbackTest, ReopeningCarriesEverySourceOverAndResumesWhereItWas) {
    const auto music = audio->CreateSource();
    const auto idle = audio->CreateSource();
    audio->SetClip(music, audio->LoadClip("BGM/velun_play"));
    audio->SetClip(idle, audio->LoadClip("SE/yes"));
    // Waiting before Play() means the track sounds from the first frame mixed, which the position
    // check below depends on.
    audio->WaitForDecodes();
    audio->SetLoop(music, true);
    audio->SetPitch(music, 1.25f);
    audio->SetVolume(music, 0.5f);
    audio->Play(music, 0);
    Peak(tf::OpenAlAudio::kLoopbackRate);  // one second mixed: 1.25 s into the track
    audio->Update();                       // where the device is, noted as every frame does

    // The source ids stay valid across the change of device; the test goes on using both without
    // creating them again.
    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPlaying(idle));
    tf::SourceReport r = audio->Report(music);
    EXPECT_EQ(r.clip, "velun_play") << "read back from the new device";
    EXPECT_TRUE(r.loop);
    EXPECT_FLOAT_EQ(r.pitch, 1.25f);
    // One second mixed at pitch 1.25 is 1.25 s of the track. A restart from the beginning would
    // report about 0 and fail.
    EXPECT_NEAR(r.position, 1.25, 0.1);
    Sleep(0.06);
    audio->Update();
    EXPECT_GT(Peak(8192), 300) << "heard again once its short fade-in is over";
}

TEST_F(OpenAlLoopbackTest, WithNoDeviceTheSourcesGoOnSilentlyAndComeBackWithOne) {
    const auto music = audio->CreateSource();
    audio->SetClip(music, audio->LoadClip("SE/walk"));
    audio->SetLoop(music, true);
    audio->Play(music, 0);

    // Drops the device but keeps the sources, which still answer whether they are playing.
    audio->Reopen(tf::OpenAlAudio::Output::Nothing);
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    // Both settings are changed while there is no device to take them, and are checked once one is
    // back.
    audio->SetPitch(music, 0.8f);
    audio->SetVolume(music, 0.4f);
    // Peak() starts from a zeroed buffer, so it reads as silence even when nothing is mixed into
    // it.
    EXPECT_LE(Peak(1024), kSilence);
    audio->Update();  // no retry: nothing was asked for

    audio->Reopen(tf::OpenAlAudio::Output::Loopback);
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->IsPlaying(music));
    const tf::SourceReport r = audio->Report(music);
    EXPECT_EQ(r.clip, "walk");
    EXPECT_FLOAT_EQ(r.pitch, 0.8f) << "what was set while silent holds on the new device";
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    // As after the other reopening, the sound returns through a short fade-in that needs real time
    // and an Update().
    Sleep(0.06);
    audio->Update();
    EXPECT_GT(Peak(8192), 0);
}

// --- OpenAL on the default device, where there is one ---

TEST(OpenAlDeviceTest, PlaysOnTheDefaultDevice) {
    // With no output named, Open() uses the default device and gives null where there is none, in
    // which case the test is skipped.
    auto audio = tf::OpenAlAudio::Open(kResources);
    if (!audio) GTEST_SKIP() << "no audio device here";
    const auto id = audio->CreateSource();
    audio->SetClip(id, audio->LoadClip("SE/yes"));
    // Kept very low because this really sounds on the machine running the tests.
    audio->SetVolume(id, 0.05f);
    audio->Play(id, 0);
    EXPECT_TRUE(audio->IsPlaying(id));
    audio->Update();
    // There is no mixed output to measure here as there is on the loopback, so only the reported
    // state is checked.
    EXPECT_EQ(audio->Report(id).clip, "yes");
}

}  // namespace
}  // namespace flow_test
