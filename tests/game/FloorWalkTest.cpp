// Runs on the game's own floors with physics, steered through the joystick's move vector as a
// player's thumb would: the walls let the player through the doors and hold them elsewhere,
// and every character, the book, the talk areas, the elevators and the exit are within reach.
// Routes keep to the side of each corridor its guard does not walk and cross a guard's round
// only once it has walked away, with the follower trailing inside it, so no guard is touched.
// The same routes are Assets/Routes/3.json and 5.json for the autoplay, which steers alike.
#include "App/Autoplay/Steer.h"
#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/Button.h"
#include "Assets/Scripts/Joystick_Free.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TalkBox.h"
#include "GameTestSupport.h"
#include "Platform/Physics/PhysicsSystem2D.h"

namespace game_test {
namespace {

class FloorWalkTest : public RealFloorsTest {
protected:
    /// A new run from the menu with its narration skipped, up to the first floor in play.
    void StartRun() {
        PressStart();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).talk.hash_haveTalkedID.contains("black_start"); }, 900));
        world().Single<TalkBox>()->Btn_SkipBlackTalk();
        ASSERT_TRUE(RunUntil([&] { return ::Run(world()).game.gameState == GameState::play && !SwitchRunning(); }, 900));
    }
    tf::Vector3 At() const { return world().Single<Player>()->gameObject().position(); }
    int noticesClosed = 0;

    /// Holds the stick towards (x, y), easing off on the last step, until the player stands
    /// there or `until` holds. Fails when a wall (or anything) keeps the player from it.
    /// The move vector is set straight, after the joystick's update, so it acts on the very
    /// next fixed step: the stick eases off one step before the point.
    void WalkTo(float x, float y, const std::function<bool()>& until = {}) {
        if (HasFatalFailure()) return;  // one failure tells where the way is blocked
        const bool arrived = RunFrames([&] {
            if (until && until()) return true;
            const tf::Vector3 p = At();
            // One fixed step covers speed_person x 0.02 x 0.02 units at full deflection.
            const float step = static_cast<float>(Kept(world()).settings.speed_person) * 0.02f * 0.02f;
            ::Run(world()).joystick.move_player = autoplay::StickTowards({p.x, p.y}, {x, y}, step);
            return ::Run(world()).joystick.move_player.SqrMagnitude() == 0;
        }, 60 * 30);
        ::Run(world()).joystick.move_player = {};
        ASSERT_TRUE(arrived) << "stuck at (" << At().x << ", " << At().y << ") on the way to (" << x << ", " << y << ")";
    }
    /// Stands still until `done` holds.
    void WaitFor(const std::function<bool()>& done, int maxFrames = 60 * 40) {
        if (HasFatalFailure()) return;  // one failure tells where the way is blocked
        ::Run(world()).joystick.move_player = {};
        ASSERT_TRUE(RunFrames([&] { return done(); }, maxFrames)) << "still at (" << At().x << ", " << At().y << ")";
    }
    /// Runs frames until `step` returns true before one of them.
    bool RunFrames(const std::function<bool()>& step, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // The notice before the exit pauses the game until it is read and closed.
            if (world().Single<AttentionGlobal>() && world().Single<AttentionGlobal>()->state() == FoldState::open) {
                world().Single<AttentionGlobal>()->ShowOrClose(false);
                ++noticesClosed;
            }
            if (step()) return true;
            world().RunFrame(kFrame);
            if (::Run(world()).game.gameState != GameState::play && !SwitchRunning()) return step();
        }
        return false;
    }
    static std::function<bool()> Seen(const std::string& event) {
        return [event] { return IndexOfEvent(event) >= 0; };
    }
    /// Walks from the corridor in front of the elevator into it and rides to `floor`.
    void Ride(const std::string& floor) {
        if (HasFatalFailure()) return;  // one failure tells where the way is blocked
        const long before = CountEvents("portal " + floor);
        WalkTo(69, 27.5f, [&] { return CountEvents("portal " + floor) > before; });
        ASSERT_EQ(CountEvents("portal " + floor), before + 1);
        WaitFor([&] { return !SwitchRunning(); });
        ASSERT_EQ(SceneControllerManager::GetNowSceneName(world()), floor);
    }
    /// Walks into the character's trigger and waits for it to join the team.
    void Rescue(const std::string& chara, float x, float y) {
        if (HasFatalFailure()) return;  // one failure tells where the way is blocked
        WalkTo(x, y, Seen("ready " + chara));
        WaitFor(Seen("team " + chara));
    }
    /// Stands still until the guard is more than `dist` units from (x, y): the player then
    /// crosses its round before it can come back.
    void LetGuardPass(const std::string& guard, float x, float y, float dist = 6) {
        if (HasFatalFailure()) return;  // one failure tells where the way is blocked
        tf::GameObject* g = world().FindByPath("/Enemies/" + guard);
        ASSERT_NE(g, nullptr) << guard;
        WaitFor([&] {
            const tf::Vector3 p = g->position();
            return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) > dist * dist;
        });
    }
    /// From the corridor in front of a room's door into it, past its guard once it has walked
    /// more than `dist` from `round`, by way of `via` to the character at `at`, and back the
    /// same way to the corridor.
    void RescueInsideARound(const std::string& chara, const std::string& guard, tf::Vector2 corridor, tf::Vector2 inside,
                            tf::Vector2 round, float dist, tf::Vector2 via, tf::Vector2 at) {
        WalkTo(corridor.x, corridor.y);
        WalkTo(inside.x, inside.y);
        LetGuardPass(guard, round.x, round.y, dist);
        WalkTo(via.x, via.y);
        Rescue(chara, at.x, at.y);
        LetGuardPass(guard, round.x, round.y, dist);
        WalkTo(via.x, via.y);
        WalkTo(inside.x, inside.y);
        WalkTo(corridor.x, corridor.y);
    }
    /// Out of the start room, west along the corridor's north side, into the west room round
    /// the east end of its row of shelves to 瓦棠, and back out to the corridor.
    void FetchVaM() {
        WalkTo(28, 32);
        WalkTo(28, 26.6f);
        WalkTo(11, 26.6f);
        WalkTo(11, 32);
        WalkTo(16.5f, 34);
        WalkTo(16.5f, 41);
        Rescue("va_m", 9, 43);
        WalkTo(16.5f, 41);
        WalkTo(16.5f, 34);
        WalkTo(11, 32);
        WalkTo(11, 26.6f);
    }
    /// Holds the stick in `direction` for three seconds: long enough to cross any room.
    void Push(tf::Vector2 direction, int frames = 180) {
        if (HasFatalFailure()) return;
        RunFrames([&] {
            ::Run(world()).joystick.move_player = direction;
            return false;
        }, frames);
        ::Run(world()).joystick.move_player = {};
    }
    /// The index of the first event that begins with `prefix`, or -1.
    static long IndexOfPrefix(const std::string& prefix) {
        const auto events = TraceEvents();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1;
    }
};

