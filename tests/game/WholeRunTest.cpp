// Whole runs on the game's own scenes, with physics: a run left alone ends when the countdown
// runs out, and in the arcade version a guard's three touches end it.
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "GameTestSupport.h"
#include "Platform/Physics/PhysicsSystem2D.h"

namespace game_test {
namespace {

class WholeRunTest : public RealFloorsTest {
protected:
    bool BackInTheMenu() const { return SceneControllerManager::GetNowSceneName(world()) == "MainMenu" && !SwitchRunning(); }
};

TEST_F(WholeRunTest, LeftAloneTheNarrationPlaysThenTheCountdownRunsOutWithEndingTwo) {
    TraceCapture trace;
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play; }, 600));
    // 99 ticks of 50 fixed steps after the opening talks: well within 150 s of frames.
    ASSERT_TRUE(RunUntil([&] { return IndexOfEvent("ending 2") >= 0 && BackInTheMenu(); }, 60 * 150));

    std::vector<std::string> expected{"state play", "talk black_start", "talk ro_m_start"};
    for (int left = 98; left >= 0; --left) expected.push_back("tick " + std::to_string(left));
    expected.insert(expected.end(), {"ending 2", "state ending", "scene-load MainMenu"});
    EXPECT_TRUE(EventsInOrder(expected));
    EXPECT_EQ(CountEvents("ending 2"), 1);
    EXPECT_EQ(IndexOfEvent("hurt 0"), -1) << "nobody came near the start room";
}

TEST_F(WholeRunTest, InTheArcadeVersionAGuardsThirdTouchEndsTheRunWithEndingOne) {
    Kept(world()).game.isArcade = true;
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play; }, 600));
    TraceCapture trace;
    // Stand in the corridor guard's way, wherever it walks, until the run ends.
    tf::GameObject* guard = world().FindByPath("/Enemies/CorridorGuard");
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        if (::Run(world()).game.gameState == GameState::play) world().Single<Player>()->gameObject().SetPosition(guard->position());
        return IndexOfEvent("ending 1") >= 0;
    }, 60 * 30));
    EXPECT_TRUE(EventsInOrder({"hurt 2", "hurt 1", "hurt 0", "ending 1", "state ending"}));
    ASSERT_TRUE(RunUntil([&] { return BackInTheMenu(); }));
}

}  // namespace
}  // namespace game_test
