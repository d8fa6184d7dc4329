// The follower on the player fixture: its following step by distance, standing still when hidden or
// outside play but not during a fade, and walking the player's trail once its couple partner has
// joined.
#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "PlayerTestSupport.h"

namespace game_test {
namespace {

// --- the follower ---

struct DistanceCase {
    const char* name;
    tf::Vector2 offset;  // target minus follower
    // With both false the follower stands. A jumping case returns before walks is read, so walks
    // has no effect there.
    bool jumps, walks;
};
// googletest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the struct's bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class FollowDistanceTest : public PlayerTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(FollowDistanceTest, FarItJumpsOntoItsTargetNearerItWalksSlowingWithTheDistanceClosestItStands) {
    const DistanceCase& c = GetParam();
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    Team({"va_m"});
    // The front of the trail is its oldest point and the one the follower heads for. The second
    // point lies one unit further on, so following the wrong end would give different numbers.
    const tf::Vector3 target{5, 5, 0};
    ::Run(world()).player.list_playerTrack = {target, {6, 5, 0}};
    ::Run(world()).player.list_playerTrack_drt = {{1, 0}, {1, 0}};
    // The current character and the team have to be set before this call, which shows the
    // follower. It also places it, so the start position is written afterwards.
    player().CheckMyCP("va_m");
    ASSERT_TRUE(partner().isEnable);
    // Far starts at (3.8, 4.5), 1.3 units from the target, and jumps. A distance of exactly 1
    // still walks, and Close, about 0.07 away, stands.
    const tf::Vector3 start = target - tf::Vector3{c.offset.x, c.offset.y, 0};
    partner().gameObject().SetPosition(start);
    // A velocity other than zero shows whether the step wrote to it: standing has to clear it, a
    // jump has to leave it.
    partnerBody().velocity = {7, 7};

    Steps(1);
    if (c.jumps) {
        EXPECT_TRUE(Near(PartnerPos(), target));
        EXPECT_EQ(partnerBody().velocity, tf::Vector2(7, 7)) << "a jump leaves the velocity alone";
        return;
    }
    EXPECT_TRUE(Near(PartnerPos(), start));
    EXPECT_EQ(partnerAnimator().GetBool("isWalk"), c.walks);
    // Half, for example, gives (-0.3, 0.4) x 8 = (-2.4, 3.2).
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
    // Half a unit from the target is a distance at which a shown follower walks, so a zero
    // velocity below comes from the guard and not from being close.
    partner().gameObject().SetPosition({0, 2.5f, 0});
    Steps(1);
    EXPECT_EQ(partnerBody().velocity, tf::Vector2(0, 0)) << "hidden";

    partner().isEnable = true;
    ::Run(world()).game.gameState = GameState::ending;
    Steps(1);
    EXPECT_EQ(partnerBody().velocity, tf::Vector2(0, 0)) << "outside play";

    Play();
    ::Run(world()).fade.isFading = true;
    Steps(1);
    EXPECT_NEAR(partnerBody().velocity.y, 4, 1e-4f) << "the follower does not look at the fade";
}

TEST_F(PlayerTest, AFollowerWhoseCouplePartnerJoinedWalksThePlayersTrailAndClosesUpWhenThePlayerStops) {
    // Without this the steps would set velocities but the positions checked below would not follow
    // from them.
    MoveTheBodies();
    Play();
    ::Run(world()).player.now_charaID = "ro_m";
    player().gameObject().SetPosition({0, 0, 0});
    // The rescue: met, then joined at the end of its walk, then shown as the follower.
    player().PartnerEnterTeam_Ready("va_m");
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
        EXPECT_GE(PartnerPos().x, lastX - 1e-5f) << "step " << i;
        lastX = PartnerPos().x;
        EXPECT_NEAR(PartnerPos().y, 0, 1e-4f) << "it keeps to the trail, step " << i;
    }
    EXPECT_GT(PartnerPos().x, 1) << "it has walked";
    // At full deflection the player covers about 8 x 0.02 = 0.16 units a step and records a point
    // each step, so ten points span about 1.44 units.
    EXPECT_LT(PartnerPos().x, PlayerPos().x - 1) << "it stays behind, about ten points";
    EXPECT_TRUE(partnerAnimator().GetBool("isWalk"));
    EXPECT_GT(partnerAnimator().GetFloat("Horizontal"), 0);

    const float corner = PlayerPos().x;
    ::Run(world()).joystick.move_player = {0, 1};
    // Forty steps replace all ten points, so no part of the trail still lies before the corner.
    Steps(40);
    EXPECT_NEAR(PartnerPos().x, corner, 0.05f) << "it has come round the corner onto the player's line";
    EXPECT_GT(PartnerPos().y, 1);
    EXPECT_LT(PartnerPos().y, PlayerPos().y - 1);

    ::Run(world()).joystick.move_player = {0, 0};
    // The speed shrinks with the distance, so the last stretch is slow and needs far more steps
    // than the walk itself.
    Steps(200);
    // A standing player records nothing, so this point no longer changes and can be read after the
    // steps.
    const tf::Vector3 oldest = ::Run(world()).player.list_playerTrack.front();
    EXPECT_LT((PartnerPos() - oldest).SqrMagnitude(), 0.01f) << "it closes up to the oldest point";
    EXPECT_FALSE(partnerAnimator().GetBool("isWalk")) << "and stands there";
    EXPECT_GT(PlayerPos().y, PartnerPos().y);
}

}  // namespace
}  // namespace game_test
