// A frame while walking on a floor, with SDL's software renderer at 1280x720: a 40 x 24 floor,
// carpets and long walls drawn tiled, props, and 20 characters whose animators change frames,
// the camera moving every frame so that the whole view is drawn again. Every frame is timed
// alone; the counters give its median and 95th percentile in milliseconds (the aim: p95 under
// 4 ms) and the sprites drawn per frame. The second case lays the floor as one sprite per tile
// inside a field of 6000 more sprites far off screen: culling keeps it near the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Engine.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/Render/SpriteList.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/UIScreen.h"

namespace {

struct MovingView : tf::ViewProvider {
    tf::WorldView view;
    tf::WorldView CurrentView() const override { return view; }
};

tf::SpriteRenderer& AddSprite(tf::Scene& scene, const std::string& name, const std::string& sprite, tf::Vector2 at) {
    tf::GameObject& o = scene.CreateRoot(name);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& r = o.AddComponent<tf::SpriteRenderer>();
    r.sprite = sprite;
    return r;
}

void Tiled(tf::Scene& scene, const std::string& name, const std::string& sprite, tf::Vector2 at, tf::Vector2 size, int layer) {
    tf::SpriteRenderer& r = AddSprite(scene, name, sprite, at);
    r.drawMode = tf::SpriteDrawMode::Tiled;
    r.size = size;
    r.sortingLayer = layer;
}

// The floor of Floor1 (its camera area is 40 x 24, walls around it), furnished.
void BuildFloor(tf::Scene& scene, bool tilePerSprite) {
    if (tilePerSprite) {
        for (int y = -12; y < 12; ++y)
            for (int x = -20; x < 20; ++x)
                AddSprite(scene, "tile", "Sprites/Tiles/floor_wood", {x + 0.5f, y + 0.5f}).sortingLayer = -3;
        for (int i = 0; i < 6000; ++i)  // other rooms, far away
            AddSprite(scene, "far", "Sprites/Tiles/floor_tile", {200.0f + static_cast<float>(i % 80), static_cast<float>(i / 80)}).sortingLayer = -3;
    } else {
        Tiled(scene, "Floor", "Sprites/Tiles/floor_wood", {0, 0}, {40, 24}, -3);
    }
    Tiled(scene, "CarpetA", "Sprites/Tiles/floor_carpet", {-8, 3}, {10, 6}, -2);
    Tiled(scene, "CarpetB", "Sprites/Tiles/floor_carpet", {9, -4}, {8, 5}, -2);
    Tiled(scene, "North", "Sprites/Tiles/wall_front", {0, 12.5f}, {42, 1}, -1);
    Tiled(scene, "South", "Sprites/Tiles/wall_front", {0, -12.5f}, {42, 1}, -1);
    Tiled(scene, "West", "Sprites/Tiles/roof", {-20.5f, 0}, {1, 26}, -1);
    Tiled(scene, "East", "Sprites/Tiles/roof", {20.5f, 0}, {1, 26}, -1);
    const char* props[] = {"Sprites/Tiles/desk", "Sprites/Tiles/plant", "Sprites/Tiles/item_book", "Sprites/Tiles/stairs"};
    for (int i = 0; i < 60; ++i)
        AddSprite(scene, "prop", props[i % 4], {-18.0f + static_cast<float>((i * 7) % 37), -10.0f + static_cast<float>((i * 5) % 21)});
}

struct Walker {
    tf::GameObject* object;
    tf::Animator* animator;
    tf::Vector2 velocity;
};

void RunFloorWalk(benchmark::State& state) {
    const bool tilePerSprite = state.range(0) != 0;
    tf::SdlLibraries sdl;
    tf::Input input;
    tf::UIScreen screen;
    screen.SetPixelSize(1280, 720);
    tf::EventSystem events(input);
    tf::WorldConfig config;
    config.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
    config.dataDir = (std::filesystem::temp_directory_path() / "tf-bench-floor").string();
    const tf::Resources resources(config.resourcesDir);
    tf::ImageStore images(resources);
    tf::OffscreenTarget target(1280, 720);
    tf::FontLibrary fonts;
    // Drawn every frame, as in a window; the software renderer "presents" to its surface.
    tf::SdlRenderer renderer(target.renderer(), tf::SdlRenderer::Output::Window, screen, images, fonts);
    MovingView view;
    std::vector<double> frameMs;
    long sprites = 0, frames = 0;
    {
        tf::World world(config);
        tf::WireWorld(world, {.input = &input, .screen = &screen, .events = &events, .sprites = &images,
                              .renderer = &renderer});
        world.ProvideService<tf::ViewProvider>(&view);  // the camera rig's place: a view that walks a loop
        tf::Scene& scene = world.CreateScene("Floor");
        BuildFloor(scene, tilePerSprite);
        const char* characters[] = {"Anim/ro_m", "Anim/va_m", "Anim/ro_s", "Anim/va_s", "Anim/enemy"};
        std::vector<Walker> walkers;
        for (int i = 0; i < 20; ++i) {
            tf::SpriteRenderer& r = AddSprite(scene, "walker", "Sprites/Charas/ro_m/idle_down_0",
                                              {-15.0f + static_cast<float>(i) * 1.5f, -6.0f + static_cast<float>(i % 5) * 3});
            auto& a = r.gameObject().AddComponent<tf::Animator>();
            a.SetController(characters[i % 5]);
            a.SetBool("isWalk", true);
            const float angle = static_cast<float>(i) * 0.7f;
            walkers.push_back({&r.gameObject(), &a, {2.5f * std::cos(angle), 2.5f * std::sin(angle)}});
        }
        float t = 0;
        auto frame = [&] {
            t += 1.0f / 60;
            // The camera walks a loop around the floor: every frame scrolls the whole view.
            view.view.center = {9 * std::sin(t * 0.4f), 5 * std::sin(t * 0.7f)};
            for (Walker& w : walkers) {
                tf::Vector3 p = w.object->localPosition();
                if (std::fabs(p.x) > 18) w.velocity.x = -w.velocity.x;
                if (std::fabs(p.y) > 10) w.velocity.y = -w.velocity.y;
                w.object->SetLocalPosition({p.x + w.velocity.x / 60, p.y + w.velocity.y / 60, 0});
                w.animator->SetFloat("Horizontal", w.velocity.x);
                w.animator->SetFloat("Vertical", w.velocity.y);
            }
            world.RunFrame(1.0 / 60);
        };
        for (int i = 0; i < 180; ++i) frame();  // every texture and copy made once
        const tf::RenderStats before = renderer.stats();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const tf::RenderStats after = renderer.stats();
        sprites = after.spritesDrawn - before.spritesDrawn;
        frames = after.frames - before.frames;
        state.counters["texturesCreated"] = static_cast<double>(after.texturesCreated - before.texturesCreated);
        state.counters["spritesListed"] = static_cast<double>(world.Part<tf::SpriteList>().size());
    }
    std::sort(frameMs.begin(), frameMs.end());
    const auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * static_cast<double>(frameMs.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["spritesDrawn"] = frames ? static_cast<double>(sprites) / static_cast<double>(frames) : 0;
    std::filesystem::remove_all(config.dataDir);
}
BENCHMARK(RunFloorWalk)->Name("BM_FloorWalkFrame")->ArgName("tilePerSprite")->Arg(0)->Arg(1)->Iterations(600)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
