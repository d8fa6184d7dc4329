// The scene flow on the game's own scenes, end to end: the first load, each situation of the
// switch table with its broadcasts, the floor's camera area after the load, the wait for the
// camera, and the music that follows.
#include <cmath>
#include <optional>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/VCamera.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

// The camera areas of the floor scenes (Assets/Scenes/Floor1.json, Floor2.json).
const tf::Bounds2D kFloor1Area{{2, 2}, {74, 52}};
// Both floors share the same corners, from (2, 2) to (74, 52), so a check of the confinement alone
// cannot tell them apart. The tests compare the active scene's name for that.
const tf::Bounds2D kFloor2Area{{2, 2}, {74, 52}};

// Starts every test on the menu with the first switch finished, in a world of its own, since gtest
// builds a new fixture object for each test. The helpers then walk to a starting situation by the
// same calls the game uses, so each one must run its switch to the end before the next request is
// made.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.world->LoadScene("Persistent");
        // Both halves are needed: the scene name shows that the menu has been reached, and the
        // second half holds on until the fade back in is over too.
        ASSERT_TRUE(g.RunUntil([&] { return ::Run(*g.world).scenes.lastSceneName == "MainMenu" && !SwitchRunning(*g.world); }))
            << "the first load never ended";
    }

    GameManager& gm() { return *g.world->Single<GameManager>(); }
    tf::VirtualCamera& rig() { return *g.world->Single<VCamera>()->virtualCamera; }
    tf::GameObject& player() { return *g.world->FindByPath("/Player"); }
    /// To the end of the switch; a new run from the menu tells its whole opening narration.
    bool Finish() { return g.RunUntil([&] { return !SwitchRunning(*g.world); }, 3000); }

    // A failed ASSERT in here returns from this helper only, not from the test that called it.
    // That is why the tests check HasFatalFailure() before they go on.
    void ToFloor1InPlay() {
        gm().Restart();
        ASSERT_TRUE(Finish());
        ASSERT_EQ(::Run(*g.world).game.gameState, GameState::play);
    }
    // Reaches Floor2 by a portal out of a fresh run, so the play state, the opening talk and the
    // play music are already behind it when a test begins.
    void ToFloor2InPlay() {
        ToFloor1InPlay();
        gm().ChangeMapScene("Floor2", {}, {0, 1});
        ASSERT_TRUE(Finish());
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(*g.world), "Floor2");
    }

    GameWorld g;
};

TEST(FirstLoadTest, LoadsTheMenuAndStartsItsMusicBehindBlackThenFadesIn) {
    GameWorld g;
    // The capture has to exist before the load, as the events checked below begin with the load
    // itself. This is also why the test builds its own world instead of using the fixture, whose
    // SetUp has already finished the first load.
    TraceCapture trace;
    g.world->LoadScene("Persistent");
    ASSERT_TRUE(g.RunUntil([&] { return ::Run(*g.world).scenes.lastSceneName == "MainMenu" && !SwitchRunning(*g.world); }));

    // The main page starts the menu music as it builds; the fade-in then finds it playing.
    EXPECT_TRUE(EventsInOrder({"state mainMenu", "scene-load MainMenu", "active-scene MainMenu", "page mainMenu",
                               "music velun_menu", "fade 0 begin", "fade 0 end"}));
    EXPECT_EQ(EventsWith("broadcast"), std::vector<std::string>{}) << "the first load runs no broadcast";
    const tf::SourceReport music = g.world->Single<BGM>()->audioSource_BGM->Report();
    EXPECT_EQ(music.clip, "velun_menu");
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.fadeIn, BGM::kTrackFadeIn) << "a track starts with a short fade-in";
    EXPECT_FALSE(g.world->Single<VCamera>()->virtualCamera->confiner().bounds().has_value())
        << "no load event at start: the menu is not confined";
}

// --- the switch table ---

enum class From { Menu, Floor1, Floor2 };
enum class Action { Restart, Portal, Won, Lost, Leave };

