#pragma once
// The whole game as the executable runs it, for the benchmarks that play it: the real scenes
// (Persistent.json's play interface, the floors as they are), physics, the silent audio
// backend, and SDL's software renderer drawing every frame into a surface of a chosen size,
// as it would into a window. A route from Assets/Routes can play it, so the benchmarks walk
// wherever the floors of the day let a player walk, with no position written here.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/Autoplay/RouteRunner.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SceneControllerManager.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Engine.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/UIScreen.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60;

// --- clocks ---

/// Seconds of CPU the calling thread has used (CLOCK_THREAD_CPUTIME_ID).
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Seconds of CPU every thread of the process has used: catches work handed to helper threads.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// One frame's cost in milliseconds: wall clock, this thread's CPU, the whole process's CPU.
struct FrameCost {
    double wall = 0, thread = 0, process = 0;
};

/// Times `frame()` on the three clocks.
template <class F>
FrameCost Timed(F&& frame) {
    const auto w0 = std::chrono::steady_clock::now();
    const double t0 = ThreadCpuSeconds(), p0 = ProcessCpuSeconds();
    frame();
    const double t1 = ThreadCpuSeconds(), p1 = ProcessCpuSeconds();
    const auto w1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(w1 - w0).count(), 1e3 * (t1 - t0), 1e3 * (p1 - p0)};
}

/// The value below which a fraction `q` of `values` lie (nearest rank); 0 for none.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    return values[i];
}

// --- the game ---

class PlayRig;
/// The rig whose world runs now (one at a time): trace lines go to it.
inline PlayRig*& CurrentRig() {
    static PlayRig* rig = nullptr;
    return rig;
}
inline void OnTraceLine(std::string_view line);

/// A headless run of the game drawn at `width` x `height`, started on the main page's
/// start-up; `route` (a name in Assets/Routes) plays it when given.
class PlayRig {
public:
    PlayRig(int width, int height, const std::string& route = {})
        : events_(input_), target_(width, height) {
        screen_.SetPixelSize(width, height);
        config_.scenesDir = TWOFLOORS_ASSETS_DIR "/Scenes";
        config_.resourcesDir = TWOFLOORS_ASSETS_DIR "/Resources";
        config_.dataDir = (std::filesystem::temp_directory_path() / ("tf-bench-play-" + std::to_string(width))).string();
        std::filesystem::remove_all(config_.dataDir);
        resources_.emplace(config_.resourcesDir);
        images_.emplace(*resources_);
        audio_.emplace(config_.resourcesDir);
        // Drawn every frame, as in a window; the software renderer "presents" to its surface.
        renderer_.emplace(target_.renderer(), tf::SdlRenderer::Output::Window, screen_, *images_, fonts_);
        if (!route.empty()) {
            runner_.emplace(input_, autoplay::LoadRoute(TWOFLOORS_ASSETS_DIR "/Routes", route));
        }
        CurrentRig() = this;
        tf::Trace::SetEnabled(true);
        tf::Trace::SetSink(&OnTraceLine);
        world_.emplace(config_);
        RegisterGameComponents(world_->registry());
        tf::WireWorld(*world_, {.input = &input_,
                                .screen = &screen_,
                                .events = &events_,
                                .physics = &physics_,
                                .sprites = &*images_,
                                .audio = &*audio_,
                                .autoplay = runner_ ? &*runner_ : nullptr,
                                .renderer = &*renderer_});
        world_->LoadScene("Persistent");
    }
    ~PlayRig() {
        world_.reset();
        CurrentRig() = nullptr;
        tf::Trace::SetSink(nullptr);
        tf::Trace::SetEnabled(false);
        std::filesystem::remove_all(config_.dataDir);
    }
    PlayRig(const PlayRig&) = delete;
    PlayRig& operator=(const PlayRig&) = delete;

    tf::World& world() { return *world_; }
    tf::SdlRenderer& renderer() { return *renderer_; }
    /// The route's runner; null without a route.
    autoplay::RouteRunner* runner() { return runner_ ? &*runner_ : nullptr; }
    bool routeOver() const { return runner_ && (runner_->finished() || runner_->error()); }

    void Frame() { world_->RunFrame(kFrame); }

    /// Also hears every trace line ("[f12] fade 1 end"), after the route runner.
    std::function<void(std::string_view)> onTrace;
    void NoteTraceLine(std::string_view line) {
        if (runner_) runner_->NoteTraceLine(line);
        if (onTrace) onTrace(line);
    }

    /// A floor or menu switch (or the first one) is under way, fades included.
    bool Switching() {
        const auto* s = world().Single<SceneControllerManager>();
        return s && (s->IsSequenceRunning("_FadeAndSwitchScenes") || s->IsSequenceRunning("_FirstInitialize"));
    }
    /// Runs frames until `done()` (true) or `limit` frames have run (false).
    template <class Done>
    bool RunUntil(Done done, int limit = 3600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// From the start-up to a run in play on its first floor, as 开始游戏 starts it.
    bool StartRun() {
        if (!RunUntil([&] { return Run(world()).scenes.lastSceneName == "MainMenu" && !Switching(); })) return false;
        world().Single<GameManager>()->Restart();
        return RunUntil([&] { return Run(world()).game.gameState == GameState::play && !Switching(); });
    }

private:
    tf::SdlLibraries sdl_;
    tf::Input input_;
    tf::UIScreen screen_;
    tf::EventSystem events_;
    tf::PhysicsSystem2D physics_;
    tf::WorldConfig config_;
    tf::OffscreenTarget target_;
    tf::FontLibrary fonts_;
    std::optional<tf::Resources> resources_;
    std::optional<tf::ImageStore> images_;
    std::optional<tf::SilentAudio> audio_;
    std::optional<tf::SdlRenderer> renderer_;
    std::optional<autoplay::RouteRunner> runner_;
    std::optional<tf::World> world_;  // last: it goes first, while the services still stand
};

inline void OnTraceLine(std::string_view line) {
    if (CurrentRig()) CurrentRig()->NoteTraceLine(line);
}

}  // namespace bench
