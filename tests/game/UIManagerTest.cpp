// The menu pages' switcher on the game's own menu scene: the page chosen after a load by the game
// state, one page object active at a time, a page change behind a fade, and a value outside the
// pages.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/UIManager.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

// One row of the table: the game state set before the menu initialises, and the page expected to
// open. The name becomes the test's suffix, so it must be unique and hold only letters and digits.
struct FirstPageCase {
    const char* name;
    GameState state;
    UIPage page;
};

class PagesFirstPageTest : public PagesTest, public ::testing::WithParamInterface<FirstPageCase> {};

TEST_P(PagesFirstPageTest, TheMenuOpensOnThePageOfTheStateWithOnlyThatPageActive) {
    const FirstPageCase& c = GetParam();
    TraceCapture trace;
    ::Run(world()).game.gameState = c.state;
    ::Run(world()).ui.nowPlayerRankIndex = 3;
    // The state and the rank index are set before this, because the initialisation reads the one
    // and clears the other; the index starts at 3 so that the clearing can be seen. It runs as a
    // named sequence, and the wait ends when that name is no longer running.
    ui->StartSequence("init", ui->_Initialize());
    ASSERT_TRUE(RunUntil([this] { return !ui->IsSequenceRunning("init"); }));

    EXPECT_EQ(ui->nowPage, c.page);
    EXPECT_EQ(ActivePages(), std::vector<std::string>{std::string(ToText(c.page))});
    EXPECT_EQ(::Run(world()).ui.nowPlayerRankIndex, 0) << "the ranking highlight is cleared";
    EXPECT_EQ(IndexOfEvent("fade 1 begin"), -1) << "no fade of its own: the scene switch fades in";
    // The ending page's CG event must come exactly once when that page opens, and not at all for
    // the main page.
    EXPECT_EQ(CountEvents("ending-page CG"), c.page == UIPage::endingShow ? 1 : 0);
}

// Only mainMenu and exitGame lead to the main page; the other states listed, play and newGame
// included, open the ending page.
INSTANTIATE_TEST_SUITE_P(States, PagesFirstPageTest,
                         ::testing::Values(FirstPageCase{"MainMenu", GameState::mainMenu, UIPage::mainMenu},
                                           FirstPageCase{"ExitGame", GameState::exitGame, UIPage::mainMenu},
                                           FirstPageCase{"Ending", GameState::ending, UIPage::endingShow},
                                           FirstPageCase{"Score", GameState::score, UIPage::endingShow},
                                           FirstPageCase{"Gallery", GameState::gallery, UIPage::endingShow},
                                           FirstPageCase{"Play", GameState::play, UIPage::endingShow},
                                           FirstPageCase{"NewGame", GameState::newGame, UIPage::endingShow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesMenuTest, APageChangeBehindAFadeShowsOnePageAndBuildsItBeforeTheScreenClears) {
    // Another track is started first, so that the change back to the menu music shows up in the
    // trace. It plays before the capture begins and so leaves no event of its own there.
    world().Single<BGM>()->PlayMusic(BGMid::velun_win);
    TraceCapture trace;
    ui->ChangePageWithFade(UIPage::gallery);
    ASSERT_TRUE(ReachPage(UIPage::gallery));
    EXPECT_EQ(ActivePages(), std::vector<std::string>{"gallery"});
    // The page and its music must fall between the end of fade 1, which covers the screen, and the
    // start of fade 0, which clears it.
    EXPECT_TRUE(EventsInOrder({"fade 1 begin", "fade 1 end", "page gallery", "music velun_menu", "fade 0 begin", "fade 0 end"}));
}

// The cast gives a number that matches no page. The result is an empty list, so the page shown
// before is switched off as well and does not stay up.
TEST_F(PagesMenuTest, AValueOutsideThePagesShowsNoPage) {
    Open(static_cast<UIPage>(9));
    EXPECT_EQ(ActivePages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game_test
