// The team: becoming ready (and the time bonus), joining, chatter unlocked by completed couples,
// switching the protagonist and the follower it brings, items, and the team of a new run.
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "PlayerTestSupport.h"

namespace game_test {
namespace {

// Copies the ids into a plain vector, so that a comparison looks at names and order alone and not
// at the tracked list's own bookkeeping.
std::vector<std::string> TeamIds(const tf::World& world) {
    const TrackedList<std::string>& team = ::Run(world).player.list_charaIDinTeam;
    return {team.begin(), team.end()};
}

// --- queries ---

TEST_F(PlayerTest, IncludeTheseIsTrueForAnEmptyListAndOnlyWhenEveryOneIsInTheTeam) {
    // Only two ids are named, yet the checks below also find ro_m: the helper adds to the team the
    // run starts with.
    Team({"va_m", "ro_gb"});
    EXPECT_TRUE(Player::IncludeThese(world(), {}));
    EXPECT_TRUE(Player::IncludeThese(world(), {CharaID::ro_m, CharaID::va_m, CharaID::ro_gb}));
    EXPECT_FALSE(Player::IncludeThese(world(), {CharaID::ro_m, CharaID::va_gb}));
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_gb"));
    // "ro_g" is the beginning of the member "ro_gb". Membership needs the whole id, so a search by
    // prefix would fail here.
    EXPECT_FALSE(Player::IncludeThis(world(), "ro_g"));
}

TEST_F(PlayerTest, TheBookPickedUpTwiceIsListedTwice) {
    EXPECT_FALSE(Player::IncludeThisItem(world(), ItemID::book));
    Player::GetItem(world(), ItemID::book);
    Player::GetItem(world(), ItemID::book);
    // Items are not made unique as team members are. Code that reads the count must expect the
    // same item more than once.
    EXPECT_EQ(::Run(world()).player.itemList.Count(), 2);
    EXPECT_TRUE(Player::IncludeThisItem(world(), ItemID::book));
}

// The two letters before the underscore change between ro and va, and what follows is kept:
// "va_gb" becomes "ro_gb". Applying it twice to a full id gives the id back.
TEST(CoupleOf, SwapsTheProtagonistAndKeepsTheTheme) {
    EXPECT_EQ(CoupleOf("ro_m"), "va_m");
    EXPECT_EQ(CoupleOf("va_m"), "ro_m");
    EXPECT_EQ(CoupleOf("va_gb"), "ro_gb");
    EXPECT_EQ(CoupleOf("ro_b"), "va_b");
    EXPECT_EQ(CoupleOf(""), "ro_") << "a text too short has no theme, and nothing breaks";
}

// --- ready list and joining ---

TEST_F(PlayerTest, ACharacterGoesOnTheReadyListOnceAndBringsOneTimeBonus) {
    TraceCapture trace;
    ::Run(world()).time.time_rest = 50;
    player().PartnerEnterTeam_Ready("va_m");
    player().PartnerEnterTeam_Ready("va_m");
    // The second call finds va_m already waiting and does nothing: no second entry, no second
    // event.
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam_ready, std::vector<std::string>{"va_m"});
    EXPECT_EQ(CountEvents("ready va_m"), 1);
    EXPECT_FALSE(Player::IncludeThis(world(), "va_m")) << "ready is not yet joined";
    EXPECT_TRUE(world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"));
    // The sum below is exact, so no countdown tick may fall within these frames.
    Frames(240);  // the bonus show ends
    EXPECT_EQ(::Run(world()).time.time_rest, 50 + Kept(world()).settings.time_add_partner) << "one bonus, not two";
}

TEST_F(PlayerTest, AnyRescueEventBringsTheWholeReadyListInMeetingOrder) {
    TraceCapture trace;
    Team({"ro_s"});
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_s", "ro_s", "va_b"};  // ro_s is already a member
    // The event names va_b, the last entry, but the whole list is taken in from the front. va_s
    // therefore joins before va_b, and ro_s keeps its earlier place in the team.
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_b);
    EXPECT_EQ(TeamIds(world()), (std::vector<std::string>{"ro_m", "ro_s", "va_s", "va_b"}));
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
    EXPECT_TRUE(EventsInOrder({"team va_s", "team va_b"}));
    EXPECT_EQ(CountEvents("team ro_s"), 0) << "a member joining again changes nothing";
}

TEST_F(PlayerTest, LeavingTheFloorBringsTheReadyListIn) {
    ::Run(world()).player.list_charaIDinTeam_ready = {"ro_gb"};
    // The second way for waiting characters to join, besides the rescue event. It also has to
    // empty the list, or the same ids would be tried again on the next floor.
    player().BeforeChangeMap();
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_gb"));
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
}

TEST_F(PlayerTest, AMemberJoiningAgainStartsNoChatterCheck) {
    Frames(3);  // no chatter check of the set-up left
    ASSERT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
    // ro_m is already the sole member. The absent sequence shows that the call returns before it
    // starts the check, not merely that the check found nothing.
    player().PartnerEnterTeam("ro_m");
    EXPECT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam.Count(), 1);
}

