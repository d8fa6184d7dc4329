// The main page on the game's own menu scene: its personal and arcade builds, and what it ends
// of the run left behind.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

TEST_F(PagesMenuTest, ThePersonalMainPageColoursTheBestRunsTeamAndHidesTheRanking) {
    const std::vector<std::string> onlyRo = {"Sprites/CGs/ro_m_color", "Sprites/CGs/va_m_black", "Sprites/CGs/ro_s_black",
                                             "Sprites/CGs/va_s_black", "Sprites/CGs/ro_gb_black", "Sprites/CGs/va_gb_black",
                                             "Sprites/CGs/ro_b_black", "Sprites/CGs/va_b_black"};
    EXPECT_EQ(Pictures(), onlyRo) << "no best run yet: ro_m alone";
    EXPECT_FALSE(RankingShown());

    SaveManager::saveData.charas.Add("va_s");
    SaveManager::saveData.charas.Add("va_b");
    Open(UIPage::mainMenu);
    std::vector<std::string> expected = onlyRo;
    expected[3] = "Sprites/CGs/va_s_color";
    expected[7] = "Sprites/CGs/va_b_color";
    EXPECT_EQ(Pictures(), expected);
}

TEST_F(PagesMenuTest, TheArcadeMainPageShowsEveryoneInColourAndTheRankingButton) {
    GameManager::isArcade = true;
    Open(UIPage::mainMenu);
    for (const std::string& s : Pictures()) EXPECT_EQ(s.substr(s.size() - 6), "_color") << s;
    EXPECT_TRUE(RankingShown());
}

TEST_F(PagesMenuTest, TheMainPageEndsWhatTheRunLeftBehind) {
    GameManager::gameState = GameState::ending;
    GameManager::isCheat = true;
    GameManager::lose = true;
    Open(UIPage::mainMenu);
    EXPECT_EQ(GameManager::gameState, GameState::mainMenu);
    EXPECT_FALSE(GameManager::isCheat);
    EXPECT_FALSE(GameManager::lose);
    EXPECT_EQ(BGM::Instance->MusicClip(), "velun_menu");
}

}  // namespace
}  // namespace game_test
