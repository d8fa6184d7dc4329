// Sequences: when each wait resumes, starting and stopping, abandonment, and what happens to
// a sequence when its object goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "Recorder.h"
#include "support/EngineAccess.h"

namespace tf::test {
namespace {

/// What the sequences write to; outlives the world, whose teardown ends them.
struct SequenceState {
    // Goes up by one each time a Guard inside a sequence is destroyed, so it tells when a
    // sequence's locals went, whether it finished, was stopped or was abandoned.
    int guardsGone = 0;
    std::vector<std::string> events;
};

// The order of the bases matters. They are built from left to right and destroyed in reverse, so
// SequenceState is still there when TestWorld ends the last sequences and their guards write to
// guardsGone.
struct SequenceTest : ::testing::Test, SequenceState, TestWorld {
    // These two depend on the bases being built already and on each other's order: the owner is
    // added to the runner declared just above it.
    GameObject& runner = scene.CreateRoot("Runner");
    Recorder& owner = runner.AddComponent<Recorder>();

    /// Calls `start` from the runner's Update of frame `frame`.
    void StartInUpdateOf(long frame, std::function<void()> start) {
        // Takes over the owner's only Update hook, so a second call, or a test that sets onUpdate
        // itself, replaces the first. The callback is copied into the hook because it runs long
        // after this method has returned.
        owner.onUpdate = [this, frame, start](Recorder&) {
            if (world.time().frameCount == frame) start();
        };
    }
};

// --- the sequences the tests run ---

Sequence LogSteps(std::vector<std::string>* log, const World* world) {
    // This first piece runs inside StartSequence. Each later piece runs when a wait ends, and the
    // frame number in the line tells which frame that was.
    log->push_back("first " + std::to_string(world->time().frameCount));
    co_await NextFrame{};
    log->push_back("second " + std::to_string(world->time().frameCount));
    co_await NextFrame{};
    log->push_back("third " + std::to_string(world->time().frameCount));
}

// Names the kinds of wait as plain values, so a table row can choose one. The awaitable objects
// themselves have different types.
enum class WaitKindCase { NextFrame, GameSeconds, RealSeconds };

// The result stays empty until the wait ends, which lets a caller tell "not yet" from any frame
// number. `seconds` has no effect for NextFrame.
Sequence ResumeAfter(WaitKindCase wait, float seconds, const World* world, std::optional<long>* resumedAt) {
    switch (wait) {
        case WaitKindCase::NextFrame: co_await NextFrame{}; break;
        case WaitKindCase::GameSeconds: co_await WaitSeconds{seconds}; break;
        case WaitKindCase::RealSeconds: co_await WaitRealSeconds{seconds}; break;
    }
    *resumedAt = world->time().frameCount;
}

// The wait is far longer than the few frames its tests run, so a "resumed" line means that the
// sequence was woken when it should have been ended. The guard counts its end, and the label is a
// copy held in the coroutine's frame.
Sequence WaitLong(int* guardsGone, std::vector<std::string>* log, std::string label) {
    Guard guard(guardsGone);
    co_await WaitSeconds{100};
    log->push_back(label + " resumed");
}

// Has no end of its own: only a stop, or the loss of its owner, ends it. It logs once for each
// frame it lived through, not counting the start.
Sequence WaitFramesLogging(int* guardsGone, std::vector<std::string>* log, std::string label) {
    Guard guard(guardsGone);
    for (;;) {
        co_await NextFrame{};
        log->push_back(label);
    }
}

// Puts two guards in play, its own and the inner sequence's, so a count of 2 means that both are
// gone. The inner one has a name so that a test can stop it without a handle.
Sequence StartAndAwait(Component* owner, int* guardsGone, std::vector<std::string>* log) {
    Guard guard(guardsGone);
    co_await owner->StartSequence("inner", WaitLong(guardsGone, log, "inner"));
    log->push_back("outer resumed");
}

// --- running up to the first wait ---

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWaitThenOnePieceEachFrame) {
    // Started before any frame, when the frame count is 0. The pieces then fall on 0, 1 and 2, and
    // the third frame has nothing left to run.
    owner.StartSequence(LogSteps(&events, &world));
    EXPECT_EQ(events, (std::vector<std::string>{"first 0"}));
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"first 0", "second 1", "third 2"}));
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
}

TEST_F(SequenceTest, StartedFromAHookRunsInsideThatHook) {
    StartInUpdateOf(2, [&] {
        Note("update starts it");
        owner.StartSequence(LogSteps(&events, &world));
        // Reads the last event right after StartSequence returns. "first 2" is there already, so
        // the first piece ran within the call and not later in the frame.
        Note("after start: " + events.back());
    });
    Frames(2);
    EXPECT_EQ(LogWith("after start"), (std::vector<std::string>{"after start: first 2"}));
}

// --- frame-phase waits, measured in the frame where they resume ---

