// The player: its movement step and trail, placing on a new floor, the footsteps, the team it
// leads, and its health.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"
#include "Assets/Scripts/TimeManager.h"
#include "PlayerTestSupport.h"
#include "support/EngineAccess.h"

namespace game_test {
namespace {

// --- the movement step ---

TEST_F(PlayerTest, TheStickSetsAVelocityProportionalToItsDeflectionAndTheFacing) {
    // The step test needs the state to be play: as MovementGuardTest shows, in any of its other
    // states the stick is ignored and the velocity stays as it was.
    Play();
    ::Run(world()).joystick.move_player = {0, 0.5f};
    Steps(1);
    // 0.5 x 400 x the 0.02 s step: half speed, no dead zone.
    EXPECT_FLOAT_EQ(playerBody().velocity.x, 0);
    EXPECT_FLOAT_EQ(playerBody().velocity.y, 4);
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(0, 1)) << "the facing is the direction, normalised";
    EXPECT_TRUE(playerAnimator().GetBool("isWalk"));
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Vertical"), 0.5f) << "the animator gets the vector as it is";
    EXPECT_TRUE(world().Single<BGM>()->audioSource_walk->isPlaying());
}

TEST_F(PlayerTest, AZeroVectorStopsAtOnceRecordsNothingAndSilencesTheFootstepsOnTheSameStep) {
    Play();
    ::Run(world()).joystick.move_player = {1, 0};
    // One step at full deflection turns the footsteps on and records one point, because 1 is far
    // above the 0.05 that a point costs. The second half therefore compares against a trail that
    // is not empty.
    Steps(1);
    ASSERT_TRUE(world().Single<BGM>()->audioSource_walk->isPlaying());
    const size_t points = ::Run(world()).player.list_playerTrack.size();

    ::Run(world()).joystick.move_player = {0, 0};
    // One step is enough for the stop. The velocity, the walk flag and the sound must change
    // together, so a slow fade-out or a stop on the following step would fail here.
    Steps(1);
    EXPECT_EQ(playerBody().velocity, tf::Vector2(0, 0));
    EXPECT_FALSE(playerAnimator().GetBool("isWalk"));
    // The animator keeps its last direction. Writing the zero vector into Horizontal and Vertical
    // would lose the way the standing player faces.
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), 1) << "standing keeps the facing";
    EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), points);
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(1, 0)) << "the last direction of travel stays";
    EXPECT_FALSE(world().Single<BGM>()->audioSource_walk->isPlaying());
}

struct GuardCase {
    const char* name;
    GameState state;
    bool fading;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure, instead of the raw bytes of the struct. The other case types below do the same.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

// Pairs the player fixture with a parameter, so each GuardCase runs as a test of its own with a
// freshly built fixture.
class MovementGuardTest : public PlayerTest, public ::testing::WithParamInterface<GuardCase> {};

// The starting velocity tells the possible outcomes apart. A step that used the stick would give
// (8, 0), from 1 x 400 x 0.02, and a step that stopped the body would give (0, 0); only a step
// that leaves the body alone keeps (3, -2).
TEST_P(MovementGuardTest, OutsidePlayOrDuringAFadeTheStickIsIgnoredAndTheBodyKeepsItsVelocity) {
    ::Run(world()).game.gameState = GetParam().state;
    ::Run(world()).fade.isFading = GetParam().fading;
    playerBody().velocity = {3, -2};
    ::Run(world()).joystick.move_player = {1, 0};
    Steps(3);
    EXPECT_EQ(playerBody().velocity, tf::Vector2(3, -2));
    EXPECT_TRUE(::Run(world()).player.list_playerTrack.empty());
    // The stick points right, so a facing still at (0, -1) shows that the step returned before it
    // stored a direction.
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(0, -1));
}

// Each case has a single reason to block the step: Fading keeps the state at play, and the other
// three states run without a fade. A guard that lost one of its two conditions would fail the
// matching cases.
INSTANTIATE_TEST_SUITE_P(States, MovementGuardTest,
                         ::testing::Values(GuardCase{"Fading", GameState::play, true}, GuardCase{"NewGame", GameState::newGame, false},
                                           GuardCase{"MainMenu", GameState::mainMenu, false},
                                           GuardCase{"Ending", GameState::ending, false}));

