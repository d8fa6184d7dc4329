// A floor whose data file is broken: the switch to it logs the error, makes no other scene
// the active one, and leaves the world a fatal data error the application ends on.
#include <filesystem>

#include "Assets/Scripts/RunState.h"
#include "GameTestSupport.h"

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
