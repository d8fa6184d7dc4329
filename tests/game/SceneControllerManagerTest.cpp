// The scene switch on the fixture floors: which broadcast reaches whom in each situation, the
// order of fade, events, unload and load, the new run's after-fade step, and what a switch does
// when the target is already loaded, a second switch is asked for or the floor's file is broken.
#include <filesystem>
#include <stdexcept>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

/// Records the two scene events in the participants' call log, so that their order relative to
/// the broadcasts shows.
struct SceneEventProbe {
    void BeforeUnload() { Calls().push_back("event.BeforeUnloadNowScene@" + std::to_string(frameOf())); }
    void AfterLoad() { Calls().push_back("event.AfterLoadNewScene@" + std::to_string(frameOf())); }
    long (*frameOf)() = nullptr;
};

tf::World* g_world = nullptr;
long WorldFrame() { return g_world ? g_world->time().frameCount : -1; }

class SceneSwitchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        g_world = &world();
        world().LoadScene("Persistent");
        // A participant of the persistent scene gets every broadcast.
        world().FindScene("Persistent")->CreateRoot("PersistentParticipant").AddComponent<TestParticipant>(5, "Persistent");
        StartUp();
        probe.frameOf = &WorldFrame;
        ::Events(world()).Event_BeforeUnloadNowScene.Subscribe(GameEvent<>::Bind<&SceneEventProbe::BeforeUnload>(&probe));
        ::Events(world()).Event_AfterLoadNewScene.Subscribe(GameEvent<>::Bind<&SceneEventProbe::AfterLoad>(&probe));
        Calls().clear();
    }
    void TearDown() override {
        g_world = nullptr;
        GameTest::TearDown();
    }

    GameManager& gm() { return *world().Single<GameManager>(); }

    /// A new run from the menu, played up to the end of its switch.
    void ToFloor1InPlay() {
        gm().Restart();
        ASSERT_TRUE(FinishSwitch());
        ASSERT_EQ(::Run(world()).game.gameState, GameState::play);
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    }
    void ToFloor2InPlay() {
        ToFloor1InPlay();
        gm().ChangeMapScene("Floor2", {}, {0, 1});
        ASSERT_TRUE(FinishSwitch());
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
    }
    /// Forgets what the way to the starting situation left behind.
    void ClearRecords() {
        Calls().clear();
        TraceLines().clear();
        world().Single<TalkBox>()->blackTalkShown = false;
    }

    SceneEventProbe probe;
};

// --- the new run from the menu, step by step ---

TEST_F(SceneSwitchTest, NewRunFromTheMenuRestartsAfterFloor1LoadsAndPlaysAfterTheFadeIn) {
    TraceCapture trace;
    gm().Restart();
    EXPECT_EQ(::Run(world()).game.gameState, GameState::newGame);
    EXPECT_FALSE(::Run(world()).game.isExitTriggered);

    // The state stays newGame for the whole switch, up to the end of the fade back in.
    bool playBeforeFadeIn = false;
    ASSERT_TRUE(RunUntil([&] {
        if (::Run(world()).game.gameState == GameState::play && IndexOfEvent("fade 0 end") < 0) playBeforeFadeIn = true;
        return !SwitchRunning();
    }, 3000));  // the opening narration is told to its end
    EXPECT_FALSE(playBeforeFadeIn);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    EXPECT_EQ(world().FindScene("MainMenu"), nullptr);
    EXPECT_EQ(::Run(world()).scenes.lastSceneName, "MainMenu");
    EXPECT_TRUE(world().Single<TalkBox>()->blackTalkShown);

    EXPECT_TRUE(EventsInOrder({"state newGame", "fade 1 begin", "fade 1 end", "scene-unload MainMenu",
                               "scene-load Floor1", "active-scene Floor1", "broadcast Restart begin",
                               "broadcast Restart end", "fade 0 begin", "fade 0 end", "state play", "talk black_start",
                               "talk ro_m_start", "music velun_play"}));
    // Both participants, the floor's too, are restarted once the floor is there, by priority.
    EXPECT_EQ(BroadcastCalls(), (std::vector<std::string>{"Persistent.Restart", "Floor1.Restart"}));
    EXPECT_LT(IndexOfCall("Floor1.Enable"), IndexOfCall("Persistent.Restart"));
    EXPECT_LT(IndexOfCall("event.AfterLoadNewScene"), IndexOfCall("Persistent.Restart"));
}

