// The score page's push buttons on the game's own menu, in the arcade version after a run: the
// confirm button checks the typed name (a refused one brings the warning), the warning's button
// closes it, and a good name is entered and opens the ranking.
#include <string>
#include <vector>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/ScoreButton.h"
#include "Assets/Scripts/ScoreShow.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

class ScoreButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        page = world().Single<UIManager>()->gameObject().GetComponent<ScoreShow>();
        ASSERT_NE(page, nullptr);
        // A run of ro_m and va_m in 50 s, ended in the arcade version.
        Kept(world()).game.isArcade = true;
        ::Run(world()).player.list_charaIDinTeam = TrackedList<std::string>{"ro_m", "va_m"};
        ::Run(world()).time.time_cost = 50;
        world().Single<UIManager>()->ChangePage(UIPage::scoreShow);
        ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePage"); }));
        for (ScoreButton* b : world().Single<UIManager>()->gameObject().GetComponentsInChildren<ScoreButton>(true)) buttons.push_back(b);
    }
    ScoreButton& Button(ScoreButtonAction action) {
        for (ScoreButton* b : buttons)
            if (b->action == action) return *b;
        ADD_FAILURE() << "no button " << ToText(action);
        return *buttons.front();
    }
    static void Press(ScoreButton& b) {
        b.OnPointerDown({});
        b.OnPointerUp({});
    }
    void TypeName(const std::string& name) { page->InputFieldBox->GetComponent<tf::InputField>()->SetText(name); }
    bool WarningShown() const { return page->obj_attention && page->obj_attention->activeSelf(); }

    ScoreShow* page = nullptr;
    std::vector<ScoreButton*> buttons;
};

TEST_F(ScoreButtonTest, ConfirmChecksTheNameTheWarningsButtonClosesItAndAGoodNameOpensTheRanking) {
    ASSERT_GE(buttons.size(), 2u);
    TraceCapture trace;
    TypeName("A_b");
    Press(Button(ScoreButtonAction::CheckPlayerIDAndSave));
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(CountEvents("name-refused illegal"), 1);
    EXPECT_EQ(CountEvents("se yes"), 1) << "the press sounds";

    Press(Button(ScoreButtonAction::HideAttention));
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 0) << "nothing entered yet";

    TypeName("云栖");
    Press(Button(ScoreButtonAction::CheckPlayerIDAndSave));
    ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePageWithFade"); }));
    ASSERT_EQ(Kept(world()).saves.playerDataList.Count(), 1);
    EXPECT_EQ(Kept(world()).saves.playerDataList[0].playerID, "云栖");
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::rankingList);
}

TEST_F(ScoreButtonTest, ADraggedReleaseChecksNothing) {
    TypeName("A_b");
    tf::PointerEvent slid{};
    slid.dragged = true;
    ScoreButton& confirm = Button(ScoreButtonAction::CheckPlayerIDAndSave);
    confirm.OnPointerDown({});
    confirm.OnPointerUp(slid);
    EXPECT_FALSE(WarningShown());
}

}  // namespace
}  // namespace game_test