// --- chatter ---

TEST_F(PlayerTest, CompletedCouplesUnlockTheirChatterOverThreeFramesMAndGbFirst) {
    // Everyone but va_b is put in the team, so the single join below completes the last couple and
    // both groups of four at once.
    Team({"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b"});
    player().PartnerEnterTeam("va_b");  // every couple and both protagonists complete now
    // No frame has run yet: the sequence does its first stage inside the joining call. Two more
    // frames are then enough for the remaining two stages.
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb"})) << "frame one";
    Frames(1);
    EXPECT_EQ(::Run(world()).talk.randomTalkList,
              (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb", "ran_ro_s&va_s", "ran_ro_b&va_b"}))
        << "frame two";
    Frames(1);
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb", "ran_ro_s&va_s",
                                                                 "ran_ro_b&va_b", "ran_ro_all", "ran_va_all"}))
        << "frame three";
    EXPECT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
}

TEST_F(PlayerTest, OnlyCompleteCouplesUnlockAndEachChatterIsOfferedOnce) {
    player().PartnerEnterTeam("va_gb");
    player().PartnerEnterTeam("ro_gb");  // two checks run side by side
    player().PartnerEnterTeam("va_m");
    Frames(3);
    // When va_gb joins, its first stage finds no couple. ro_gb then completes the gb couple at
    // once, and va_m completes the m couple one call later, so gb stands first here. The last
    // check meets the gb couple again but does not list it twice.
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_gb&va_gb", "ran_ro_m&va_m"}));
}

// --- switching the protagonist ---

struct LeaderSwitchCase {
    const char* name;
    std::vector<std::string> team;
    std::string to;
    std::string follower;  // empty: hidden
};
void PrintTo(const LeaderSwitchCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because PlayerTest already derives from the
// framework's Test class. TestWithParam would bring in a second copy of that base.
class ChangeCharaTest : public PlayerTest, public ::testing::WithParamInterface<LeaderSwitchCase> {};

TEST_P(ChangeCharaTest, InPlayTheCouplePartnerInTheTeamFollowsOtherwiseTheFollowerHides) {
    const LeaderSwitchCase& c = GetParam();
    TraceCapture trace;
    Play();
    Team(c.team);
    ::Run(world()).player.now_charaID = "ro_m";
    ::Run(world()).player.drt_player = {-1, 0};
    ::Run(world()).player.list_playerTrack = {{2, 3, 0}, {2.5f, 3, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}, {1, 0}};
    partner().SetChara("va_m");  // some follower is shown before the switch

    // The facing and the trail must be set before this call, since the switch reads them. Entry 0
    // of the two trail lists pairs the point {2, 3, 0} with the facing {0, 1}, hence the
    // follower's position and a Vertical of 1. The newer entry, {2.5, 3, 0} with {1, 0}, would
    // give different values for both.
    player().ChangeChara(c.to);
    EXPECT_EQ(::Run(world()).player.now_charaID, c.to);
    EXPECT_EQ(playerAnimator().controller, "Anim/" + c.to);
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), -1) << "turned to drt_player";
    EXPECT_EQ(CountEvents("chara " + c.to), 1);
    EXPECT_EQ(partner().isEnable, !c.follower.empty());
    if (c.follower.empty()) {
        // Hiding also puts the follower back at the origin; it does not stay where it last stood.
        EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0}));
    } else {
        EXPECT_EQ(partnerAnimator().controller, "Anim/" + c.follower);
        EXPECT_TRUE(Near(PartnerPos(), {2, 3, 0})) << "at the trail's oldest point";
        EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Vertical"), 1) << "facing as recorded there";
    }
}

// The va_s case has va_m in the team as well: another member is no substitute for the missing
// couple partner. The ro_m case switches to the character already in play, and still sets the
// look, the facing and the follower.
INSTANTIATE_TEST_SUITE_P(
    Couples, ChangeCharaTest,
    ::testing::Values(LeaderSwitchCase{"VaGbWithRoGb", {"ro_gb", "va_gb"}, "va_gb", "ro_gb"},
                      LeaderSwitchCase{"VaGbWithoutRoGb", {"va_gb"}, "va_gb", ""},
                      LeaderSwitchCase{"VaSWithoutRoS", {"va_s", "va_m"}, "va_s", ""},
                      LeaderSwitchCase{"BackToRoM", {"va_m", "ro_b"}, "ro_m", "va_m"},
                      LeaderSwitchCase{"RoBWithVaB", {"ro_b", "va_b"}, "ro_b", "va_b"}));