// --- the switch table ---

enum class Start { Menu, Floor1Play, Floor2Play };
enum class Action { Restart, PortalToFloor2, EndWon, EndLost, Exit };

struct SceneSwitchCase {
    const char* name;
    Start start;
    Action action;
    std::vector<std::string> broadcasts;  ///< broadcast calls, in order
    const char* activeAfter;
    bool reloads;          ///< the active scene is unloaded and the target loaded
    bool blackPanel;       ///< the narration panel of a run started from the menu
    GameState stateAfter;
    UIPage pageAfter;      ///< checked only when the menu is the target
};

void PrintTo(const SceneSwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTableTest : public SceneSwitchTest, public ::testing::WithParamInterface<SceneSwitchCase> {};

TEST_P(SwitchTableTest, RunsTheBroadcastsOfItsSituation) {
    const SceneSwitchCase& c = GetParam();
    TraceCapture trace;
    if (c.start == Start::Floor1Play) ToFloor1InPlay();
    if (c.start == Start::Floor2Play) ToFloor2InPlay();
    if (HasFatalFailure()) return;
    ClearRecords();
    const std::string before = SceneControllerManager::GetNowSceneName(world());

    switch (c.action) {
        case Action::Restart: gm().Restart(); break;
        case Action::PortalToFloor2: gm().ChangeMapScene("Floor2", {1, 2, 0}, {1, 0}); break;
        case Action::EndWon: gm().GoEnding(0); break;
        case Action::EndLost:
            ::Run(world()).game.lose = true;
            gm().GoEnding(1);
            break;
        case Action::Exit: gm().ExitGame(); break;
    }
    ASSERT_TRUE(FinishSwitch());

    EXPECT_EQ(BroadcastCalls(), c.broadcasts);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), c.activeAfter);
    EXPECT_EQ(CountEvents("scene-unload " + before), c.reloads ? 1 : 0);
    EXPECT_EQ(CountEvents("scene-load " + std::string(c.activeAfter)), c.reloads ? 1 : 0);
    EXPECT_EQ(world().Single<TalkBox>()->blackTalkShown, c.blackPanel);
    EXPECT_EQ(CountEvents("talk black_start"), c.blackPanel ? 1 : 0) << "the opening talk follows the panel";
    EXPECT_EQ(::Run(world()).game.gameState, c.stateAfter);
    if (std::string(c.activeAfter) == "MainMenu") {
        EXPECT_EQ(world().Single<UIManager>()->nowPage, c.pageAfter);
    }
    // A floor being left hears its broadcast while it is still loaded.
    if (c.reloads && before != "MainMenu") {
        for (const char* op : {".BeforeChangeMap", ".ExitGame"}) {
            const long call = IndexOfCall(before + op);
            if (call >= 0) {
                EXPECT_LT(call, IndexOfCall(before + ".Disable"));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SwitchTableTest,
    ::testing::Values(
        SceneSwitchCase{"NewRunFromMenu", Start::Menu, Action::Restart, {"Persistent.Restart", "Floor1.Restart"}, "Floor1",
                   true, true, GameState::play, UIPage::mainMenu},
        SceneSwitchCase{"NewRunFromFloor2", Start::Floor2Play, Action::Restart, {"Persistent.Restart", "Floor1.Restart"},
                   "Floor1", true, false, GameState::play, UIPage::mainMenu},
        SceneSwitchCase{"NewRunFromFloor1", Start::Floor1Play, Action::Restart, {"Persistent.Restart", "Floor1.Restart"},
                   "Floor1", false, false, GameState::play, UIPage::mainMenu},
        SceneSwitchCase{"PortalBetweenFloors",
                   Start::Floor1Play,
                   Action::PortalToFloor2,
                   {"Persistent.BeforeChangeMap", "Floor1.BeforeChangeMap", "Persistent.AfterChangeMap",
                    "Floor2.AfterChangeMap"},
                   "Floor2",
                   true,
                   false,
                   GameState::play,
                   UIPage::mainMenu},
        SceneSwitchCase{"RunWon", Start::Floor2Play, Action::EndWon, {"Persistent.ExitGame", "Floor2.ExitGame"}, "MainMenu",
                   true, false, GameState::score, UIPage::endingShow},
        SceneSwitchCase{"RunLost", Start::Floor1Play, Action::EndLost, {"Persistent.ExitGame", "Floor1.ExitGame"},
                   "MainMenu", true, false, GameState::ending, UIPage::endingShow},
        SceneSwitchCase{"RunLeft", Start::Floor1Play, Action::Exit, {"Persistent.ExitGame", "Floor1.ExitGame"}, "MainMenu",
                   true, false, GameState::mainMenu, UIPage::mainMenu}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the portal switch in detail ---

TEST_F(SceneSwitchTest, APortalSwitchStaysInPlayAndRaisesTheEventsAroundItsBroadcasts) {
    TraceCapture trace;
    ToFloor1InPlay();
    ClearRecords();

    gm().ChangeMapScene("Floor2", {2, 3, 0}, {-1, 0});
    bool leftPlay = false;
    ASSERT_TRUE(RunUntil([&] {
        if (::Run(world()).game.gameState != GameState::play) leftPlay = true;
        return !SwitchRunning();
    }));
    EXPECT_FALSE(leftPlay);
    EXPECT_EQ(::Run(world()).scenes.lastSceneName, "Floor1");
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
    EXPECT_EQ(CallNames(), (std::vector<std::string>{
                               "event.BeforeUnloadNowScene", "Persistent.BeforeChangeMap", "Floor1.BeforeChangeMap",
                               "Floor1.Disable", "Floor2.GetComponent", "Floor2.Enable", "event.AfterLoadNewScene",
                               "Persistent.AfterChangeMap", "Floor2.AfterChangeMap"}));
    EXPECT_TRUE(EventsInOrder({"fade 1 end", "broadcast BeforeChangeMap begin", "broadcast BeforeChangeMap end",
                               "scene-unload Floor1", "scene-load Floor2", "active-scene Floor2",
                               "broadcast AfterChangeMap begin", "broadcast AfterChangeMap end", "fade 0 end"}));
    // The after-fade step of a portal does nothing: no state change, no talk, no music.
    for (const auto& e : TraceEvents()) {
        EXPECT_NE(e.rfind("state ", 0), 0u) << e;
        EXPECT_NE(e.rfind("talk ", 0), 0u) << e;
    }
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "velun_play");
}

TEST_F(SceneSwitchTest, ASwitchToTheFloorAlreadyActiveKeepsItLoaded) {
    TraceCapture trace;
    ToFloor1InPlay();
    ClearRecords();

    gm().ChangeMapScene("Floor1", {0, 0, 0}, {0, -1});
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(CountEvents("scene-unload Floor1"), 0);
    EXPECT_EQ(CountEvents("scene-load Floor1"), 0);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    // The same floor objects hear both broadcasts; none is created again.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"event.BeforeUnloadNowScene", "Persistent.BeforeChangeMap",
                                                     "Floor1.BeforeChangeMap", "event.AfterLoadNewScene",
                                                     "Persistent.AfterChangeMap", "Floor1.AfterChangeMap"}));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
}

