// The player's movement step and trail, the follower's following step, placing on a new
// floor, and the footsteps.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "PlayerTestSupport.h"

namespace game_test {
namespace {

// --- the movement step ---

TEST_F(PlayerTest, TheStickSetsAVelocityProportionalToItsDeflectionAndTheFacing) {
    // The stick moves the player only in the play state and with no fade running, so the movement
    // tests begin with this.
    Play();
    ::Run(world()).joystick.move_player = {0, 0.5f};
    Steps(1);
    // 0.5 x 400 x the 0.02 s step: half speed, no dead zone.
    EXPECT_FLOAT_EQ(playerBody().velocity.x, 0);
    EXPECT_FLOAT_EQ(playerBody().velocity.y, 4);
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(0, 1)) << "the facing is the direction, normalised";
    EXPECT_TRUE(playerAnimator().GetBool("isWalk"));
    // The facing is normalised to (0, 1) but the animator gets 0.5, so the two have to stay
    // separate values.
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Vertical"), 0.5f) << "the animator gets the vector as it is";
    EXPECT_TRUE(world().Single<BGM>()->audioSource_walk->isPlaying());
}

TEST_F(PlayerTest, AZeroVectorStopsAtOnceRecordsNothingAndSilencesTheFootstepsOnTheSameStep) {
    Play();
    ::Run(world()).joystick.move_player = {1, 0};
    // One step at full deflection starts the footsteps and records a point, which gives the stop
    // something to change.
    Steps(1);
    ASSERT_TRUE(world().Single<BGM>()->audioSource_walk->isPlaying());
    const size_t points = ::Run(world()).player.list_playerTrack.size();

    ::Run(world()).joystick.move_player = {0, 0};
    Steps(1);
    EXPECT_EQ(playerBody().velocity, tf::Vector2(0, 0));
    EXPECT_FALSE(playerAnimator().GetBool("isWalk"));
    // The zero vector is not passed on to the animator, which would otherwise lose the side the
    // player faces.
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), 1) << "standing keeps the facing";
    EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), points);
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(1, 0)) << "the last direction of travel stays";
    EXPECT_FALSE(world().Single<BGM>()->audioSource_walk->isPlaying());
}

struct GuardCase {
    const char* name;
    GameState state;
    // The Fading case keeps the state at play, so the fade alone has to stop the stick; the other
    // cases leave the fade off and rely on the state.
    bool fading;
};
// Gives googletest a readable name to print when a case fails.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class MovementGuardTest : public PlayerTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(MovementGuardTest, OutsidePlayOrDuringAFadeTheStickIsIgnoredAndTheBodyKeepsItsVelocity) {
    ::Run(world()).game.gameState = GetParam().state;
    ::Run(world()).fade.isFading = GetParam().fading;
    // This velocity could come from no stick input used here, so finding it unchanged shows that
    // the guard leaves before the body is written to.
    playerBody().velocity = {3, -2};
    ::Run(world()).joystick.move_player = {1, 0};
    // In play a single step at full deflection would record a point, so three steps with an empty
    // trail rule recording out.
    Steps(3);
    EXPECT_EQ(playerBody().velocity, tf::Vector2(3, -2));
    EXPECT_TRUE(::Run(world()).player.list_playerTrack.empty());
    // (0, -1) is the facing the fixture starts with; the stick's (1, 0) would have replaced it.
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(0, -1));
}

INSTANTIATE_TEST_SUITE_P(States, MovementGuardTest,
                         ::testing::Values(GuardCase{"Fading", GameState::play, true}, GuardCase{"NewGame", GameState::newGame, false},
                                           GuardCase{"MainMenu", GameState::mainMenu, false},
                                           GuardCase{"Ending", GameState::ending, false}));

// --- the trail ---

