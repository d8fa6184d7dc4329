// The sound player on its own scene with the silent backend: its four sources, a second
// player, the music that does not restart, the typing blip shaped by the last character,
// effects that cut each other off, the footsteps loop and the music controls.
#include "Assets/Scripts/BGM.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

// The world's generator and the copy in the random blip test both start from this seed, so the
// test can predict the world's draws.
constexpr unsigned kSeed = 7;

// GoogleTest builds a new fixture for each test, so sounds, loaded clips and the generator's state
// don't carry over. A failed assertion in SetUp skips the test body, so the tests use bgm without
// checking it again.
class BgmTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.world->LoadScene("Sound");
        bgm = g.world->Single<BGM>();
        ASSERT_NE(bgm, nullptr);
    }
    // Returns a snapshot taken at the call, so call it again after each action instead of keeping
    // an earlier result.
    tf::SourceReport Music() const { return bgm->audioSource_BGM->Report(); }
    tf::SourceReport Effect() const { return bgm->audioSource_SE->Report(); }

    GameWorld g{TWOFLOORS_GAME_TEST_SCENES_DIR, kSeed};
    BGM* bgm = nullptr;
};

// Compares pointers with the named children, so two sources swapped with each other would fail
// even though none is null.
TEST_F(BgmTest, FindsItsFourSourcesAndLoadsItsEffects) {
    tf::GameObject& root = *g.world->FindByPath("/BGM");
    EXPECT_EQ(bgm->audioSource_BGM, root.FindChild("BGM")->GetComponent<tf::AudioSource>());
    EXPECT_EQ(bgm->audioSource_SE, root.FindChild("SE")->GetComponent<tf::AudioSource>());
    EXPECT_EQ(bgm->audioSource_text, root.FindChild("text")->GetComponent<tf::AudioSource>());
    EXPECT_EQ(bgm->audioSource_walk, root.FindChild("walk")->GetComponent<tf::AudioSource>());
    for (const auto* clip : {&bgm->clip_yes, &bgm->clip_no, &bgm->clip_elevator, &bgm->clip_ding})
        EXPECT_NE(*clip, nullptr);
    EXPECT_EQ(bgm->clip_elevator->name(), "elevator");
}

TEST_F(BgmTest, ASecondSoundPlayerDestroysItselfAndTheFirstStays) {
    tf::GameObject& second = g.world->scenes().back()->CreateRoot("BGM2");
    second.AddComponent<BGM>();
    g.Frames(1);
    EXPECT_EQ(g.world->FindByPath("/BGM2"), nullptr);
    EXPECT_EQ(g.world->Single<BGM>(), bgm);
}

// What counts is the clip loaded, not whether it sounds: after StopMusic the same id starts
// nothing, while a different id does. Four PlayMusic calls therefore leave two "music" events.
TEST_F(BgmTest, PlayMusicStartsATrackWithAFadeInAndDoesNotRestartTheOneLoaded) {
    TraceCapture trace;
    g.Frames(1);
    bgm->PlayMusic(BGMid::velun_play);
    EXPECT_EQ(Music().clip, "velun_play");
    EXPECT_TRUE(Music().playing);
    EXPECT_FLOAT_EQ(Music().fadeIn, BGM::kTrackFadeIn);
    g.Frames(60);
    bgm->PlayMusic(BGMid::velun_play);
    // 60 frames of 1/60 s put the track at 1.0 s; a restart would have put it back to 0.
    EXPECT_NEAR(Music().position, 1.0, 1e-6) << "the same track keeps playing from where it was";

    bgm->StopMusic();
    bgm->PlayMusic(BGMid::velun_play);
    EXPECT_FALSE(Music().playing) << "stopped, and the track is still loaded: nothing happens";
    EXPECT_EQ(Music().clip, "velun_play");

    bgm->PlayMusic(BGMid::velun_win);
    EXPECT_EQ(Music().clip, "velun_win");
    EXPECT_TRUE(Music().playing);
    EXPECT_EQ(Music().position, 0);
    EXPECT_EQ(EventsWith("music"), (std::vector<std::string>{"music velun_play", "music velun_win"}));
    EXPECT_EQ(bgm->MusicClip(), "velun_win");
}

struct BlipCase {
    const char* name;
    const char* content;
    // The test branches on pitch alone, so a random row sets both fields to 0.
    float pitch, volume;  ///< 0: drawn at random, volume first
};
void PrintTo(const BlipCase& c, std::ostream* os) { *os << c.name; }

class TextBlipTest : public BgmTest, public ::testing::WithParamInterface<BlipCase> {};

