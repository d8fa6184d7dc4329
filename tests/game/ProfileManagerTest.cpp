// The team profile bar on the game's own scenes, in a run: the heads of a new run, a head coming
// into colour when its character joins, number keys switching the protagonist, the book icon,
// when the cheat button comes, and its subscriptions.
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/ProfileManager.h"
#include "Assets/Scripts/SaveManager.h"
#include "ProfileBarTestSupport.h"

namespace game_test {
namespace {

// --- a new run ---

TEST_F(ProfileBarTest, TheBarHoldsTheEightHeadsInCharacterOrderWithTheirPartsAndItsTwoIcons) {
    for (size_t i = 0; i < kIds.size(); ++i) {
        // Indexing up to 7 relies on the fixture's SetUp, which has already required eight heads.
        const ProfileGUI& h = *bar->profileGUIs[i];
        EXPECT_EQ(ToText(h.charaID), kIds[i]);
        EXPECT_NE(h.black_head, nullptr) << kIds[i];
        // A null here ends the test, since the fixture's PictureAt and Coloured use color_all
        // without checking it.
        ASSERT_NE(h.color_all, nullptr) << kIds[i];
        EXPECT_NE(h.selected, nullptr) << kIds[i];
    }
    ASSERT_NE(bar->btn_cheat, nullptr);
    ASSERT_NE(bar->obj_book, nullptr);
}

TEST_F(ProfileBarTest, ANewRunLeavesOnlyRoMInColourAndFramed) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_EQ(ColouredIds(), std::vector<std::string>{"ro_m"});
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    for (const ProfileGUI* h : bar->profileGUIs) {
        // Holds for each head in turn: framed if it is ro_m, unframed if it is not.
        EXPECT_EQ(Framed(*h), h == &Head("ro_m")) << ToText(h->charaID);
        EXPECT_EQ(PictureAt(*h), Settings::avatar_normal) << ToText(h->charaID);
    }
    EXPECT_FALSE(bar->obj_book->activeSelf());
    EXPECT_FALSE(bar->btn_cheat->activeSelf()) << "a fresh data folder has no finished runs";

    // A run that went on (two members, va_m played and half pressed, the book) is undone by the next.
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_m", "ro_s"};
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_m);
    // The event coloured va_m alone, though both joined. Refreshing from the team turns ro_s into
    // a head that can be pressed.
    bar->UpdateAllUI();
    Head("va_m").OnPointerDown({});
    Head("va_m").OnPointerUp({});
    // Left without its release, so that Restart meets a head whose picture is still displaced.
    Head("ro_s").OnPointerDown({});
    ::Run(world()).player.itemList.Add("book");
    ::Run(world()).player.list_charaIDinTeam = {"ro_m"};
    ::Run(world()).player.itemList.Clear();
    // Only the team and the items were put back by hand. The selection, the frame and the pressed
    // picture are still those of the old run until this call.
    bar->Restart();
    EXPECT_EQ(ColouredIds(), std::vector<std::string>{"ro_m"});
    EXPECT_EQ(bar->nowSelected, &Head("ro_m"));
    EXPECT_FALSE(Framed(Head("va_m"))) << "the frame left the head played last run";
    EXPECT_TRUE(Framed(Head("ro_m")));
    EXPECT_EQ(PictureAt(Head("ro_s")), Settings::avatar_normal) << "a head left pressed is at rest again";
    EXPECT_FALSE(bar->obj_book->activeSelf());
}

// --- joining ---

TEST_F(ProfileBarTest, AJoinColoursOnlyTheNamedHeadTheOtherJoinerWaitsForTheFloorChange) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    TraceCapture trace;
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_m", "ro_s"};
    // The whole ready list joins on this one event, but only the head of the id passed in gets its
    // colour now.
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::ro_s);  // ro_s's walk ended; va_m was met before
    EXPECT_TRUE(Player::IncludeThis(world(), "va_m"));
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_s"));
    Frames(60);  // ro_s's head flies into the bar first
    // va_m is missing although it is in the team: membership and colour may differ until the next
    // refresh.
    EXPECT_EQ(ColouredIds(), (std::vector<std::string>{"ro_m", "ro_s"}));

    bar->AfterChangeMap();
    EXPECT_EQ(ColouredIds(), (std::vector<std::string>{"ro_m", "va_m", "ro_s"}));
    EXPECT_EQ(bar->nowSelected, &Head("ro_m")) << "a floor change keeps the selection";
    // Counts cannot be negative, so a sum of 0 means neither character was switched to.
    EXPECT_EQ(CountEvents("chara va_m") + CountEvents("chara ro_s"), 0) << "joining switches nobody";
}