struct WaitRow {
    const char* name;
    WaitKindCase wait;
    float seconds;
    float timeScale;
    long startFrame;                // 0: from the test before any frame; else from that frame's Update
    std::optional<long> resumesOn;  // nothing: never within 200 frames
};
void PrintTo(const WaitRow& row, std::ostream* os) { *os << row.name; }

class WaitResumeTest : public SequenceTest, public ::testing::WithParamInterface<WaitRow> {};

TEST_P(WaitResumeTest, ResumesOnTheExpectedFrame) {
    const WaitRow& row = GetParam();
    // Set before the sequence starts, so the whole wait runs at the row's scale.
    world.SetTimeScale(row.timeScale);
    std::optional<long> resumedAt;
    auto start = [&] { owner.StartSequence(ResumeAfter(row.wait, row.seconds, &world, &resumedAt)); };
    // Called directly here, the wait begins at frame 0. Otherwise it begins in the Update of the
    // chosen frame.
    if (row.startFrame == 0) start();
    else StartInUpdateOf(row.startFrame, start);
    // Goes one frame at a time and stops as soon as the wait ends. The limit of 200 frames is what
    // counts as never.
    for (int i = 0; i < 200 && !resumedAt; ++i) Frames(1);
    // An empty result equals an empty expectation, which is how the frozen row passes. Worked
    // rows: 0.1 s from frame 1 is 6 frames, so 7; at half scale it takes 12, so 13. The float 0.3f
    // lies slightly above 0.3, yet 18 frames from frame 2 must be enough, giving 20 and not 21.
    EXPECT_EQ(resumedAt, row.resumesOn);
}

