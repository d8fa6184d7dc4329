// The gallery on the game's own menu scene: locked and unlocked slots from the saved endings,
// the replay of an unlocked ending that comes back to the gallery and records nothing, and
// Escape or a pad's B going back to the main page.
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/EndingShow.h"
#include "Assets/Scripts/EndingSlot.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

// Reaches the gallery through the main page's button and reads its slots as the player would see
// them. Tests that need a reached ending add it to the kept saves before opening the page, then
// compare slots, page and game state. Page changes take frames, so each one is awaited with
// ReachPage before anything is checked.
class PagesGalleryTest : public PagesTest {
protected:
    /// Through the main page's gallery button, as a player comes.
    void OpenGallery() {
        Find("/UIManager/mainMenu/btn_gallery")->GetComponent<Button>()->OnPointerUp({});
        ASSERT_TRUE(ReachPage(UIPage::gallery));
        ASSERT_EQ(::Run(world()).game.gameState, GameState::gallery);
    }
    std::vector<EndingSlot*> Slots() { return Find("/UIManager/gallery/Slots")->GetComponentsInChildren<EndingSlot>(); }
    // Title, black picture and isEnable must all agree; a slot that is only half locked counts as
    // not locked.
    static bool Locked(const EndingSlot& s) {
        return s.txt_title->text == Settings::disable_title && s.CG->color == tf::Color{0, 0, 0, 1} && !s.isEnable;
    }
};

TEST_F(PagesGalleryTest, WithNoEndingReachedEverySlotIsLockedAndIgnoresTaps) {
    TraceCapture trace;
    OpenGallery();
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), 6u) << "one slot per ending";
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->index, static_cast<int>(i));
        EXPECT_TRUE(Locked(*slots[i])) << "slot " << i;
        EXPECT_TRUE(slots[i]->gameObject().FindChild("lock")->activeSelf());
        slots[i]->OnPointerClick({});
    }
    // A page change started by one of the taps would have a second to show itself in the page and
    // in the trace.
    Frames(60);
    EXPECT_EQ(ui->nowPage, UIPage::gallery);
    // The trace began before OpenGallery, so the fade into the page is counted; a second one would
    // come from a tap.
    EXPECT_EQ(CountEvents("fade 1 begin"), 1) << "only the way in";
}

TEST_F(PagesGalleryTest, AReachedEndingShowsItsTitleInColourAndOnlyItsSlot) {
    Kept(world()).saves.saveEndings.Add(2);
    OpenGallery();
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), 6u);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i == 2) continue;
        EXPECT_TRUE(Locked(*slots[i])) << "slot " << i;
    }
    EXPECT_TRUE(slots[2]->isEnable);
    EXPECT_EQ(slots[2]->txt_title->text, "End" + Kept(world()).endings.list_endingTexts[2].title);
    // The literal pins the text itself, since the line above would still pass if the table entry
    // changed.
    EXPECT_EQ(slots[2]->txt_title->text, "End「停摆」");
    EXPECT_EQ(slots[2]->CG->color, (tf::Color{1, 1, 1, 1}));
    EXPECT_FALSE(slots[2]->gameObject().FindChild("lock")->activeSelf());
}

TEST_F(PagesGalleryTest, TappingAnUnlockedSlotReplaysItsEndingAndComesBackWithoutRecording) {
    Kept(world()).saves.saveEndings.Add(2);
    // The second ending gives the count of 2 checked after the replay, and a slot other than the
    // replayed one to look at.
    Kept(world()).saves.saveEndings.Add(0);
    OpenGallery();
    TraceCapture trace;
    Slots()[2]->OnPointerClick({});
    ASSERT_TRUE(ReachPage(UIPage::endingShow));
    EXPECT_EQ(::Run(world()).game.nowEndID, 2);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);

    EndingShow* es = ui->endingShow;
    // At most 20 touches, a frame apart, so a show that never reaches its title fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 20 && es->state != EndingShow_State::title; ++i) {
        es->Btn_TouchNext();
        Frames(1);
    }
    ASSERT_EQ(es->state, EndingShow_State::title);
    EXPECT_EQ(es->titleTextBox->text, "恭 喜 你 解 锁 结 局 「停摆」");
    es->Btn_TouchNext();
    ASSERT_TRUE(ReachPage(UIPage::gallery));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_EQ(Kept(world()).saves.saveEndings.Count(), 2);
    // The endings were added in memory only, so the data folder starts empty and a single saved
    // file would show.
    EXPECT_EQ(FileNames(data.path()), std::vector<std::string>{}) << "a replay writes nothing";
    EXPECT_EQ(CountEvents("scene-unload MainMenu"), 0);
    EXPECT_TRUE(Slots()[0]->isEnable) << "refreshed on the way back";
}

TEST_F(PagesGalleryTest, EscapeAndAPadsBGoBackToTheMainPage) {
    OpenGallery();
    PressKey(tf::Key::Escape);
    ASSERT_TRUE(ReachPage(UIPage::mainMenu));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);

    OpenGallery();
    PressPad(tf::PadButton::B);
    ASSERT_TRUE(ReachPage(UIPage::mainMenu));
}

TEST_F(PagesGalleryTest, EscapeOnTheMainPageOpensNothing) {
    TraceCapture trace;
    PressKey(tf::Key::Escape);
    // Leaves time for a fade to begin; -1 means the trace holds no such event.
    Frames(40);
    EXPECT_EQ(IndexOfEvent("fade 1 begin"), -1);
}

}  // namespace
}  // namespace game_test