TEST_F(ProfileBarTest, NumberKeysChooseTheHeadInThatPlaceOfTheBar) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Everyone joins, so no key can fail because its head is a silhouette. The helper skips ro_m,
    // who is already in.
    Team({kIds.begin(), kIds.end()});
    bar->UpdateAllUI();
    const tf::Key keys[] = {tf::Key::Num1, tf::Key::Num2, tf::Key::Num3, tf::Key::Num4,
                            tf::Key::Num5, tf::Key::Num6, tf::Key::Num7, tf::Key::Num8};
    for (size_t i : {4u, 7u, 1u, 0u, 6u, 3u, 5u, 2u}) {
        TraceCapture trace;
        // Key number and index differ by one: index 4 presses Num5 and expects kIds[4], ro_gb.
        Key(keys[i]);
        EXPECT_EQ(::Run(world()).player.now_charaID, kIds[i]) << "key " << i + 1;
        EXPECT_EQ(bar->nowSelected, bar->profileGUIs[i]) << "key " << i + 1;
        EXPECT_EQ(CountEvents("se yes"), 1) << "key " << i + 1 << " sounds like a touch";
    }
}

TEST_F(ProfileBarTest, NumberKeysDoNothingOutsidePlay) {
    // The team is filled in the menu, with no run started; otherwise the key could be ignored just
    // because va_m is dark.
    Team({"va_m"});
    bar->UpdateAllUI();
    ::Run(world()).player.now_charaID = "ro_m";
    Key(tf::Key::Num2);  // in the menu
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m");
}

// --- the book and the cheat button ---

TEST_F(ProfileBarTest, TheBookIconShowsAsSoonAsTheBookIsPickedUp) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    EXPECT_FALSE(bar->obj_book->activeSelf());
    Player::GetItem(world(), ItemID::book);
    // The icon is checked straight after this call with no frame in between, so the bar must react
    // inside the event.
    EventHandler::Call_Event_ItemGet(world());
    EXPECT_TRUE(bar->obj_book->activeSelf());
}

// One row of the table below: the finished runs and arcade flag to set, and whether the button
// should then show.
struct CheatCase {
    int finishedRuns;
    bool arcade;
    bool shown;
};

TEST_F(ProfileBarTest, TheCheatButtonComesInThePersonalVersionAfterEnoughFinishedRuns) {
    // The rows sit on both sides of the limit: 6 hides the button, 7 shows it, and arcade hides it
    // at either number.
    const CheatCase cases[] = {{0, false, false}, {6, false, false}, {7, false, true}, {7, true, false}, {6, true, false}};
    for (const CheatCase& c : cases) {
        Kept(world()).saves.times_end = c.finishedRuns;
        Kept(world()).game.isArcade = c.arcade;
        // Changing the kept values does not by itself update the button; each row needs a Restart
        // before its check.
        bar->Restart();
        EXPECT_EQ(bar->btn_cheat->activeSelf(), c.shown) << c.finishedRuns << " runs, arcade " << c.arcade;
    }
}

TEST_F(ProfileBarTest, InitializingAgainSubscribesNothingMoreAndTheBarLeavesTheHubWhenDestroyed) {
    // Starting counts include whoever else listens, so the checks below look at differences only.
    const size_t joins = Events(world()).Event_CharaEnterTeam.Count(), items = Events(world()).Event_ItemGet.Count();
    const size_t clicks = bar->profileGUIs.front()->OnClick.Count();
    // Called twice more on a bar that start-up has already set up. A second subscription would
    // make one event or click act twice.
    bar->Initialize();
    bar->Initialize();
    EXPECT_EQ(Events(world()).Event_CharaEnterTeam.Count(), joins);
    EXPECT_EQ(Events(world()).Event_ItemGet.Count(), items);
    EXPECT_EQ(bar->profileGUIs.front()->OnClick.Count(), clicks);

    world().Destroy(bar->gameObject());
    // Lets the destruction finish before the lookup. The bar pointer is stale from now on, so the
    // remaining checks go through the world.
    Frames(1);
    ASSERT_EQ(world().Single<ProfileManager>(), nullptr);
    // No entry is left that would call the freed bar.
    EXPECT_EQ(Events(world()).Event_CharaEnterTeam.Count(), joins - 1);
    // One less than before: the bar held exactly one entry in this event, and its destruction took
    // it out.
    EXPECT_EQ(Events(world()).Event_ItemGet.Count(), items - 1);
    // With the bar freed, both events are raised once more to show that nothing still calls into
    // it.
    EventHandler::Call_Event_ItemGet(world());
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_m);
}

}  // namespace
}  // namespace game_test
