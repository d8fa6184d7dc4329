// The game manager's state machine and run flags: how a run ends by state and flags, the
// time-out guard, the floor-change destination, what a fresh start looks like, and the four
// broadcasts over the participant list.
#include <map>
#include <tuple>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"
#include "ParticipantTestSupport.h"

namespace game_test {
namespace {

// Checks the game manager on the small fixture world, started up afresh for each test. Most tests
// write the run state directly, call one operation, then read back the run state, the kept saves
// and the files in the data folder. What an operation does at once is checked before any frame
// runs; its scene switch is then played out with FinishSwitch where the result matters. The later
// part starts the broadcasts as sequences and compares the participants' call log, frame by frame,
// with a computed list.
class GameManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        StartUp();
    }
    GameManager& gm() { return *world().Single<GameManager>(); }
    // Asks for exactly one recorded ending, so an ending recorded twice fails too. It therefore
    // holds only for the first ending recorded in a test.
    bool Recorded(int endID) const {
        return Kept(world()).saves.times_end == 1 && Kept(world()).saves.saveEndings.Contains(endID);
    }
};

// --- GoEnding ---

struct EndingCase {
    const char* name;
    // The state GoEnding finds when it is called; `next` is the state it leaves behind.
    GameState onEntry;
    bool isCheat;
    bool lose;
    // Whether the ending reaches both the saves in memory and the file on disk.
    bool recorded;
    GameState next;
};

// GoogleTest finds this by its name and prints the case's name instead of the struct's bytes.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class GoEndingTest : public GameManagerTest, public ::testing::WithParamInterface<EndingCase> {};

// The state and flags are written straight into the run, because SetGameState would clear isCheat
// and lose before GoEnding could read them. The same clearing is what the last three lines check.
TEST_P(GoEndingTest, RecordsByStateAndFlagsAndKeepsTheFlagsUntilTheNextSetGameState) {
    const EndingCase& c = GetParam();
    ::Run(world()).game.gameState = c.onEntry;
    ::Run(world()).game.isCheat = c.isCheat;
    ::Run(world()).game.lose = c.lose;

    gm().GoEnding(3);

    EXPECT_EQ(::Run(world()).game.nowEndID, 3);
    EXPECT_EQ(::Run(world()).game.gameState, c.next);
    EXPECT_EQ(Recorded(3), c.recorded) << "times_end " << Kept(world()).saves.times_end;
    // The file must appear exactly when the record in memory does.
    EXPECT_EQ(std::filesystem::exists(data.File("savedEndings.txt")), c.recorded);
    if (!c.recorded) {
        // Recorded is also false when times_end is 2, so an unrecorded ending needs the count
        // checked by itself.
        EXPECT_EQ(Kept(world()).saves.times_end, 0);
    }
    EXPECT_TRUE(Switching()) << "the switch to the menu starts at once";

    // The menu opens on the ending page, which changes no state: the flags are still set.
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "MainMenu");
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::endingShow);
    EXPECT_EQ(::Run(world()).game.gameState, c.next);
    EXPECT_EQ(::Run(world()).game.isCheat, c.isCheat);
    EXPECT_EQ(::Run(world()).game.lose, c.lose);

    GameManager::SetGameState(world(), GameState::mainMenu);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
}

// Only the rows that start in play let the flags decide. A cheat is not recorded and leads to
// `ending`, even with lose set; a loss is recorded and leads to `ending`; a win is recorded and
// leads to `score`. The rows from other states record and go to `score` whatever the flags:
// NewGameWithFlags has both set and still does so.
INSTANTIATE_TEST_SUITE_P(
    StatesAndFlags, GoEndingTest,
    ::testing::Values(EndingCase{"PlayCheat", GameState::play, true, false, false, GameState::ending},
                      EndingCase{"PlayCheatLose", GameState::play, true, true, false, GameState::ending},
                      EndingCase{"PlayLose", GameState::play, false, true, true, GameState::ending},
                      EndingCase{"PlayWin", GameState::play, false, false, true, GameState::score},
                      EndingCase{"NewGameWithFlags", GameState::newGame, true, true, true, GameState::score},
                      EndingCase{"MainMenu", GameState::mainMenu, false, false, true, GameState::score},
                      EndingCase{"EndingWithCheat", GameState::ending, true, false, true, GameState::score},
                      EndingCase{"ScoreWithLose", GameState::score, false, true, true, GameState::score},
                      EndingCase{"ExitGame", GameState::exitGame, false, false, true, GameState::score}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, GoEndingInTheGalleryOnlyOpensTheEndingPage) {
    TraceCapture trace;
    ::Run(world()).game.gameState = GameState::gallery;
    ::Run(world()).game.isCheat = true;  // ignored here: nothing is recorded either way

    gm().GoEnding(5);

    EXPECT_EQ(::Run(world()).game.nowEndID, 5);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
    EXPECT_FALSE(SwitchRunning());
    // No scene switch runs here, so FinishSwitch has nothing to wait for; the page and the end of
    // its fade are awaited instead.
    ASSERT_TRUE(RunUntil([&] { return world().Single<UIManager>()->nowPage == UIPage::endingShow && !::Run(world()).fade.isFading; }));
    EXPECT_EQ(::Run(world()).game.gameState, GameState::gallery);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_TRUE(Kept(world()).saves.saveEndings.Count() == 0);
    EXPECT_EQ(FileNames(data.path()), std::vector<std::string>{}) << "nothing is written";
    EXPECT_EQ(CountEvents("scene-unload MainMenu"), 0);
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "MainMenu");
}

