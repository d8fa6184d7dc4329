#pragma once
// The game on its own scenes, drawn by the engine's SDL renderer offscreen (software, no
// display), and a screenshot of a frame read back as RGBA pixels: for tests of what the player
// sees. The SDL libraries must be open while it lives (a suite's tf::SdlLibraries).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Assets/Scripts/GameComponents.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "support/UiWorld.h"

namespace game_test {

/// One pixel of a screenshot.
struct ShotPixel {
    int r, g, b;
};

class OffscreenGame {
public:
    /// The game's world drawn at `width` x `height` pixels, starting from a fresh state, its
    /// save files in a folder of its own, the persistent scene loaded.
    OffscreenGame(int width, int height) : width_(width), height_(height) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tf-shot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        dir = pattern;
        screen.SetPixelSize(width, height);
        tf::WorldConfig config;
        config.scenesDir = TWOFLOORS_ASSETS_DIR "/Scenes";
        config.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
        config.dataDir = (dir / "data").string();
        resources = std::make_unique<tf::Resources>(config.resourcesDir);
        images = std::make_unique<tf::ImageStore>(*resources);
        target = std::make_unique<tf::OffscreenTarget>(width, height);
        fonts = std::make_unique<tf::FontLibrary>();
        renderer = std::make_unique<tf::SdlRenderer>(target->renderer(), tf::SdlRenderer::Output::Offscreen, screen, *images, *fonts);
        world = std::make_unique<tf::World>(config);
        RegisterGameComponents(world->registry());
        tf::WireWorld(*world, {.input = &input, .screen = &screen, .events = &events, .sprites = images.get(),
                               .renderer = renderer.get()});
        world->LoadScene("Persistent");
    }
    ~OffscreenGame() {
        world.reset();
        if (shot) SDL_FreeSurface(shot);
        std::filesystem::remove_all(dir);
    }
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(tf::test::kFrame);
    }
    /// Draws the next frame into `name` in the folder and reads it back into `shot`.
    /// TWOFLOORS_KEEP_SHOTS=DIR copies the picture there, as `keepAs`, to look at.
    void Shoot(const std::string& name = "shot.png", const std::string& keepAs = "") {
        const std::string file = (dir / name).string();
        renderer->RequestScreenshot(file);
        Frames(1);
        ASSERT_EQ(renderer->written(), std::vector<std::string>{file});
        if (const char* keep = getenv("TWOFLOORS_KEEP_SHOTS"); keep && !keepAs.empty())
            std::filesystem::copy_file(file, std::filesystem::path(keep) / keepAs, std::filesystem::copy_options::overwrite_existing);
        if (shot) SDL_FreeSurface(shot);
        shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(shot);
        shot = rgba;
        ASSERT_NE(shot, nullptr);
    }
    /// The screenshot's pixel at canvas point (x, y) from the top-left (1920x1080 reference pixels).
    ShotPixel At(float x, float y) const {
        const int px = static_cast<int>(x * static_cast<float>(width_) / 1920);
        const int py = static_cast<int>(y * static_cast<float>(height_) / 1080);
        const auto* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }

    std::filesystem::path dir;  ///< the save files' folder and the screenshots
    tf::Input input;
    tf::UIScreen screen;
    tf::EventSystem events{input};
    std::unique_ptr<tf::Resources> resources;
    std::unique_ptr<tf::ImageStore> images;
    std::unique_ptr<tf::OffscreenTarget> target;
    std::unique_ptr<tf::FontLibrary> fonts;
    std::unique_ptr<tf::SdlRenderer> renderer;
    std::unique_ptr<tf::World> world;
    SDL_Surface* shot = nullptr;  ///< the last screenshot, RGBA

private:
    int width_, height_;
};

}  // namespace game_test
