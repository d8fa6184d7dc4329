// Engine benchmarks, headless.
//   MenuFrame          one frame of a world the size of a menu scene (100 objects, each with
//                      a component; 20 of them run a blinking sequence)
//   SequenceLifecycle  start 1000 sequences, step them through their waits, let them end;
//                      reports allocations per start and per wait
//   StopWaiting        stop 1000 waiting sequences at once (their frames are freed)
// The global operator new is replaced here so that every allocation is counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "Platform/Engine.h"

namespace {
// Running totals, never reset: the benchmarks take two readings and use the difference.
long g_allocations = 0;
long g_frees = 0;
}  // namespace

// Operator new must not return null, even for zero bytes, while malloc(0) may. Asking for one byte
// instead keeps an empty request from being taken for exhausted memory and throwing.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The array and sized forms all forward to the plain ones, so a block is counted once whichever
// form is used.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept {
    // Deleting null is legal and releases nothing, so it is left out of the count.
    if (p) ++g_frees;
    std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

namespace {
using namespace tf;

// A fixed step, so simulated time does not depend on the machine's speed: 120 frames are 2
// seconds.
constexpr double kFrame = 1.0 / 60.0;

WorldConfig BenchConfig() {
    WorldConfig c;
    c.scenesDir = "/nonexistent";
    c.resourcesDir = "/nonexistent";
    return c;
}

// --- a menu-sized frame ---

struct Label : Component {
    float phase = 0;
    void Update() override {
        phase += world().time().deltaTime;
        gameObject().SetLocalPosition({phase, 0, 0});
    }
};

// Never ends by itself and keeps a raw pointer, so the object must outlive it. One round is about
// 15 frames of waiting (0.25 s at 60 per second), then one frame at the larger scale.
Sequence Blink(GameObject* self) {
    for (;;) {
        co_await WaitSeconds{0.25f};
        self->SetLocalScale({1.1f, 1.1f, 1});
        co_await NextFrame{};
        self->SetLocalScale({1, 1, 1});
    }
}

struct Blinker : Component {
    void OnEnable() override { StartSequence("Blink", Blink(&gameObject())); }
};

void BM_MenuFrame(benchmark::State& state) {
    World world(BenchConfig());
    Scene& scene = world.CreateScene("Menu");
    // Each panel is 1 root and 9 items, so 10 panels give 100 objects: 20 Blinkers (items 0 and 1)
    // and 80 Labels (10 roots, 70 items).
    for (int panel = 0; panel < 10; ++panel) {
        GameObject& root = scene.CreateRoot("Panel" + std::to_string(panel));
        root.AddComponent<Label>();
        for (int item = 0; item < 9; ++item) {
            GameObject& child = scene.CreateRoot("Item" + std::to_string(item));
            child.SetParent(&root);
            if (item < 2) child.AddComponent<Blinker>();
            else child.AddComponent<Label>();
        }
    }
    for (int i = 0; i < 120; ++i) world.RunFrame(kFrame);  // past every Start
    long before = 0, frames = 0;
    for (auto _ : state) {
        if (frames == 0) before = g_allocations;  // after the benchmark's own set-up
        world.RunFrame(kFrame);
        ++frames;
    }
    const long allocations = g_allocations - before;  // read before the counters allocate
    state.counters["objects"] = 100;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_MenuFrame);

// --- the life of 1000 sequences ---

enum WaitUsed { kNextFrame, kWaitSeconds, kWaitWhile, kNextFixedStep };
// Indexed by WaitUsed, so both lists must keep the same order.
const char* const kWaitNames[] = {"NextFrame", "WaitSeconds", "WaitWhile", "NextFixedStep"};

long g_resumes = 0;
long g_ended = 0;

// A kind outside WaitUsed matches no case: the loop would then run through without waiting, yet
// still count resumes.
Sequence Waiter(int kind, int waits, const World* world) {
    for (int i = 0; i < waits; ++i) {
        switch (kind) {
            case kNextFrame: co_await NextFrame{}; break;
            // Shorter than one frame (about 0.0167 s), so a single frame's time covers it.
            case kWaitSeconds: co_await WaitSeconds{0.01f}; break;
            case kWaitWhile: {
                // Started in frame 50, this gives 51: the condition holds for the rest of frame 50
                // and fails in the next. Without the + 1 it would be false at once and nothing
                // would wait.
                const long until = world->time().frameCount + 1;
                co_await WaitWhile{[world, until] { return world->time().frameCount < until; }};
                break;
            }
            case kNextFixedStep: co_await NextFixedStep{}; break;
        }
        ++g_resumes;
    }
    ++g_ended;
}

struct Owner : Component {};

void BM_SequenceLifecycle(benchmark::State& state) {
    constexpr int kSequences = 1000;
    constexpr int kWaits = 10;
    const int kind = static_cast<int>(state.range(0));
    World world(BenchConfig());
    Scene& scene = world.CreateScene("Bench");
    Owner& owner = scene.CreateRoot("Runner").AddComponent<Owner>();
    world.RunFrame(kFrame);
    long startAllocs = 0, stepAllocs = 0, endFrees = 0, starts = 0, resumesCounted = 0;
    for (auto _ : state) {
        const long a0 = g_allocations;
        for (int i = 0; i < kSequences; ++i) owner.StartSequence("Wait", Waiter(kind, kWaits, &world));
        const long a1 = g_allocations;
        const long f1 = g_frees;
        const long r1 = g_resumes;
        // Read after the starts, which is right only because no sequence can end while starting:
        // each has ten waits ahead. One that had already ended would be missed and the loop below
        // would never finish.
        const long allEnded = g_ended + kSequences;
        while (g_ended < allEnded) world.RunFrame(kFrame);
        startAllocs += a1 - a0;
        // Covers whole frames, so whatever the world itself allocates while stepping is charged to
        // the waits too.
        stepAllocs += g_allocations - a1;
        endFrees += g_frees - f1;
        starts += kSequences;
        // 1000 sequences of 10 waits add 10,000 per iteration.
        resumesCounted += g_resumes - r1;
    }
    state.SetLabel(kWaitNames[kind]);
    state.SetItemsProcessed(starts);
    state.counters["allocs_per_start"] = static_cast<double>(startAllocs) / static_cast<double>(starts);
    state.counters["allocs_per_wait"] = static_cast<double>(stepAllocs) / static_cast<double>(resumesCounted);
    state.counters["frees_per_end"] = static_cast<double>(endFrees) / static_cast<double>(starts);
}
// DenseRange includes both ends, so each of the four wait kinds gets its own run.
BENCHMARK(BM_SequenceLifecycle)->DenseRange(kNextFrame, kNextFixedStep)->Unit(benchmark::kMicrosecond);

void BM_StopWaiting(benchmark::State& state) {
    constexpr int kSequences = 1000;
    World world(BenchConfig());
    Scene& scene = world.CreateScene("Bench");
    Owner& owner = scene.CreateRoot("Runner").AddComponent<Owner>();
    long stopAllocs = 0, stopFrees = 0, stopped = 0;
    for (auto _ : state) {
        // Starting the sequences is kept out of the timing; only the stop is measured.
        state.PauseTiming();
        for (int i = 0; i < kSequences; ++i) owner.StartSequence("Wait", Waiter(kNextFrame, 1000, &world));
        state.ResumeTiming();
        // Read after timing resumes, so neither the starts nor the timer calls enter the counts.
        const long a0 = g_allocations, f0 = g_frees;
        // All 1000 share this name, and the per-stop figures count this one call as 1000 stops.
        owner.StopSequence("Wait");
        stopAllocs += g_allocations - a0;
        stopFrees += g_frees - f0;
        stopped += kSequences;
    }
    state.SetItemsProcessed(stopped);
    state.counters["allocs_per_stop"] = static_cast<double>(stopAllocs) / static_cast<double>(stopped);
    state.counters["frees_per_stop"] = static_cast<double>(stopFrees) / static_cast<double>(stopped);
}
BENCHMARK(BM_StopWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
