// The game manager's state machine and run flags: how a run ends by state and flags, the
// time-out guard, the floor-change destination and what a fresh start looks like.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

class GameManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        StartUp();
    }
    GameManager& gm() { return *world().Single<GameManager>(); }
    bool Recorded(int endID) const {
        return Kept(world()).saves.times_end == 1 && Kept(world()).saves.saveEndings.Contains(endID);
    }
};

// --- GoEnding ---

struct EndingCase {
    const char* name;
    GameState onEntry;
    bool isCheat;
    bool lose;
    bool recorded;
    GameState next;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class GoEndingTest : public GameManagerTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GoEndingTest, RecordsByStateAndFlagsAndKeepsTheFlagsUntilTheNextSetGameState) {
    const EndingCase& c = GetParam();
    ::Run(world()).game.gameState = c.onEntry;
    ::Run(world()).game.isCheat = c.isCheat;
    ::Run(world()).game.lose = c.lose;

    gm().GoEnding(3);

    EXPECT_EQ(::Run(world()).game.nowEndID, 3);
    EXPECT_EQ(::Run(world()).game.gameState, c.next);
    EXPECT_EQ(Recorded(3), c.recorded) << "times_end " << Kept(world()).saves.times_end;
    EXPECT_EQ(std::filesystem::exists(data.File("savedEndings.txt")), c.recorded);
    if (!c.recorded) {
        EXPECT_EQ(Kept(world()).saves.times_end, 0);
    }
    EXPECT_TRUE(Switching()) << "the switch to the menu starts at once";

    // The menu opens on the ending page, which changes no state: the flags are still set.
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "MainMenu");
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::endingShow);
    EXPECT_EQ(::Run(world()).game.gameState, c.next);
    EXPECT_EQ(::Run(world()).game.isCheat, c.isCheat);
    EXPECT_EQ(::Run(world()).game.lose, c.lose);

    GameManager::SetGameState(world(), GameState::mainMenu);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndFlags, GoEndingTest,
    ::testing::Values(EndingCase{"PlayCheat", GameState::play, true, false, false, GameState::ending},
                      EndingCase{"PlayCheatLose", GameState::play, true, true, false, GameState::ending},
                      EndingCase{"PlayLose", GameState::play, false, true, true, GameState::ending},
                      EndingCase{"PlayWin", GameState::play, false, false, true, GameState::score},
                      EndingCase{"NewGameWithFlags", GameState::newGame, true, true, true, GameState::score},
                      EndingCase{"MainMenu", GameState::mainMenu, false, false, true, GameState::score},
                      EndingCase{"EndingWithCheat", GameState::ending, true, false, true, GameState::score},
                      EndingCase{"ScoreWithLose", GameState::score, false, true, true, GameState::score},
                      EndingCase{"ExitGame", GameState::exitGame, false, false, true, GameState::score}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, GoEndingInTheGalleryOnlyOpensTheEndingPage) {
    TraceCapture trace;
    ::Run(world()).game.gameState = GameState::gallery;
    ::Run(world()).game.isCheat = true;  // ignored here: nothing is recorded either way

    gm().GoEnding(5);

    EXPECT_EQ(::Run(world()).game.nowEndID, 5);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
    EXPECT_FALSE(SwitchRunning());
    ASSERT_TRUE(RunUntil([&] { return world().Single<UIManager>()->nowPage == UIPage::endingShow && !::Run(world()).fade.isFading; }));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Count() == 0);
    EXPECT_EQ(FileNames(data.path()), std::vector<std::string>{}) << "nothing is written";
    EXPECT_EQ(CountEvents("scene-unload MainMenu"), 0);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "MainMenu");
}

// --- time-out ---

class TimeOverOutsidePlayTest : public GameManagerTest, public ::testing::WithParamInterface<GameState> {};

TEST_P(TimeOverOutsidePlayTest, ChangesNothing) {
    ::Run(world()).game.gameState = GetParam();
    ::Run(world()).game.nowEndID = 4;
    gm().DoWhile_TimeOver();
    EXPECT_EQ(::Run(world()).game.gameState, GetParam());
    EXPECT_FALSE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 4);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_FALSE(SwitchRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryOtherState, TimeOverOutsidePlayTest,
                         ::testing::Values(GameState::newGame, GameState::mainMenu, GameState::ending, GameState::score,
                                           GameState::exitGame, GameState::gallery),
                         [](const auto& info) { return std::string(ToText(info.param)); });

TEST_F(GameManagerTest, TimeOverInPlayEndsTheRunAsLossTwo) {
    GameManager::SetGameState(world(), GameState::play);
    gm().DoWhile_TimeOver();
    EXPECT_TRUE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 2);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_TRUE(Recorded(2));
    EXPECT_TRUE(Switching());
}

// --- flags ---

TEST_F(GameManagerTest, SetGameStateClearsCheatAndLoss) {
    ::Run(world()).game.isCheat = true;
    ::Run(world()).game.lose = true;
    GameManager::SetGameState(world(), GameState::play);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
}

TEST_F(GameManagerTest, CheatTurnsCheatModeOnWithItsDisplayAndSound) {
    GameManager::SetGameState(world(), GameState::play);
    ::Run(world()).time.isWarnning = true;
    gm().Cheat();
    EXPECT_TRUE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).time.isWarnning) << "the countdown's cheat display ends its warning";
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "yes");
}

// --- floor change ---

TEST_F(GameManagerTest, ChangeMapSceneStoresTheDestinationWithAFlatFacing) {
    ::Run(world()).game.toDrt_newScene = {7, 7, 5};
    gm().ChangeMapScene("Floor2", {3, -4, 0.5f}, {1, -1});
    EXPECT_EQ(::Run(world()).game.toPos_newScene.x, 3);
    EXPECT_EQ(::Run(world()).game.toPos_newScene.y, -4);
    EXPECT_EQ(::Run(world()).game.toPos_newScene.z, 0.5f);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.x, 1);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.y, -1);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.z, 0);
    ASSERT_TRUE(Switching());
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
}

// --- a fresh start ---

TEST_F(GameManagerTest, AFreshStartIsInThePersonalVersion) {
    // Whatever the last session chose and saved, the next one starts personal and in the menu.
    Kept(world()).game.isArcade = true;
    world().Single<SaveManager>()->SaveSettings(IntListData(Settings::BuildSettingsList(world())));
    world().Single<SaveManager>()->SaveEnding(0);

    Relaunch(FixtureConfig(data.path()));
    StartUp();
    EXPECT_FALSE(Kept(world()).game.isArcade);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    EXPECT_EQ(Kept(world()).saves.times_end, 1) << "the saved data itself did come back";
}

}  // namespace
}  // namespace game_test