// --- the trail ---

struct PaceCase {
    const char* name;
    float deflection;
    // Fixed steps from one recorded point to the next, which is the smallest count whose summed
    // deflection reaches 0.05. For 0.02 that is 3: the sums are 0.02, 0.04 and 0.06.
    int stepsPerPoint;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class TrailPaceTest : public PlayerTest, public ::testing::WithParamInterface<PaceCase> {};

// The pace depends on how far the stick is pushed, not on the distance the body covers; the test
// moves the body by hand and the counts still hold. With 0.03 the sum reaches 0.06 on step 2 and
// returns to 0, so points fall on steps 2, 4, 6 and 8.
TEST_P(TrailPaceTest, APointIsRecordedEachTimeTheSummedDeflectionReachesTrackUnitAndTheSumStartsAgainFromZero) {
    const PaceCase& c = GetParam();
    Play();
    ::Run(world()).joystick.move_player = {c.deflection, 0};
    // Nine steps stay below the ten-point limit even when each step records, so the size is simply
    // step / stepsPerPoint and no trimming disturbs the count.
    for (int step = 1; step <= 9; ++step) {
        // Setting x to the step number makes a point name the step that wrote it. With two steps
        // per point, the newest point must have x = 2 after step 2 and x = 4 after step 4.
        player().gameObject().SetPosition({static_cast<float>(step), 0, 0});  // where this step records
        Steps(1);
        const bool recorded = step % c.stepsPerPoint == 0;
        // An ASSERT, because the checks below read back(), which needs at least one recorded
        // point.
        ASSERT_EQ(::Run(world()).player.list_playerTrack.size(), static_cast<size_t>(step / c.stepsPerPoint)) << "step " << step;
        if (recorded) {
            // Exact equality is right here: the sum is set to 0, not reduced by 0.05, so no
            // rounding remainder can be left.
            EXPECT_EQ(player().haveMoven_player, 0) << "the excess is dropped, step " << step;
            EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.back(), {static_cast<float>(step), 0, 0}));
            EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.back(), tf::Vector2(1, 0));
        }
    }
    // Positions and facings are parallel lists in which index k of both describes the same moment.
    // Whatever adds to or trims one list must do the same to the other, or a follower would face
    // the wrong way.
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), ::Run(world()).player.list_playerTrack.size());
}

// 0.045 tells a dropped excess from a carried one: carrying 0.04 would record on every step
// after the second.
INSTANTIATE_TEST_SUITE_P(Deflections, TrailPaceTest,
                         ::testing::Values(PaceCase{"Full", 1.0f, 1}, PaceCase{"Point06", 0.06f, 1},
                                           PaceCase{"ExactlyTrackUnit", 0.05f, 1}, PaceCase{"Point045", 0.045f, 2},
                                           PaceCase{"Point03", 0.03f, 2}, PaceCase{"Point02", 0.02f, 3}));

// Full deflection records on each step, so y = step numbers the points. The step with y = 10 is
// the first to drop one: it adds the eleventh point and removes y = 0.
TEST_F(PlayerTest, ANewRunsTrailGrowsToTenPointsAndThenDropsItsOldestOneAtATime) {
    Play();
    ::Run(world()).joystick.move_player = {0, -1};
    for (int step = 0; step < 15; ++step) {
        player().gameObject().SetPosition({0, static_cast<float>(step), 0});
        Steps(1);
        EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), static_cast<size_t>(std::min(step + 1, 10)));
    }
    // The positions of steps 5 to 14, oldest first.
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack[k], {0, static_cast<float>(k + 5), 0})) << k;
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), 10u);
}

// --- placing on a new floor ---

