// Start-up of the game headless, and a steady frame with the menu loaded.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Assets/Scripts/GameComponents.h"
#include "Platform/Engine.h"

namespace {

tf::WorldConfig Config() {
    tf::WorldConfig c;
    c.scenesDir = TWOFLOORS_ASSETS_DIR "/Scenes";
    c.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
    c.dataDir = (std::filesystem::temp_directory_path() / "twofloors-bench-data").string();
    return c;
}

// From nothing to the first frame on which the menu scene is loaded and active.
void BM_StartupToMenuLoaded(benchmark::State& state) {
    for (auto _ : state) {
        tf::World world(Config());
        RegisterGameComponents(world.registry());
        world.LoadScene("Persistent");
        int frames = 0;
        while (!(world.activeScene() && world.activeScene()->name() == "MainMenu") && frames < 100) {
            world.RunFrame(1.0 / 60);
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_StartupToMenuLoaded)->Unit(benchmark::kMillisecond);

// One headless frame once the menu has faded in and nothing is left waiting.
void BM_MenuFrame(benchmark::State& state) {
    tf::World world(Config());
    RegisterGameComponents(world.registry());
    world.LoadScene("Persistent");
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
