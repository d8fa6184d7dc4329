// The menu pages on the game's own menu scene: the page chosen after a load by the game state,
// one page object active at a time, and the main page's personal and arcade builds.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

// Checks which menu page is shown and what building it sets up. One group puts a game state in
// place and runs the menu's start sequence again, then compares the page, the active page object
// and the traced events. The other changes pages with or without a fade and reads back the picture
// sprites, the ranking button, the run state and the music. Page contents are set when a page is
// built, so a test that alters the saves or the version opens the page again before it looks.
struct FirstPageCase {
    const char* name;
    GameState state;
    UIPage page;
};

// PagesTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class PagesFirstPageTest : public PagesTest, public ::testing::WithParamInterface<FirstPageCase> {};

TEST_P(PagesFirstPageTest, TheMenuOpensOnThePageOfTheStateWithOnlyThatPageActive) {
    const FirstPageCase& c = GetParam();
    TraceCapture trace;
    ::Run(world()).game.gameState = c.state;
    ::Run(world()).ui.nowPlayerRankIndex = 3;
    // SetUp has already started the menu once, so the sequence is run again by hand under the name
    // that the wait below looks for. The state has to be in place before this, as it decides the
    // page.
    ui->StartSequence("init", ui->_Initialize());
    ASSERT_TRUE(RunUntil([this] { return !ui->IsSequenceRunning("init"); }));

    EXPECT_EQ(ui->nowPage, c.page);
    // The text of a page value is also the name of its object, which lets the enum be compared
    // with the active objects.
    EXPECT_EQ(ActivePages(), std::vector<std::string>{std::string(ToText(c.page))});
    EXPECT_EQ(::Run(world()).ui.nowPlayerRankIndex, 0) << "the ranking highlight is cleared";
    EXPECT_EQ(IndexOfEvent("fade 1 begin"), -1) << "no fade of its own: the scene switch fades in";
    EXPECT_EQ(CountEvents("ending-page CG"), c.page == UIPage::endingShow ? 1 : 0);
}

// Only mainMenu and exitGame lead to the main page; the other five states, play and newGame among
// them, open endingShow. The lambda gives each case its readable test name.
INSTANTIATE_TEST_SUITE_P(States, PagesFirstPageTest,
                         ::testing::Values(FirstPageCase{"MainMenu", GameState::mainMenu, UIPage::mainMenu},
                                           FirstPageCase{"ExitGame", GameState::exitGame, UIPage::mainMenu},
                                           FirstPageCase{"Ending", GameState::ending, UIPage::endingShow},
                                           FirstPageCase{"Score", GameState::score, UIPage::endingShow},
                                           FirstPageCase{"Gallery", GameState::gallery, UIPage::endingShow},
                                           FirstPageCase{"Play", GameState::play, UIPage::endingShow},
                                           FirstPageCase{"NewGame", GameState::newGame, UIPage::endingShow}),
                         [](const auto& info) { return std::string(info.param.name); });

class PagesMenuTest : public PagesTest {
protected:
    // The sprites come in child order, and the tests below index into that order. The group must
    // have an image of its own, since begin() + 1 needs at least one element.
    std::vector<std::string> Pictures() {
        std::vector<std::string> out;
        for (const tf::Image* i : Find("/UIManager/mainMenu/imgs")->GetComponentsInChildren<tf::Image>()) out.push_back(i->sprite);
        return {out.begin() + 1, out.end()};  // the group's own image comes first
    }
    // Reads the button's own switch, whatever the state of its parents.
    bool RankingShown() { return Find("/UIManager/mainMenu/btn_ranking")->activeSelf(); }
};

TEST_F(PagesMenuTest, APageChangeBehindAFadeShowsOnePageAndBuildsItBeforeTheScreenClears) {
    // A different clip is started before the trace begins, so the "music velun_menu" event can
    // only come from the page change.
    world().Single<BGM>()->PlayMusic(BGMid::velun_win);
    TraceCapture trace;
    ui->ChangePageWithFade(UIPage::gallery);
    ASSERT_TRUE(ReachPage(UIPage::gallery));
    EXPECT_EQ(ActivePages(), std::vector<std::string>{"gallery"});
    // The page and its music must fall between the end of fade 1 and the start of fade 0, while
    // the screen is covered; otherwise the player would see the page being built.
    EXPECT_TRUE(EventsInOrder({"fade 1 begin", "fade 1 end", "page gallery", "music velun_menu", "fade 0 begin", "fade 0 end"}));
}

TEST_F(PagesMenuTest, AValueOutsideThePagesShowsNoPage) {
    // The empty list also shows that the main page, active until now, was switched off.
    Open(static_cast<UIPage>(9));
    EXPECT_EQ(ActivePages(), std::vector<std::string>{});
}

TEST_F(PagesMenuTest, ThePersonalMainPageColoursTheBestRunsTeamAndHidesTheRanking) {
    // The pictures go in pairs, ro before va, for m, s, gb and b. That puts va_s at index 3 and
    // va_b at index 7, the two entries replaced further down.
    const std::vector<std::string> onlyRo = {"Sprites/CGs/ro_m_color", "Sprites/CGs/va_m_black", "Sprites/CGs/ro_s_black",
                                             "Sprites/CGs/va_s_black", "Sprites/CGs/ro_gb_black", "Sprites/CGs/va_gb_black",
                                             "Sprites/CGs/ro_b_black", "Sprites/CGs/va_b_black"};
    EXPECT_EQ(Pictures(), onlyRo) << "no best run yet: ro_m alone";
    EXPECT_FALSE(RankingShown());

    // Adding to the saved team does not by itself repaint the pictures; opening the page again
    // does. ro_m stays coloured although only the two va characters are added.
    Kept(world()).saves.saveData.charas.Add("va_s");
    Kept(world()).saves.saveData.charas.Add("va_b");
    Open(UIPage::mainMenu);
    std::vector<std::string> expected = onlyRo;
    expected[3] = "Sprites/CGs/va_s_color";
    expected[7] = "Sprites/CGs/va_b_color";
    EXPECT_EQ(Pictures(), expected);
}

TEST_F(PagesMenuTest, TheArcadeMainPageShowsEveryoneInColourAndTheRankingButton) {
    Kept(world()).game.isArcade = true;
    Open(UIPage::mainMenu);
    // "_color" and "_black" both have six characters, so the last six tell the two kinds of
    // picture apart.
    for (const std::string& s : Pictures()) EXPECT_EQ(s.substr(s.size() - 6), "_color") << s;
    EXPECT_TRUE(RankingShown());
}

TEST_F(PagesMenuTest, TheMainPageEndsWhatTheRunLeftBehind) {
    ::Run(world()).game.gameState = GameState::ending;
    ::Run(world()).game.isCheat = true;
    ::Run(world()).game.lose = true;
    // Building the main page is what resets the run: nothing else happens between setting these
    // values and checking them.
    Open(UIPage::mainMenu);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
    EXPECT_EQ(world().Single<BGM>()->MusicClip(), "velun_menu");
}

}  // namespace
}  // namespace game_test
