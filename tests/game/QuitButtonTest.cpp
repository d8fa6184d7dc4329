// The main page's quit button: its press sounds, its release ends the application and touches
// nothing of a run, a dragged release does not.
#include "Assets/Scripts/QuitButton.h"
#include "MenuButtonTestSupport.h"

namespace game_test {
namespace {

TEST_F(ButtonTest, TheMainPagesQuitEndsTheApplicationOnRelease) {
    tf::GameObject* quit = world().FindByPath("/UIManager/mainMenu/btn_exit");
    ASSERT_NE(quit, nullptr);
    auto* button = quit->GetComponent<QuitButton>();
    ASSERT_NE(button, nullptr);
    button->OnPointerDown({});
    EXPECT_FALSE(world().quitRequested()) << "a press alone does not quit";
    button->OnPointerUp({});
    EXPECT_TRUE(world().quitRequested());
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu) << "nothing of a run is touched";
}

TEST_F(ButtonTest, TheQuitPressSoundsAndADraggedReleaseQuitsNothing) {
    auto* button = world().FindByPath("/UIManager/mainMenu/btn_exit")->GetComponent<QuitButton>();
    ASSERT_NE(button, nullptr);
    TraceCapture trace;
    button->OnPointerDown({});
    EXPECT_EQ(CountEvents("se yes"), 1);
    tf::PointerEvent slid{};
    slid.dragged = true;  // a thumb that slid off the button
    button->OnPointerUp(slid);
    EXPECT_FALSE(world().quitRequested());
}

}  // namespace
}  // namespace game_test