// Frames are 1/60 s, so 0.1 s is 6 frames, 0.3 s is 18, and at time scale 0.5 game time runs
// 1/120 s per frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitResumeTest,
    ::testing::Values(
        WaitRow{"NextFrameBeforeAnyFrame", WaitKindCase::NextFrame, 0, 1, 0, 1},
        WaitRow{"NextFrameFromUpdateIsNotTheSameFrame", WaitKindCase::NextFrame, 0, 1, 3, 4},
        WaitRow{"NextFrameAtTimeScaleZero", WaitKindCase::NextFrame, 0, 0, 3, 4},
        WaitRow{"GameSecondsBeforeAnyFrame", WaitKindCase::GameSeconds, 0.1f, 1, 0, 6},
        WaitRow{"GameSecondsTenthFromUpdate", WaitKindCase::GameSeconds, 0.1f, 1, 1, 7},
        WaitRow{"GameSecondsHalf", WaitKindCase::GameSeconds, 0.5f, 1, 1, 31},
        WaitRow{"GameSecondsNotRepresentableInFloat", WaitKindCase::GameSeconds, 0.3f, 1, 2, 20},
        WaitRow{"GameSecondsAtHalfTimeScale", WaitKindCase::GameSeconds, 0.1f, 0.5f, 1, 13},
        WaitRow{"GameSecondsFrozenAtTimeScaleZero", WaitKindCase::GameSeconds, 0.1f, 0, 1, std::nullopt},
        WaitRow{"RealSecondsFromUpdate", WaitKindCase::RealSeconds, 0.1f, 1, 1, 7},
        WaitRow{"RealSecondsAtTimeScaleZero", WaitKindCase::RealSeconds, 0.1f, 0, 1, 7},
        WaitRow{"RealSecondsIgnoreHalfTimeScale", WaitKindCase::RealSeconds, 0.3f, 0.5f, 2, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, WaitWhileTestsItsConditionOncePerFrame) {
    bool busy = true;
    // Counts how often the condition is asked, which the frame of resuming alone would not show.
    int tests = 0;
    std::optional<long> resumedAt;
    // The lambda captures nothing and gets pointers as parameters. Parameters are kept in the
    // coroutine's frame, while captures would stay in the lambda object and depend on its life.
    auto seq = [](bool* busy, int* tests, const World* w, std::optional<long>* at) -> Sequence {
        co_await WaitWhile{[=] { ++*tests; return *busy; }};
        *at = w->time().frameCount;
    };
    owner.StartSequence(seq(&busy, &tests, &world, &resumedAt));
    EXPECT_EQ(tests, 1);  // once when it begins to wait
    // Sequences have their turn after Update, so a change made in frame 5's Update is seen in
    // frame 5 and not one frame later.
    StartInUpdateOf(5, [&] { busy = false; });
    Frames(8);
    EXPECT_EQ(resumedAt, 5);
    // One test at the start and one in each of frames 1 to 5 make 6. Frames 6 to 8 add none, as
    // the wait is over.
    EXPECT_EQ(tests, 1 + 5);
}

TEST_F(SequenceTest, WaitWhileAlreadyFalseDoesNotWait) {
    auto seq = [](std::vector<std::string>* log) -> Sequence {
        // The condition is false when first asked, so the coroutine goes straight on and logs
        // before StartSequence returns.
        co_await WaitWhile{[] { return false; }};
        log->push_back("went on");
    };
    owner.StartSequence(seq(&events));
    EXPECT_EQ(events, (std::vector<std::string>{"went on"}));
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
}

// --- fixed-step waits ---

struct FixedStepCounter : FrameSystem {
    int steps = 0;
    // Optional, and empty unless a test sets it. Calling an empty std::function would throw, hence
    // the check before the call.
    std::function<void(World&)> onStep;
    void PhysicsStep(World& w, float) override {
        // Counted before the hook is called, so onStep sees the number of the step it is in,
        // starting from 1.
        ++steps;
        Note("physics " + std::to_string(steps));
        if (onStep) onStep(w);
    }
};

// Waits for `times` fixed steps in a row and notes the physics count at each resume. These lines
// go to the same log as the counter's own, so their relative order can be checked.
Sequence LogFixedResumes(const FixedStepCounter* physics, int times) {
    for (int i = 0; i < times; ++i) {
        co_await NextFixedStep{};
        Note("resumed after physics " + std::to_string(physics->steps));
    }
}

enum class StartPoint { FixedUpdate, TriggerEvent, Update };

struct FixedRow {
    const char* name;
    StartPoint from;
    // The resume lines in order. They also tell how many resumes there must be, as the whole list
    // is compared.
    std::vector<std::string> resumes;
};
void PrintTo(const FixedRow& row, std::ostream* os) { *os << row.name; }

class FixedStepWaitTest : public SequenceTest, public ::testing::WithParamInterface<FixedRow> {
protected:
    FixedStepCounter physics;
    GameObject& other = scene.CreateRoot("Other");
};

TEST_P(FixedStepWaitTest, ResumesAtTheEndOfTheNextFixedStep) {
    world.AddSystem(physics);
    // The hooks fire again in later steps and frames. This flag lets only the first call start a
    // sequence.
    bool started = false;
    auto start = [&] {
        if (started) return;
        started = true;
        owner.StartSequence(LogFixedResumes(&physics, 2));
    };
    switch (GetParam().from) {
        case StartPoint::FixedUpdate: owner.onFixedUpdate = [&](Recorder&) { start(); }; break;
        case StartPoint::TriggerEvent:
            physics.onStep = [&](World& w) {
                // The count is already 1 here, so the trigger goes out from inside the first step.
                // A wait begun there must not end with that same step.
                if (physics.steps == 1) EngineAccess::SendTrigger(w, TriggerPhase::Enter, runner, other);
            };
            owner.onTriggerEnter = [&](Recorder&) { start(); };
            break;
        // Frame 1 has an Update but no fixed step, so the wait begins before step 1 and ends with
        // it. That is why this row starts at physics 1 and the others at 2.
        case StartPoint::Update: owner.onUpdate = [&](Recorder&) { start(); }; break;
    }
    // Ten frames of 1/60 s make about 0.167 s, room for eight steps of 0.02 s, which is more than
    // the two resumes need.
    Frames(10);
    EXPECT_EQ(LogWith("resumed"), GetParam().resumes);
    // Each resume comes right after its step's physics, before the next step begins.
    const auto& log = HookLog();
    for (const auto& r : GetParam().resumes) {
        const auto at = std::find(log.begin(), log.end(), r);
        ASSERT_NE(at, log.end());
        // Takes the step number from the line's last character, so it works for single-digit
        // steps, which is all the rows use. For "resumed after physics 2" the line before must be
        // "physics 2".
        EXPECT_EQ(*(at - 1), "physics " + r.substr(r.size() - 1)) << r;
    }
}

// A step's FixedUpdate and triggers come before its physics count goes up, so a sequence
// started in step 1 first resumes after physics 2. Frame 1 runs no step (1/60 < 0.02).
INSTANTIATE_TEST_SUITE_P(
    FixedSteps, FixedStepWaitTest,
    ::testing::Values(FixedRow{"StartedInFixedUpdate", StartPoint::FixedUpdate,
                               {"resumed after physics 2", "resumed after physics 3"}},
                      FixedRow{"StartedByTriggerEvent", StartPoint::TriggerEvent,
                               {"resumed after physics 2", "resumed after physics 3"}},
                      FixedRow{"StartedInUpdate", StartPoint::Update,
                               {"resumed after physics 1", "resumed after physics 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, NextFixedStepNeverResumesAtTimeScaleZero) {
    FixedStepCounter physics;
    world.AddSystem(physics);
    world.SetTimeScale(0);
    owner.StartSequence(LogFixedResumes(&physics, 1));
    // At scale 0 no game time gathers, so no fixed step is run however many frames pass, and the
    // wait stays open without being lost.
    Frames(30);
    EXPECT_EQ(physics.steps, 0);
    EXPECT_TRUE(LogWith("resumed").empty());
    world.SetTimeScale(1);
    // One frame of 1/60 s is still shorter than a step of 0.02 s. Two give about 0.033 s, enough
    // for exactly one step.
    Frames(2);
    EXPECT_EQ(LogWith("resumed"), (std::vector<std::string>{"resumed after physics 1"}));
}

// --- game time inside fixed steps ---

// Frames of 0.05 s run two or three steps of 0.02 s and carry what is left to the next frame:
// each step reads where it ends, one step after the last, and the frame callbacks read the
// frame's own time. (The recorder's first steps come in frame 2, after its Start.)
TEST_F(SequenceTest, GameTimeAdvancesOneStepLengthInsideEachFixedStep) {
    std::vector<double> fixedTimes, frameTimes;
    owner.onFixedUpdate = [&](Recorder&) { fixedTimes.push_back(world.time().time); };
    owner.onUpdate = [&](Recorder&) { frameTimes.push_back(world.time().time); };
    // Frame 1 runs the steps ending at 0.02 and 0.04 and carries 0.01. Frame 2 then has 0.06 to
    // spend and runs three, up to 0.10. Frame 3 runs two more, to 0.14.
    for (int i = 0; i < 3; ++i) world.RunFrame(0.05);
    const std::vector<double> steps{0.06, 0.08, 0.10, 0.12, 0.14};
    // Must hold before the loop indexes both lists together.
    ASSERT_EQ(fixedTimes.size(), steps.size());
    // The recorder misses steps 1 and 2, so entry 0 is step 3. That is the number the message
    // shows.
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(fixedTimes[i], steps[i], 1e-6) << "step " << i + 3;
    ASSERT_EQ(frameTimes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(frameTimes[i], 0.05 * static_cast<double>(i + 1), 1e-9);
    // After the last step, which ended at 0.14, the clock has to be back on the frame's own time
    // of 0.15.
    EXPECT_NEAR(world.scheduler().clock().gameTime, 0.15, 1e-9);
}

// With one fixed step per frame a step ends where its frame does, so a wait begun inside it
// (a trigger starting a blink) ends on the frame a wait begun in that frame's Update ends.
TEST_F(SequenceTest, GameSecondsBegunInAFixedStepEndWithTheOneBegunInTheFrame) {
    FixedStepCounter physics;
    world.AddSystem(physics);
    GameObject& other = scene.CreateRoot("Other");
    std::optional<long> fromFixed, fromTrigger, fromUpdate;
    constexpr long kStartFrame = 3;
    // Limits each start to one frame. The trigger's own hook needs no such check, because the
    // trigger is only sent in that frame.
    const auto now = [&] { return world.time().frameCount == kStartFrame; };
    // Three waits of equal length begin at three points of the same frame: in FixedUpdate, in the
    // trigger sent by the physics step, and in Update.
    owner.onFixedUpdate = [&](Recorder&) {
        if (now()) owner.StartSequence(ResumeAfter(WaitKindCase::GameSeconds, 0.1f, &world, &fromFixed));
    };
    physics.onStep = [&](World& w) {
        if (now()) EngineAccess::SendTrigger(w, TriggerPhase::Enter, runner, other);
    };
    owner.onTriggerEnter = [&](Recorder&) {
        owner.StartSequence(ResumeAfter(WaitKindCase::GameSeconds, 0.1f, &world, &fromTrigger));
    };
    owner.onUpdate = [&](Recorder&) {
        if (now()) owner.StartSequence(ResumeAfter(WaitKindCase::GameSeconds, 0.1f, &world, &fromUpdate));
    };
    // Frames as long as a fixed step give one step to each frame, so the step and the frame end at
    // the same game time.
    for (int i = 0; i < 20; ++i) world.RunFrame(0.02);
    ASSERT_EQ(fromUpdate, kStartFrame + 5);  // 0.1 s is five frames of 0.02 s
    // If a step read a time one step behind or ahead of its frame, these waits would end a frame
    // away from the one begun in Update.
    EXPECT_EQ(fromFixed, fromUpdate);
    EXPECT_EQ(fromTrigger, fromUpdate);
}

// --- awaiting other sequences and loads ---

TEST_F(SequenceTest, AwaitingAHandleResumesWhenTheOtherEnds) {
    auto inner = [](std::vector<std::string>* log, const World* w) -> Sequence {
        co_await WaitSeconds{0.1f};
        log->push_back("inner ends " + std::to_string(w->time().frameCount));
    };
    // `inner` is a capture and lives in the lambda object, not in the coroutine's frame. It is
    // used only before the first wait, and `outer` stays alive through the test in any case.
    auto outer = [inner](Component* c, std::vector<std::string>* log, const World* w) -> Sequence {
        SequenceHandle h = c->StartSequence(inner(log, w));
        co_await h;
        log->push_back("outer resumes " + std::to_string(w->time().frameCount) + (h.Completed() ? " completed" : ""));
    };
    const SequenceHandle outerHandle = owner.StartSequence(outer(&owner, &events, &world));
    // Begun at frame 0, the inner wait of 0.1 s ends on frame 6. The outer one goes on in that
    // same frame, with no extra frame between the two.
    Frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"inner ends 6", "outer resumes 6 completed"}));
    // A finished sequence is no longer running but counts as completed. For a stopped one both are
    // false.
    EXPECT_FALSE(outerHandle.IsRunning());
    EXPECT_TRUE(outerHandle.Completed());
}

TEST_F(SequenceTest, AwaitingAnEndedSequenceDoesNotWait) {
    // Ends inside StartSequence, so the handle awaited below belongs to a sequence that is already
    // over.
    auto quick = []() -> Sequence { co_return; };
    auto outer = [quick](Component* c, std::vector<std::string>* log) -> Sequence {
        co_await c->StartSequence(quick());
        log->push_back("went on");
    };
    owner.StartSequence(outer(&owner, &events));
    // No frame has been run, so the outer sequence can only have got here without waiting.
    EXPECT_EQ(events, (std::vector<std::string>{"went on"}));
}

// --- stopping ---

TEST_F(SequenceTest, StopByNameEndsOnlyThatNameAtItsCurrentWait) {
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "blink"));
    // Starting under a name already in use adds a second sequence and leaves the first one
    // running.
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "blink"));
    owner.StartSequence("Typing", WaitFramesLogging(&guardsGone, &events, "typing"));
    Frames(1);
    // Stopping by name ends every sequence of the owner with that name.
    owner.StopSequence("Blink");
    EXPECT_EQ(guardsGone, 2);  // both frames went at once, with their locals
    EXPECT_FALSE(owner.IsSequenceRunning("Blink"));
    EXPECT_TRUE(owner.IsSequenceRunning("Typing"));
    // Removes what all three logged in frame 1, so what follows shows only who is still alive.
    events.clear();
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"typing", "typing"}));
}