struct PaceCase {
    const char* name;
    float deflection;
    // How many steps the summed deflection needs to reach 0.05 from zero: 0.02 gives 0.02, 0.04,
    // 0.06 and so records on the third.
    int stepsPerPoint;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class TrailPaceTest : public PlayerTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(TrailPaceTest, APointIsRecordedEachTimeTheSummedDeflectionReachesTrackUnitAndTheSumStartsAgainFromZero) {
    const PaceCase& c = GetParam();
    Play();
    ::Run(world()).joystick.move_player = {c.deflection, 0};
    // Nine steps stay below the ten points at which the trail starts dropping its oldest, so the
    // size equals the number of points recorded.
    for (int step = 1; step <= 9; ++step) {
        // The player is placed by hand before each step, so the x of a recorded point tells which
        // step recorded it.
        player().gameObject().SetPosition({static_cast<float>(step), 0, 0});  // where this step records
        Steps(1);
        const bool recorded = step % c.stepsPerPoint == 0;
        // Integer division counts the points so far: at 0.045, step 5 gives 5 / 2 = 2, recorded on
        // steps 2 and 4.
        ASSERT_EQ(::Run(world()).player.list_playerTrack.size(), static_cast<size_t>(step / c.stepsPerPoint)) << "step " << step;
        if (recorded) {
            EXPECT_EQ(player().haveMoven_player, 0) << "the excess is dropped, step " << step;
            EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.back(), {static_cast<float>(step), 0, 0}));
            // The recorded direction is normalised, so even a deflection of 0.02 leaves (1, 0).
            EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.back(), tf::Vector2(1, 0));
        }
    }
    // The two lists run in parallel, one direction for each position, so they have to grow and
    // shrink together.
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), ::Run(world()).player.list_playerTrack.size());
}

// 0.045 tells a dropped excess from a carried one: carrying 0.04 would record on every step
// after the second.
INSTANTIATE_TEST_SUITE_P(Deflections, TrailPaceTest,
                         ::testing::Values(PaceCase{"Full", 1.0f, 1}, PaceCase{"Point06", 0.06f, 1},
                                           PaceCase{"ExactlyTrackUnit", 0.05f, 1}, PaceCase{"Point045", 0.045f, 2},
                                           PaceCase{"Point03", 0.03f, 2}, PaceCase{"Point02", 0.02f, 3}));

TEST_F(PlayerTest, ANewRunsTrailGrowsToTenPointsAndThenDropsItsOldestOneAtATime) {
    Play();
    ::Run(world()).joystick.move_player = {0, -1};
    // Full deflection records on each step, so fifteen steps make fifteen points, five more than
    // the trail keeps.
    for (int step = 0; step < 15; ++step) {
        player().gameObject().SetPosition({0, static_cast<float>(step), 0});
        Steps(1);
        EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), static_cast<size_t>(std::min(step + 1, 10)));
    }
    // The positions of steps 5 to 14, oldest first.
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack[k], {0, static_cast<float>(k + 5), 0})) << k;
    // The directions are trimmed along with the positions; otherwise the index of a point would no
    // longer find its direction.
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), 10u);
}

// --- placing on a new floor ---

TEST_F(PlayerTest, ANewFloorSeedsElevenPointsFromOneAndAHalfAwayToTheEntryAndTheTrailKeepsEleven) {
    Play();
    ::Run(world()).game.toPos_newScene = {3, 4, 0};
    ::Run(world()).game.toDrt_newScene = {-1, 0, 0};
    ::Run(world()).player.list_playerTrack = {{9, 9, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}};
    // Just under the 0.05 needed for a point: if this were carried over, the first small move on
    // the new floor would record too early.
    player().haveMoven_player = 0.04f;

    // The change comes in two parts. This call empties the trail, clears the sum and puts the
    // player at the origin; the entry position and the new trail come with the next frame.
    player().AfterChangeMap();
    EXPECT_TRUE(::Run(world()).player.list_playerTrack.empty()) << "emptied at once";
    EXPECT_TRUE(Near(PlayerPos(), {0, 0, 0}));
    EXPECT_EQ(player().haveMoven_player, 0);
    Frames(1);

    ASSERT_EQ(::Run(world()).player.list_playerTrack.size(), 11u);
    // The trail starts at the entry plus (1, 0.5) and reaches the entry in ten equal steps of
    // (-0.1, -0.05). Point 5 is therefore (4 - 0.5, 4.5 - 0.25) = (3.5, 4.25).
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.front(), {4, 4.5f, 0}));
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack[5], {3.5f, 4.25f, 0}));
    EXPECT_TRUE(Near(::Run(world()).player.list_playerTrack.back(), {3, 4, 0}));
    // All the seeded points carry the floor's entry direction, not the direction in which they are
    // laid out.
    for (tf::Vector2 f : ::Run(world()).player.list_playerTrack_drt) EXPECT_EQ(f, tf::Vector2(-1, 0));
    EXPECT_EQ(::Run(world()).player.list_playerTrack_drt.size(), 11u);
    EXPECT_TRUE(Near(PlayerPos(), {3, 4, 0}));
    EXPECT_EQ(::Run(world()).player.drt_player, tf::Vector2(-1, 0));
    EXPECT_FLOAT_EQ(playerAnimator().GetFloat("Horizontal"), -1);

    ::Run(world()).joystick.move_player = {1, 0};
    // Twenty steps at full deflection record twenty points, more than enough to replace all the
    // seeded ones, yet the length stays at eleven.
    Steps(20);
    EXPECT_EQ(::Run(world()).player.list_playerTrack.size(), 11u) << "recording trims one point, never down to ten";
}

