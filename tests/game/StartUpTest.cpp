// The application's start-up on the game's own scenes: the first frame sets the menu state,
// loads and applies the saved data, then the menu scene loads behind a black screen.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/VCamera.h"
#include "Codec/Encoder.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

int g_afterLoadRaised = 0;
struct AfterLoadCounter {
    void Count() { ++g_afterLoadRaised; }
};

class StartUpTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_afterLoadRaised = 0;
        MakeWorld(RealScenesConfig(data.path()));
    }
};

TEST_F(StartUpTest, EndsInTheMainMenuWithTheSettingsAppliedAndTheMenuSceneActive) {
    TraceCapture trace;
    AfterLoadCounter counter;
    ::Events(world()).Event_AfterLoadNewScene.Subscribe(GameEvent<>::Bind<&AfterLoadCounter::Count>(&counter));
    ::Run(world()).game.gameState = GameState::score;  // whatever it was, the start sets the menu state

    world().LoadScene("Persistent");
    Frames(1);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    EXPECT_EQ(world().Single<FadeCanvas>()->alpha, 1) << "black at once";
    EXPECT_TRUE(world().Single<FadeCanvas>()->blocksInput);

    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).scenes.lastSceneName == "MainMenu" && !Switching(); }));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    ASSERT_NE(world().FindScene("MainMenu"), nullptr);
    EXPECT_EQ(world().activeScene(), world().FindScene("MainMenu"));
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
    EXPECT_EQ(world().Single<FadeCanvas>()->alpha, 0);
    EXPECT_FALSE(::Run(world()).fade.isFading);
    EXPECT_FALSE(world().Single<FadeCanvas>()->blocksInput);
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "velun_menu");
    EXPECT_EQ(world().Single<VCamera>()->orthoSize, 6);
    EXPECT_EQ(Kept(world()).saves.settingsData.list.Count(), 7);

    // The main page starts the menu music as it builds, behind the black screen.
    EXPECT_TRUE(EventsInOrder({"state mainMenu", "settings 400 300 2 99 20 15 6", "scene-load MainMenu",
                               "active-scene MainMenu", "page mainMenu", "music velun_menu", "fade 0 begin",
                               "fade 0 end"}));
    // The first load is a sequence of its own: no broadcast, no event.
    for (const auto& e : TraceEvents()) EXPECT_EQ(e.rfind("broadcast", 0), std::string::npos) << e;
    EXPECT_EQ(g_afterLoadRaised, 0);
    EXPECT_EQ(FileNames(data.path()), std::vector<std::string>{}) << "a start writes no save file";
}

TEST_F(StartUpTest, AStoredSettingsListIsAppliedBeforeTheFirstMenuPageOpens) {
    TrackedList<int32_t> stored;
    for (int v : {500, 250, 3, 120, 30, 10, 8}) stored.Add(v);
    std::filesystem::create_directories(data.path());
    WriteBytes(data.File("settingsData.txt"), nrbf::Encode(IntListData(stored)));

    TraceCapture trace;
    StartUp();
    EXPECT_EQ(world().Single<VCamera>()->orthoSize, 8);
    EXPECT_EQ(Kept(world()).settings.cameraOrthoSize, 6);
    EXPECT_EQ(Kept(world()).settings.speed_person, 500);
    EXPECT_EQ(Kept(world()).settings.time_all, 120);
    EXPECT_EQ(Kept(world()).settings.rankingListCountMax, 10);
    EXPECT_TRUE(EventsInOrder({"settings 500 250 3 120 30 10 8", "scene-load MainMenu", "page mainMenu"}));
}

}  // namespace
}  // namespace game_test