TEST_F(PlayerTest, ANewFloorSeedsElevenPointsFromOneAndAHalfAwayToTheEntryAndTheTrailKeepsEleven) {
    Play();
    ::Run(world()).game.toPos_newScene = {3, 4, 0};
    ::Run(world()).game.toDrt_newScene = {-1, 0, 0};
    ::Run(world()).player.list_playerTrack = {{9, 9, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}};
    // A leftover just below the threshold. If the floor change kept it, the first small movement
    // on the new floor would record a point too early.
    player().haveMoven_player = 0.04f;

    // The floor change works in two parts. The call itself empties the trail, puts the player at
    // the origin and clears the sum; the seeding and the placing at the entry follow by the next
    // frame.
    player().AfterChangeMap();
    EXPECT_TRUE(::Run(world()).player.list_playerTrack.empty()) << "emptied at once";
    EXPECT_TRUE(Near(PlayerPos(), {0, 0, 0}));
    EXPECT_EQ(player().haveMoven_player, 0);
    Frames(1);

    ASSERT_EQ(::Run(world()).player.list_playerTrack.size(), 11u);
    // The oldest point is the entry plus (1, 0.5), and ten equal strides of (-0.1, -0.05) lead
    // from there to the entry, which makes eleven points. Index 5 is halfway, at (3.5, 4.25).
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.front(), {4, 4.5f, 0}));
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack[5], {3.5f, 4.25f, 0}));
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.back(), {3, 4, 0}));
    // The seeded points carry the floor's facing, not the direction of the line they lie on, so a
    // follower placed on any of them looks the same way as the player.
    for (tf::Vector2 f : ::Run(world()).player.list_playerTrack_drt) EXPECT_EQ(f, tf::Vector2(-1, 0));
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), 11u);
    EXPECT_TRUE(Near(PlayerPos(), {3, 4, 0}));
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(-1, 0));
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), -1);

    ::Run(world()).joystick.move_player = {1, 0};
    // Twenty steps at full deflection record twenty points, enough to push out the eleven seeded
    // ones. As each recording removes one point at most, a trail that starts at eleven stays
    // there, while one that starts empty settles at ten.
    Steps(20);
    EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), 11u) << "recording trims one point, never down to ten";
}

TEST_F(PlayerTest, ANewFloorShowsTheCouplePartnerInTheTeamBesideTheEntryFacingTheFloorsWay) {
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    // Team adds to the ro_m already in the team. The couple of ro_m is va_m, which makes this
    // member the one to be shown.
    Team({"va_m"});
    ::Run(world()).game.toPos_newScene = {10, 20, 0};
    ::Run(world()).game.toDrt_newScene = {0, 1, 0};
    player().AfterChangeMap();
    EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0})) << "the follower waits at the origin meanwhile";
    Frames(1);

    EXPECT_TRUE(partner().isEnable);
    // Again the entry plus (1, 0.5), the oldest seeded point. The facing here is (0, 1) and was
    // (-1, 0) in the test above, so the offset does not turn with the facing.
    EXPECT_TRUE(Near(PartnerPos(), {11, 20.5f, 0}));
    EXPECT_EQ(partnerAnimator().controller, "Anim/va_m");
    EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Horizontal"), 0);
    EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Vertical"), 1);
}

TEST_F(PlayerTest, ANewFloorWithoutTheCouplePartnerKeepsTheFollowerHidden) {
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    // ro_s has the wrong theme for ro_m, whose couple is va_m. Having some other member in the
    // team is not enough to show the follower.
    Team({"ro_s"});
    ::Run(world()).game.toPos_newScene = {10, 20, 0};
    player().AfterChangeMap();
    Frames(1);
    EXPECT_FALSE(partner().isEnable);
    EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0}));
}

}  // namespace
}  // namespace game_test