TEST_F(SequenceTest, StoppingANameThatIsNotRunningDoesNothing) {
    owner.StartSequence("Typing", WaitFramesLogging(&guardsGone, &events, "typing"));
    owner.StopSequence("Blink");
    owner.StopSequence("typing");  // names are exact
    Frames(1);
    EXPECT_EQ(guardsGone, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"typing"}));
}

TEST_F(SequenceTest, StoppingItselfEndsAtItsNextWait) {
    auto seq = [](Component* c, int* gone, std::vector<std::string>* log) -> Sequence {
        Guard guard(gone);
        co_await NextFrame{};
        // A coroutine can't be destroyed while it is running, so the stop takes effect when it
        // next suspends. Until then it still counts as running and its code goes on.
        c->StopSequence("Self");
        log->push_back(c->IsSequenceRunning("Self") ? "still running until the wait" : "gone early");
        co_await NextFrame{};
        log->push_back("ran past the stop");
    };
    owner.StartSequence("Self", seq(&owner, &guardsGone, &events));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"still running until the wait"}));
    // Resuming, the stop and the end at the second wait all happen in frame 1, so the guard is
    // gone by the time that frame is over.
    EXPECT_EQ(guardsGone, 1);
    EXPECT_FALSE(owner.IsSequenceRunning("Self"));
    // Further frames, in which a sequence that was only paused would log its last line.
    Frames(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, RestartingItselfByNameKeepsOnlyTheNewOne) {
    // A sequence that restarts itself starts the new one, then ends.
    struct Looper {
        // A static member function can call itself by name, which the lambdas used elsewhere here
        // can't do simply.
        static Sequence Run(Component* c, int round, std::vector<std::string>* log) {
            log->push_back("round " + std::to_string(round));
            co_await NextFrame{};
            // The new round logs and begins its wait inside this call, while the old one is still
            // running under the same name. The old one then reaches its end. Round 1 is logged at
            // the start, round 2 in frame 1 and round 3 in frame 2.
            if (round < 3) c->StartSequence("Loop", Run(c, round + 1, log));
        }
    };
    owner.StartSequence("Loop", Looper::Run(&owner, 1, &events));
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"round 1", "round 2", "round 3"}));
    EXPECT_FALSE(owner.IsSequenceRunning("Loop"));
}

