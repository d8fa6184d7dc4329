// The menu's push button on the game's own menu: the sprites it shows raised and pressed, the
// confirm sound on a press, and what a release does by the button's kind.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/UIManager.h"
#include "MenuButtonTestSupport.h"

namespace game_test {
namespace {

TEST_F(ButtonTest, APressShowsThePressedSpriteAndPlaysTheConfirmSoundTheReleaseRaisesIt) {
    Button& start = MenuButton("btn_start");
    EXPECT_EQ(SpriteOf(start), "Sprites/UI/button");
    TraceCapture trace;
    start.OnPointerDown({});
    EXPECT_EQ(SpriteOf(start), "Sprites/UI/button_pressed");
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "yes");
    start.OnPointerUp({});
    EXPECT_EQ(SpriteOf(start), "Sprites/UI/button");
}

TEST_F(ButtonTest, StartNewGameBeginsARunOnTheFirstFloor) {
    MenuButton("btn_start").OnPointerUp({});
    EXPECT_EQ(::Run(world()).game.gameState, GameState::newGame);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor1");
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
}

TEST_F(ButtonTest, TheGalleryButtonEntersTheGalleryStateAndOpensItsPageBehindAFade) {
    TraceCapture trace;
    MenuButton("btn_gallery").OnPointerUp({});
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery) << "set before the page opens";
    ASSERT_TRUE(RunUntil([&] { return world().Single<UIManager>()->nowPage == UIPage::gallery && !::Run(world()).fade.isFading; }));
    EXPECT_TRUE(EventsInOrder({"state gallery", "fade 1 begin", "page gallery", "fade 0 end"}));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
}

TEST_F(ButtonTest, EveryKindActsOnRelease) {
    // The same object, its kind changed: a kind is data, so each must do its own thing.
    Button& b = MenuButton("btn_start");
    b.btnType = ButtonType::exitGame;
    b.OnPointerUp({});
    EXPECT_EQ(::Run(world()).game.gameState, GameState::exitGame);
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu) << "the main page ends the left run";

    b.btnType = ButtonType::mainMenu;
    TraceCapture trace;
    b.OnPointerUp({});
    Frames(90);
    EXPECT_TRUE(EventsInOrder({"fade 1 begin", "page mainMenu", "fade 0 end"}));
}

}  // namespace
}  // namespace game_test