struct SwitchCase {
    const char* name;
    From from;
    Action action;
    std::vector<std::string> broadcasts;  ///< the broadcasts begun, in order
    const char* activeAfter;
    // False only where start and target are the same floor; then neither an unload nor a load may
    // appear in the trace.
    bool reloads;
    // True only for a run begun from the menu; a restart out of a floor goes without the panel.
    bool blackPanel;
    GameState stateAfter;
    // Empty means that the view must not be confined at all, as is expected on the menu.
    std::optional<tf::Bounds2D> confinedTo;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class RealScenesSwitchTest : public SceneFlowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RealScenesSwitchTest, RunsItsBroadcastsAndConfinesTheViewToWhereItArrives) {
    const SwitchCase& c = GetParam();
    if (c.from == From::Floor1) ToFloor1InPlay();
    if (c.from == From::Floor2) ToFloor2InPlay();
    if (HasFatalFailure()) return;
    // Captured only from here on, so that the way to the starting situation does not count.
    // Reaching Floor2, for example, loads Floor1 on the way, and a restart from there must still
    // show exactly one load of Floor1.
    TraceCapture trace;
    // Every way to a floor starts a run from the menu and so shows the panel; without this reset
    // the old value would pass for a result of the action.
    g.world->Single<TalkBox>()->blackTalkShown = false;
    const std::string before = SceneControllerManager::GetNowSceneName(*g.world);

    switch (c.action) {
        case Action::Restart: gm().Restart(); break;
        case Action::Portal: gm().ChangeMapScene("Floor2", {2, 3, 0}, {1, 0}); break;
        case Action::Won: gm().GoEnding(0); break;
        case Action::Lost:
            ::Run(*g.world).game.lose = true;
            gm().GoEnding(1);
            break;
        case Action::Leave: gm().ExitGame(); break;
    }
    ASSERT_TRUE(Finish());

    // Cuts the bare name out of each begin event: "broadcast ExitGame begin" has 24 characters,
    // less 10 in front and 6 behind leaves the 8 of "ExitGame".
    std::vector<std::string> begun;
    for (const auto& e : EventsWith("broadcast "))
        if (e.size() > 6 && e.compare(e.size() - 6, 6, " begin") == 0) begun.push_back(e.substr(10, e.size() - 16));
    EXPECT_EQ(begun, c.broadcasts);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(*g.world), c.activeAfter);
    EXPECT_EQ(CountEvents("scene-unload " + before), c.reloads ? 1 : 0);
    EXPECT_EQ(CountEvents("scene-load " + std::string(c.activeAfter)), c.reloads ? 1 : 0);
    EXPECT_EQ(g.world->Single<TalkBox>()->blackTalkShown, c.blackPanel);
    EXPECT_EQ(CountEvents("talk black_start"), c.blackPanel ? 1 : 0);
    EXPECT_EQ(::Run(*g.world).game.gameState, c.stateAfter);
    EXPECT_EQ(rig().confiner().bounds(), c.confinedTo);
    EXPECT_FALSE(::Run(*g.world).fade.isFading);

    // Every step in its place: black first, the load between the broadcasts, the camera
    // area set before the fade back in.
    std::vector<std::string> order{"fade 1 end"};
    if (c.reloads) {
        order.push_back("scene-unload " + before);
        order.push_back("scene-load " + std::string(c.activeAfter));
    }
    // Won and lost runs end in different states, score and ending, but both open the same
    // endingShow page.
    if (std::string(c.activeAfter) == "MainMenu") order.push_back("page " + std::string(c.stateAfter == GameState::mainMenu ? "mainMenu" : "endingShow"));
    // Only the broadcasts that follow the load belong in this chain. A portal gives: fade 1 end,
    // scene-unload Floor1, scene-load Floor2, broadcast AfterChangeMap end, fade 0 begin, fade 0
    // end.
    for (const auto& b : c.broadcasts)
        if (b == "Restart" || b == "AfterChangeMap") order.push_back("broadcast " + b + " end");
    order.push_back("fade 0 begin");
    order.push_back("fade 0 end");
    EXPECT_TRUE(EventsInOrder(order));
    // These two address the scene being left, so they must be over after the screen is black and
    // before that scene is unloaded.
    for (const auto& b : c.broadcasts)
        if (b == "BeforeChangeMap" || b == "ExitGame") {
            EXPECT_TRUE(EventsInOrder({"fade 1 end", "broadcast " + b + " end", c.reloads ? "scene-unload " + before : "fade 0 begin"}));
        }
    if (c.action == Action::Restart) {
        // The play music follows the opening talk; a run restarted in play keeps it going.
        EXPECT_TRUE(EventsInOrder({"fade 0 end", "state play", "talk ro_m_start"}));
        EXPECT_EQ(CountEvents("music velun_play"), c.from == From::Menu ? 1 : 0);
        EXPECT_EQ(g.world->Single<BGM>()->audioSource_BGM->Report().clip, "velun_play");
        EXPECT_TRUE(g.world->Single<BGM>()->audioSource_BGM->isPlaying());
    }
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Situations, RealScenesSwitchTest,
    ::testing::Values(
        SwitchCase{"NewRunFromMenu", From::Menu, Action::Restart, {"Restart"}, "Floor1", true, true, GameState::play, kFloor1Area},
        SwitchCase{"NewRunFromFloor2", From::Floor2, Action::Restart, {"Restart"}, "Floor1", true, false, GameState::play,
                   kFloor1Area},
        SwitchCase{"NewRunFromFloor1", From::Floor1, Action::Restart, {"Restart"}, "Floor1", false, false, GameState::play,
                   kFloor1Area},
        SwitchCase{"PortalBetweenFloors", From::Floor1, Action::Portal, {"BeforeChangeMap", "AfterChangeMap"}, "Floor2",
                   true, false, GameState::play, kFloor2Area},
        SwitchCase{"RunWon", From::Floor2, Action::Won, {"ExitGame"}, "MainMenu", true, false, GameState::score, std::nullopt},
        SwitchCase{"RunLost", From::Floor1, Action::Lost, {"ExitGame"}, "MainMenu", true, false, GameState::ending,
                   std::nullopt},
        SwitchCase{"RunLeft", From::Floor2, Action::Leave, {"ExitGame"}, "MainMenu", true, false, GameState::mainMenu,
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the wait for the camera ---

TEST_F(SceneFlowTest, TheFadeInWaitsUntilTheRigHasCaughtUpWithAPlayerPlacedFarAway) {
    ToFloor1InPlay();
    if (HasFatalFailure()) return;
    TraceCapture trace;
    gm().ChangeMapScene("Floor2", {72, 3, 0}, {1, 0});
    // The player places itself at the entry point once the floor is there.
    ASSERT_TRUE(g.RunUntil([&] { return IndexOfEvent("scene-load Floor2") >= 0; }));
    // Reads back the entry point given to ChangeMapScene, (72, 3, 0), so this also relies on the
    // request having stored it. The jump comes while the screen is still black, which leaves the
    // rig a long way to travel before the fade-in.
    player().SetPosition(::Run(*g.world).game.toPos_newScene);

    auto distance = [&] { return std::sqrt((rig().gameObject().position() - rig().SettledPosition()).SqrMagnitude()); };
    // -1 stands for "not seen yet", so each frame number and distance is taken once, when its
    // event is first found.
    long loadsEnd = -1, fadeInBegins = -1;
    float distanceAtLoadEnd = 0, distanceAtFadeIn = 0;
    ASSERT_TRUE(g.RunUntil([&] {
        if (loadsEnd < 0 && IndexOfEvent("broadcast AfterChangeMap end") >= 0) {
            loadsEnd = g.frame();
            distanceAtLoadEnd = distance();
        }
        if (fadeInBegins < 0 && IndexOfEvent("fade 0 begin") >= 0) {
            fadeInBegins = g.frame();
            distanceAtFadeIn = distance();
        }
        return !SwitchRunning(*g.world);
    }));
    // The limit is about 3.16 units, a squared distance of 10. The rig must be outside it when the
    // last broadcast ends and inside it when the fade-in begins.
    EXPECT_GT(distanceAtLoadEnd, std::sqrt(10.0f)) << "the rig needs some frames to get there";
    EXPECT_LT(distanceAtFadeIn, std::sqrt(10.0f));
    // A fade-in that did not wait would begin at or just after the broadcast's end and give a
    // difference near 0.
    EXPECT_GT(fadeInBegins - loadsEnd, 5);
    EXPECT_TRUE(g.world->Single<VCamera>()->CameraReady());
}

// The player stands one unit inside the area's upper right corner at (74, 52), where a view
// centred on it would reach past the edge. The rig must still arrive, or the wait before the
// fade-in would not end.
TEST_F(SceneFlowTest, APlayerInTheAreasCornerIsReachedWhileTheViewStaysInside) {
    ToFloor1InPlay();
    if (HasFatalFailure()) return;
    gm().ChangeMapScene("Floor2", {73, 51, 0}, {1, 0});
    ASSERT_TRUE(g.RunUntil([&] { return SceneControllerManager::GetNowSceneName(*g.world) == "Floor2"; }));
    player().SetPosition(::Run(*g.world).game.toPos_newScene);
    ASSERT_TRUE(Finish()) << "the switch must not stay black when the view is held at the edge";

    // Checks the rig's own position, at depth -10, which may come near the player even though the
    // view shown is held back.
    EXPECT_LT((rig().gameObject().position() - tf::Vector3{73, 51, -10}).SqrMagnitude(), 10);
    const tf::WorldView view = rig().CurrentView();
    const float halfWidth = view.orthoSize * rig().aspect;
    // The view's centre stops half a view short of each edge, orthoSize being half its height.
    // With an orthoSize of 5 and an aspect of 2, the centre would be at (64, 47).
    EXPECT_NEAR(view.center.x, kFloor2Area.max.x - halfWidth, 1e-4);
    EXPECT_NEAR(view.center.y, kFloor2Area.max.y - view.orthoSize, 1e-4);
}

}  // namespace
}  // namespace flow_test