TEST_F(SequenceTest, StopByHandleEndsThatOneOnly) {
    const SequenceHandle first = owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "first"));
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "second"));
    // Both sequences have the same name, so only the handle can tell them apart.
    owner.StopSequence(first);
    EXPECT_FALSE(first.IsRunning());
    // Not running and not completed together mean that it was cut short.
    EXPECT_FALSE(first.Completed());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(owner.IsSequenceRunning("Blink"));
}

// --- abandonment: a sequence waiting on a stopped one never resumes ---

TEST_F(SequenceTest, WaiterOfAStoppedSequenceIsAbandonedWithItsLocals) {
    owner.StartSequence("outer", StartAndAwait(&owner, &guardsGone, &events));
    Frames(2);
    // Only the inner sequence is stopped, yet the outer one waiting on it can never go on. Both
    // are ended within this call, before another frame, and their two guards go with them.
    owner.StopSequence("inner");
    EXPECT_EQ(guardsGone, 2);
    EXPECT_FALSE(owner.IsSequenceRunning("outer"));
    Frames(5);
    EXPECT_TRUE(events.empty());
    // The waiter leaves no entry behind in the scheduler.
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
}

TEST_F(SequenceTest, WaiterIsAbandonedWhenTheOtherOwnerIsDeactivated) {
    GameObject& helperObject = scene.CreateRoot("Helper");
    Recorder& helper = helperObject.AddComponent<Recorder>();
    auto outer = [](Component* other, int* gone, std::vector<std::string>* log) -> Sequence {
        Guard guard(gone);
        co_await other->StartSequence("inner", WaitLong(gone, log, "inner"));
        log->push_back("outer resumed");
    };
    owner.StartSequence("outer", outer(&helper, &guardsGone, &events));
    Frames(1);
    // The waiting sequence belongs to the runner, which stays active. It ends all the same,
    // because the sequence it waits for belonged to the helper.
    helperObject.SetActive(false);
    EXPECT_EQ(guardsGone, 2);
    EXPECT_FALSE(owner.IsSequenceRunning("outer"));
    Frames(3);
    EXPECT_TRUE(events.empty());
}

