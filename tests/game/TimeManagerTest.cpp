// The countdown on a fixture with all its widgets: how many fixed steps make a tick, when it
// stands still, the warning look and its beep, the bonus show and its interruption, the end
// of the run at zero, the pause switch with the engine's time scale, cheat mode and restart.
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

/// Counts the fixed steps; added after the countdown, so it steps after it.
class CountdownStepCounter : public tf::Component {
public:
    // Tests measure the countdown by this and not by frames: at 60 frames a second and 50 fixed
    // steps a second, about one frame in six has no step.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

/// Sets `done` after half a second of game time.
class GameTimeProbe : public tf::Component {
public:
    bool done = false;
    // Started by hand and not on creation, so that a test can begin the wait after time has been
    // stopped.
    void Begin() { StartSequence(Wait()); }

private:
    tf::Sequence Wait() {
        // This wait goes by game time, so it makes no progress while the time scale is 0.
        co_await tf::WaitSeconds{0.5f};
        done = true;
    }
};

class CountdownTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tf::WorldConfig config = FixtureConfig(data.path());
        MakeWorld(config);
        world().LoadScene("CountdownScene");
        Frames(1);  // the game manager's first frame sets the menu state
        tm = world().Single<TimeManager>();
        ASSERT_NE(tm, nullptr);
        // Kept apart from `tm` for short access. These pointers are good only while the scene's
        // own countdown and its widgets live.
        number = tm->Text_countDown;
        label = tm->CG_addTime;
        ASSERT_NE(number, nullptr);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(tm->obj_warnning, nullptr);
        ASSERT_NE(tm->AS, nullptr);
        counter = &world().FindScene("CountdownScene")->CreateRoot("Steps").AddComponent<CountdownStepCounter>();
        Frames(1);  // a new component steps from its first frame on
        // The frames above may already have moved the countdown, so it is reset last and no frame
        // follows. Each test then begins with 99 seconds and nothing gathered, and its first tick
        // is a full 50 steps away.
        tm->Restart();
        GameManager::SetGameState(world(), GameState::play);
        TimeManager::SetTimeOn(world(), true, 1);
    }

    /// Runs frames until `n` more fixed steps have run (at 60 frames a second at most one a frame).
    void Steps(int n) {
        // With at most one step a frame the loop stops on the target exactly, which the tests that
        // count single steps rely on. It needs a running clock: at time scale 0 no step comes and
        // the loop would not end.
        const int target = counter->steps + n;
        while (counter->steps < target) Frames(1);
    }
    /// Runs to the next tick; the fixed steps it took.
    int StepsToNextTick() {
        // Watches the time spent and not the time left, because a bonus changes the time left
        // without a tick. The limit of 200 frames is ample, as 50 steps take about 60 frames.
        const int before = ::Run(world()).time.time_cost, start = counter->steps;
        EXPECT_TRUE(RunUntil([&] { return ::Run(world()).time.time_cost != before; }, 200)) << "no tick";
        return counter->steps - start;
    }
    tf::Vector3 NumberScale() const { return number->gameObject().localScale(); }
    // Whether the warning object is shown. This is separate from the run's isWarnning flag, which
    // exists even without widgets.
    bool Warned() const { return tm->obj_warnning->activeSelf(); }

    TimeManager* tm = nullptr;
    tf::Text* number = nullptr;
    tf::CanvasGroup* label = nullptr;
    CountdownStepCounter* counter = nullptr;
    const tf::Color normal{0.9f, 0.9f, 0.8f, 1};
    const tf::Color red{1, 0, 0, 1};
};

// --- ticks ---

TEST_F(CountdownTest, FiftyStepsOfTwoHundredthsMakeOneTick) {
    // The frame prefix is stripped so that whole events can be compared as plain text.
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    EXPECT_EQ(number->text, "99");
    // 49 steps of 0.02 make 0.98 and the 50th makes 1.00. A limit of exactly 1 would depend on
    // rounding, since fifty float additions of 0.02 need not reach it.
    EXPECT_EQ(StepsToNextTick(), 50) << "49 summed steps stay below 0.99 s, the 50th reaches it";
    EXPECT_EQ(::Run(world()).time.time_rest, 98);
    EXPECT_EQ(number->text, "98");
    EXPECT_EQ(StepsToNextTick(), 50) << "the remainder is dropped, so every tick takes the same";
    EXPECT_EQ(number->text, "97");
    EXPECT_EQ(TimeManager::GetCostTime(world()), 2);
    EXPECT_EQ(TraceEvents(), (std::vector<std::string>{"tick 98", "tick 97"}));
}