TEST_F(PlayerTest, ANewFloorShowsTheCouplePartnerInTheTeamBesideTheEntryFacingTheFloorsWay) {
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    // The follower is shown only if the current character's couple partner is in the team, so both
    // are set before the floor changes.
    Team({"va_m"});
    ::Run(world()).game.toPos_newScene = {10, 20, 0};
    ::Run(world()).game.toDrt_newScene = {0, 1, 0};
    player().AfterChangeMap();
    EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0})) << "the follower waits at the origin meanwhile";
    // The placing happens in the frame after the call, so the follower can be checked at its entry
    // only from here on.
    Frames(1);

    EXPECT_TRUE(partner().isEnable);
    // The entry plus (1, 0.5), the same offset at which the new trail has its oldest point, so the
    // follower starts on its target.
    EXPECT_TRUE(Near(PartnerPos(), {11, 20.5f, 0}));
    EXPECT_EQ(partnerAnimator().controller, "Anim/va_m");
    EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Horizontal"), 0);
    EXPECT_FLOAT_EQ(partnerAnimator().GetFloat("Vertical"), 1);
}

TEST_F(PlayerTest, ANewFloorWithoutTheCouplePartnerKeepsTheFollowerHidden) {
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    // The team is not empty but holds someone other than ro_m's partner, so having a companion is
    // not enough to show the follower.
    Team({"ro_s"});
    ::Run(world()).game.toPos_newScene = {10, 20, 0};
    player().AfterChangeMap();
    Frames(1);
    EXPECT_FALSE(partner().isEnable);
    // It stays at the origin where the change put it, as no placing follows for a hidden follower.
    EXPECT_TRUE(Near(PartnerPos(), {0, 0, 0}));
}

// --- the follower ---