// --- a switch that fails half-way ---

struct ThrowingSceneEvent {
    void BeforeUnload() { throw std::runtime_error("a broken room"); }
};

TEST_F(SceneSwitchTest, AThrowUnderTheCoverEndsTheRunWithAFatalError) {
    ToFloor1InPlay();
    ThrowingSceneEvent thrower;
    ::Events(world()).Event_BeforeUnloadNowScene.Subscribe(GameEvent<>::Bind<&ThrowingSceneEvent::BeforeUnload>(&thrower));
    gm().ChangeMapScene("Floor2", {}, {1, 0});
    // The screen stays covered with nothing left to uncover it: the run must not go on as a
    // working game.
    ASSERT_TRUE(RunUntil([&] { return !world().fatalError().empty(); }, 600)) << "the failed switch went unreported";
    ::Events(world()).Event_BeforeUnloadNowScene.Unsubscribe(GameEvent<>::Bind<&ThrowingSceneEvent::BeforeUnload>(&thrower));
    EXPECT_NE(world().fatalError().find("sequence '_FadeAndSwitchScenes' of /SceneControllerManager failed: a broken room"),
              std::string::npos)
        << world().fatalError();
}

// --- a second request while a switch runs ---

struct SecondRequestCase {
    const char* name;
    const char* when;  ///< the trace event after which the second request comes ("" : at once)
};

