#pragma once
// The game's own scenes started up to the menu, with a new run from it and rides between the
// floors; the tests send the contacts themselves, as the physics step would.
#include <string>

#include "Assets/Scripts/TalkBox.h"
#include "GameTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {

class MapContentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeWorld(RealScenesConfig(data.path()));
        StartUp();
    }
    /// A new run from the menu, the narration skipped, up to the end of its switch.
    void StartRun() {
        world().Single<GameManager>()->Restart();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).talk.hash_haveTalkedID.contains("black_start"); }, 900));
        world().Single<TalkBox>()->Btn_SkipBlackTalk();
        ASSERT_TRUE(FinishSwitch());
        ASSERT_EQ(::Run(world()).game.gameState, GameState::play);
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    }
    tf::GameObject& At(const std::string& path) {
        tf::GameObject* o = world().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// The body of `who` ("Player" or "Partner") walks into the object at `path`.
    void Touch(const std::string& path, const std::string& who = "Player") {
        tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, At(path), At("/" + who));
    }
    /// Rides the elevator of the floor shown to `floor`, to the end of the switch.
    void Ride(const std::string& floor) {
        Touch("/Elevator");
        ASSERT_TRUE(RunUntil([&] { return !SwitchRunning(); }, 900));
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), floor);
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
};

}  // namespace game_test