// The team: becoming ready (and the time bonus), joining, chatter unlocked by completed couples,
// switching the protagonist and the follower it brings, items, and the team of a new run.
namespace game_test {
namespace {

// Copies the ids into a plain vector, so that a comparison looks at members and order alone. The
// new-run test compares the TrackedList itself because there the list must also count as freshly
// made.
std::vector<std::string> TeamIds(const tf::World& world) {
    const TrackedList<std::string>& team = ::Run(world).player.list_charaIDinTeam;
    return {team.begin(), team.end()};
}

// --- queries ---

TEST_F(PlayerTest, IncludeTheseIsTrueForAnEmptyListAndOnlyWhenEveryOneIsInTheTeam) {
    Team({"va_m", "ro_gb"});
    EXPECT_TRUE(Player::IncludeThese(world(), {}));
    // ro_m is found although Team was not given it: the fixture's team starts with ro_m and Team
    // adds to it.
    EXPECT_TRUE(Player::IncludeThese(world(), {CharaID::ro_m, CharaID::va_m, CharaID::ro_gb}));
    EXPECT_FALSE(Player::IncludeThese(world(), {CharaID::ro_m, CharaID::va_gb}));
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_gb"));
    // Ids must match in full; "ro_g" is a prefix of the member "ro_gb" and still does not count.
    EXPECT_FALSE(Player::IncludeThis(world(), "ro_g"));
}

// Unlike the ready list and the team, the item list accepts duplicates, so its count is the number
// of pickups and not the number of different items.
TEST_F(PlayerTest, TheBookPickedUpTwiceIsListedTwice) {
    EXPECT_FALSE(Player::IncludeThisItem(world(), ItemID::book));
    Player::GetItem(world(), ItemID::book);
    Player::GetItem(world(), ItemID::book);
    EXPECT_EQ(::Run(world()).player.itemList.Count(), 2);
    EXPECT_TRUE(Player::IncludeThisItem(world(), ItemID::book));
}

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
    // Readiness is checked by id before anything else happens, so the second call adds no entry,
    // traces no event and starts no second bonus.
    player().PartnerEnterTeam_Ready("va_m");
    player().PartnerEnterTeam_Ready("va_m");
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam_ready, std::vector<std::string>{"va_m"});
    EXPECT_EQ(CountEvents("ready va_m"), 1);
    EXPECT_FALSE(Player::IncludeThis(world(), "va_m")) << "ready is not yet joined";
    EXPECT_TRUE(world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"));
    // The bonus is paid through the running sequence, so the total is read after it has had time
    // to finish. The exact sum also relies on the remaining time not counting down over these
    // frames.
    Frames(240);  // the bonus show ends
    EXPECT_EQ(::Run(world()).time.time_rest, 50 + Kept(world()).settings.time_add_partner) << "one bonus, not two";
}

// The id in the event does not select who joins: va_b is named, yet va_s joins first because it
// stands earlier in the ready list. ro_s is skipped as a member but still leaves the list, which
// ends up empty.
TEST_F(PlayerTest, AnyRescueEventBringsTheWholeReadyListInMeetingOrder) {
    TraceCapture trace;
    Team({"ro_s"});
    ::Run(world()).player.list_charaIDinTeam_ready = {"va_s", "ro_s", "va_b"};  // ro_s is already a member
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_b);
    EXPECT_EQ(TeamIds(world()), (std::vector<std::string>{"ro_m", "ro_s", "va_s", "va_b"}));
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
    EXPECT_TRUE(EventsInOrder({"team va_s", "team va_b"}));
    EXPECT_EQ(CountEvents("team ro_s"), 0) << "a member joining again changes nothing";
}

// Changing floors is the second way in, beside the rescue event: a character who is ready but not
// yet joined must not be left behind on the old floor.
TEST_F(PlayerTest, LeavingTheFloorBringsTheReadyListIn) {
    ::Run(world()).player.list_charaIDinTeam_ready = {"ro_gb"};
    player().BeforeChangeMap();
    EXPECT_TRUE(Player::IncludeThis(world(), "ro_gb"));
    EXPECT_TRUE(::Run(world()).player.list_charaIDinTeam_ready.empty());
}

TEST_F(PlayerTest, AMemberJoiningAgainStartsNoChatterCheck) {
    // A check spans three frames. One still running from the set-up would make the last
    // IsSequenceRunning report true even though the repeated join started nothing.
    Frames(3);  // no chatter check of the set-up left
    ASSERT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
    player().PartnerEnterTeam("ro_m");
    EXPECT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
    EXPECT_EQ(::Run(world()).player.list_charaIDinTeam.Count(), 1);
}

// --- chatter ---