void PrintTo(const SecondRequestCase& c, std::ostream* os) { *os << c.name; }

class SecondSwitchTest : public SceneSwitchTest, public ::testing::WithParamInterface<SecondRequestCase> {};

TEST_P(SecondSwitchTest, IsRefusedAndTheFirstEndsAtItsOwnTarget) {
    TraceCapture trace;
    ToFloor1InPlay();
    ClearRecords();

    gm().ChangeMapScene("Floor2", {}, {1, 0});
    bool asked = false;
    auto askOnce = [&] {
        if (asked) return;
        asked = true;
        world().Single<SceneControllerManager>()->FadeAndSwitchScenes("MainMenu");
    };
    if (std::string(GetParam().when).empty()) askOnce();
    ASSERT_TRUE(RunUntil([&] {
        if (!asked && IndexOfEvent(GetParam().when) >= 0) askOnce();
        return asked && !SwitchRunning();
    }));
    EXPECT_EQ(CountEvents("switch-refused MainMenu"), 1);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
    EXPECT_EQ(world().FindScene("MainMenu"), nullptr);
    EXPECT_EQ(CountEvents("scene-load Floor2"), 1);
    EXPECT_EQ(CountEvents("broadcast BeforeChangeMap begin"), 1);
    EXPECT_EQ(CountEvents("broadcast AfterChangeMap begin"), 1);
    EXPECT_EQ(CountEvents("fade 0 end"), 1);
    EXPECT_FALSE(::Run(world()).fade.isFading);
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondSwitchTest,
                         ::testing::Values(SecondRequestCase{"AtOnce", ""}, SecondRequestCase{"WhileBlack", "fade 1 end"},
                                           SecondRequestCase{"AfterTheLoad", "scene-load Floor2"},
                                           SecondRequestCase{"DuringTheFadeIn", "fade 0 begin"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the game manager's requests while a switch runs ---

struct RequestCase {
    const char* name;
    void (*request)(GameManager&);
    const char* refusedTarget;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class RequestDuringSwitchTest : public SceneSwitchTest, public ::testing::WithParamInterface<RequestCase> {};

// A refused request must not leave its state change behind: the game would sit in `ending`
// on a floor, or count an ending it never showed.
TEST_P(RequestDuringSwitchTest, ChangesNothingAndRecordsNothing) {
    TraceCapture trace;
    ToFloor1InPlay();
    ClearRecords();

    gm().ChangeMapScene("Floor2", {1, 2, 0}, {1, 0});
    ASSERT_TRUE(RunUntil([&] { return IndexOfEvent("fade 1 end") >= 0; }));
    GetParam().request(gm());

    EXPECT_EQ(CountEvents(std::string("switch-refused ") + GetParam().refusedTarget), 1);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_FALSE(::Run(world()).game.lose);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_FALSE(std::filesystem::exists(data.File("savedEndings.txt")));
    EXPECT_EQ(::Run(world()).game.toPos_newScene, (tf::Vector3{1, 2, 0}));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestDuringSwitchTest,
    ::testing::Values(RequestCase{"Restart", [](GameManager& g) { g.Restart(); }, "Floor1"},
                      RequestCase{"ExitGame", [](GameManager& g) { g.ExitGame(); }, "MainMenu"},
                      RequestCase{"GoEnding", [](GameManager& g) { g.GoEnding(3); }, "MainMenu"},
                      RequestCase{"TimeOver", [](GameManager& g) { g.DoWhile_TimeOver(); }, "MainMenu"},
                      RequestCase{"Portal", [](GameManager& g) { g.ChangeMapScene("Floor1", {5, 5, 0}, {0, 1}); }, "Floor1"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- requests while a new run's opening talk holds the switch's last step ---

class OpeningTalkTest : public SceneSwitchTest {
protected:
    /// A new run from the menu, up to the moment its narration talk is being told.
    void StartRunAndHoldTheOpeningTalk() {
        gm().Restart();
        ASSERT_TRUE(RunUntil([&] { return IndexOfEvent("talk black_start") >= 0; }));
        ::Run(world()).talk.isTalking = true;  // what the talk box reports while it tells the talk
        Frames(5);
        ASSERT_EQ(::Run(world()).game.gameState, GameState::play);
        ASSERT_FALSE(::Run(world()).fade.isFading) << "the run is on screen and can end or take a portal";
    }
};

TEST_F(OpeningTalkTest, ARunEndedDuringTheOpeningTalkStillGoesToTheMenu) {
    TraceCapture trace;
    StartRunAndHoldTheOpeningTalk();
    if (HasFatalFailure()) return;

    ::Run(world()).game.lose = true;
    gm().GoEnding(1);
    EXPECT_EQ(CountEvents("switch-refused MainMenu"), 0);
    ASSERT_TRUE(RunUntil([&] { return !Switching(); }));
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "MainMenu");
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::endingShow);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);

    // The talk ends (the ExitGame broadcast stops it); the run it opened is over, so its
    // first talk and its music do not follow.
    ::Run(world()).talk.isTalking = false;
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(CountEvents("talk ro_m_start"), 0);
    EXPECT_NE(world().Single<BGM>()->MusicClip(), "velun_play");
}

TEST_F(OpeningTalkTest, APortalTakenDuringTheOpeningTalkSwitchesAndTheRunStillOpens) {
    TraceCapture trace;
    StartRunAndHoldTheOpeningTalk();
    if (HasFatalFailure()) return;

    gm().ChangeMapScene("Floor2", {}, {1, 0});
    EXPECT_EQ(CountEvents("switch-refused Floor2"), 0);
    ASSERT_TRUE(RunUntil([&] { return SceneControllerManager::GetNowSceneName(world()) == "Floor2" && !::Run(world()).fade.isFading; }));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);

    ::Run(world()).talk.isTalking = false;
    ASSERT_TRUE(RunUntil([&] { return IndexOfEvent("talk ro_m_start") >= 0; }, 10));
    EXPECT_EQ(CountEvents("talk ro_m_start"), 1);
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "velun_play");
}

}  // namespace
}  // namespace game_test