TEST_F(FloorWalkTest, VaMIsFoundTheElevatorGoesBothWaysAndTheExitGivesTheEndingOfTheTwo) {
    TraceCapture trace;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    const tf::Vector3 start = At();
    EXPECT_EQ(start, (tf::Vector3{27, 32, 0}));

    FetchVaM();
    EXPECT_TRUE(EventsInOrder({"room WestRoom show", "talk va_m_meet", "ready va_m"}));
    const long bonus = IndexOfPrefix("bonus ");
    EXPECT_GT(bonus, IndexOfEvent("ready va_m"));
    EXPECT_LT(bonus, IndexOfEvent("team va_m"));

    // East along the corridor past the talk area at the lift, up and down twice.
    WalkTo(60, 26.6f);
    WalkTo(69, 26.6f, Seen("talk area_lift1"));
    EXPECT_GE(IndexOfEvent("talk area_lift1"), 0);
    Ride("Floor2");
    EXPECT_NEAR(At().x, 69, 0.2);
    EXPECT_NEAR(At().y, 26, 0.2);
    Ride("Floor1");
    EXPECT_FALSE(world().FindByPath("/MapCheck/Charas/va_m")->activeSelf()) << "va_m joined: the floor keeps her out";
    Ride("Floor2");
    Ride("Floor1");

    // West along the corridor's south side, past the exit's talk and the notice, out.
    WalkTo(69, 22.6f);
    WalkTo(12, 22.6f);
    WalkTo(3.5f, 22.6f);
    WalkTo(3.5f, 24, Seen("ending 3"));
    EXPECT_TRUE(EventsInOrder({"portal Floor2", "portal Floor1", "portal Floor2", "portal Floor1", "talk area_exit1",
                               "notice open", "notice close", "ending 3", "state score"}));
    EXPECT_EQ(noticesClosed, 1) << "the notice before the exit opens once per run";
    EXPECT_EQ(IndexOfPrefix("hurt "), -1) << "a guard was touched";
}

