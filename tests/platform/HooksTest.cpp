// Component hooks: creation and activation order, the order of one frame, fixed steps per
// frame, and the hooks of deactivation, destruction and unloading.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "support/EngineAccess.h"

namespace tf::test {
namespace {

using Lines = std::vector<std::string>;

// The test bodies take world and scene from TestWorld. gtest builds a new fixture object for each
// test, and frame numbers matter below: at 1/60 s a frame and 0.02 s a step, frame 1 runs no fixed
// step and frames 2 to 6 run one each.
struct HookTest : ::testing::Test, TestWorld {};

// Awake and OnEnable are logged before any frame has run. Start waits for frame 1, and FixedUpdate
// first shows in frame 2, where 2/60 s has built up and one step of 0.02 s fits.
TEST_F(HookTest, AddedToAnActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& a = scene.CreateRoot("A");
    a.AddComponent<Recorder>();
    EXPECT_EQ(HookLog(), (Lines{"A.Awake", "A.OnEnable"}));
    Frames(2);
    EXPECT_EQ(HookLog(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",  // frame 1
                                "A.FixedUpdate", "A.Update", "A.LateUpdate"}));                  // frame 2
}

// No frame is run here, so a Start in the log would fail the comparison too. The order matters to
// components that look each other up in OnEnable: by then everything loaded with them has awoken.
TEST_F(HookTest, SceneLoadRunsEveryAwakeBeforeAnyOnEnable) {
    world.LoadScene("hooks");
    EXPECT_EQ(HookLog(), (Lines{"First.Awake", "Second.Awake", "Third.Awake",  //
                                "First.OnEnable", "Second.OnEnable", "Third.OnEnable"}));
}

// The filter "Sleeper" also matches SleeperChild, and it keeps out the scene's other recorders,
// which log in the same frame. Parent comes before child within every hook.
TEST_F(HookTest, InactiveObjectsAwakeOnlyWhenFirstActivated) {
    Scene& loaded = world.LoadScene("hooks");
    EXPECT_TRUE(LogWith("Sleeper").empty());
    GameObject* sleeper = loaded.FindRoot("Sleeper");
    ASSERT_NE(sleeper, nullptr);
    HookLog().clear();
    sleeper->SetActive(true);
    EXPECT_EQ(HookLog(), (Lines{"Sleeper.Awake", "SleeperChild.Awake", "Sleeper.OnEnable", "SleeperChild.OnEnable"}));
    HookLog().clear();
    // Off and on again before the first frame: Awake is not repeated, and Start is still owed, so
    // it runs once in the frame that follows.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    Frames(1);
    EXPECT_EQ(LogWith("Sleeper"), (Lines{"Sleeper.OnDisable", "SleeperChild.OnDisable", "Sleeper.OnEnable", "SleeperChild.OnEnable",
                                "Sleeper.Start", "SleeperChild.Start", "Sleeper.Update", "SleeperChild.Update",
                                "Sleeper.LateUpdate", "SleeperChild.LateUpdate"}));
}

// Frame 2 does run a fixed step, but A is inactive then and logs nothing. Awake and Start are
// missing from the expected lines because both already ran in frame 1 or earlier.
TEST_F(HookTest, ReactivationRepeatsOnlyTheActivationHooks) {
    GameObject& a = scene.CreateRoot("A");
    a.AddComponent<Recorder>();
    Frames(1);
    HookLog().clear();
    a.SetActive(false);
    Frames(1);
    a.SetActive(true);
    Frames(1);  // frame 3 runs a fixed step
    EXPECT_EQ(HookLog(), (Lines{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// An object is active in the hierarchy when its own flag and those of its ancestors are set.
// Switching the parent changes no child's own flag, which is how AwakeChild comes back by itself
// and SleepingChild stays off.
TEST_F(HookTest, DeactivatingAParentDisablesOnlyWhatWasActiveBelowIt) {
    GameObject& parent = scene.CreateRoot("Parent");
    parent.AddComponent<Recorder>();
    GameObject& awake = scene.CreateRoot("AwakeChild");
    awake.SetParent(&parent);
    awake.AddComponent<Recorder>();
    GameObject& asleep = scene.CreateRoot("SleepingChild");
    // Switched off before it gets its recorder, so that recorder has not awoken and must stay
    // silent through both switches of the parent.
    asleep.SetActive(false);
    asleep.SetParent(&parent);
    asleep.AddComponent<Recorder>();
    HookLog().clear();
    parent.SetActive(false);
    EXPECT_EQ(HookLog(), (Lines{"Parent.OnDisable", "AwakeChild.OnDisable"}));
    EXPECT_FALSE(awake.activeInHierarchy());
    EXPECT_TRUE(awake.activeSelf());
    HookLog().clear();
    parent.SetActive(true);
    EXPECT_EQ(HookLog(), (Lines{"Parent.OnEnable", "AwakeChild.OnEnable"}));
    EXPECT_FALSE(asleep.activeInHierarchy());
}

// Mover's own flag stays set throughout. The change of parent alone runs the hooks, at once and
// without a frame, and becoming a root again restores the active state.
TEST_F(HookTest, MovingUnderAnInactiveParentDeactivates) {
    GameObject& asleep = scene.CreateRoot("Asleep");
    asleep.SetActive(false);
    GameObject& mover = scene.CreateRoot("Mover");
    mover.AddComponent<Recorder>();
    HookLog().clear();
    mover.SetParent(&asleep);
    EXPECT_EQ(HookLog(), (Lines{"Mover.OnDisable"}));
    mover.SetParent(nullptr);
    EXPECT_EQ(HookLog(), (Lines{"Mover.OnDisable", "Mover.OnEnable"}));
}

// --- one frame in order ---

struct FrameProbe : FrameSystem {
    // With this left null, PhysicsStep sends no trigger. When it is set, triggerOther must be set
    // as well, since both are dereferenced together.
    GameObject* triggerSelf = nullptr;
    GameObject* triggerOther = nullptr;
    void BeginFrame(World&) override { Note("input"); }
    void PhysicsStep(World& w, float seconds) override {
        // The step length goes into the log text with six decimals, so the expected line "physics
        // 0.020000" checks the value passed in as well as the moment of the call.
        Note("physics " + std::to_string(seconds));
        if (triggerSelf) EngineAccess::SendTrigger(w, TriggerPhase::Enter, *triggerSelf, *triggerOther);
    }
    void Render(World&) override { Note("render"); }
};

// Waits before it notes, so one line in the log stands for one resumption. The loop has no end of
// its own.
Sequence LogEachFixedStep() {
    for (;;) {
        co_await NextFixedStep{};
        Note("fixed-step wait");
    }
}
Sequence LogEachFrame() {
    for (;;) {
        co_await NextFrame{};
        Note("frame wait");
    }
}

// Frame 1 sets the stage and frame 2 is the one compared. The recorders' callbacks start the
// sequences, the destruction and the load from inside the frame, so the log also shows how long
// each of these requests is put off.
TEST_F(HookTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    FrameProbe probe;
    world.AddSystem(probe);
    GameObject& a = scene.CreateRoot("A");
    Recorder& ra = a.AddComponent<Recorder>();
    GameObject& doomed = scene.CreateRoot("Doomed");
    doomed.AddComponent<Recorder>();
    GameObject& other = scene.CreateRoot("Other");
    probe.triggerSelf = &a;
    probe.triggerOther = &other;
    ra.onUpdate = [&](Recorder& self) {
        if (world.time().frameCount == 1) {
            self.StartSequence(LogEachFixedStep());
            self.StartSequence(LogEachFrame());
        } else if (world.time().frameCount == 2) {
            // Asked for during Update, yet Doomed still gets its LateUpdate and is drawn. Its
            // OnDisable and OnDestroy come after "render", and the scene requested on the next
            // line awakes after that.
            world.Destroy(doomed);
            world.LoadSceneAsync("one_object");
        }
    };
    ra.onLateUpdate = [&](Recorder&) {
        // Created in frame 1's LateUpdate, too late for that frame's starts. In frame 2 Newcomer
        // gets no FixedUpdate, because its Start comes after the fixed steps and before the first
        // Update.
        if (world.time().frameCount == 1) scene.CreateRoot("Newcomer").AddComponent<Recorder>();
    };
    Frames(1);  // frame 1 has no fixed step: 1/60 s is less than 0.02 s
    // Drops what frame 1 logged, including Newcomer's Awake and OnEnable, so that the comparison
    // covers frame 2 alone.
    HookLog().clear();
    Frames(1);
    EXPECT_EQ(HookLog(), (Lines{"input",
                                "A.FixedUpdate", "Doomed.FixedUpdate", "physics 0.020000",
                                "A.OnTriggerEnter Other", "fixed-step wait",
                                "Newcomer.Start",
                                "A.Update", "Doomed.Update", "Newcomer.Update",
                                "frame wait",
                                "A.LateUpdate", "Doomed.LateUpdate", "Newcomer.LateUpdate",
                                "render",
                                "Doomed.OnDisable", "Doomed.OnDestroy",
                                "Loaded.Awake", "Loaded.OnEnable"}));
}

// Three frames of 1/60 s make 0.05 s, hence two steps. The values are gathered inside the hook
// because deltaTime is back at the frame's length, and inFixedStep is false again, once the frame
// is over.
TEST_F(HookTest, TimeInsideAFixedStepIsTheStepLength) {
    GameObject& a = scene.CreateRoot("A");
    Recorder& r = a.AddComponent<Recorder>();
    std::vector<float> seen;
    bool inStep = false;
    r.onFixedUpdate = [&](Recorder&) {
        seen.push_back(world.time().deltaTime);
        inStep = world.time().inFixedStep;
    };
    Frames(3);
    // Without a recorded step the loop below would check nothing and still pass.
    ASSERT_FALSE(seen.empty());
    for (float dt : seen) EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_TRUE(inStep);
    EXPECT_FALSE(world.time().inFixedStep);
    EXPECT_FLOAT_EQ(world.time().deltaTime, static_cast<float>(kFrame));
}

// --- fixed steps per frame ---

struct StepCount : FrameSystem {
    // The last entry belongs to the frame in progress. Render closes it by appending a zero, which
    // works because the physics steps of a frame come before its rendering. After n frames there
    // are n + 1 entries, the last of them zero.
    std::vector<int> perFrame{0};
    void PhysicsStep(World&, float) override { ++perFrame.back(); }
    void Render(World&) override { perFrame.push_back(0); }
    int Total() const {
        int n = 0;
        for (int s : perFrame) n += s;
        return n;
    }
};

// One run of equal frames. frameSeconds is the length handed to RunFrame, before timeScale is
// applied, and steps is the total expected over all the frames.
struct StepRow {
    const char* name;
    double frameSeconds;
    int frames;
    float timeScale;
    float fixedDelta;
    int steps;
};
// gtest finds this overload by argument lookup and prints the row's name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }

// Takes WithParamInterface and not TestWithParam: HookTest already derives from ::testing::Test,
// and a second copy of that base would make the fixture ambiguous.
class FixedStepCountTest : public HookTest, public ::testing::WithParamInterface<StepRow> {};

TEST_P(FixedStepCountTest, RunsTheRightNumberOfSteps) {
    const StepRow& row = GetParam();
    StepCount count;
    world.AddSystem(count);
    world.SetFixedDeltaTime(row.fixedDelta);
    world.SetTimeScale(row.timeScale);
    for (int i = 0; i < row.frames; ++i) world.RunFrame(row.frameSeconds);
    EXPECT_EQ(count.Total(), row.steps);
}

// Steps are the scaled time divided by the step: 60 frames of 1/60 s at half scale give 0.5 s, or
// 25 steps of 0.02 s. A stall of 1 s counts as 0.25 s, and 12 steps use 0.24 s of it. As a float,
// 0.02 is slightly less than the decimal, so the fiftieth step still fits into one second.
INSTANTIATE_TEST_SUITE_P(
    StepsPerFrame, FixedStepCountTest,
    ::testing::Values(StepRow{"SixtyFramesOfOneSixtieth", kFrame, 60, 1, 0.02f, 50},
                      StepRow{"SixHundredFrames", kFrame, 600, 1, 0.02f, 500},
                      StepRow{"TimeScaleZeroRunsNone", kFrame, 60, 0, 0.02f, 0},
                      StepRow{"HalfTimeScaleRunsHalf", kFrame, 60, 0.5f, 0.02f, 25},
                      StepRow{"ThirtyFramesOfOneThirtieth", 1.0 / 30, 30, 1, 0.02f, 50},
                      StepRow{"ShorterSteps", kFrame, 60, 1, 0.01f, 100},
                      StepRow{"LongStallCatchesUpAtMostAQuarterSecond", 1.0, 1, 1, 0.02f, 12},
                      // A quarter second of 1 ms steps is 250 of them: past the cap of 64.
                      StepRow{"LongStallOfMillisecondStepsStopsAtTheCap", 1.0, 1, 1, 0.001f, 64},
                      // 1/1024 s, exact in a float: about 17 steps a frame, all of them run.
                      StepRow{"NormalFramesOfMillisecondStepsAreUnderTheCap", kFrame, 60, 1, 1.0f / 1024, 1024},
                      // At 1e-30 s the accumulator no longer shrinks by a step: without the cap
                      // the first frame would never end.
                      StepRow{"TinyStepRunsTheCapEachFrame", kFrame, 3, 1, 1e-30f, 3 * 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the ten frames hits the cap, yet the frame clock reads ten full frames, about 0.167 s.
TEST_F(HookTest, CappedStepsSlowTheFixedClockButNotTheFrameClock) {
    StepCount count;
    world.AddSystem(count);
    world.SetFixedDeltaTime(1e-30f);
    Frames(10);
    EXPECT_EQ(count.Total(), 10 * world.config().maxFixedStepsPerFrame);
    EXPECT_NEAR(world.time().time, 10 * kFrame, 1e-9) << "frames go on at their own length";
    // Back to a sane step: the dropped remainder is not caught up on later.
    world.SetFixedDeltaTime(0.02f);
    count.perFrame = {0};
    Frames(3);
    // Three frames add 0.05 s, and a remainder shorter than one step can raise that to three steps
    // at most. Had the 0.167 s of the capped frames been kept, about ten steps would run here.
    EXPECT_LE(count.Total(), 3);
}

// The time left over after each frame explains the pattern: 1/60 s is too short for a step, then
// about 0.0133, 0.01, 0.0067, 0.0033 and 0 s remain after one step each. With nothing left, frame
// 7 starts the cycle again.
TEST_F(HookTest, FramesOfOneSixtiethRunZeroOrOneStepInARepeatingPattern) {
    StepCount count;
    world.AddSystem(count);
    Frames(12);
    count.perFrame.pop_back();  // the frame not yet run
    EXPECT_EQ(count.perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

// --- going away ---

enum class Ending { Deactivate, Destroy, Unload };

// hooks lists what should remain of the log once the ordinary frame hooks have been filtered out.
struct EndingRow {
    const char* name;
    Ending ending;
    Lines hooks;
};
void PrintTo(const EndingRow& row, std::ostream* os) { *os << row.name; }

class EndingHookTest : public HookTest, public ::testing::WithParamInterface<EndingRow> {};

// One tree, three ways to go. Parent comes before child, and when the objects are destroyed the
// whole tree is disabled before the first OnDestroy runs.
TEST_P(EndingHookTest, RunsTheHooksOfGoingAway) {
    Scene& extra = world.CreateScene("Extra");
    GameObject& top = extra.CreateRoot("Top");
    top.AddComponent<Recorder>();
    GameObject& below = extra.CreateRoot("Below");
    below.SetParent(&top);
    below.AddComponent<Recorder>();
    GameObject& asleep = extra.CreateRoot("Asleep");
    asleep.SetActive(false);
    asleep.SetParent(&top);
    asleep.AddComponent<Recorder>();  // never awoken: neither OnDisable nor OnDestroy
    // Lets Top and Below start, so that no Start line turns up after the log is cleared.
    Frames(1);
    HookLog().clear();
    switch (GetParam().ending) {
        case Ending::Deactivate: top.SetActive(false); break;
        case Ending::Destroy: world.Destroy(top); break;
        case Ending::Unload: world.UnloadSceneAsync("Extra"); break;
    }
    // SetActive has run its hooks by now, but Destroy takes effect at the end of a frame, so one
    // has to pass before the log is read.
    Frames(1);
    // An object waiting for its destruction still gets the hooks of that last frame, and these are
    // not under test. Only Top and Below are named, so a stray "Asleep.Update" would stay in the
    // result and fail the test.
    const Lines frameHooks{"Top.Update", "Below.Update", "Top.LateUpdate", "Below.LateUpdate"};
    Lines got;
    for (const auto& l : HookLog())
        if (std::find(frameHooks.begin(), frameHooks.end(), l) == frameHooks.end() && l.find("FixedUpdate") == std::string::npos)
            got.push_back(l);
    EXPECT_EQ(got, GetParam().hooks);
}

INSTANTIATE_TEST_SUITE_P(
    GoingAway, EndingHookTest,
    ::testing::Values(EndingRow{"Deactivated", Ending::Deactivate, {"Top.OnDisable", "Below.OnDisable"}},
                      EndingRow{"Destroyed", Ending::Destroy,
                                {"Top.OnDisable", "Below.OnDisable", "Top.OnDestroy", "Below.OnDestroy"}},
                      EndingRow{"Unloaded", Ending::Unload,
                                {"Top.OnDisable", "Below.OnDisable", "Top.OnDestroy", "Below.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The empty log alone could also mean that nothing was destroyed, so the lookup at the end
// confirms that the object is gone.
TEST_F(HookTest, DestroyingAnObjectThatNeverWokeRunsNoHooks) {
    GameObject& asleep = scene.CreateRoot("Asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>();
    world.Destroy(asleep);
    Frames(1);
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(scene.FindRoot("Asleep"), nullptr);
}

// OnDestroy depends on having awoken, not on being active. OnDisable already ran at the
// deactivation and is not repeated.
TEST_F(HookTest, DestroyingAnObjectDeactivatedEarlierRunsOnlyOnDestroy) {
    GameObject& a = scene.CreateRoot("A");
    a.AddComponent<Recorder>();
    a.SetActive(false);
    HookLog().clear();
    world.Destroy(a);
    Frames(1);
    EXPECT_EQ(HookLog(), (Lines{"A.OnDestroy"}));
}

// --- enabling one component ---

TEST_F(HookTest, SetEnabledRunsTheActivationHooksAndStopsTheFrameHooks) {
    GameObject& a = scene.CreateRoot("A");
    Recorder& r = a.AddComponent<Recorder>();
    Frames(1);
    HookLog().clear();
    r.SetEnabled(false);
    EXPECT_FALSE(r.isActiveAndEnabled());
    // Frames 2 and 3 both run a fixed step, but the disabled component gets none of the frame
    // hooks.
    Frames(2);
    r.SetEnabled(false);  // no change, no hook
    r.SetEnabled(true);
    Frames(1);  // frame 4 runs a fixed step
    EXPECT_EQ(HookLog(), (Lines{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// A missed Start is postponed, not lost: it runs in frame 3, the first one with the component
// enabled, and the two updates are those of frames 3 and 4.
TEST_F(HookTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
    GameObject& a = scene.CreateRoot("A");
    Recorder& r = a.AddComponent<Recorder>();
    r.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(LogWith("A.Start").empty());
    r.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(LogWith("A.Start"), (Lines{"A.Start"}));
    EXPECT_EQ(LogWith("A.Update"), (Lines{"A.Update", "A.Update"}));
}

// The waiting order goes from A, B, C to B, C, A when A is switched, to B, A without C, and to A,
// B when B is switched. An entry left behind by a switch would show up as a second Start.
TEST_F(HookTest, SwitchedOffAndOnBeforeItsFirstFrameStartsOnceInTheOrderItWasLastEnabled) {
    Recorder& a = scene.CreateRoot("A").AddComponent<Recorder>();
    Recorder& b = scene.CreateRoot("B").AddComponent<Recorder>();
    GameObject& c = scene.CreateRoot("C");
    c.AddComponent<Recorder>();
    a.SetEnabled(false);
    a.SetEnabled(true);  // now after B
    c.SetActive(false);
    world.Destroy(c);    // gone before it ever started
    b.SetEnabled(false);
    b.SetEnabled(true);  // now after A
    Frames(2);
    Lines starts;
    std::copy_if(HookLog().begin(), HookLog().end(), std::back_inserter(starts),
                 [](const std::string& l) { return l.ends_with(".Start"); });
    EXPECT_EQ(starts, (Lines{"A.Start", "B.Start"}));
}

// Awake follows the object's activation, while OnEnable also needs the component's own flag.
// Activating A therefore awakes the disabled recorder, and OnEnable waits for SetEnabled.
TEST_F(HookTest, DisabledComponentOfAnInactiveObjectAwakesButIsNotEnabledOnActivation) {
    GameObject& a = scene.CreateRoot("A");
    a.SetActive(false);
    Recorder& r = a.AddComponent<Recorder>();
    r.SetEnabled(false);
    EXPECT_TRUE(HookLog().empty());
    a.SetActive(true);
    EXPECT_EQ(HookLog(), (Lines{"A.Awake"}));
    r.SetEnabled(true);
    EXPECT_EQ(HookLog(), (Lines{"A.Awake", "A.OnEnable"}));
}

// On an inactive object SetEnabled changes only the flag. Activation then goes by its final value,
// true here, and runs OnEnable once.
TEST_F(HookTest, SetEnabledOnAnInactiveObjectRunsNoHooks) {
    GameObject& a = scene.CreateRoot("A");
    Recorder& r = a.AddComponent<Recorder>();
    a.SetActive(false);
    HookLog().clear();
    r.SetEnabled(false);
    r.SetEnabled(true);
    EXPECT_TRUE(HookLog().empty());
    a.SetActive(true);
    EXPECT_EQ(HookLog(), (Lines{"A.OnEnable"}));
}

}  // namespace
}  // namespace tf::test
