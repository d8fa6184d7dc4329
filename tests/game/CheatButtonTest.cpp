// The cheat button on the profile bar: its release, not its press, turns cheat mode on.
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "ProfileBarTestSupport.h"

namespace game_test {
namespace {

TEST_F(ProfileBarTest, TouchingTheCheatButtonTurnsCheatModeOn) {
    Kept(world()).saves.times_end = Kept(world()).settings.times_end;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_TRUE(bar->btn_cheat->activeInHierarchy());
    TraceCapture trace;
    const tf::Vector2 button{1916 - 52, 1080 - 4 - 136 - 8 - 52};  // below the bar's right end
    Down(button);
    EXPECT_FALSE(::Run(world()).game.isCheat) << "only the release acts";
    Up(button);
    EXPECT_TRUE(::Run(world()).game.isCheat);
    EXPECT_EQ(world().Single<TimeManager>()->Text_countDown->text, "∞");
    EXPECT_EQ(CountEvents("cheat"), 1);
    EXPECT_EQ(CountEvents("se yes"), 1);
}

}  // namespace
}  // namespace game_test
