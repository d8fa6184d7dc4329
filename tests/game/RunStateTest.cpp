// The game's state belongs to its world: two worlds in one process, each with the game's own
// scenes, keep their runs, their managers, their participants and their saves apart.
#include <algorithm>

#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "FlowTestSupport.h"

namespace flow_test {
namespace {

bool InTheMenu(const tf::World& world) {
    return ::Run(world).scenes.lastSceneName == "MainMenu" && !SwitchRunning(world);
}

TEST(RunStateTest, TwoWorldsInOneProcessKeepTheirRunsApart) {
    GameWorld a, b;
    a.world->LoadScene("Persistent");
    b.world->LoadScene("Persistent");
    ASSERT_TRUE(a.RunUntil([&] { return InTheMenu(*a.world); }));
    ASSERT_TRUE(b.RunUntil([&] { return InTheMenu(*b.world); }));
    ASSERT_NE(a.world->Single<GameManager>(), b.world->Single<GameManager>());

    a.world->Single<GameManager>()->Restart();
    ASSERT_TRUE(a.RunUntil([&] { return ::Run(*a.world).game.gameState == GameState::play && !SwitchRunning(*a.world); }, 3000));
    ::Run(*a.world).player.list_charaIDinTeam.Add("va_m");
    ::Kept(*a.world).settings.time_all = 5;
    b.Frames(30);

    const RunState& run = ::Run(*b.world);
    EXPECT_EQ(run.game.gameState, GameState::mainMenu);
    EXPECT_EQ(run.scenes.lastSceneName, "MainMenu");
    EXPECT_EQ(std::vector<std::string>(run.player.list_charaIDinTeam.begin(), run.player.list_charaIDinTeam.end()),
              std::vector<std::string>{"ro_m"});
    EXPECT_FALSE(run.time.is_timeOn);
    EXPECT_EQ(::Kept(*b.world).settings.time_all, 99);
    EXPECT_NE(b.world->activeScene()->name(), "Floor1");
    ASSERT_NE(a.world->Single<Player>(), nullptr);
    EXPECT_NE(a.world->Single<Player>(), b.world->Single<Player>());

    // Each participant list holds only its own world's participants.
    for (const auto* p : ::Events(*b.world).initializableList)
        EXPECT_EQ(&p->world(), b.world.get());
    const auto& ofA = ::Events(*a.world).initializableList;
    EXPECT_NE(std::find(ofA.begin(), ofA.end(), a.world->Single<Player>()), ofA.end());
}

}  // namespace
}  // namespace flow_test