TEST_F(PlayerTest, CompletedCouplesUnlockTheirChatterOverThreeFramesMAndGbFirst) {
    Team({"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b"});
    // Together with ro_m this makes eight members, four couples. The first part of the check runs
    // inside this call, which is why two entries are listed before any frame has passed.
    player().PartnerEnterTeam("va_b");  // every couple and both protagonists complete now
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb"})) << "frame one";
    // The second part looks at the s and b couples, and the third at the two complete sets of
    // four, ran_ro_all and ran_va_all. The expected vectors fix this order as well as the
    // contents.
    Frames(1);
    EXPECT_EQ(::Run(world()).talk.randomTalkList,
              (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb", "ran_ro_s&va_s", "ran_ro_b&va_b"}))
        << "frame two";
    Frames(1);
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_m&va_m", "ran_ro_gb&va_gb", "ran_ro_s&va_s",
                                                                 "ran_ro_b&va_b", "ran_ro_all", "ran_va_all"}))
        << "frame three";
    // The sequence ends in the same frame that adds the last entries and does not linger for
    // another one.
    EXPECT_FALSE(player().IsSequenceRunning("CheckAddToRandomTalkList"));
}

TEST_F(PlayerTest, OnlyCompleteCouplesUnlockAndEachChatterIsOfferedOnce) {
    player().PartnerEnterTeam("va_gb");
    player().PartnerEnterTeam("ro_gb");  // two checks run side by side
    // This check looks at m and gb again and finds both couples complete, but the gb chatter is
    // already listed and is not added twice. It also stands first, since its couple was complete
    // before va_m joined.
    player().PartnerEnterTeam("va_m");
    Frames(3);
    EXPECT_EQ(::Run(world()).talk.randomTalkList, (std::vector<std::string>{"ran_ro_gb&va_gb", "ran_ro_m&va_m"}));
}

// --- switching the protagonist ---

struct LeaderSwitchCase {
    const char* name;
    std::vector<std::string> team;
    std::string to;
    // The id expected beside the player after the switch. It is the couple of the new protagonist,
    // and it must be in the team.
    std::string follower;  // empty: hidden
};
void PrintTo(const LeaderSwitchCase& c, std::ostream* os) { *os << c.name; }

class ChangeCharaTest : public PlayerTest, public ::testing::WithParamInterface<LeaderSwitchCase> {};

// The two trail points differ in place and facing, so the follower's position shows which end was
// used: (2, 3) facing up is the oldest, (2.5, 3) facing right the newest.
TEST_P(ChangeCharaTest, InPlayTheCouplePartnerInTheTeamFollowsOtherwiseTheFollowerHides) {
    const LeaderSwitchCase& c = GetParam();
    TraceCapture trace;
    Play();
    Team(c.team);
    ::Run(world()).player.now_charaID = "ro_m";
    ::Run(world()).player.drt_player = {-1, 0};
    ::Run(world()).player.list_playerTrack = {{2, 3, 0}, {2.5f, 3, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}, {1, 0}};
    // Starting with a visible follower makes the hidden cases meaningful: ChangeChara has to take
    // it away, not merely refrain from showing one.
    partner().SetChara("va_m");  // some follower is shown before the switch

    player().ChangeChara(c.to);
    EXPECT_EQ(::Run(world()).player.now_charaID, c.to);
    EXPECT_EQ(playerAnimator().controller, "Anim/" + c.to);
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), -1) << "turned to drt_player";
    EXPECT_EQ(CountEvents("chara " + c.to), 1);
    EXPECT_EQ(partner().isEnable, !c.follower.empty());
    if (c.follower.empty()) {
        EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0}));
    } else {
        EXPECT_EQ(partnerAnimator().controller, "Anim/" + c.follower);
        EXPECT_TRUE(Near(PartnerPos(), {2, 3, 0})) << "at the trail's oldest point";
        EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Vertical"), 1) << "facing as recorded there";
    }
}

// BackToRoM switches to the id that is already set. The animator, the event and the follower must
// still be updated, so ChangeChara cannot return early when the id is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Couples, ChangeCharaTest,
    ::testing::Values(LeaderSwitchCase{"VaGbWithRoGb", {"ro_gb", "va_gb"}, "va_gb", "ro_gb"},
                      LeaderSwitchCase{"VaGbWithoutRoGb", {"va_gb"}, "va_gb", ""},
                      LeaderSwitchCase{"VaSWithoutRoS", {"va_s", "va_m"}, "va_s", ""},
                      LeaderSwitchCase{"BackToRoM", {"va_m", "ro_b"}, "ro_m", "va_m"},
                      LeaderSwitchCase{"RoBWithVaB", {"ro_b", "va_b"}, "ro_b", "va_b"}));

