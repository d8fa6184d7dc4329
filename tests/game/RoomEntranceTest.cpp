// Rooms: when a room opens and closes as bodies come and go (the single pending close check,
// fades), and what the lifecycle calls do to them. "RoomFloor" holds the rooms and three bodies;
// the tests send the contacts themselves, but for one that walks a body in with the physics
// system running and takes it away by deactivating it.
#include <string>
#include <vector>

#include "Assets/Scripts/Door.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/HideBuliding.h"
#include "Assets/Scripts/RoomEntrance.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "RoomTestSupport.h"

namespace game_test {
namespace {

// --- rooms ---

TEST_F(RoomTest, ShowAndHideSetEveryPart) {
    RoomEntrance& hall = Room("Hall");
    // The list holds the sprites found at the wall and below it, so both have to change together
    // in the loops that follow.
    ASSERT_EQ(hall.outside_walls.size(), 2u) << "the wall sprite and the one below it";
    hall.ShowRoom();
    EXPECT_TRUE(HallShown());
    // An opened room's outer walls and door stay drawn but turn slightly transparent, while the
    // roof is switched off altogether.
    for (const tf::SpriteRenderer* wall : hall.outside_walls) EXPECT_EQ(wall->color, (tf::Color{1, 1, 1, 0.8f}));
    EXPECT_EQ(hall.door->color, (tf::Color{1, 1, 1, 0.8f}));
    EXPECT_TRUE(Drawn("/MapCheck/Charas/va_b/Sprite"));
    EXPECT_TRUE(Drawn("/MapCheck/Items/key"));

    hall.HideRoom();
    EXPECT_TRUE(HallHidden());
    for (const tf::SpriteRenderer* wall : hall.outside_walls) EXPECT_EQ(wall->color, (tf::Color{1, 1, 1, 1}));
    EXPECT_EQ(hall.door->color, (tf::Color{1, 1, 1, 1}));
    // Contents are hidden through their renderers: Drawn reads the enabled flag of the sprite, not
    // whether the object is active.
    EXPECT_FALSE(Drawn("/MapCheck/Charas/va_b/Sprite"));
    EXPECT_FALSE(Drawn("/MapCheck/Items/key"));
    EXPECT_TRUE(EventsInOrder({"room Hall show", "room Hall hide"}));
}

TEST_F(RoomTest, SecretRoomDrawsItsCoreDoorOnlyWhileShown) {
    // The door checked here lies beside the vault under Wing, not below the vault itself, so the
    // room has to reach outside its own branch to switch it.
    Room("Wing/Vault").ShowRoom();
    EXPECT_TRUE(Drawn("/Wing/secretRoomCore/door"));
    EXPECT_FALSE(Object("/Wing/Vault/Roof").activeSelf());
    Room("Wing/Vault").HideRoom();
    EXPECT_FALSE(Drawn("/Wing/secretRoomCore/door"));
    // A plain room leaves that door alone.
    Room("Hall").ShowRoom();
    EXPECT_FALSE(Drawn("/Wing/secretRoomCore/door"));
}

TEST_F(RoomTest, RoomWithoutRoofOrContentsStillOpensAndCloses) {
    RoomEntrance& bedroom = Room("Bedroom");
    // These null references are the precondition of the test: both showing and hiding must skip
    // the missing parts and still switch the floor.
    EXPECT_EQ(bedroom.roof, nullptr);
    EXPECT_EQ(bedroom.door, nullptr);
    EXPECT_EQ(bedroom.chara, nullptr);
    Enter("/Bedroom/Entrance", "P");
    EXPECT_TRUE(Object("/Bedroom/Floor").activeSelf());
    Leave("/Bedroom/Entrance", "P");
    // The close check looks half a second after the leave; two frames more give it room to run.
    Frames(kCloseFrames + 2);
    EXPECT_FALSE(Object("/Bedroom/Floor").activeSelf());
}

TEST_F(RoomTest, OnlyThePlayerAndTheFollowerAreCounted) {
    // Closing the room by hand gives a known start, so an opening caused by the crate would show.
    Room("Hall").HideRoom();
    EnterRoom("Crate");
    EXPECT_EQ(Room("Hall").personNum, 0);
    EXPECT_TRUE(HallHidden());
    EnterRoom("A");
    EXPECT_EQ(Room("Hall").personNum, 1);
    EXPECT_TRUE(HallShown());
}

struct LeaveCase {
    const char* what;
    int gapFrames;         ///< between one leave and the next
    int hiddenAfterFrames; ///< from the first leave
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

class RoomLeaveTest : public RoomTest, public ::testing::WithParamInterface<LeaveCase> {};

// Bodies leave at frames 0, gap and 2 * gap, with only one close check pending at a time. At a gap
// of 6 all are gone by frame 12, so the first check closes the room at 30. At a gap of 18 the
// check at 30 still finds B inside and ends; B's leave at 36 starts another, which closes at 66.
TEST_P(RoomLeaveTest, ThreeBodiesLeaveOneAfterAnother) {
    const LeaveCase& c = GetParam();
    Room("Hall").HideRoom();
    for (const char* body : {"P", "A", "B"}) EnterRoom(body);
    EXPECT_TRUE(HallShown());
    EXPECT_EQ(CountEvents("room Hall show"), 3) << "shown again on every entry";
    LeaveRoom("P");
    Frames(c.gapFrames);
    LeaveRoom("A");
    Frames(c.gapFrames);
    LeaveRoom("B");
    const int afterLast = FramesUntil("room Hall hide");
    ASSERT_GE(afterLast, 0) << "the room never closed";
    // Frames were counted from the last leave, so the two gaps before it are added: 18 + 12 = 30
    // for the short gap, 30 + 36 = 66 for the long one.
    const int afterFirst = afterLast + 2 * c.gapFrames;
    // One frame of slack covers the rounding of half a second to whole frames.
    EXPECT_NEAR(afterFirst, c.hiddenAfterFrames, 1);
    EXPECT_EQ(CountEvents("room Hall hide"), 2) << "once by the test, once by the check";
    // A mark left set would keep the next leave from starting a check.
    EXPECT_FALSE(Room("Hall").isChecking);
}

INSTANTIATE_TEST_SUITE_P(Gaps, RoomLeaveTest,
                         ::testing::Values(
                             // The first leave's check finds the room empty.
                             LeaveCase{"tenth_of_a_second_apart", 6, kCloseFrames},
                             // The first check still sees the last body; the last leave starts
                             // a new one.
                             LeaveCase{"three_tenths_apart", 18, 2 * 18 + kCloseFrames}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RoomTest, LeavingAndComingBackWithinTheCloseTimeKeepsTheRoomOpen) {
    Room("Hall").HideRoom();
    EnterRoom("P");
    LeaveRoom("P");
    // Ten frames are well inside the thirty of the close time, so the check is still pending when
    // P returns.
    Frames(10);
    EnterRoom("P");
    // Fifty frames after the leave the check has run and found P inside again.
    Frames(kCloseFrames + 10);
    EXPECT_TRUE(HallShown());
    EXPECT_EQ(CountEvents("room Hall hide"), 1) << "only the test's own";
    // The check has ended: the next leave closes the room again.
    LeaveRoom("P");
    EXPECT_GE(FramesUntil("room Hall hide", kCloseFrames + 2), 0);
    EXPECT_TRUE(HallHidden());
}

TEST_F(RoomTest, LastLeaveDuringAFadeKeepsTheRoomOpenUntilTheNextLeave) {
    Room("Hall").HideRoom();
    EnterRoom("P");
    ::Run(world()).fade.isFading = true;
    // During a fade a leave starts no check, and none is made up for later.
    LeaveRoom("P");
    EXPECT_FALSE(Room("Hall").isChecking);
    Frames(2 * kCloseFrames);
    EXPECT_TRUE(HallShown());
    ::Run(world()).fade.isFading = false;
    Frames(kCloseFrames);
    EXPECT_TRUE(HallShown()) << "nothing closes the room by itself after the fade";
    // A's visit brings a leave outside the fade. The room can close after it only if P's earlier
    // leave was still counted, since a check closes an empty room only.
    EnterRoom("A");
    LeaveRoom("A");
    EXPECT_GE(FramesUntil("room Hall hide", kCloseFrames + 2), 0);
}

// --- rooms in the run's lifecycle ---

TEST_F(RoomTest, RoomsAndCoversComeBeforeThePlayerInTheParticipantList) {
    const std::vector<int> priorities = ListPriorities(world());
    // The three 7s are the rooms and the two 6s the covers. Taking the hall's entrance out below
    // removes one 7, so an inactive entrance is no longer a participant.
    ASSERT_EQ(priorities, (std::vector<int>{7, 7, 7, 6, 6}));
    Object("/Hall/Entrance").SetActive(false);
    EXPECT_EQ(ListPriorities(world()), (std::vector<int>{7, 7, 6, 6}));
}

TEST_F(RoomTest, RestartShowsTheStartRoomAndLiftsTheStartCover) {
    // Hall and both covers start in the opposite of the state expected afterwards, so Restart has
    // to change each of them.
    Room("Hall").ShowRoom();
    Object("/Home/Cover").SetActive(true);
    Object("/Shop/Cover").SetActive(false);
    // The loop runs over a copy, so a Restart that changes the participant list cannot invalidate
    // the iteration.
    for (InitializationBaseClass* p : std::vector(Events(world()).initializableList)) p->Restart();
    EXPECT_TRUE(Object("/Bedroom/Floor").activeSelf()) << "the start room, though nobody entered it";
    EXPECT_TRUE(HallHidden());
    EXPECT_FALSE(Object("/Home/Cover").activeSelf());
    EXPECT_TRUE(Object("/Shop/Cover").activeSelf());
    EXPECT_TRUE(EventsInOrder({"room Bedroom show"}));
    EXPECT_GE(IndexOfEvent("cover Home hide"), 0);
    EXPECT_GE(IndexOfEvent("cover Shop show"), 0);
}

// Each call drops a pending check; the mark goes with it, so a later leave can close the room.
struct StopCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    void (*call)(RoomEntrance&);
    // Restart closes the hall, which is not the start room; the other calls drop the check and
    // leave the room as it was, still open.
    bool shownAfterCall;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class RoomStopTest : public RoomTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoomStopTest, DropsThePendingCheck) {
    const StopCase& c = GetParam();
    RoomEntrance& hall = Room("Hall");
    hall.HideRoom();
    EnterRoom("P");
    LeaveRoom("P");
    // Without a pending check the rest of the test would prove nothing.
    ASSERT_TRUE(hall.isChecking);
    c.call(hall);
    EXPECT_FALSE(hall.isChecking);
    // Counted after the call because Restart hides the hall itself; only a hide from the dropped
    // check may not follow.
    const long hidesBefore = CountEvents("room Hall hide");
    Frames(kCloseFrames + 5);
    EXPECT_EQ(CountEvents("room Hall hide"), hidesBefore) << "the dropped check never looked";
    EXPECT_EQ(HallShown(), c.shownAfterCall);
    // A second visit shows that the call cleared the mark along with the check: had it stayed set,
    // this leave would start nothing and the room would stay open.
    EnterRoom("P");
    LeaveRoom("P");
    Frames(kCloseFrames + 2);
    EXPECT_TRUE(HallHidden()) << "a new check closes the room";
}

INSTANTIATE_TEST_SUITE_P(Calls, RoomStopTest,
                         ::testing::Values(StopCase{"Restart", [](RoomEntrance& r) { r.Restart(); }, false},
                                           StopCase{"ExitGame", [](RoomEntrance& r) { r.ExitGame(); }, true},
                                           StopCase{"BeforeChangeMap", [](RoomEntrance& r) { r.BeforeChangeMap(); }, true},
                                           StopCase{"Deactivation",
                                                    [](RoomEntrance& r) {
                                                        // Off and on again with no frame between: the
                                                        // deactivation itself must drop the check, and the
                                                        // entrance must be active again to take the later
                                                        // contacts.
                                                        r.gameObject().SetActive(false);
                                                        r.gameObject().SetActive(true);
                                                    },
                                                    true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RoomTest, AfterChangeMapHidesEveryRoomAndRestartOfTheStartRoomDoesNot) {
    Room("Hall").ShowRoom();
    Room("Bedroom").ShowRoom();
    Room("Hall").AfterChangeMap();
    // The start room is hidden like the others here; only its Restart below opens it again.
    Room("Bedroom").AfterChangeMap();
    EXPECT_TRUE(HallHidden());
    EXPECT_FALSE(Object("/Bedroom/Floor").activeSelf());
    Room("Bedroom").Restart();
    EXPECT_TRUE(Object("/Bedroom/Floor").activeSelf());
}

// The physics step reports the body inside, and a body that goes inactive leaves at once, so
// the count stays true and the room still closes.
class RoomPhysicsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        // Physics goes in before the scene is loaded, so the entrances and bodies arrive in a
        // world that already has it.
        physics.Install(world());
        world().LoadScene("RoomFloor");
    }
    tf::PhysicsSystem2D physics;  // made before the world, as the engine wants
    TraceCapture trace;
};

TEST_F(RoomPhysicsTest, BodyWalkedInOpensTheRoomAndClosesItWhenDeactivated) {
    RoomEntrance& hall = *world().FindByPath("/Hall/Entrance")->GetComponent<RoomEntrance>();
    hall.HideRoom();
    tf::GameObject& body = *world().FindByPath("/P");
    // The body is moved away before it gets its collider, so the first frames report no contact
    // and the count starts at 0.
    body.SetPosition({20, 0, 0});
    body.AddComponent<tf::Rigidbody2D>();
    body.AddComponent<tf::BoxCollider2D>().size = {0.5f, 0.5f};
    Frames(2);
    EXPECT_EQ(hall.personNum, 0);
    body.SetPosition({0, 0, 0});
    // The contact comes from the physics step, so frames must run before the count can change.
    Frames(2);
    EXPECT_EQ(hall.personNum, 1);
    EXPECT_FALSE(hall.roof->activeSelf());
    body.SetActive(false);
    // No frame runs between the deactivation and this line, so the leave cannot have waited for
    // the next physics step.
    EXPECT_EQ(hall.personNum, 0) << "the leave comes with the deactivation";
    // The leave caused by the deactivation starts the usual close check, which brings the roof
    // back after half a second.
    Frames(kCloseFrames + 2);
    EXPECT_TRUE(hall.roof->activeSelf());
}

}  // namespace
}  // namespace game_test