// A floor whose data file is broken: the switch to it logs the error, makes no other scene
// the active one, and leaves the world a fatal data error the application ends on.
namespace game_test {
namespace {

class BrokenSceneTest : public GameTest {
protected:
    /// The fixture scenes with Floor1.json cut off in the middle of an object.
    void SetUp() override {
        GameTest::SetUp();
        for (const auto& e : std::filesystem::directory_iterator(TWOFLOORS_GAME_TEST_SCENES_DIR))
            std::filesystem::copy_file(e.path(), scenes.path() / e.path().filename());
        scenes.Write("Floor1.json", "{ \"objects\": [ { \"name\": \"CameraArea\" ");
        tf::WorldConfig config = FixtureConfig(data.path());
        config.scenesDir = scenes.path().string();
        MakeWorld(config);
        StartUp();
    }
    TempFolder scenes;
};

TEST_F(BrokenSceneTest, ANewRunOnABrokenFloorLeavesAFatalErrorAndNoStandInActiveScene) {
    TraceCapture trace;
    world().Single<GameManager>()->Restart();
    ASSERT_TRUE(RunUntil([&] { return !world().fatalError().empty(); }));
    EXPECT_NE(world().fatalError().find("Floor1.json"), std::string::npos) << world().fatalError();
    EXPECT_EQ(world().FindScene("Floor1"), nullptr);
    // The persistent scene, which the engine falls back on when the menu goes, is never made
    // the active scene by the switch as if it were the floor.
    EXPECT_EQ(CountEvents("active-scene Persistent"), 0);
    EXPECT_NE(::Run(world()).game.gameState, GameState::play);
}

TEST_F(BrokenSceneTest, ABrokenSceneLoadedOutsideTheSwitchIsFatalToo) {
    EXPECT_TRUE(world().fatalError().empty());
    const tf::AsyncOperation load = world().LoadSceneAsync("Floor1");
    Frames(1);
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_NE(world().fatalError().find("Floor1.json"), std::string::npos);
    // An unload of a scene that is not there is a flow mistake, not broken data.
    MakeFixtureWorld();
    world().UnloadSceneAsync("Floor2");
    Frames(1);
    EXPECT_TRUE(world().fatalError().empty());
}

}  // namespace
}  // namespace game_test
