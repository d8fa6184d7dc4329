// The participant list and the four broadcasts that walk it: the list's order, and which
// participant is called in which frame, also when the list changes while a broadcast runs.
#include <map>
#include <tuple>

#include "Assets/Scripts/GameEvents.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

/// Owns the broadcasts the tests start and can act from inside a frame callback.
class Runner : public tf::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class ParticipantListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        scene = &world().CreateScene("Main");
        runner = &scene->CreateRoot("Runner").AddComponent<Runner>();
    }

    /// A participant on an object of its own, active at once (so it registers now).
    TestParticipant& Add(int priority, const std::string& label) {
        return scene->CreateRoot(label).AddComponent<TestParticipant>(priority, label);
    }
    /// A participant whose object is inactive: it registers when the object is switched on.
    TestParticipant& AddInactive(int priority, const std::string& label) {
        tf::GameObject& o = scene->CreateRoot(label);
        o.SetActive(false);
        return o.AddComponent<TestParticipant>(priority, label);
    }
    static tf::GameObject& ObjectOf(TestParticipant& p) { return p.gameObject(); }

    tf::Scene* scene = nullptr;
    Runner* runner = nullptr;
};

// --- registration ---

TEST_F(ParticipantListTest, RegisteringInAnyOrderKeepsDescendingPriority) {
    TestParticipant& p1 = Add(1, "P1");
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& p5 = Add(5, "P5");
    EXPECT_EQ(::Events(world()).initializableList,
              (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));
}

TEST_F(ParticipantListTest, AnEqualPriorityGoesNextToItsEqual) {
    Add(5, "P5");
    TestParticipant& first4 = Add(4, "P4a");
    Add(3, "P3");
    Add(1, "P1");
    TestParticipant& second4 = Add(4, "P4b");
    EXPECT_EQ(ListPriorities(world()), (std::vector<int>{5, 4, 4, 3, 1}));
    const auto& list = ::Events(world()).initializableList;
    // Which of the two comes first is free; both sit between the 5 and the 3.
    EXPECT_TRUE((list[1] == &first4 && list[2] == &second4) || (list[1] == &second4 && list[2] == &first4));
}

TEST_F(ParticipantListTest, DeactivatedAndReactivatedGoesBackToItsPriorityPosition) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p5 = Add(5, "P5");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& p1 = Add(1, "P1");

    ObjectOf(p5).SetActive(false);
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p4, &p1}));
    ObjectOf(p5).SetActive(true);
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));

    // Switching the component alone off and on does the same.
    p7.SetEnabled(false);
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p5, &p4, &p1}));
    p7.SetEnabled(true);
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7, &p5, &p4, &p1}));
}

TEST_F(ParticipantListTest, DeregisteringAnUnregisteredParticipantChangesNothing) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    TestParticipant& never = AddInactive(5, "Never");
    const std::vector<InitializationBaseClass*> before{&p7, &p4};
    ASSERT_EQ(::Events(world()).initializableList, before);

    never.Initialization_Deregister();
    EXPECT_EQ(::Events(world()).initializableList, before);

    // Leaving twice takes out one entry, then nothing.
    p4.Initialization_Deregister();
    p4.Initialization_Deregister();
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7}));
}

TEST_F(ParticipantListTest, ADestroyedParticipantLeavesTheList) {
    TestParticipant& p7 = Add(7, "P7");
    TestParticipant& p4 = Add(4, "P4");
    world().Destroy(ObjectOf(p4));
    Frames(1);
    EXPECT_EQ(::Events(world()).initializableList, (std::vector<InitializationBaseClass*>{&p7}));
}

// --- broadcast timing ---

struct BroadcastKind {
    const char* operation;
    tf::Sequence (*start)(tf::World&);
};
void PrintTo(const BroadcastKind& k, std::ostream* os) { *os << k.operation; }

const BroadcastKind kBroadcasts[] = {
    {"Restart", &GameManager::_Restart_initializableList},
    {"ExitGame", &GameManager::_ExitGame_initializableList},
    {"BeforeChangeMap", &GameManager::_BeforeChangeMap_initializableList},
    {"AfterChangeMap", &GameManager::_AfterChangeMap_initializableList},
};