TEST_P(TextBlipTest, IsShapedByTheLastCharacter) {
    const BlipCase& c = GetParam();
    g.Frames(1);
    bgm->PlayTextSE(c.content);
    const tf::SourceReport r = bgm->audioSource_text->Report();
    if (c.pitch > 0) {
        EXPECT_FLOAT_EQ(r.pitch, c.pitch);
        EXPECT_FLOAT_EQ(r.volume, c.volume);
    } else {
        // Repeats the world's two draws in the same order; drawing pitch first would swap the
        // expected values. Any earlier draw in the world, even during the frame above, would shift
        // both.
        tf::Random same(kSeed);  // the world's generator, untouched before this blip
        const float volume = same.Range(0.9f, 1.0f);
        const float pitch = same.Range(0.9f, 1.0f);
        EXPECT_FLOAT_EQ(r.volume, volume);
        EXPECT_FLOAT_EQ(r.pitch, pitch);
        EXPECT_NE(r.volume, r.pitch);
    }
    EXPECT_EQ(r.clip, "text");
    EXPECT_TRUE(r.playing);
    EXPECT_EQ(r.position, 0);
}

// The shaping marks are the full-width ones, each several bytes long in UTF-8, so the last
// character is more than the last byte. ASCII marks, a mark followed by other text and empty text
// all get the random blip.
INSTANTIATE_TEST_SUITE_P(
    Endings, TextBlipTest,
    ::testing::Values(BlipCase{"FullStop", "我们到了。", 0.9f, 0.9f}, BlipCase{"Exclamation", "快跑！", 1.1f, 1.0f},
                      BlipCase{"Question", "你是谁？", 1.1f, 1.0f}, BlipCase{"OnlyTheMark", "。", 0.9f, 0.9f},
                      BlipCase{"MarkNotLast", "。好", 0, 0}, BlipCase{"AsciiStop", "ok.", 0, 0},
                      BlipCase{"AsciiExclamation", "go!", 0, 0}, BlipCase{"AsciiQuestion", "who?", 0, 0},
                      BlipCase{"Empty", "", 0, 0}, BlipCase{"Ellipsis", "嗯……", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BgmTest, ABlipCutsOffTheOneSounding) {
    g.Frames(1);
    bgm->PlayTextSE("啊。");
    // Moves the first blip off position 0, so that the 0 read after the second call proves a
    // restart.
    g.Frames(2);
    EXPECT_GT(bgm->audioSource_text->Report().position, 0);
    bgm->PlayTextSE("啊！");
    EXPECT_EQ(bgm->audioSource_text->Report().position, 0);
    EXPECT_FLOAT_EQ(bgm->audioSource_text->Report().pitch, 1.1f);
}

TEST_F(BgmTest, ANewEffectCutsOffTheOnePlaying) {
    TraceCapture trace;
    g.Frames(1);
    bgm->PlayYes();
    g.Frames(3);
    bgm->PlayHint();
    EXPECT_EQ(Effect().clip, "hint");
    EXPECT_TRUE(Effect().playing);
    EXPECT_EQ(Effect().position, 0);
    // These four calls share one frame: the last one holds the source, yet each leaves its event
    // in the trace.
    bgm->PlayHurt();
    bgm->PlayElevator();
    bgm->PlayDing();
    bgm->PlayNo();
    EXPECT_EQ(Effect().clip, "no");
    EXPECT_EQ(EventsWith("se"), (std::vector<std::string>{"se yes", "se hint", "se hurt", "se elevator", "se ding", "se no"}));
    // Played to its end, the effect stops; nothing else is left sounding.
    g.Frames(60);
    // One second has passed, so this relies on the "no" clip being shorter than that and not
    // looping.
    EXPECT_FALSE(Effect().playing);
}

TEST_F(BgmTest, AskingForFootstepsEveryStepKeepsOneLoopGoing) {
    g.Frames(1);
    for (int i = 0; i < 90; ++i) {
        bgm->PlayWalkSE(true);
        g.Frames(1);
    }
    const tf::SourceReport walk = bgm->audioSource_walk->Report();
    EXPECT_TRUE(walk.playing);
    EXPECT_EQ(walk.clip, "walk");
    // 90 frames make 1.5 s, wrapped by the loop's length: a 0.4 s clip would stand at 0.3.
    // Restarting at each call would leave it just one frame in.
    EXPECT_NEAR(walk.position, std::fmod(1.5, bgm->audioSource_walk->clip()->length()), 1e-6) << "never restarted";
    bgm->PlayWalkSE(false);
    EXPECT_FALSE(bgm->audioSource_walk->isPlaying());
}

TEST_F(BgmTest, TheMusicControlsActOnTheMusicSourceOnly) {
    bgm->PlayMusic(BGMid::velun_menu);
    bgm->SetVolume(0.35f);
    EXPECT_FLOAT_EQ(Music().volume, 0.35f);
    bgm->ToggleMute();
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(Music().playing) << "muted, not stopped";
    bgm->ToggleMute();
    EXPECT_FALSE(Music().mute);
    EXPECT_FALSE(Effect().mute);
    // Still 1 after the music went to 0.35, so the volume is set per source.
    EXPECT_FLOAT_EQ(Effect().volume, 1);
}

}  // namespace
}  // namespace flow_test
