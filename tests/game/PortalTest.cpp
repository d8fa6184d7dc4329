// The elevators on the game's own floors: outside play and during a fade they do nothing, in play
// they take the player to the other floor at the portal's place and facing.
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Portal.h"
#include "FloorContentsTestSupport.h"

namespace game_test {
namespace {

TEST_F(MapContentsTest, OutsidePlayTheExitAndTheElevatorDoNothing) {
    world().LoadScene("Floor1");
    TraceCapture trace;
    Touch("/Goal");
    Touch("/Elevator");
    Frames(3);
    EXPECT_EQ(IndexOfEvent("ending 3"), -1);
    EXPECT_EQ(CountEvents("portal Floor2"), 0);
    EXPECT_FALSE(Switching());
}

TEST_F(MapContentsTest, DuringAFadeTheElevatorDoesNothingInPlayItTakesThePlayerUp) {
    StartRun();
    TraceCapture trace;
    ::Run(world()).fade.isFading = true;
    Touch("/Elevator");
    Touch("/Elevator", "Partner");
    ::Run(world()).fade.isFading = false;
    Touch("/Elevator", "Partner");
    EXPECT_TRUE(TraceEvents().empty()) << TraceEvents().front();
    EXPECT_FALSE(Switching());

    const Portal* portal = At("/Elevator").GetComponent<Portal>();
    ASSERT_NE(portal, nullptr);
    ASSERT_EQ(portal->sceneName, SceneName::Floor2);
    const tf::Vector3 pos = portal->pos;  // the portal goes with its floor
    const tf::Vector2 drt = portal->drt;
    Touch("/Elevator");
    EXPECT_TRUE(Switching());
    ASSERT_TRUE(RunUntil([&] { return !SwitchRunning(); }, 900));
    EXPECT_TRUE(EventsInOrder({"portal Floor2", "se elevator", "scene-unload Floor1", "scene-load Floor2", "active-scene Floor2"}));
    EXPECT_EQ(CountEvents("portal Floor2"), 1);
    const tf::Vector3 at = world().Single<Player>()->gameObject().position();
    EXPECT_NEAR(at.x, pos.x, 1e-4);
    EXPECT_NEAR(at.y, pos.y, 1e-4);
    EXPECT_EQ(::Run(world()).player.drt_player, drt);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
}

}  // namespace
}  // namespace game_test
