// A steady frame of the main page with SDL's software renderer at 1280x720: the whole frame
// (input, behaviours, layout, drawing). Counters report what a steady frame created: it
// should make no texture, rasterise no glyph and lay out no text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameComponents.h"
#include "Platform/Engine.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIScreen.h"

namespace {

// Runs `frame` as the benchmark's loop body on the main page, after it has faded in.
template <class Frame>
void RunOnMainPage(benchmark::State& state, Frame frame) {
    tf::SdlLibraries sdl;
    const auto data = std::filesystem::temp_directory_path() / "tf-bench-data";
    std::filesystem::remove_all(data);
    tf::Input input;
    tf::UIScreen screen;
    screen.SetPixelSize(1280, 720);
    tf::EventSystem events(input);
    tf::WorldConfig config;
    config.scenesDir = TWOFLOORS_ASSETS_DIR "/Scenes";
    config.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
    config.dataDir = data.string();
    const tf::Resources resources(config.resourcesDir);
    tf::ImageStore images(resources);
    tf::OffscreenTarget target(1280, 720);
    tf::FontLibrary fonts;
    // Drawn every frame, as in a window; the software renderer "presents" to its surface.
    tf::SdlRenderer renderer(target.renderer(), tf::SdlRenderer::Output::Window, screen, images, fonts);
    {
        tf::World world(config);
        RegisterGameComponents(world.registry());
        tf::WireWorld(world, {.input = &input, .screen = &screen, .events = &events, .sprites = &images,
                              .renderer = &renderer});
        world.LoadScene("Persistent");
        for (int i = 0; i < 90; ++i) world.RunFrame(1.0 / 60);  // the menu is up and faded in
        const tf::RenderStats before = renderer.stats();
        for (auto _ : state) frame(world);
        const tf::RenderStats after = renderer.stats();
        state.counters["framesDrawn"] = static_cast<double>(after.framesDrawn - before.framesDrawn);
        state.counters["texturesCreated"] = static_cast<double>(after.texturesCreated - before.texturesCreated);
        state.counters["glyphsRasterised"] = static_cast<double>(after.glyphsRasterised - before.glyphsRasterised);
        state.counters["textLayouts"] = static_cast<double>(after.textLayouts - before.textLayouts);
        state.counters["pixelsDrawn"] = benchmark::Counter(static_cast<double>(after.pixelsDrawn - before.pixelsDrawn),
                                                           benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove_all(data);
}
// Nothing changes: the software target keeps the last picture, so only layout and the
// comparison with the last frame run.
void BM_MainPageSteadyFrame(benchmark::State& state) {
    RunOnMainPage(state, [](tf::World& world) { world.RunFrame(1.0 / 60); });
}
BENCHMARK(BM_MainPageSteadyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The tagline's colour flips every frame, so every frame draws the whole page again.
void BM_MainPageRedrawnFrame(benchmark::State& state) {
    bool flip = false;
    RunOnMainPage(state, [&](tf::World& world) {
        auto* tagline = world.FindByPath("/UIManager/mainMenu/tagline")->GetComponent<tf::Text>();
        tagline->color.a = (flip = !flip) ? 0.99f : 1.0f;
        world.RunFrame(1.0 / 60);
    });
}
BENCHMARK(BM_MainPageRedrawnFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The background under everything changes shade every frame, so every pixel is drawn again:
// the cost of a whole redraw of the page.
void BM_MainPageWholeRedrawnFrame(benchmark::State& state) {
    bool flip = false;
    RunOnMainPage(state, [&](tf::World& world) {
        auto* bg = world.FindByPath("/UIManager/mainMenu/bg")->GetComponent<tf::Image>();
        bg->color.r = (flip = !flip) ? 43 / 255.0f : 42 / 255.0f;
        world.RunFrame(1.0 / 60);
    });
}
BENCHMARK(BM_MainPageWholeRedrawnFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The fade over the main page: the cover's alpha steps as a half-second fade steps it, so
// every frame blends every pixel again. Each frame is timed alone: median_ms and p95_ms.
void BM_MainPageFadeFrame(benchmark::State& state) {
    std::vector<double> ms;
    long i = 0;
    RunOnMainPage(state, [&](tf::World& world) {
        world.Single<FadeCanvas>()->alpha = static_cast<float>(i++ % 30 + 1) / 31;
        const auto start = std::chrono::steady_clock::now();
        world.RunFrame(1.0 / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    });
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}
BENCHMARK(BM_MainPageFadeFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