// --- time-out ---

class TimeOverOutsidePlayTest : public GameManagerTest, public ::testing::WithParamInterface<GameState> {};

// nowEndID is preset to 4 because a time-out in play stores 2: had the guard let the call through,
// the ID would change along with the state.
TEST_P(TimeOverOutsidePlayTest, ChangesNothing) {
    ::Run(world()).game.gameState = GetParam();
    ::Run(world()).game.nowEndID = 4;
    gm().DoWhile_TimeOver();
    EXPECT_EQ(::Run(world()).game.gameState, GetParam());
    EXPECT_FALSE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 4);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_FALSE(SwitchRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryOtherState, TimeOverOutsidePlayTest,
                         ::testing::Values(GameState::newGame, GameState::mainMenu, GameState::ending, GameState::score,
                                           GameState::exitGame, GameState::gallery),
                         [](const auto& info) { return std::string(ToText(info.param)); });

// The time-out sets lose and ends the run with ID 2, so it takes the same way as the PlayLose row
// above: recorded, and on to `ending`.
TEST_F(GameManagerTest, TimeOverInPlayEndsTheRunAsLossTwo) {
    GameManager::SetGameState(world(), GameState::play);
    gm().DoWhile_TimeOver();
    EXPECT_TRUE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 2);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    EXPECT_TRUE(Recorded(2));
    EXPECT_TRUE(Switching());
}

// --- flags ---

TEST_F(GameManagerTest, SetGameStateClearsCheatAndLoss) {
    ::Run(world()).game.isCheat = true;
    ::Run(world()).game.lose = true;
    // Both flags are cleared even though play is the state being entered, so a run cannot inherit
    // them from the one before.
    GameManager::SetGameState(world(), GameState::play);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::play);
    EXPECT_FALSE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).game.lose);
}

TEST_F(GameManagerTest, CheatTurnsCheatModeOnWithItsDisplayAndSound) {
    // Has to come before Cheat, since setting the state clears isCheat.
    GameManager::SetGameState(world(), GameState::play);
    ::Run(world()).time.isWarnning = true;
    gm().Cheat();
    EXPECT_TRUE(::Run(world()).game.isCheat);
    EXPECT_FALSE(::Run(world()).time.isWarnning) << "the countdown's cheat display ends its warning";
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "yes");
}

// --- floor change ---

TEST_F(GameManagerTest, ChangeMapSceneStoresTheDestinationWithAFlatFacing) {
    ::Run(world()).game.toDrt_newScene = {7, 7, 5};
    // The stored facing starts with z = 5, so the 0 read below proves that all three parts are
    // written: {1, -1} becomes {1, -1, 0}. The position keeps its own z of 0.5.
    gm().ChangeMapScene("Floor2", {3, -4, 0.5f}, {1, -1});
    EXPECT_EQ(::Run(world()).game.toPos_newScene.x, 3);
    EXPECT_EQ(::Run(world()).game.toPos_newScene.y, -4);
    EXPECT_EQ(::Run(world()).game.toPos_newScene.z, 0.5f);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.x, 1);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.y, -1);
    EXPECT_EQ(::Run(world()).game.toDrt_newScene.z, 0);
    // The destination was read before any frame ran, so it is in place before the switch gets to
    // the new floor.
    ASSERT_TRUE(Switching());
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(SceneControllerManager::GetNowSceneName(world()), "Floor2");
}

// --- a fresh start ---

TEST_F(GameManagerTest, AFreshStartIsInThePersonalVersion) {
    // Whatever the last session chose and saved, the next one starts personal and in the menu.
    Kept(world()).game.isArcade = true;
    // The list is built after isArcade was set, so what is saved comes from a session in the
    // arcade version.
    world().Single<SaveManager>()->SaveSettings(IntListData(Settings::BuildSettingsList(world())));
    world().Single<SaveManager>()->SaveEnding(0);

    // The same data folder is used again, so the new session finds the files just written.
    Relaunch(FixtureConfig(data.path()));
    StartUp();
    EXPECT_FALSE(Kept(world()).game.isArcade);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::mainMenu);
    EXPECT_EQ(Kept(world()).saves.times_end, 1) << "the saved data itself did come back";
}

}  // namespace
}  // namespace game_test