struct DistanceCase {
    const char* name;
    tf::Vector2 offset;  // target minus follower
    // At most one is true in a case, and neither means standing still.
    bool jumps, walks;
};
// Names the case in a failure message.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class FollowDistanceTest : public PlayerTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(FollowDistanceTest, FarItJumpsOntoItsTargetNearerItWalksSlowingWithTheDistanceClosestItStands) {
    const DistanceCase& c = GetParam();
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    Team({"va_m"});
    const tf::Vector3 target{5, 5, 0};
    ::Run(world()).player.list_playerTrack = {target, {6, 5, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{1, 0}, {1, 0}};
    // Called once the character, team and trail are in place, since it decides from them whether
    // and where the follower appears.
    player().CheckMyCP("va_m");
    ASSERT_TRUE(partner().isEnable);
    const tf::Vector3 start = target - tf::Vector3{c.offset.x, c.offset.y, 0};
    // Overrides the place chosen by CheckMyCP, so the distance is the one the case asks for.
    partner().gameObject().SetPosition(start);
    partnerBody().velocity = {7, 7};

    Steps(1);
    // A jump writes the position and leaves the velocity, while walking and standing write the
    // velocity and leave the position. The two outcomes therefore need separate checks.
    if (c.jumps) {
        EXPECT_TRUE(Near(PartnerPos(), target));
        EXPECT_EQ(partnerBody().velocity, tf::Vector2(7, 7)) << "a jump leaves the velocity alone";
        return;
    }
    EXPECT_TRUE(Near(PartnerPos(), start));
    EXPECT_EQ(partnerAnimator().GetBool("isWalk"), c.walks);
    // The speed follows from the distance: one unit below the target's height difference of -1
    // gives -8, and half a unit gives a speed of 4.
    const tf::Vector2 expected = c.walks ? c.offset * 8.0f : tf::Vector2{};  // 400 x 0.02 s x the offset
    EXPECT_NEAR(partnerBody().velocity.x, expected.x, 1e-4f);
    EXPECT_NEAR(partnerBody().velocity.y, expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, FollowDistanceTest,
                         ::testing::Values(DistanceCase{"Far", {1.2f, 0.5f}, true, false},
                                           DistanceCase{"OneUnitWalks", {0, -1}, false, true},
                                           DistanceCase{"Half", {-0.3f, 0.4f}, false, true},
                                           DistanceCase{"Close", {0.05f, 0.05f}, false, false},
                                           DistanceCase{"OnIt", {0, 0}, false, false}));

TEST_F(PlayerTest, AHiddenFollowerOrOneOutsidePlayStaysPutButAFadeDoesNotStopIt) {
    Play();
    ::Run(world()).player.list_playerTrack = {{0, 3, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{0, 1}};
    // The target is 0.5 above, inside the walking range, so only the hidden flag keeps the
    // velocity at zero.
    partner().gameObject().SetPosition({0, 2.5f, 0});
    Steps(1);
    EXPECT_EQ(partnerBody().velocity, tf::Vector2(0, 0)) << "hidden";

    // Set directly rather than through CheckMyCP, so the follower keeps the position given above.
    partner().isEnable = true;
    ::Run(world()).game.gameState = GameState::ending;
    Steps(1);
    EXPECT_EQ(partnerBody().velocity, tf::Vector2(0, 0)) << "outside play";

    // Back to play first, so that the fade is the only condition that differs from normal
    // following.
    Play();
    ::Run(world()).fade.isFading = true;
    Steps(1);
    // 0.5 x 400 x 0.02 = 4. The player's own step ignores the stick during a fade, so the two
    // guards differ.
    EXPECT_NEAR(partnerBody().velocity.y, 4, 1e-4f) << "the follower does not look at the fade";
}

TEST_F(PlayerTest, AFollowerWhoseCouplePartnerJoinedWalksThePlayersTrailAndClosesUpWhenThePlayerStops) {
    // Makes the velocities move the bodies, which a walk of many steps relies on.
    MoveTheBodies();
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    player().gameObject().SetPosition({0, 0, 0});
    // The rescue: met, then joined at the end of its walk, then shown as the follower.
    player().PartnerEnterTeam_Ready("va_m");
    // The event completes the joining; only then does the team include va_m, and only then can
    // CheckMyCP show the follower.
    EventHandler::Call_Event_CharaEnterTeam(world(), CharaID::va_m);
    ASSERT_TRUE(Player::IncludeThis(world(), "va_m"));
    player().CheckMyCP("va_m");
    ASSERT_TRUE(partner().isEnable);
    EXPECT_EQ(partnerAnimator().controller, "Anim/va_m");
    EXPECT_TRUE(Near(PartnerPos(), PlayerPos())) << "with no trail yet it appears on the player";

    // Walk right, then up.
    ::Run(world()).joystick.move_player = {1, 0};
    float lastX = PartnerPos().x;
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        // The small tolerance allows for rounding while still catching a step backwards.
        EXPECT_GE(PartnerPos().x, lastX - 1e-5f) << "step " << i;
        lastX = PartnerPos().x;
        EXPECT_NEAR(PartnerPos().y, 0, 1e-4f) << "it keeps to the trail, step " << i;
    }
    EXPECT_GT(PartnerPos().x, 1) << "it has walked";
    EXPECT_LT(PartnerPos().x, PlayerPos().x - 1) << "it stays behind, about ten points";
    EXPECT_TRUE(partnerAnimator().GetBool("isWalk"));
    EXPECT_GT(partnerAnimator().GetFloat("Horizontal"), 0);

    // Taken before the stick turns, as the x the follower has to reach by walking the trail
    // instead of cutting across.
    const float corner = PlayerPos().x;
    ::Run(world()).joystick.move_player = {0, 1};
    Steps(40);
    EXPECT_NEAR(PartnerPos().x, corner, 0.05f) << "it has come round the corner onto the player's line";
    EXPECT_GT(PartnerPos().y, 1);
    EXPECT_LT(PartnerPos().y, PlayerPos().y - 1);

    ::Run(world()).joystick.move_player = {0, 0};
    // The follower slows as it nears the point, so it is given many steps to come within standing
    // distance.
    Steps(200);
    const tf::Vector3 oldest = ::Run(world()).player.list_playerTrack.front();
    // The length is squared, so 0.01 means within 0.1 units.
    EXPECT_LT((PartnerPos() - oldest).SqrMagnitude(), 0.01f) << "it closes up to the oldest point";
    EXPECT_FALSE(partnerAnimator().GetBool("isWalk")) << "and stands there";
    // Its goal is the oldest point and not the player, so a gap of about a trail's length remains
    // between them.
    EXPECT_GT(PlayerPos().y, PartnerPos().y);
}

}  // namespace
}  // namespace game_test