// In play this switch would bring in ro_gb, which is in the team and has a trail point to stand
// on. The state alone keeps va_m in place.
TEST_F(PlayerTest, OutsidePlayASwitchOnlyChangesTheProtagonist) {
    ::Run(world()).game.gameState = GameState::newGame;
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
    // CheckMyCP compares the given id with the couple of now_charaID, here ro_s for va_s. It does
    // not look in the team, where ro_s is missing in this test, so that is up to the caller.
    player().CheckMyCP("ro_s");
    ASSERT_TRUE(partner().isEnable);
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");

    player().CheckMyCP("ro_b");
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");
    // va_m shares neither theme nor couple with va_s. A mismatch leaves the present follower as it
    // is and does not hide it.
    player().CheckMyCP("va_m");
    EXPECT_EQ(partnerAnimator().controller, "Anim/ro_s");
    EXPECT_TRUE(partner().isEnable);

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
    // Looks for the couple of the given id in the team. ro_s is there, so a follower is visible
    // before the restart and hiding it can be observed.
    player().CheckMyCPinTeam("va_s");
    ASSERT_TRUE(partner().isEnable);
    world().Single<SaveManager>()->SavePersonalData(true);  // the personal best of this run
    // A copy, taken before the restart replaces the run's team, so that the saved record can be
    // compared with what the team was.
    const TrackedList<std::string> lastTeam = ::Run(world()).player.list_charaIDinTeam;
    ::Run(world()).game.gameState = GameState::score;

    // Restart works over several frames, so the test waits for play. If that never comes, the
    // lambda adds the captured trace to the failure message and shows how far the restart got.
    world().Single<GameManager>()->Restart();
    // The run is on screen once the state is play; the opening talks may still be told.
    ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play; })) << [] {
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
    // Counts the recorded team, ro_m and the three added by Team, and not the new run's team of
    // one.
    EXPECT_EQ(SaveManager::GetCountCharas(world()), 4);
    // The protagonist is reset inside the Restart broadcast, while the state is still newGame.
    // ChangeChara leaves the follower alone outside play, so hiding it is a separate part of the
    // restart.
    EXPECT_TRUE(EventsInOrder({"state newGame", "broadcast Restart begin", "chara ro_m", "broadcast Restart end",
                               "state play"}));
}

}  // namespace
}  // namespace game_test

// The player's health: the new run's health by version, a hit and its 151-step blink, the bar,
// and the loss of the last point ending the run with ending 1.
namespace game_test {
namespace {

class HealthTest : public PlayerTest {
protected:
    // The version must be set before PlayerStatus_Initialize, which picks the starting health, the
    // bar and the panel position from it.
    void StartRun(bool arcade) {
        Kept(world()).game.isArcade = arcade;
        Play();
        ::Run(world()).player.now_charaID = "ro_m";
        player().PlayerStatus_Initialize();
    }
    float Fill() { return player().IMG_health_now->fillAmount; }
    tf::Color SpriteColor() { return player().SR->color; }
    tf::Color BarColor() { return player().IMG_health_now->color; }
    tf::GameObject& Enemy() { return *world().FindByPath("/Enemy"); }
};

struct VersionCase {
    const char* name;
    bool arcade;
    int health;
    tf::Vector2 panel;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class HealthVersionTest : public HealthTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(HealthVersionTest, ANewRunHasThreePointsAndABarInTheArcadeAndOnePointWithoutInThePersonalVersion) {
    const VersionCase& c = GetParam();
    // A value that neither version would set. Arcade must raise it to 1, and the personal version
    // must leave it at 0.2; starting from 1 would hide the difference.
    player().IMG_health_now->fillAmount = 0.2f;
    StartRun(c.arcade);
    EXPECT_EQ(player().health_now, c.health);
    EXPECT_EQ(player().obj_health->activeSelf(), c.arcade);
    EXPECT_EQ(player().bg_leftUp->anchoredPosition, c.panel);
    EXPECT_FLOAT_EQ(Fill(), c.arcade ? 1.0f : 0.2f) << "only the arcade version draws the bar";
}

INSTANTIATE_TEST_SUITE_P(Versions, HealthVersionTest,
                         ::testing::Values(VersionCase{"Arcade", true, 3, {0, -4}}, VersionCase{"Personal", false, 1, {-289, -4}}));

struct TintCase {
    const char* name;
    std::string chara;
    bool blueish;  // red and green fall (first protagonist); else green and blue fall
};
void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class BlinkTest : public HealthTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(BlinkTest, AHitBlinksTheProtagonistsTintAndTheBarAndKeepsThePlayerSafeFor151FixedSteps) {
    const TintCase& c = GetParam();
    StartRun(true);
    ::Run(world()).player.now_charaID = c.chara;
    // Captured from here on, after StartRun, so the counts below cover the hit alone.
    TraceCapture trace;

    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 2);
    EXPECT_TRUE(::Run(world()).player.isHurting);
    EXPECT_EQ(CountEvents("hurt 2"), 1);
    EXPECT_EQ(CountEvents("se hurt"), 1);