TEST_F(FloorWalkTest, EveryCharacterAndTheBookCanBeReachedAndTheWholeTeamWithTheBookGivesEndingFive) {
    TraceCapture trace;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // The first floor: the west room (round its shelves), the east room (inside its guard's
    // round), the south-west room (inside another), then the lift.
    FetchVaM();
    // ro_s waits in the middle of a narrow round: the last steps run along it, so that the
    // follower too stands well inside.
    RescueInsideARound("ro_s", "EastGuard", {46, 26.6f}, {46, 32}, {46, 40}, 7, {43.5f, 42.5f}, {45.2f, 43.6f});
    WalkTo(16, 26.6f);
    LetGuardPass("WestGuard", 16, 24.5f, 7);
    WalkTo(16, 22.6f);
    LetGuardPass("SouthGuard", 16, 16, 7);
    WalkTo(16, 13);
    Rescue("va_s", 14.6f, 10.8f);
    LetGuardPass("SouthGuard", 16, 16, 7);
    WalkTo(16, 22.6f);
    WalkTo(69, 22.6f);
    Ride("Floor2");

    // The second floor: the north-east room (round its guard), the north-west room (inside
    // its guard's round), the south-west room and behind its shelf, the secret room, down.
    // va_b waits beyond her room's guard: across its round, and back across it.
    RescueInsideARound("va_b", "EastGuard", {58, 26.6f}, {58, 31}, {58, 38}, 9, {58, 44}, {65.1f, 45.1f});
    RescueInsideARound("ro_gb", "NorthGuard", {14, 26.6f}, {14, 31}, {14, 34}, 7, {14, 31}, {14, 39.3f});
    LetGuardPass("CorridorGuard", 18, 25, 7);
    WalkTo(22, 22.6f);
    LetGuardPass("SouthGuard", 22, 16, 7);
    WalkTo(22, 14);
    Rescue("va_gb", 25.2f, 12.2f);
    WalkTo(22, 18.5f);
    WalkTo(16.5f, 18.5f);
    WalkTo(8, 9);
    Rescue("ro_b", 6.9f, 7.3f);
    WalkTo(8, 9);
    WalkTo(16.5f, 18.5f);
    WalkTo(22, 18.5f);
    WalkTo(22, 22.6f);
    WalkTo(64, 22.6f);
    WalkTo(64, 19);
    WalkTo(68, 10.3f, Seen("item book"));
    EXPECT_GE(IndexOfEvent("item book"), 0);
    WalkTo(64, 19);
    WalkTo(64, 22.6f);
    WalkTo(69, 24.5f);
    Ride("Floor1");
    WalkTo(69, 22.6f);
    WalkTo(12, 22.6f);
    WalkTo(3.5f, 22.6f);
    WalkTo(3.5f, 24, Seen("ending 5"));

    EXPECT_TRUE(EventsInOrder({"team va_m", "team ro_s", "team va_s", "portal Floor2", "team va_b", "team ro_gb",
                               "team va_gb", "team ro_b", "talk area_secret2", "room SecretRoom show", "item book",
                               "talk book", "portal Floor1", "ending 5"}));
    EXPECT_TRUE(EventsInOrder({"talk ro_s_meet_other", "talk va_s_meet", "talk va_b_meet", "talk ro_gb_meet_other",
                               "talk va_gb_meet", "talk ro_b_meet"}));
    EXPECT_EQ(IndexOfPrefix("hurt "), -1) << "a guard was touched";
}

TEST_F(FloorWalkTest, WallsHoldThePlayerWhereThereIsNoDoor) {
    TraceCapture trace;
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ::Run(world()).game.isCheat = true;  // the guards pass harmlessly: only the walls are walked into
    const tf::Vector2 west{-1, 0}, east{1, 0}, north{0, 1}, south{0, -1};
    // The start room: the outer north wall (from y 50), its west wall (x 19 to 20) and its east
    // wall (from x 36). The body is a circle of 0.3 resting on its position.
    Push(north);
    EXPECT_NEAR(At().y, 49.4, 0.05);
    Push(west);
    EXPECT_NEAR(At().x, 20.3, 0.05);
    Push(east, 300);
    EXPECT_NEAR(At().x, 35.7, 0.05);
    // The corridor between two doors: the north rooms' wall (from y 28) and the south rooms'
    // (up to y 22), and the outer east wall (from x 73) beside the elevator.
    WalkTo(28, 32);
    WalkTo(28, 26);
    WalkTo(35, 26);
    Push(north);
    EXPECT_NEAR(At().y, 27.4, 0.05);
    Push(south);
    EXPECT_NEAR(At().y, 22.0, 0.05);
    Push(east, 300);
    EXPECT_NEAR(At().x, 72.7, 0.05);
    EXPECT_NEAR(At().y, 22.0, 0.05);

    // Upstairs, the wall between the south-west room and the study (x 33 to 34) holds from
    // both sides: the doorways from the corridor are the only ways in.
    WalkTo(69, 24.5f);
    Ride("Floor2");
    WalkTo(69, 22.6f);
    WalkTo(22, 22.6f);
    WalkTo(22, 17.2f);
    Push(east);
    EXPECT_NEAR(At().x, 32.7, 0.05);
    WalkTo(22, 17.2f);
    WalkTo(22, 22.6f);
    WalkTo(44, 22.6f);
    WalkTo(44, 17);
    Push(west);
    EXPECT_NEAR(At().x, 34.3, 0.05);
    EXPECT_EQ(IndexOfPrefix("hurt "), -1);
}

}  // namespace
}  // namespace game_test
