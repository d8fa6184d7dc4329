// Files on their way (a browser page downloads them after the menu shows): found by name once
// they are in, a scene load waiting for its file, a sound not taken for a missing one.
#include <gtest/gtest.h>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/GameObject.h"
#include "Platform/LateFiles.h"
#include "Platform/PlatformComponents.h"
#include "Platform/Resources.h"
#include "Platform/Scene.h"
#include "Platform/World.h"
#include "Audio/SoundTestSupport.h"
#include "support/TempFolder.h"

#include <filesystem>

namespace tf::test {
namespace {

// TearDown also runs after a failed ASSERT, so no expected path leaks into the next test. A
// derived fixture that overrides TearDown has to call this one.
struct LateFilesTest : ::testing::Test {
    TempFolder temp;
    void TearDown() override { late_files::GiveUp(); }  // the list is the process's
};

struct ComingRow {
    const char* asked;  // below the folder
    bool coming;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ComingRow. A
// failing row is then shown by its path.
void PrintTo(const ComingRow& row, std::ostream* os) { *os << '"' << row.asked << '"'; }

class ComingTest : public LateFilesTest, public ::testing::WithParamInterface<ComingRow> {};

TEST_P(ComingTest, AFileIsComingByItsPathOrItsNameWithoutExtension) {
    // None of these files is written to disk, as Expect would leave out one that is already there.
    // The rows below are answers to this exact list, so change both together.
    late_files::Expect({temp / "BGM/velun_menu.ogg", temp / "BGM/velun_menu_2.ogg", temp / "Datas/archive.tar.gz",
                        temp / "Scenes/Floor1.json", temp / "Datas/readme"});
    // For example, "BGM/velun_menu" is velun_menu.ogg without its extension and counts as coming,
    // while "BGM/velun" is only the start of two listed names and does not.
    EXPECT_EQ(late_files::Coming(temp / GetParam().asked), GetParam().coming);
}

INSTANTIATE_TEST_SUITE_P(Paths, ComingTest, ::testing::Values(
    ComingRow{"BGM/velun_menu", true},
    ComingRow{"BGM/velun_menu.ogg", true},
    ComingRow{"BGM/velun_menu_2", true},
    ComingRow{"BGM/velun", false},           // a shorter name is another file
    ComingRow{"BGM/velun_menu.o", false},    // so is a cut extension
    ComingRow{"BGM", false},                 // a folder is no file
    ComingRow{"Datas/archive", false},       // two extensions: not found by name, as by Resources
    ComingRow{"Datas/archive.tar.gz", true},
    ComingRow{"Datas/readme", true},
    ComingRow{"Scenes/Floor1.json", true},
    ComingRow{"Scenes/Floor2", false}));

TEST_F(LateFilesTest, AFileAlreadyThereIsNotExpectedAndOneThatArrivesStopsComing) {
    temp.Write("SE/yes.wav", "x");
    // The order matters: yes.wav is on disk before this call, so only no.wav goes on the list.
    late_files::Expect({temp / "SE/yes.wav", temp / "SE/no.wav"});
    EXPECT_FALSE(late_files::Coming(temp / "SE/yes"));
    EXPECT_TRUE(late_files::Coming(temp / "SE/no"));
    // Kept to compare against twice: an Arrived that finds nothing must leave the number alone,
    // and one that finds a file must raise it. By how much is left open.
    const unsigned before = late_files::Generation();
    EXPECT_FALSE(late_files::Arrived()) << "nothing new is there";
    EXPECT_EQ(late_files::Generation(), before);
    temp.Write("SE/no.wav", "x");
    EXPECT_TRUE(late_files::Coming(temp / "SE/no")) << "coming until the page says the files are in";
    EXPECT_TRUE(late_files::Arrived());
    EXPECT_FALSE(late_files::Coming(temp / "SE/no"));
    // no.wav was the only entry, so its arrival empties the list.
    EXPECT_FALSE(late_files::AnyComing());
    EXPECT_GT(late_files::Generation(), before);
}

TEST_F(LateFilesTest, ResourcesFindAFileThatArrivedAfterTheirFolderWasListed) {
    temp.Write("Resources/BGM/velun_play.ogg", "x");
    const Resources resources(temp / "Resources");
    late_files::Expect({temp / "Resources/BGM/velun_menu.ogg"});
    // This lookup has to come before velun_menu.ogg is written. It makes the Resources list BGM
    // without that file, which is the outdated listing the end of the test depends on.
    EXPECT_NE(resources.FindFile("BGM/velun_play"), "") << "the folder is listed now";
    EXPECT_EQ(resources.FindFile("BGM/velun_menu"), "");
    EXPECT_TRUE(resources.Coming("BGM/velun_menu"));
    EXPECT_FALSE(resources.Coming("BGM/velun_play")) << "there already";
    EXPECT_FALSE(resources.Coming("BGM/velun_none")) << "missing, not coming";
    // Followed literally, this path leads to the very file that is expected, so the false comes
    // from the climb and not from a name that fails to match.
    EXPECT_FALSE(resources.Coming("../Resources/BGM/velun_menu")) << "a path that climbs out finds nothing";
    temp.Write("Resources/BGM/velun_menu.ogg", "x");
    late_files::Arrived();
    // The same Resources object is asked again, so the listing it made earlier must not be the
    // last word once Arrived has run.
    EXPECT_EQ(resources.FindFile("BGM/velun_menu"), temp / "Resources/BGM/velun_menu.ogg");
    EXPECT_FALSE(resources.Coming("BGM/velun_menu"));
}

TEST_F(LateFilesTest, AGivenUpFileIsMissingAgain) {
    late_files::Expect({temp / "Scenes/Floor1.json"});
    late_files::GiveUp();
    EXPECT_FALSE(late_files::Coming(temp / "Scenes/Floor1.json"));
}

// --- a scene load waits for its file ---

struct SceneWaitTest : LateFilesTest {
    // One object without components, so the world can load it with no component types registered.
    static constexpr const char* kScene = R"({"objects": [{"name": "Root"}]})";
    // Made in the constructor body, after Menu.json is written. As a member of the derived fixture
    // it is destroyed before the temp folder it reads from.
    std::unique_ptr<World> world;
    SceneWaitTest() {
        temp.Write("Scenes/Menu.json", kScene);
        world = std::make_unique<World>(WorldConfig{temp / "Scenes", temp / "Resources", temp / "data"});
        world->CreateScene("Persistent");
    }
    // Keeps the world's own order, which lets a test compare the order in which scenes were
    // loaded.
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& s : world->scenes()) names.push_back(s->name());
        return names;
    }
};

TEST_F(SceneWaitTest, AnAsyncLoadWaitsForItsFileAndWhatWasQueuedAfterItKeepsItsOrder) {
    late_files::Expect({temp / "Scenes/Floor1.json"});
    const AsyncOperation floor = world->LoadSceneAsync("Floor1");
    // Menu.json is on disk already, so nothing but its place in the queue can hold this load back.
    const AsyncOperation menu = world->LoadSceneAsync("Menu");
    for (int i = 0; i < 5; ++i) world->RunFrame(1.0 / 60);
    EXPECT_FALSE(floor.isDone());
    EXPECT_FALSE(menu.isDone()) << "queued after the waiting load, it waits too";
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Persistent"}));
    EXPECT_EQ(world->fatalError(), "");

    temp.Write("Scenes/Floor1.json", kScene);
    late_files::Arrived();
    // One frame is enough for both: Floor1 loads, and Menu behind it follows in the same frame.
    world->RunFrame(1.0 / 60);
    EXPECT_TRUE(floor.isDone());
    EXPECT_FALSE(floor.failed());
    EXPECT_TRUE(menu.isDone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Persistent", "Floor1", "Menu"}));
}

TEST_F(SceneWaitTest, AFileThatIsNotComingStillFailsAtOnce) {
    // Some file is expected here, just not the one asked for, so a load must wait for its own file
    // and not whenever the list has entries.
    late_files::Expect({temp / "Scenes/Floor2.json"});
    const AsyncOperation op = world->LoadSceneAsync("Floor1");
    world->RunFrame(1.0 / 60);
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.failed());
    EXPECT_NE(world->fatalError(), "");
}

// --- sounds ---

TEST_F(LateFilesTest, ASoundOnItsWayIsNullWithoutAWordAndLoadsOnceIn) {
    // A real sound is needed here, since the length is checked at the end and the "x" other tests
    // write has no header to read it from.
    const std::filesystem::path packaged = std::filesystem::path(kSoundResources) / "SE/yes.wav";
    std::filesystem::create_directories(temp.path() / "Resources/SE");
    ClipLibrary library(temp / "Resources", ClipLibrary::Samples::HeaderOnly);
    late_files::Expect({temp / "Resources/SE/yes.wav"});
    ::testing::internal::CaptureStderr();
    // The same library is asked for the same name again below, so this null must not be remembered
    // as the answer.
    EXPECT_EQ(library.Load("SE/yes"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "on its way is no error";
    std::filesystem::copy_file(packaged, temp.path() / "Resources/SE/yes.wav");
    late_files::Arrived();
    const AudioClipPtr clip = library.Load("SE/yes");
    ASSERT_NE(clip, nullptr) << "not kept as missing";
    EXPECT_GT(clip->length(), 0);
}

TEST_F(LateFilesTest, ASceneClipOnItsWayLoadsTheSceneAndPlaysOnceIn) {
    temp.Write("Scenes/Speakers.json",
               R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "SE/yes"}}]}]})");
    std::filesystem::create_directories(temp.path() / "Resources/SE");
    late_files::Expect({temp / "Resources/SE/yes.wav"});
    World world(WorldConfig{temp / "Scenes", temp / "Resources", temp / "data"});
    // Must come before the load, because the scene file names the AudioSource type.
    RegisterPlatformComponents(world.registry());
    ::testing::internal::CaptureStderr();
    world.LoadScene("Speakers");  // would throw for a clip that is not packaged
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    auto* source = world.FindByPath("/Speaker")->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip(), nullptr);
    // Playing without a clip has to be harmless. The test calls Play again after the arrival and
    // does not rely on this first call starting the sound later.
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "nothing to play yet";
    std::filesystem::copy_file(std::filesystem::path(kSoundResources) / "SE/yes.wav", temp.path() / "Resources/SE/yes.wav");
    late_files::Arrived();
    source->Play();
    // The scene is not loaded a second time, so the same component has to get its clip from the
    // name the scene file gave it.
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "yes");
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace tf::test
