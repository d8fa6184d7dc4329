// twofloors: starts the engine with the game's behaviours and runs frames until asked to stop.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "App/Options.h"
#include "Assets/Scripts/GameComponents.h"
#include "Platform/Engine.h"

namespace {
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto code = ParseOptions(argc, argv, options)) return *code;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    tf::Trace::SetEnabled(options.trace);
    const std::filesystem::path assets(options.assetsDir);
    tf::WorldConfig config;
    config.scenesDir = (assets / "Scenes").string();
    config.resourcesDir = (assets / "Resources").string();
    config.dataDir = options.dataDir;
    config.fixedDeltaTime = options.fixedStep;
    config.seed = options.seed;

    tf::World world(config);
    RegisterGameComponents(world.registry());
    try {
        world.LoadScene("Persistent");
    } catch (const tf::SceneError& e) {
        tf::Log::Error(e.what());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double elapsed = 0;
    for (long frame = 0; !g_quit; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
        double dt = options.frameTime;
        if (!options.headless) {
            // Until the window arrives a desktop run is paced by the real clock.
            std::this_thread::sleep_until(last + std::chrono::duration<double>(options.frameTime));
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        world.RunFrame(dt);
        elapsed += dt;
    }
    return 0;
}