    float lowest = 1;
    // 150 steps of 0.02 s are 3 s of blinking. The player is still safe after the last of them,
    // and the step after the loop ends the blink.
    for (int step = 1; step <= 150; ++step) {
        Steps(1);
        ASSERT_TRUE(::Run(world()).player.isHurting) << "safe on step " << step;
        EXPECT_FLOAT_EQ(Fill(), 1) << "the bar shows the old health while blinking";
        const tf::Color s = SpriteColor(), b = BarColor();
        // The channel that falls for this protagonist. The other falling channel must equal it
        // exactly, and the third must stay at 1.
        const float x = c.blueish ? s.r : s.g;
        if (c.blueish) {
            EXPECT_EQ(s, (tf::Color{x, x, 1, 1})) << step;
        } else {
            EXPECT_EQ(s, (tf::Color{1, x, x, 1})) << step;
        }
        EXPECT_EQ(b, (tf::Color{1, x, x, 1})) << "the bar always falls in green and blue, step " << step;
        // The lower bound allows for float rounding at the bottom of the blink; the upper one
        // needs no allowance, as the tint must not go above 1.
        EXPECT_GE(x, 0.5f - 1e-5f);
        EXPECT_LE(x, 1.0f);
        lowest = std::min(lowest, x);
    }
    EXPECT_LT(lowest, 0.51f) << "the blink reaches half brightness";
    Steps(1);
    EXPECT_FALSE(::Run(world()).player.isHurting) << "after 151 fixed steps";
    // The bar uses fixed fills per point, 0.66 for two and 0.33 for one. A computed 2/3 would be
    // about 0.6667 and fail this comparison.
    EXPECT_FLOAT_EQ(Fill(), 0.66f);
    EXPECT_EQ(SpriteColor(), (tf::Color{1, 1, 1, 1}));
    EXPECT_EQ(BarColor(), (tf::Color{1, 1, 1, 1}));
}

// va_gb and ro_b show that the tint follows the protagonist half of the id, ro or va, and not the
// theme after it.
INSTANTIATE_TEST_SUITE_P(Protagonists, BlinkTest,
                         ::testing::Values(TintCase{"RoM", "ro_m", true}, TintCase{"VaM", "va_m", false},
                                           TintCase{"VaGb", "va_gb", false}, TintCase{"RoB", "ro_b", true}));

// The tint is chosen again on each step from now_charaID, not once at the hit. Red must be back at
// exactly 1 after a single step, so the blink has to write the full colour and not just the
// channels that fall.
TEST_F(HealthTest, SwitchingTheProtagonistMidBlinkSwitchesTheTint) {
    StartRun(true);
    player().PlayerHealth_Change(-1);
    Steps(15);
    EXPECT_EQ(SpriteColor().b, 1);
    EXPECT_LT(SpriteColor().r, 1);
    ::Run(world()).player.now_charaID = "va_m";
    Steps(1);
    EXPECT_EQ(SpriteColor().r, 1);
    EXPECT_LT(SpriteColor().b, 1);
}

TEST_F(HealthTest, InTheArcadeThreeHitsEndTheRunWithEndingOneAndTheBarFallsAfterEachBlink) {
    StartRun(true);
    TraceCapture trace;
    player().PlayerHealth_Change(-1);
    // Waiting out the whole blink lets the bar take its new value before the next hit, which would
    // otherwise start the blink again.
    Steps(151);
    EXPECT_FLOAT_EQ(Fill(), 0.66f);
    player().PlayerHealth_Change(-1);
    Steps(151);
    EXPECT_FLOAT_EQ(Fill(), 0.33f);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Count() == 0);

