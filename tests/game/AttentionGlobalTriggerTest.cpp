// The notice areas on the pop-up fixture: only the player in play and outside a fade opens the
// notice, a player placed inside during a fade gets it after the fade, and it opens once a run.
#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/AttentionGlobalTrigger.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "PopupTestSupport.h"

namespace game_test {
namespace {

// --- the notice areas ---

struct AreaCase {
    const char* name;
    std::string_view tag;
    GameState state;
    bool fading;
    bool opens;
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class PopupAreaTest : public PopupTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(PopupAreaTest, OnlyThePlayerInPlayOutsideAFadeOpensTheNotice) {
    const AreaCase& c = GetParam();
    ::Run(world()).game.gameState = c.state;
    ::Run(world()).fade.isFading = c.fading;
    EnterNotice("/NoticeAreaA", c.tag);
    EXPECT_EQ(AttentionGlobal::IsShown(world()), c.opens);
    EXPECT_EQ(::Run(world()).game.isExitTriggered, c.opens);
    EXPECT_EQ(world().time().timeScale, c.opens ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, PopupAreaTest,
    ::testing::Values(AreaCase{"Player", "Player", GameState::play, false, true},
                      AreaCase{"Follower", "Partner", GameState::play, false, false},
                      AreaCase{"Untagged", "Untagged", GameState::play, false, false},
                      AreaCase{"NewGame", "Player", GameState::newGame, false, false},
                      AreaCase{"MainMenu", "Player", GameState::mainMenu, false, false},
                      AreaCase{"Score", "Player", GameState::score, false, false},
                      // Paused, the fade would stand still with its cover over the notice.
                      AreaCase{"DuringAFade", "Player", GameState::play, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, APlayerPlacedInsideDuringAFadeGetsTheNoticeOnceTheFadeHasEnded) {
    ::Run(world()).fade.isFading = true;
    tf::GameObject* body = world().FindByPath("/Body");
    auto* area = world().FindByPath("/NoticeAreaA")->GetComponent<AttentionGlobalTrigger>();
    area->OnTriggerEnter({body, "Player"});
    area->OnTriggerStay({body, "Player"});
    EXPECT_FALSE(AttentionGlobal::IsShown(world()));
    ::Run(world()).fade.isFading = false;
    area->OnTriggerStay({body, "Player"});
    EXPECT_TRUE(AttentionGlobal::IsShown(world()));
}

TEST_F(PopupTest, TheNoticeOpensOncePerRunWhicheverAreaComesFirstAndAgainAfterANewGame) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    OpenNotice();
    PressCloseButton();
    ASSERT_TRUE(RunUntil([&] { return notice->state() == FoldState::folded; }, 200));

    EnterNotice("/NoticeAreaA");
    EnterNotice("/NoticeAreaB");
    Frames(60);
    EXPECT_FALSE(AttentionGlobal::IsShown(world())) << "the run has had its notice";
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_EQ(CountEvents("notice open"), 1);

    world().Single<GameManager>()->Restart();  // a new game clears the mark (no switcher here)
    EXPECT_FALSE(::Run(world()).game.isExitTriggered);
    GameManager::SetGameState(world(), GameState::play);
    EnterNotice("/NoticeAreaB");
    EXPECT_TRUE(AttentionGlobal::IsShown(world()));
    EXPECT_EQ(CountEvents("notice open"), 2);
}

}  // namespace
}  // namespace game_test