struct StillCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the cases capture nothing.
    void (*hold)(RunState&);
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class CountdownStillTest : public CountdownTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(CountdownStillTest, GathersNoTimeAndStartsAfreshWhenReleased) {
    // 30 steps are gathered first, so that the release can tell a held count from a discarded one.
    // The 200 held steps would otherwise make four ticks.
    Steps(30);
    GetParam().hold(::Run(world()));
    Steps(200);
    EXPECT_EQ(::Run(world()).time.time_rest, 99);
    EXPECT_EQ(::Run(world()).time.time_cost, 0);
    // Released, the 30 steps gathered before still count.
    ::Run(world()).game.isCheat = false;
    ::Run(world()).game.gameState = GameState::play;
    ::Run(world()).time.is_timeOn = true;
    ::Run(world()).fade.isFading = false;
    // 50 - 30 = 20 steps remain. Had the hold cleared what was gathered, this would be 50; had it
    // gone on gathering, the tick would come almost at once.
    EXPECT_EQ(StepsToNextTick(), 20);
}

// Each case sets one condition alone, and any one of them is enough to hold the countdown. The
// test then releases all four, whichever was set.
INSTANTIATE_TEST_SUITE_P(Holds, CountdownStillTest,
                         ::testing::Values(StillCase{"CheatMode", [](RunState& run) { run.game.isCheat = true; }},
                                           StillCase{"OutsidePlay", [](RunState& run) { run.game.gameState = GameState::ending; }},
                                           StillCase{"SwitchedOff", [](RunState& run) { run.time.is_timeOn = false; }},
                                           StillCase{"DuringAFade", [](RunState& run) { run.fade.isFading = true; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the warning ---

TEST_F(CountdownTest, BelowDangerTimeTheNumberTurnsRedGrowsAndBeepsEverySecond) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    ::Run(world()).time.time_rest = 11;
    // The limit itself is not danger: 10 left is still normal, 9 is the first warned value.
    StepsToNextTick();  // 10: not below dangerTime
    EXPECT_FALSE(::Run(world()).time.isWarnning);
    EXPECT_FALSE(tm->AS->isPlaying());
    EXPECT_FALSE(Warned()) << "hidden on creation";

    StepsToNextTick();  // 9
    EXPECT_TRUE(::Run(world()).time.isWarnning);
    EXPECT_EQ(number->color, red);
    EXPECT_EQ(NumberScale(), tm->scale_big);
    EXPECT_TRUE(Warned());
    EXPECT_TRUE(tm->AS->isPlaying());

    // Stopped by hand, so that finding it playing after the next tick proves a new start and not
    // the rest of the earlier beep.
    tm->AS->Stop();
    StepsToNextTick();  // 8
    EXPECT_TRUE(tm->AS->isPlaying()) << "the beep repeats on every warned tick";
    // Entering the warning happens once, while the beep belongs to every warned tick. The two must
    // stay separate, or the number would be enlarged again each second.
    EXPECT_EQ(CountEvents("warning on"), 1);
    EXPECT_EQ(number->text, "8");
}

TEST_F(CountdownTest, ABonusWhileWarnedGrowsTheNumberOnceAndLeavesItRedAtScaleOne) {
    tm->dangerTime = 60;  // the bonus does not lift the time out of danger
    ::Run(world()).time.time_rest = 30;
    StepsToNextTick();
    ASSERT_TRUE(::Run(world()).time.isWarnning);
    // The tick above left 29, and 20 more is still below 60. The bonus show therefore runs on a
    // number that is already red and enlarged, and has to leave its colour alone.
    tm->AddTime();
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(NumberScale(), (tf::Vector3{1, 1, 1})) << "the show's end puts the scale back";
    EXPECT_EQ(number->color, red);

    tm->AS->Stop();
    StepsToNextTick();
    EXPECT_TRUE(tm->AS->isPlaying());
    EXPECT_EQ(NumberScale(), (tf::Vector3{1, 1, 1})) << "already warned: not enlarged again";
}

TEST_F(CountdownTest, ABonusThatLiftsTheTimeOutOfDangerEndsTheWarningAtTheNextTick) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    ::Run(world()).time.time_rest = 6;
    StepsToNextTick();  // 5, warned
    ASSERT_TRUE(Warned());
    ::Run(world()).time.is_timeOn = false;
    // The countdown has just been switched off, so no tick falls into the show and the sum is
    // exactly 5 + 20 = 25. The show itself runs on regardless of that switch.
    tm->AddTime();
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(::Run(world()).time.time_rest, 25);
    EXPECT_EQ(number->text, "5") << "the display shows the bonus only at the next tick";
    EXPECT_TRUE(Warned());

    ::Run(world()).time.is_timeOn = true;
    // The look is judged again only on a tick. 25 becomes 24, which is no longer below the limit,
    // and only then do the colour and the warning object go back.
    StepsToNextTick();
    EXPECT_EQ(number->text, "24");
    EXPECT_FALSE(::Run(world()).time.isWarnning);
    EXPECT_FALSE(Warned());
    EXPECT_EQ(number->color, normal);
    EXPECT_TRUE(EventsInOrder({"tick 5", "warning on", "bonus 25", "tick 24", "warning off"}));
}

// --- the bonus ---

TEST_F(CountdownTest, TheBonusIsAddedWhenTheLabelIsFullyInWithItsDing) {
    ::Run(world()).time.is_timeOn = false;
    tm->AddTime();
    EXPECT_EQ(tm->CG_addTime->gameObject().GetComponent<tf::Text>()->text, "+20");
    // The label starts at 1/30 in the call itself, before any wait. After 29 steps it stands at
    // 30/30 with one wait still to go, so the bonus has not been added yet; the 30th step adds it.
    Steps(29);
    EXPECT_FLOAT_EQ(label->alpha, 30.0f / 30) << "alpha i/30 before the i-th wait";
    EXPECT_EQ(::Run(world()).time.time_rest, 99);
    Steps(1);
    EXPECT_EQ(::Run(world()).time.time_rest, 119);
    EXPECT_EQ(NumberScale(), tm->scale_big);
    EXPECT_EQ(world().Single<BGM>()->LastEffect(), "ding");
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(label->alpha, 0);
    EXPECT_EQ(::Run(world()).time.time_rest, 119);
}

TEST_F(CountdownTest, TwoBonusesWithinThirtyStepsAddOne) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    ::Run(world()).time.is_timeOn = false;
    tm->AddTime();
    Steps(20);
    // 20 steps are fewer than the 30 the bonus needs, so the first show ends with nothing added.
    // The second one alone gives 99 + 20 = 119, with one ding.
    tm->AddTime();  // the first show is cut off before it added anything
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(::Run(world()).time.time_rest, 119);
    EXPECT_EQ(CountEvents("bonus 119"), 1);
    EXPECT_EQ(CountEvents("se ding"), 1);
}

TEST_F(CountdownTest, TwoBonusesFurtherApartAddBoth) {
    ::Run(world()).time.is_timeOn = false;
    tm->AddTime();
    // One step past the 30 at which the first bonus is added. The second call now cuts off only
    // the rest of the first show, so both count: 99 + 20 + 20 = 139.
    Steps(31);
    tm->AddTime();
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(::Run(world()).time.time_rest, 139);
}

// The settings panel takes any int for the start time and the bonus; the countdown stays
// within the int's range (no overflow: the sanitized build stops on one) and keeps counting.
struct ExtremeTimes {
    const char* name;
    int start, bonus;
    int afterBonus, afterTick;
};
class CountdownExtremeTest : public CountdownTest, public ::testing::WithParamInterface<ExtremeTimes> {};

TEST_P(CountdownExtremeTest, TheBonusAndTheTimeLeftStayWithinRange) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    Kept(world()).settings.time_all = GetParam().start;
    Kept(world()).settings.time_add_partner = GetParam().bonus;
    // Restart reads the start time from the settings, so they have to be changed before it.
    tm->Restart();
    // The countdown stays on here, unlike in the tests above: the bonus comes at step 30 and the
    // first tick at step 50, while the show is still running.
    tm->AddTime();
    ASSERT_TRUE(RunUntil([&] { return !world().Single<TimeManager>()->IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    EXPECT_EQ(CountEvents("bonus " + std::to_string(GetParam().afterBonus)), 1);
    EXPECT_EQ(CountEvents("tick " + std::to_string(GetParam().afterTick)), 1) << "a tick during the show";
    // With the smallest values the time left is below zero after the tick, so nothing is claimed
    // about that run going on.
    if (GetParam().afterTick > 0) {
        EXPECT_EQ(::Run(world()).game.gameState, GameState::play) << "time is left, the run goes on";
        EXPECT_EQ(CountEvents("ending 2"), 0);
    }
}

// 99 plus the largest int would overflow, so the sum stops at 2147483647 and the tick takes it to
// 2147483646. At the other end both the bonus and the tick stay at the smallest int. That value is
// written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Settings, CountdownExtremeTest,
    ::testing::Values(ExtremeTimes{"LargestBonus", 99, 2147483647, 2147483647, 2147483646},
                      ExtremeTimes{"LargestStartAndBonus", 2147483647, 2147483647, 2147483647, 2147483646},
                      ExtremeTimes{"SmallestStartAndBonus", -2147483647 - 1, -1, -2147483647 - 1, -2147483647 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the end ---

TEST_F(CountdownTest, TheTickThatReachesZeroShowsZeroAndEndsTheRunOnce) {
    TraceCapture trace(TraceCapture::FramePrefix::Strip);
    ::Run(world()).time.time_rest = 1;
    StepsToNextTick();
    EXPECT_EQ(number->text, "0");
    EXPECT_TRUE(::Run(world()).game.lose);
    EXPECT_EQ(::Run(world()).game.nowEndID, 2);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
    // Long enough for four more ticks. None comes, because the state is no longer play, so the
    // time left stays at 0 and the ending is not set off again.
    Steps(200);
    EXPECT_EQ(CountEvents("tick 0"), 1);
    EXPECT_EQ(CountEvents("state ending"), 1);
    EXPECT_EQ(::Run(world()).time.time_rest, 0);
}

TEST_F(CountdownTest, ARunStartedWithNoTimeEndsAtItsFirstTick) {
    Kept(world()).settings.time_all = 0;
    tm->Restart();
    // Nothing ends the run before this tick. Had Restart done so, the state would no longer be
    // play and no tick would come at all.
    StepsToNextTick();
    EXPECT_EQ(::Run(world()).game.nowEndID, 2);
    EXPECT_EQ(::Run(world()).game.gameState, GameState::ending);
}

// --- the pause switch ---

TEST_F(CountdownTest, SwitchedOffAtTimeScaleZeroEverythingOnGameTimeStandsUntilSwitchedOn) {
    auto& probe = world().FindScene("CountdownScene")->CreateRoot("Probe").AddComponent<GameTimeProbe>();
    Steps(10);
    // The second argument becomes the engine's time scale. Switching off alone would hold the
    // countdown but leave other game-time sequences running.
    TimeManager::SetTimeOn(world(), false, 0);
    EXPECT_FALSE(::Run(world()).time.is_timeOn);
    EXPECT_EQ(world().time().timeScale, 0);
    probe.Begin();
    const int steps = counter->steps;
    // Counted in frames, since waiting for steps would not end at time scale 0. 120 frames are two
    // seconds of real time, four times the probe's wait.
    Frames(120);
    EXPECT_EQ(counter->steps, steps) << "no fixed step at time scale 0";
    EXPECT_FALSE(probe.done) << "game-time waits stand";

    TimeManager::SetTimeOn(world(), true, 1);
    EXPECT_EQ(world().time().timeScale, 1);
    ASSERT_TRUE(RunUntil([&] { return probe.done; }, 40));
    // The steps made before the pause and during the probe's wait both count. If the wait took 25
    // steps, 50 - 10 - 25 = 15 would be left.
    EXPECT_EQ(StepsToNextTick(), 50 - 10 - (counter->steps - steps)) << "the countdown goes on where it stood";
}

// --- cheat mode and restart ---

TEST_F(CountdownTest, CheatModeShowsInfinityAndEndsTheWarning) {
    ::Run(world()).time.time_rest = 5;
    StepsToNextTick();
    ASSERT_TRUE(Warned());
    ::Run(world()).game.isCheat = true;
    // The warning and the number are changed by this call, after the flag is set. The flag itself
    // only stops the ticks, which would otherwise write a number over the sign.
    tm->SetCheatTime();
    EXPECT_EQ(number->text, "∞");
    EXPECT_FALSE(Warned());
    EXPECT_EQ(number->color, normal);
    Steps(120);
    EXPECT_EQ(number->text, "∞");
}

TEST_F(CountdownTest, RestartBringsBackTheFullTimeInTheNormalLook) {
    ::Run(world()).time.time_rest = 5;
    StepsToNextTick();
    tm->AddTime();
    // Five steps in, the label is partly visible and the bonus not yet added. This leaves a show
    // under way for Restart to cut off, so its 20 seconds must not turn up in the new run.
    Steps(5);
    ASSERT_TRUE(Warned());

    tm->Restart();
    EXPECT_FALSE(tm->IsSequenceRunning("UpdateUI_AddTime"));
    EXPECT_EQ(label->alpha, 0);
    EXPECT_FALSE(Warned());
    EXPECT_EQ(::Run(world()).time.time_rest, 99);
    EXPECT_EQ(::Run(world()).time.time_cost, 0);
    EXPECT_EQ(tm->totalSeconds, 0);
    EXPECT_EQ(number->text, "99");
    EXPECT_EQ(number->color, normal);
    EXPECT_EQ(NumberScale(), (tf::Vector3{1, 1, 1}));
}

TEST_F(CountdownTest, ARunThatStartsInDangerAfterAWarnedOneTurnsRedAgain) {
    ::Run(world()).time.time_rest = 5;
    StepsToNextTick();
    ASSERT_TRUE(::Run(world()).time.isWarnning);
    Kept(world()).settings.time_all = 5;
    // The red look is set only on entering the warning. If the flag of the last run outlived this
    // call, the tick to 4 would count as already warned and leave the number in its normal colour.
    tm->Restart();
    StepsToNextTick();
    EXPECT_TRUE(Warned());
    EXPECT_EQ(number->color, red);
}

TEST_F(CountdownTest, WithoutItsWidgetsTheCountdownStillCounts) {
    // The one with widgets goes first: while it lives it stays the world's countdown.
    world().Destroy(tm->gameObject());
    // The widget pointers taken from the scene are not used from here on either. StepsToNextTick
    // still works, as it reads only the run state and the step counter.
    tm = nullptr;
    Frames(1);
    // Made without any widget assigned, so every change of the display has to be skipped while the
    // time itself goes on. The run is still in play with time on from the set-up, as that state
    // does not belong to the destroyed component.
    auto& bare = world().FindScene("CountdownScene")->CreateRoot("Bare").AddComponent<TimeManager>();
    ASSERT_EQ(world().Single<TimeManager>(), &bare);
    Frames(1);
    bare.Restart();
    EXPECT_EQ(StepsToNextTick(), 50);
    EXPECT_EQ(::Run(world()).time.time_rest, 98);
    ::Run(world()).time.is_timeOn = false;
    bare.AddTime();
    ASSERT_TRUE(RunUntil([&] { return !bare.IsSequenceRunning("UpdateUI_AddTime"); }, 400));
    // The one tick left 98, and the bonus is added in full with no label to fade: 98 + 20 = 118.
    EXPECT_EQ(::Run(world()).time.time_rest, 118);
    ::Run(world()).time.time_rest = 3;
    ::Run(world()).time.is_timeOn = true;
    StepsToNextTick();
    EXPECT_TRUE(::Run(world()).time.isWarnning);
    // isCheat is not set here: the call alone ends the warning, and it does so without a text or a
    // warning object to change.
    bare.SetCheatTime();
    EXPECT_FALSE(::Run(world()).time.isWarnning);
}

}  // namespace
}  // namespace game_test