// Unlike the endless one, this ends by itself and logs at its end, so a test can have it either
// complete or be stopped.
Sequence WaitFrames(int frames, int* guardsGone, std::vector<std::string>* log) {
    Guard guard(guardsGone);
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log->push_back("awaited one ends");
}

// The handle is taken by value, so the coroutine's frame has its own copy and does not depend on
// the caller's variable.
Sequence AwaitHandle(SequenceHandle other, int* guardsGone, std::vector<std::string>* log, std::string label) {
    Guard guard(guardsGone);
    co_await other;
    log->push_back(label + " resumed");
}

struct TwoWaitersRow {
    const char* name;
    bool stopIt;
    std::vector<std::string> events;
};
void PrintTo(const TwoWaitersRow& row, std::ostream* os) { *os << row.name; }

class TwoWaitersTest : public SequenceTest, public ::testing::WithParamInterface<TwoWaitersRow> {};

TEST_P(TwoWaitersTest, BothWaitersOfOneSequenceShareItsEnd) {
    // Needs two frames to finish, which leaves one frame in which it can be stopped while both
    // others wait for it.
    const SequenceHandle awaited = owner.StartSequence("awaited", WaitFrames(2, &guardsGone, &events));
    owner.StartSequence("first", AwaitHandle(awaited, &guardsGone, &events, "first"));
    owner.StartSequence("second", AwaitHandle(awaited, &guardsGone, &events, "second"));
    Frames(1);
    if (GetParam().stopIt) owner.StopSequence("awaited");
    Frames(3);
    EXPECT_EQ(events, GetParam().events);
    // The awaited sequence and its two waiters all end in both rows, one way or the other, so the
    // count is 3 each time. Only the logged lines differ.
    EXPECT_EQ(guardsGone, 3);
    EXPECT_FALSE(owner.IsSequenceRunning("first"));
    EXPECT_FALSE(owner.IsSequenceRunning("second"));
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
}

// On completion the waiters go on in the order in which they began to wait. After a stop nothing
// is logged, not even by the awaited one.
INSTANTIATE_TEST_SUITE_P(
    Waiters, TwoWaitersTest,
    ::testing::Values(TwoWaitersRow{"AwaitedOneCompletes", false, {"awaited one ends", "first resumed", "second resumed"}},
                      TwoWaitersRow{"AwaitedOneIsStopped", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, StoppedSequenceLosesItsLocalsEvenWhileAHandleIsKept) {
    // Behaviours keep handles as members; the scope guards must still run at the stop.
    const SequenceHandle kept = owner.StartSequence("Blink", WaitLong(&guardsGone, &events, "blink"));
    owner.StopSequence("Blink");
    // Checked while `kept` still refers to the sequence: a handle must not put off the destruction
    // of the locals.
    EXPECT_EQ(guardsGone, 1);
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_FALSE(kept.Completed());
}

TEST_F(SequenceTest, DeactivationRunsScopeGuardsOfSequencesWithKeptHandles) {
    const SequenceHandle outer = owner.StartSequence("outer", StartAndAwait(&owner, &guardsGone, &events));
    runner.SetActive(false);
    // The runner owns both the outer and the inner sequence, so deactivating it ends both,
    // whichever is dealt with first.
    EXPECT_EQ(guardsGone, 2);
    EXPECT_FALSE(outer.IsRunning());
}

// --- the owner's life ---

TEST_F(SequenceTest, DeactivationEndsSequencesAndReactivationDoesNotResumeThem) {
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "blink"));
    Frames(1);
    runner.SetActive(false);
    EXPECT_EQ(guardsGone, 1);
    EXPECT_FALSE(owner.IsSequenceRunning("Blink"));
    runner.SetActive(true);
    Frames(3);
    // The only line comes from frame 1. Reactivating the object doesn't bring its sequences back;
    // they would have to be started anew.
    EXPECT_EQ(events, (std::vector<std::string>{"blink"}));
}

