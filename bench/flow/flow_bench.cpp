// What a floor switch costs the frames it runs in: a portal switch between the two floors,
// headless with the silent backend, every frame of it timed from the request to the end of
// its after-fade step. Counters: total_ms (all the switch's frames together), worst_frame_ms
// (the longest of them, over every switch run), frames (per switch).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// False when the world has no SceneControllerManager yet. The start-up sequence counts as well as
// a switch, so the same test serves for waiting on the menu and for timing.
bool SwitchRunning(const tf::World& world) {
    const auto* s = world.Single<SceneControllerManager>();
    return s && (s->IsSequenceRunning("_FadeAndSwitchScenes") || s->IsSequenceRunning("_FirstInitialize"));
}

void BM_PortalSwitchBetweenFloors(benchmark::State& state) {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_ASSETS_DIR "/Scenes";
    c.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
    c.dataDir = (std::filesystem::temp_directory_path() / "twofloors-flow-bench-data").string();
    // Declared outside the inner block so that it outlives the world, which is handed its address
    // as both a service and a system.
    tf::SilentAudio audio(c.resourcesDir);
    {
        tf::World world(c);
        RegisterGameComponents(world.registry());
        world.ProvideService<tf::AudioBackend>(&audio);
        world.AddSystem(audio);
        world.LoadScene("Persistent");
        // The scene name alone is not enough: the sequence that loaded it must have ended too. The
        // cap of 600 frames is 10 simulated seconds, so a stalled start cannot hang the benchmark.
        for (int i = 0; i < 600 && (Run(world).scenes.lastSceneName != "MainMenu" || SwitchRunning(world)); ++i)
            world.RunFrame(kFrame);
        world.Single<GameManager>()->Restart();
        for (int i = 0; i < 600 && (Run(world).game.gameState != GameState::play || SwitchRunning(world)); ++i)
            world.RunFrame(kFrame);
        // Both waits above end quietly at their cap; this check turns a run that is not on Floor1
        // into a reported skip.
        if (SceneControllerManager::GetNowSceneName(world) != "Floor1") {
            state.SkipWithError("the new run never reached Floor1");
            return;
        }

        using Clock = std::chrono::steady_clock;
        double worst = 0, total = 0;
        long frames = 0, switches = 0;
        for (auto _ : state) {
            const char* target = SceneControllerManager::GetNowSceneName(world) == "Floor1" ? "Floor2" : "Floor1";
            world.Single<GameManager>()->ChangeMapScene(target, {0, 0, 0}, {0, 1});
            double spent = 0;
            // The body runs before the test, so each switch has at least one frame and the frame
            // in which the sequence ends is counted. The clock surrounds RunFrame alone.
            do {
                const auto t0 = Clock::now();
                world.RunFrame(kFrame);
                const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
                spent += dt;
                worst = std::max(worst, dt);
                ++frames;
            } while (SwitchRunning(world));
            total += spent;
            ++switches;
            state.SetIterationTime(spent);
        }
        // Sums are in seconds, hence 1e3: 2 s over 40 switches reads 50 ms.
        state.counters["total_ms"] = benchmark::Counter(1e3 * total / static_cast<double>(switches));
        state.counters["worst_frame_ms"] = benchmark::Counter(1e3 * worst);
        state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(switches));
    }
}
// Starting on Floor1 and alternating, 40 iterations make 20 switches each way.
BENCHMARK(BM_PortalSwitchBetweenFloors)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