// The four broadcasts over the participant list: which participant is called in which frame,
// also when the list changes while a broadcast runs.
namespace game_test {
namespace {

// --- broadcast timing ---

struct BroadcastKind {
    // Must match the operation name the participants log, as the expected entries are built from
    // it.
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

// Runs each broadcast with each participant count. The sequence is started inside a frame
// callback, as game code would start it, so the frame of the first call is known exactly.
class BroadcastTimingTest : public ParticipantListTest,
                            public ::testing::WithParamInterface<std::tuple<BroadcastKind, int>> {
protected:
    /// Starts the broadcast from the runner's frame callback of frame `startFrame`; returns the
    /// frame after which it no longer runs.
    long RunBroadcastFrom(long startFrame, tf::Sequence (*start)(tf::World&)) {
        // Declared outside the callback because the loop below watches it after the callback has
        // returned.
        tf::SequenceHandle handle;
        runner->onUpdate = [&] {
            if (frame() == startFrame) handle = runner->StartSequence(start(world()));
        };
        for (int i = 0; i < 50; ++i) {
            Frames(1);
            // Before the start frame the handle holds no sequence and is not running either;
            // without the frame check the loop would stop after its first frame.
            if (frame() >= startFrame && !handle.IsRunning()) break;
        }
        // The callback refers to this function's locals, so it must not stay in place after the
        // return.
        runner->onUpdate = nullptr;
        // -1 stands for a broadcast that was still running after 50 frames or was never started;
        // no expected frame equals it.
        return handle.IsRunning() || frame() < startFrame ? -1 : frame();
    }
};

// With three participants and start frame 3, the calls fall in frames 3, 4 and 5 and the broadcast
// is over in frame 7. With none, nothing is called and it still takes one wait, ending in frame 4.
TEST_P(BroadcastTimingTest, CallsOneParticipantPerFrameFromTheStartFrameAndEndsAfterNPlusOneWaits) {
    const auto& [kind, count] = GetParam();
    const char* labels[] = {"A", "B", "C"};
    // Priorities 10, 9 and 8: the higher one is called first.
    for (int i = 0; i < count; ++i) Add(10 - i, labels[i]);  // A, B, C in list order
    // Drops whatever was logged while the participants were being added.
    Calls().clear();

    const long start = 3;
    const long ended = RunBroadcastFrom(start, kind.start);

    std::vector<std::string> expected;
    // For example, the second of three Restart calls is expected as B.Restart@4.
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
                             // Gives names such as Restart_3Participants.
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

// A broadcast keeps a position, not a copy of the list. After P7 is called at position 0, the next
// step takes position 1 of the list as it then stands, so a change in front of that position makes
// a participant come twice or be skipped.
TEST_P(MidBroadcastTest, TheRemainingStepsReadTheListAfresh) {
    const MidBroadcastChange& c = GetParam();
    // Kept by priority so that the case's `leaves` value can pick its participant directly.
    std::map<int, TestParticipant*> byPriority;
    for (int p : {7, 4, 1}) byPriority[p] = &Add(p, "P" + std::to_string(p));
    // Exists from the start but stays out of the list until it is activated below.
    TestParticipant* joiner = c.joins ? &AddInactive(c.joins, "P" + std::to_string(c.joins)) : nullptr;
    Calls().clear();

    const long start = frame();
    tf::SequenceHandle handle = runner->StartSequence(GameManager::_Restart_initializableList(world()));
    // No frame has run since StartSequence, so the first call happens inside it; the list can now
    // be changed between two steps.
    ASSERT_EQ(CallNames(), (std::vector<std::string>{"P7.Restart"}));
    // Between the first and the second step.
    if (joiner) ObjectOf(*joiner).SetActive(true);
    // Deactivating the object takes its participant off the list.
    if (c.leaves) ObjectOf(*byPriority[c.leaves]).SetActive(false);

    long ended = -1;
    // If the broadcast is not over within 20 frames, `ended` stays -1 and the last check fails.
    for (int i = 0; i < 20 && ended < 0; ++i) {
        Frames(1);
        if (!handle.IsRunning()) ended = frame();
    }
    std::vector<std::string> expected;
    // For HigherPriorityJoins, with s as the start frame, this gives P7 at s, P7 again at s + 1,
    // P4 at s + 2 and P1 at s + 3.
    for (size_t i = 0; i < c.expected.size(); ++i)
        expected.push_back(c.expected[i] + ".Restart@" + std::to_string(start + static_cast<long>(i)));
    std::vector<std::string> restarts;
    // Only Restart entries count here; anything else logged while participants come and go is left
    // out.
    for (const auto& call : Calls())
        if (call.find(".Restart@") != std::string::npos) restarts.push_back(call);
    EXPECT_EQ(restarts, expected);
    // The wait after each call and the final one hold here too: four calls end at start + 5, two
    // calls at start + 3.
    EXPECT_EQ(ended, start + static_cast<long>(c.expected.size()) + 1);
}

// In LastOneLeaves the list shrinks to 7 4, so position 2 lies past its end and the broadcast
// finishes after two calls.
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
