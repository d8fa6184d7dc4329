// The participant list: registration keeps descending priority whatever the order, equal
// priorities side by side, and a participant deactivated, deregistered twice or destroyed.
#include "ParticipantTestSupport.h"

namespace game_test {
namespace {

// --- registration ---

TEST_F(ParticipantListTest, RegisteringInAnyOrderKeepsDescendingPriority) {
    TestParticipant& p1 = Add(1, "P1");
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& p5 = Add(5, "P5");
    EXPECT_EQ(Events(world()).initializableList,
              (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));
}

TEST_F(ParticipantListTest, AnEqualPriorityGoesNextToItsEqual) {
    Add(5, "P5");
    TestParticipant& first4 = Add(4, "P4a");
    Add(3, "P3");
    Add(1, "P1");
    TestParticipant& second4 = Add(4, "P4b");
    EXPECT_EQ(ListPriorities(world()), (std::vector<int>{5, 4, 4, 3, 1}));
    const auto& list = Events(world()).initializableList;
    // Which of the two comes first is free; both sit between the 5 and the 3.
    EXPECT_TRUE((list[1] == &first4 && list[2] == &second4) || (list[1] == &second4 && list[2] == &first4));
}

TEST_F(ParticipantListTest, DeactivatedAndReactivatedGoesBackToItsPriorityPosition) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p5 = Add(5, "P5");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& p1 = Add(1, "P1");

    ObjectOf(p5).SetActive(false);
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p4, &p1}));
    ObjectOf(p5).SetActive(true);
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));

    // Switching the component alone off and on does the same.
    p7.SetEnabled(false);
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p5, &p4, &p1}));
    p7.SetEnabled(true);
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));
}

TEST_F(ParticipantListTest, DeregisteringAnUnregisteredParticipantChangesNothing) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& never = AddInactive(5, "Never");
    const std::vector<InitializationBaseClass*> before{&p7, &p4};
    ASSERT_EQ(Events(world()).initializableList, before);

    never.Initialization_Deregister();
    EXPECT_EQ(Events(world()).initializableList, before);

    // Leaving twice takes out one entry, then nothing.
    p4.Initialization_Deregister();
    p4.Initialization_Deregister();
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7}));
}

TEST_F(ParticipantListTest, ADestroyedParticipantLeavesTheList) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    world().Destroy(ObjectOf(p4));
    Frames(1);
    EXPECT_EQ(Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7}));
}

}  // namespace
}  // namespace game_test
