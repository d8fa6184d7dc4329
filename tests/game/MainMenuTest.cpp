// The main page on the game's own menu scene: its personal and arcade builds, and what it ends
// of the run left behind.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

// Opens the main page under different saved and run states and checks what it shows and what it
// resets. The pictures are compared as a list of sprite paths in page order, colour or black.
// State is written straight into the world, and the page is then opened again, since opening is
// what applies it.
TEST_F(PagesMenuTest, ThePersonalMainPageColoursTheBestRunsTeamAndHidesTheRanking) {
    const std::vector<std::string> onlyRo = {"Sprites/CGs/ro_m_color", "Sprites/CGs/va_m_black", "Sprites/CGs/ro_s_black",
                                             "Sprites/CGs/va_s_black", "Sprites/CGs/ro_gb_black", "Sprites/CGs/va_gb_black",
                                             "Sprites/CGs/ro_b_black", "Sprites/CGs/va_b_black"};
    EXPECT_EQ(Pictures(), onlyRo) << "no best run yet: ro_m alone";
    EXPECT_FALSE(RankingShown());

    Kept(world()).saves.saveData.charas.Add("va_s");
    Kept(world()).saves.saveData.charas.Add("va_b");
    Open(UIPage::mainMenu);
    std::vector<std::string> expected = onlyRo;
    // The list runs in ro and va pairs, so index 3 is va_s and index 7 is va_b; ro_m keeps its
    // colour although it was not added.
    expected[3] = "Sprites/CGs/va_s_color";
    expected[7] = "Sprites/CGs/va_b_color";
    EXPECT_EQ(Pictures(), expected);
}

TEST_F(PagesMenuTest, TheArcadeMainPageShowsEveryoneInColourAndTheRankingButton) {
    Kept(world()).game.isArcade = true;
    Open(UIPage::mainMenu);
    // The last six characters are the "_color" ending.
    for (const std::string& s : Pictures()) EXPECT_EQ(s.substr(s.size() - 6), "_color") << s;
    EXPECT_TRUE(RankingShown());
}

TEST_F(PagesMenuTest, TheMainPageEndsWhatTheRunLeftBehind) {
    ::Run(world()).game.gameState = GameState::ending;
    ::Run(world()).game.isCheat = true;
    ::Run(world()).game.lose = true;
    Open(UIPage::mainMenu);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "velun_menu");
}

}  // namespace
}  // namespace game_test
