// Doors on the rooms fixture: each body through a door opens it, the last one out closes it
// once with its sound (an elevator door opens silently), other bodies do not count, and a fade
// holds the door open.
#include <string>
#include <vector>

#include "Assets/Scripts/Door.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "RoomTestSupport.h"

namespace game_test {
namespace {

// --- doors ---

TEST_F(RoomTest, ThreeBodiesThroughADoorOpenItThriceAndCloseItOnce) {
    // The bodies inside go P 1, A 2, P out 1, B 2, A out 1, B out 0, so just the last Leave
    // empties the door and may lead to a close.
    const std::string door = "/FrontDoor";
    Enter(door, "P");
    EXPECT_FALSE(Drawn(door)) << "open";
    Frames(3);
    Enter(door, "A");
    Frames(3);
    Leave(door, "P");
    Frames(3);
    Enter(door, "B");
    Leave(door, "A");
    Frames(3);
    Leave(door, "B");
    EXPECT_FALSE(Drawn(door));
    EXPECT_GE(FramesUntil("door FrontDoor close"), 0);
    EXPECT_TRUE(Drawn(door)) << "closed";
    // Waits well past the closing delay, so that a second close set off by an earlier Leave would
    // show in the counts below.
    Frames(2 * kCloseFrames);
    EXPECT_EQ(CountEvents("se openDoor"), 3);
    EXPECT_EQ(CountEvents("door FrontDoor close"), 1);
    EXPECT_EQ(CountEvents("se closeDoor"), 1);
    EXPECT_TRUE(EventsInOrder({"door FrontDoor close", "se closeDoor"}));
    EXPECT_EQ(Object(door).GetComponent<Door>()->AS->clip()->name(), "closeDoor");
}

TEST_F(RoomTest, ElevatorDoorOpensSilentlyAndClosesWithTheSound) {
    const std::string door = "/Elevator/door";
    ASSERT_NE(Object(door).GetComponent<Door>()->AS, nullptr) << "a source is added when the scene gives none";
    Enter(door, "P");
    EXPECT_FALSE(Drawn(door));
    EXPECT_EQ(CountEvents("se openDoor"), 0);
    Leave(door, "P");
    EXPECT_GE(FramesUntil("se closeDoor", kCloseFrames + 2), 0);
    EXPECT_TRUE(Drawn(door));
    // a door called just "door" is traced by whose door it is
    EXPECT_TRUE(EventsInOrder({"door Elevator open", "door Elevator close", "se closeDoor"}));
}

// A pending check ends with the deactivation and does not resume when the door is active again; a
// new visit is needed to start another.
TEST_F(RoomTest, DeactivatedDoorDropsItsCheckAndClosesLaterAsUsual) {
    Door& door = *Object("/FrontDoor").GetComponent<Door>();
    Enter("/FrontDoor", "P");
    Leave("/FrontDoor", "P");
    // Without a check pending here, the deactivation below would prove nothing.
    ASSERT_TRUE(door.isChecking);
    Object("/FrontDoor").SetActive(false);
    EXPECT_FALSE(door.isChecking);
    Object("/FrontDoor").SetActive(true);
    // Longer than the closing delay, so a check that had survived would have closed the door by
    // now.
    Frames(kCloseFrames + 5);
    EXPECT_EQ(CountEvents("door FrontDoor close"), 0) << "the dropped check never looked";
    Enter("/FrontDoor", "P");
    Leave("/FrontDoor", "P");
    EXPECT_GE(FramesUntil("door FrontDoor close", kCloseFrames + 2), 0);
}

TEST_F(RoomTest, DoorDoesNotCountOtherBodies) {
    Enter("/FrontDoor", "Crate");
    EXPECT_TRUE(Drawn("/FrontDoor"));
    EXPECT_EQ(CountEvents("se openDoor"), 0);
}

TEST_F(RoomTest, DoorEmptiedBeforeAFadeClosesWithoutTheSound) {
    Enter("/FrontDoor", "P");
    Leave("/FrontDoor", "P");
    // The fade starts while the check is already pending: the door still closes, but silently. In
    // the next test the fade comes before the last body leaves.
    Frames(5);
    ::Run(world()).fade.isFading = true;
    EXPECT_GE(FramesUntil("door FrontDoor close", kCloseFrames + 2), 0);
    EXPECT_TRUE(Drawn("/FrontDoor"));
    EXPECT_EQ(CountEvents("se closeDoor"), 0);
}

TEST_F(RoomTest, DoorEmptiedDuringAFadeStaysOpen) {
    Enter("/FrontDoor", "P");
    ::Run(world()).fade.isFading = true;
    Leave("/FrontDoor", "P");
    // During a fade the last Leave starts no check, so nothing is left that could close the door
    // later.
    EXPECT_FALSE(Object("/FrontDoor").GetComponent<Door>()->isChecking);
    Frames(2 * kCloseFrames);
    EXPECT_FALSE(Drawn("/FrontDoor"));
    EXPECT_EQ(CountEvents("door FrontDoor close"), 0);
}

}  // namespace
}  // namespace game_test