class BroadcastTimingTest : public ParticipantListTest,
                            public ::testing::WithParamInterface<std::tuple<BroadcastKind, int>> {
protected:
    /// Starts the broadcast from the runner's frame callback of frame `startFrame`; returns the
    /// frame after which it no longer runs.
    long RunBroadcastFrom(long startFrame, tf::Sequence (*start)(tf::World&)) {
        tf::SequenceHandle handle;
        runner->onUpdate = [&] {
            if (frame() == startFrame) handle = runner->StartSequence(start(world()));
        };
        for (int i = 0; i < 50; ++i) {
            Frames(1);
            if (frame() >= startFrame && !handle.IsRunning()) break;
        }
        runner->onUpdate = nullptr;
        return handle.IsRunning() || frame() < startFrame ? -1 : frame();
    }
};

TEST_P(BroadcastTimingTest, CallsOneParticipantPerFrameFromTheStartFrameAndEndsAfterNPlusOneWaits) {
    const auto& [kind, count] = GetParam();
    const char* labels[] = {"A", "B", "C"};
    for (int i = 0; i < count; ++i) Add(10 - i, labels[i]);  // A, B, C in list order
    Calls().clear();

    const long start = 3;
    const long ended = RunBroadcastFrom(start, kind.start);

    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(std::string(labels[i]) + "." + kind.operation + "@" + std::to_string(start + i));
    EXPECT_EQ(Calls(), expected);
    // One wait after each call and one more at the end.
    EXPECT_EQ(ended, start + count + 1) << "a broadcast over " << count << " participants waits " << count + 1
                                        << " frames";
}

INSTANTIATE_TEST_SUITE_P(EveryBroadcast, BroadcastTimingTest,
                         ::testing::Combine(::testing::ValuesIn(kBroadcasts), ::testing::Values(0, 1, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).operation) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "Participants";
                         });

// --- the list changing while a broadcast runs ---

struct MidBroadcastChange {
    const char* name;
    int joins;    ///< priority of a participant that registers after the first call (0: none)
    int leaves;   ///< priority of a participant that deregisters after the first call (0: none)
    std::vector<std::string> expected;  ///< labels called, one per frame from the start frame
};

void PrintTo(const MidBroadcastChange& c, std::ostream* os) { *os << c.name; }

class MidBroadcastTest : public ParticipantListTest, public ::testing::WithParamInterface<MidBroadcastChange> {};

TEST_P(MidBroadcastTest, TheRemainingStepsReadTheListAfresh) {
    const MidBroadcastChange& c = GetParam();
    std::map<int, TestParticipant*> byPriority;
    for (int p : {7, 4, 1}) byPriority[p] = &Add(p, "P" + std::to_string(p));
    TestParticipant* joiner = c.joins ? &AddInactive(c.joins, "P" + std::to_string(c.joins)) : nullptr;
    Calls().clear();

    const long start = frame();
    tf::SequenceHandle handle = runner->StartSequence(GameManager::_Restart_initializableList(world()));
    ASSERT_EQ(CallNames(), (std::vector<std::string>{"P7.Restart"}));
    // Between the first and the second step.
    if (joiner) ObjectOf(*joiner).SetActive(true);
    if (c.leaves) ObjectOf(*byPriority[c.leaves]).SetActive(false);

    long ended = -1;
    for (int i = 0; i < 20 && ended < 0; ++i) {
        Frames(1);
        if (!handle.IsRunning()) ended = frame();
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.expected.size(); ++i)
        expected.push_back(c.expected[i] + ".Restart@" + std::to_string(start + static_cast<long>(i)));
    std::vector<std::string> restarts;
    for (const auto& call : Calls())
        if (call.find(".Restart@") != std::string::npos) restarts.push_back(call);
    EXPECT_EQ(restarts, expected);
    EXPECT_EQ(ended, start + static_cast<long>(c.expected.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    ListChanges, MidBroadcastTest,
    ::testing::Values(
        // 7 | 5 4 1: the newcomer takes the next position.
        MidBroadcastChange{"LowerPriorityJoins", 5, 0, {"P7", "P5", "P4", "P1"}},
        // 9 7 | 4 1: the newcomer goes in front, so the next step reaches 7 a second time.
        MidBroadcastChange{"HigherPriorityJoins", 9, 0, {"P7", "P7", "P4", "P1"}},
        // 4 | 1: the one already called leaves, so 4 is skipped.
        MidBroadcastChange{"CalledOneLeaves", 0, 7, {"P7", "P1"}},
        // 7 | 4: the last one leaves before its turn.
        MidBroadcastChange{"LastOneLeaves", 0, 1, {"P7", "P4"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