    // The ending is settled inside the call: health, lose, nowEndID, the state and the saved
    // ending are checked before another step runs.
    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_TRUE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 1);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Contains(1)) << "the ending is recorded";
    EXPECT_TRUE(EventsInOrder({"hurt 2", "hurt 1", "hurt 0", "state ending"}));
    // The blink goes on although the state is now ending. It has to, because its last step is what
    // empties the bar and clears isHurting.
    Steps(151);
    EXPECT_FLOAT_EQ(Fill(), 0) << "the last blink still runs to its end";
    EXPECT_FALSE(::Run(world()).player.isHurting);
}

TEST_F(HealthTest, InThePersonalVersionTheFirstHitEndsTheRun) {
    StartRun(false);
    player().PlayerHealth_Change(-1);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_EQ(::Run(world()).game.nowEndID, 1);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Contains(1));
    EXPECT_FALSE(player().obj_health->activeSelf());
}

// The sum is clamped at both ends: 3 + 2 stays 3, and 3 - 7 becomes 0 instead of -4. The ending
// therefore also comes when a hit is larger than the health left.
TEST_F(HealthTest, HealthStaysBetweenZeroAndFull) {
    StartRun(true);
    player().PlayerHealth_Change(+2);
    EXPECT_EQ(player().health_now, 3);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    player().PlayerHealth_Change(-7);
    EXPECT_EQ(player().health_now, 0);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
}

TEST_F(HealthTest, ASecondChangeDuringABlinkStartsTheBlinkAfreshInsteadOfEndingItEarly) {
    StartRun(true);
    player().PlayerHealth_Change(-1);
    Steps(100);
    // A gain starts a blink too, and the change is accepted while isHurting is set.
    // PlayerHealth_Change does not refuse changes during a blink; callers that want the player
    // safe must check the flag themselves.
    player().PlayerHealth_Change(+1);
    // 200 steps after the hit, well past its own 151. If the first blink were still running, it
    // would have cleared isHurting by now.
    Steps(100);
    EXPECT_TRUE(::Run(world()).player.isHurting) << "the first blink's end does not clear the second one's";
    // 100 + 51 = 151 steps since the second change. Health went from 3 to 2 and back to 3, so the
    // bar ends full.
    Steps(51);
    EXPECT_FALSE(::Run(world()).player.isHurting);
    EXPECT_FLOAT_EQ(Fill(), 1);
}

// The enemy's side decides when a touch hurts; here the touches of both tagged bodies arrive.
TEST_F(HealthTest, TheFollowersTouchHurtsThePlayerAsThePlayersOwnDoesAndNotAgainDuringTheBlink) {
    // Arcade gives three points, so the run survives both hits; in the personal version the first
    // touch would already end it.
    StartRun(true);
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Enter, Enemy(), partner().gameObject());
    EXPECT_EQ(player().health_now, 2) << "the follower is tagged \"Partner\"";
    EXPECT_TRUE(::Run(world()).player.isHurting);
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Stay, Enemy(), player().gameObject());
    EXPECT_EQ(player().health_now, 2) << "safe while blinking";
    Steps(151);
    // Stay hurts as well as Enter. An enemy that keeps touching the player sends no new Enter, so
    // with Enter alone the player would be hurt just once.
    tf::test::EngineAccess::SendTrigger(world(), tf::TriggerPhase::Stay, Enemy(), player().gameObject());
    EXPECT_EQ(player().health_now, 1) << "still touching when the blink ends: hurt again";
}

}  // namespace
}  // namespace game_test