TEST_F(SequenceTest, DeactivatingAParentEndsTheSequencesOfComponentsBelowIt) {
    GameObject& child = scene.CreateRoot("Child");
    child.SetParent(&runner);
    Recorder& below = child.AddComponent<Recorder>();
    below.StartSequence(WaitFramesLogging(&guardsGone, &events, "child"));
    // Only the parent is switched off. The child's component loses its sequence because it is no
    // longer active in the hierarchy.
    runner.SetActive(false);
    EXPECT_EQ(guardsGone, 1);
}

TEST_F(SequenceTest, DisablingTheComponentEndsItsSequences) {
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "blink"));
    // The object stays active here, so the component's own switch is enough to end its sequences.
    owner.SetEnabled(false);
    EXPECT_EQ(guardsGone, 1);
    owner.SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, DestroyEndsSequencesAtTheEndOfTheFrame) {
    owner.StartSequence("Blink", WaitFramesLogging(&guardsGone, &events, "blink"));
    // Destroy in frame 2's Update leaves the object alive until the frame ends, so the sequence
    // still gets its turn in frame 2 and logs a second time.
    StartInUpdateOf(2, [&] { world.Destroy(runner); });
    Frames(2);
    EXPECT_EQ(guardsGone, 1);
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"blink", "blink"}));  // frames 1 and 2 only
}

TEST_F(SequenceTest, DeactivatingItsOwnObjectFromInsideEndsItAtItsNextWait) {
    auto seq = [](GameObject* self, int* gone, std::vector<std::string>* log) -> Sequence {
        Guard guard(gone);
        co_await NextFrame{};
        // The sequence switches off its own owner while running. As with stopping itself, the code
        // up to the next wait still runs and the end comes there.
        self->SetActive(false);
        log->push_back("after deactivating");
        co_await NextFrame{};
        log->push_back("ran on");
    };
    owner.StartSequence(seq(&runner, &guardsGone, &events));
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"after deactivating"}));
    EXPECT_EQ(guardsGone, 1);
}

struct RefusedRow {
    const char* name;
    // Each row turns off just one of these two, so either alone must be enough for a refusal.
    bool objectActive;
    bool componentEnabled;
};
void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }

class RefusedStartTest : public SequenceTest, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedStartTest, StartSequenceIsRefusedAndNothingRuns) {
    runner.SetActive(GetParam().objectActive);
    owner.SetEnabled(GetParam().componentEnabled);
    const SequenceHandle h = owner.StartSequence("Blink", LogSteps(&events, &world));
    // A refused start gives a handle without a promise, and asking such a handle whether it runs
    // is allowed and gives false.
    EXPECT_EQ(h.promise(), nullptr);
    EXPECT_FALSE(h.IsRunning());
    // LogSteps logs before its first wait, so an empty list shows that not even the first piece
    // ran.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(owner.IsSequenceRunning("Blink"));
    // Switching both back on shows that the refused start was dropped and not kept for later.
    runner.SetActive(true);
    owner.SetEnabled(true);
    Frames(3);
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedStartTest,
                         ::testing::Values(RefusedRow{"InactiveObject", false, true},
                                           RefusedRow{"DisabledComponent", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, InactiveParentRefusesSequencesOfItsChildren) {
    GameObject& child = scene.CreateRoot("Child");
    child.SetParent(&runner);
    Recorder& below = child.AddComponent<Recorder>();
    runner.SetActive(false);
    // The child's own switch is still on. The refusal comes from the state of the whole hierarchy.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(below.StartSequence(LogSteps(&events, &world)).promise(), nullptr);
    EXPECT_TRUE(events.empty());
}

// --- order ---

Sequence LogAfter(WaitKindCase wait, float seconds, std::vector<std::string>* log, std::string label) {
    // The branches await different types, so the choice has to be made here. For NextFrame the
    // seconds are ignored.
    if (wait == WaitKindCase::RealSeconds) co_await WaitRealSeconds{seconds};
    else if (wait == WaitKindCase::GameSeconds) co_await WaitSeconds{seconds};
    else co_await NextFrame{};
    log->push_back(label);
}

TEST_F(SequenceTest, FramePhaseWaitsResumeInTheOrderTheyBeganToWait) {
    GameObject& b = scene.CreateRoot("B");
    Recorder& other = b.AddComponent<Recorder>();
    // All three are first due on frame 6; they began to wait on frames 1, 3 and 5. The
    // component that ticks first starts the second one.
    owner.onUpdate = [&](Recorder&) {
        // 0.042 s is about 2.5 frames, so the wait needs 3 and falls due on frame 6.
        if (world.time().frameCount == 3) owner.StartSequence(LogAfter(WaitKindCase::RealSeconds, 0.042f, &events, "second"));
    };
    other.onUpdate = [&](Recorder&) {
        const long f = world.time().frameCount;
        // 0.075 s is 4.5 frames, so from frame 1 it needs 5 and also falls due on frame 6. This
        // component ticks after the owner, so ticking order can't explain the result.
        if (f == 1) other.StartSequence(LogAfter(WaitKindCase::GameSeconds, 0.075f, &events, "first"));
        if (f == 5) other.StartSequence(LogAfter(WaitKindCase::NextFrame, 0, &events, "third"));
    };
    Frames(7);
    // Three kinds of wait fall due together, and only the order in which they began decides, not
    // their kind or length.
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(SequenceTest, WaitsBegunDuringTheSequencePhaseComeAfterThoseBegunInUpdate) {
    // "phase" resumes in frame 5's sequence phase and waits again; "update" began waiting in
    // frame 5's Update, before it; "late" began in frame 5's LateUpdate, after it.
    auto phase = [](std::vector<std::string>* log, const World* w) -> Sequence {
        while (w->time().frameCount < 5) co_await NextFrame{};
        // The loop above leaves off in frame 5, during the sequence phase, so this wait begins
        // after Update and before LateUpdate of that frame.
        co_await NextFrame{};
        log->push_back("phase");
    };
    owner.StartSequence(phase(&events, &world));
    owner.onUpdate = [&](Recorder&) {
        if (world.time().frameCount == 5) owner.StartSequence(LogAfter(WaitKindCase::NextFrame, 0, &events, "update"));
    };
    owner.onLateUpdate = [&](Recorder&) {
        if (world.time().frameCount == 5) owner.StartSequence(LogAfter(WaitKindCase::NextFrame, 0, &events, "late"));
    };
    // All three waits are due in frame 6, so their order there shows the order in which they were
    // taken up in frame 5.
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "phase", "late"}));
}

