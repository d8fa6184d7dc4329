// The AudioSource component from scene files: its settings reach the backend, it plays on
// activation and falls silent when deactivated, a clip that is not packaged stops the load, and
// a world without an audio service plays through a silent stand-in.
#include "SoundTestSupport.h"

namespace tf::test {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    SoundWorld g;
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
    quiet->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->Report().clip, "yes") << "the clip stays";
}

TEST_F(AudioSourceTest, ASceneNamingAClipThatIsNotPackagedDoesNotLoad) {
    try {
        g.world->LoadScene("BadClip");
        FAIL() << "the scene loaded";
    } catch (const tf::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("/Speaker: AudioSource.clip: no sound clip \"SE/nothing_here\""), std::string::npos)
            << e.what();
    }
}

TEST(AudioStandInTest, AWorldWithoutAnAudioServicePlaysSilently) {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_TEST_SCENES_DIR;
    c.resourcesDir = kSoundResources;
    tf::World world(c);
    tf::RegisterPlatformComponents(world.registry());
    world.LoadScene("Sources");
    auto* hum = world.FindByPath("/Hum")->GetComponent<tf::AudioSource>();
    EXPECT_EQ(world.GetService<tf::AudioBackend>(), nullptr);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(&tf::AudioOf(world), &tf::AudioOf(world)) << "one stand-in";
}

}  // namespace
}  // namespace tf::test