TEST_F(PlayerTest, OutsidePlayASwitchOnlyChangesTheProtagonist) {
    ::Run(world()).game.gameState = GameState::newGame;
    // ro_gb is in the team and a trail exists, so in play this switch would bring ro_gb as the
    // follower. Only the game state holds it back.
    Team({"ro_gb"});
    ::Run(world()).player.list_playerTrack = {{2, 3, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}};
    partner().SetChara("va_m");
    player().ChangeChara("va_gb");
    EXPECT_EQ(::Run(world()).player.now_charaID, "va_gb");
    EXPECT_EQ(playerAnimator().controller, "Anim/va_gb");
    EXPECT_EQ(partnerAnimator().controller, "Anim/va_m") << "the follower is not touched";
    EXPECT_TRUE(partner().isEnable);
}

TEST_F(PlayerTest, AJoiningCouplePartnerBecomesTheFollowerAndAnotherThemeLeavesItInPlace) {
    Play();
    ::Run(world()).player.now_charaID = "va_s";
    ::Run(world()).player.list_playerTrack = {{1, 1, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, -1}};
    // The id given is that of the one who joins, and it is compared with the couple partner of the
    // current protagonist, va_s. The team is not consulted: ro_s was never added to it here.
    player().CheckMyCP("ro_s");
    ASSERT_TRUE(partner().isEnable);
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");

    player().CheckMyCP("ro_b");
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");
    player().CheckMyCP("va_m");
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");
    EXPECT_TRUE(partner().isEnable);

    // Unlike CheckMyCP this makes no comparison, so the caller has to decide beforehand who should
    // follow.
    player().ShowMyCP("ro_b");  // shows whoever it is given
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_b");
}

// --- a new run ---

TEST_F(PlayerTest, ANewRunHidesTheFollowerAndStartsANewTeamWhileTheLastRunsRecordKeepsItsOwn) {
    TraceCapture trace;
    Play();
    ::Run(world()).player.now_charaID = "va_s";
    Team({"va_m", "ro_s", "va_s"});
    ::Run(world()).player.list_charaIDinTeam_ready = {"ro_b"};
    Player::GetItem(world(), ItemID::book);
    ::Run(world()).player.list_playerTrack = {{4, 4, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{1, 0}};
    // This one is given the protagonist and looks for the partner in the team: va_s finds ro_s, so
    // a follower is on screen for the restart to hide.
    player().CheckMyCPinTeam("va_s");
    ASSERT_TRUE(partner().isEnable);
    world().Single<SaveManager>()->SavePersonalData(true);  // the personal best of this run
    // A copy, not a reference: the restart replaces the run's team, and the saved record is
    // compared with this one afterwards.
    const TrackedList<std::string> lastTeam = ::Run(world()).player.list_charaIDinTeam;
    ::Run(world()).game.gameState = GameState::score;

    world().Single<GameManager>()->Restart();
    // The run is on screen once the state is play; the opening talks may still be told.
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play; })) << [] {
        // The lambda runs only when the assertion fails, and then adds the trace so far to the
        // message.
        std::string all;
        for (const auto& l : TraceLines()) all += "\n  " + l;
        return all;
    }();

    EXPECT_FALSE(partner().isEnable);
    EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0}));
    EXPECT_TRUE(Near(PlayerPos(), {27, 32, 0}));
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Vertical"), -1) << "the start facing";
    EXPECT_EQ(::Run(world()).player.now_charaID, "ro_m");
    EXPECT_EQ(playerAnimator().controller, "Anim/ro_m");
    EXPECT_TRUE(::Run(world()).player.list_playerTrack.empty());
    EXPECT_TRUE(::Run(world()).player.list_playerTrack_drt.empty());
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
    EXPECT_EQ(::Run(world()).player.itemList.Count(), 0);
    // A new list, as made fresh (capacity 4, one change), not the old one emptied and refilled.
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam, TrackedList<std::string>{"ro_m"});
    EXPECT_EQ(Kept(world()).saves.saveData.charas, lastTeam) << "the last run's record keeps that run's team";
    // ro_m, va_m, ro_s and va_s make 4. ro_b was only waiting, so it does not count, and neither
    // does the new run's team of one.
    EXPECT_EQ(SaveManager::GetCountCharas(world()), 4);
    // The protagonist is reset inside the restart broadcast, and play begins only after the
    // broadcast has ended.
    EXPECT_TRUE(EventsInOrder({"state newGame", "broadcast Restart begin", "chara ro_m", "broadcast Restart end",
                               "state play"}));
}

}  // namespace
}  // namespace game_test