TEST_F(SequenceTest, DescribeListsWhatEachLiveSequenceWaitsFor) {
    owner.StartSequence("Blink", WaitLong(&guardsGone, &events, "blink"));
    owner.StartSequence("Typing", WaitFramesLogging(&guardsGone, &events, "typing"));
    const std::string listing = world.scheduler().Describe();
    // A line gives the owner's object, the sequence's name and the kind of wait. Only this part is
    // matched, so the listing may say more around it.
    EXPECT_NE(listing.find("Runner Blink waits game-seconds"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Runner Typing waits next-frame"), std::string::npos) << listing;
    EXPECT_EQ(world.scheduler().WaitingCount(), 2);
}


// --- a sequence that throws ---

Sequence ThrowAfterAFrame(int* guardsGone) {
    // Shows that an exception also takes the sequence's locals with it.
    Guard guard(guardsGone);
    co_await NextFrame{};
    throw std::runtime_error("the talk table has no line 7");
}

TEST_F(SequenceTest, AThrowEndsTheSequenceAndBecomesTheWorldsFatalError) {
    // The lambda is a temporary that is gone after this statement, while the sequence lives on.
    // That works because it captures nothing: its arguments are kept in the coroutine's frame.
    owner.StartSequence("outer", [](Component* self, int* gone, std::vector<std::string>* log) -> Sequence {
        co_await self->StartSequence("Switch", ThrowAfterAFrame(gone));
        log->push_back("outer resumed");
    }(&owner, &guardsGone, &events));
    // The throw comes after the first wait, so starting the sequence has not failed yet.
    EXPECT_TRUE(world.fatalError().empty());
    Frames(2);
    // The failing one names itself, its owner and the reason; whoever waited on it is
    // abandoned, as for a stopped sequence.
    EXPECT_EQ(world.fatalError(), "sequence 'Switch' of /Runner failed: the talk table has no line 7");
    // Only the throwing sequence has a guard here. The outer one passes the counter on without
    // making its own.
    EXPECT_EQ(guardsGone, 1);
    EXPECT_FALSE(owner.IsSequenceRunning("outer"));
    Frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.scheduler().WaitingCount(), 0);
}

TEST_F(SequenceTest, TheFirstThrowIsTheOneKept) {
    owner.StartSequence("First", ThrowAfterAFrame(&guardsGone));
    owner.StartSequence("Second", ThrowAfterAFrame(&guardsGone));
    Frames(2);
    // Both throw in frame 1. First began to wait earlier and so is resumed earlier, and the later
    // error must not replace its message.
    EXPECT_EQ(world.fatalError(), "sequence 'First' of /Runner failed: the talk table has no line 7");
}

}  // namespace
}  // namespace tf::test
