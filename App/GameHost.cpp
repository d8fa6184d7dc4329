#include "App/GameHost.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

#include "App/Autoplay/RouteRunner.h"
#include "App/OutputTargets.h"
#include "App/StateHash.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Engine.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/Replay/InputRecorder.h"
#include "Platform/Replay/InputScript.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/UIScreen.h"

namespace {
// --- a window's frame length ---
// As long as the frame took, in whole microseconds (a recording writes it short), and at most
// a second: a stall (the window dragged, a debugger) counts as one second of the countdown, not
// all of it. That is the range a script's `frame-time` takes, so a recording plays it back.
static_assert(kMinFrameTime == tf::kMinScriptFrameTime && kMaxFrameTime == tf::kMaxScriptFrameTime);
double WindowFrameSeconds(double measured) {
    return std::clamp(std::round(measured * 1e6) / 1e6, kMinFrameTime, kMaxFrameTime);
}

// The managers the game cannot start without, which its persistent scene must hold: the
// game manager runs the start, the scene controller loads the menu.
const std::vector<std::string> kManagersTheGameNeeds = {"GameManager", "SceneControllerManager"};

// --- the autoplay's view of the trace ---
// The autoplay goes on when trace events come, so the trace runs whenever it plays; the lines
// reach stderr only when --trace asked for them.
autoplay::RouteRunner* g_autoplay = nullptr;
bool g_printTrace = false;
// The main page was shown in the frame now running: its end is the first menu frame, which
// start-up is measured to (bench/run/startup.py).
bool g_menuShown = false;
void OnTraceLine(std::string_view line) {
    if (g_autoplay) g_autoplay->NoteTraceLine(line);
    if (line.ends_with("] page mainMenu")) g_menuShown = true;
    if (g_printTrace) std::cerr << (std::string(line) + '\n');  // one write: a worker's log line cannot split it
}

// The files the run writes by name, each with the option or command that names it.
std::vector<std::pair<std::string, std::string>> OutputTargets(const Options& options,
                                                               const std::vector<tf::ScriptCommand>& commands) {
    std::vector<std::pair<std::string, std::string>> targets;
    if (!options.record.empty()) targets.emplace_back("--record", options.record);
    if (!options.screenshot.empty()) targets.emplace_back("--screenshot", options.screenshot);
    for (const tf::ScriptCommand& c : commands)
        if (c.kind == tf::ScriptCommand::Kind::Screenshot) targets.emplace_back(options.script + ": screenshot", c.text);
    return targets;
}
}  // namespace

struct GameHost::Parts {
    tf::WorldConfig config;
    std::vector<tf::ScriptCommand> commands;
    std::optional<autoplay::Route> route;
    // --- services --- (made before the world, so they outlive its objects' last hooks)
    tf::Input input;
    tf::UIScreen screen;
    tf::EventSystem events{input};
    tf::PhysicsSystem2D physics;
    std::unique_ptr<tf::SdlLibraries> sdl;
    std::unique_ptr<tf::Resources> resources;
    std::unique_ptr<tf::ImageStore> images;
    // --- output ---
    std::unique_ptr<tf::Window> window;
    std::unique_ptr<tf::OffscreenTarget> offscreen;
    SDL_Renderer* target = nullptr;  // the window's or the offscreen one; none when nothing is drawn
    bool scriptShoots = false;       // the script takes screenshots
    std::unique_ptr<tf::FontLibrary> fonts;
    std::unique_ptr<tf::SdlRenderer> renderer;
    std::unique_ptr<tf::AudioBackend> audio;
    std::unique_ptr<tf::InputScript> script;
    std::unique_ptr<autoplay::RouteRunner> runner;
    app::StateHashTrace stateHash;  // at the end of every 60th frame, with --state-hash
    // --- the world ---
    std::unique_ptr<tf::World> world;
    // The recording takes in every frame's input step, and is written however the run ends.
    std::unique_ptr<tf::InputRecorder> recorder;
};

GameHost::GameHost(Options options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    g_autoplay = nullptr;
    if (parts_) tf::Trace::SetSink(nullptr);
}

std::optional<int> GameHost::Open() {
    Options& o = options_;
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    tf::Trace::SetEnabled(o.trace || !o.autoplay.empty());
    const std::filesystem::path assets(o.assetsDir);
    p.config.scenesDir = (assets / "Scenes").string();
    p.config.resourcesDir = (assets / "Resources").string();
    p.config.dataDir = o.dataDir;
    p.config.fixedDeltaTime = o.fixedStep;
    p.config.seed = o.seed;

    if (!o.script.empty()) {
        std::string why;  // a regular file within the script size limit, never waited on
        const auto text = tf::ReadDataFile(o.script, tf::kScriptFile, &why);
        if (!text) {
            tf::Log::Error("cannot read the script " + o.script + ": it " + why);
            return 2;
        }
        try {
            p.commands = tf::ParseInputScript(*text, o.script);
        } catch (const tf::ScriptError& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }
    if (!o.autoplay.empty()) {
        try {
            p.route = autoplay::LoadRoute((assets / "Routes").string(), o.autoplay);
        } catch (const autoplay::RouteError& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }
    p.scriptShoots = std::any_of(p.commands.begin(), p.commands.end(),
                                          [](const auto& c) { return c.kind == tf::ScriptCommand::Kind::Screenshot; });
    if (const std::string refused = RefusedOutputTarget(OutputTargets(o, p.commands)); !refused.empty()) {
        tf::Log::Error(refused);
        return 2;
    }
    // Headless with a screenshot and no length given: the first frame is the picture.
    if (o.headless && !o.screenshot.empty() && !o.frames && !o.seconds && p.commands.empty() && !p.route) o.frames = 1;

    // --- services ---
    p.screen.SetPixelSize(o.width, o.height);
    p.screen.SetSafeAreaInsets(o.safeArea);
    try {
        p.sdl = std::make_unique<tf::SdlLibraries>();
    } catch (const std::exception& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    p.resources = std::make_unique<tf::Resources>(p.config.resourcesDir);
    p.images = std::make_unique<tf::ImageStore>(*p.resources);

    // --- output ---
    try {
        if (!o.headless) {
            p.window = std::make_unique<tf::Window>(
                tf::WindowOptions{o.width, o.height, o.fullscreen, o.vsync, o.mouseAsTouch, o.gpu, "twofloors"}, p.input,
                p.screen);
            p.target = p.window->renderer();
        } else if (!o.screenshot.empty() || p.scriptShoots) {
            p.offscreen = std::make_unique<tf::OffscreenTarget>(o.width, o.height);
            p.target = p.offscreen->renderer();
        }
    } catch (const std::exception& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    return std::nullopt;
}

void GameHost::OpenSound() {
    Parts& p = *parts_;
    if (p.audio) return;
    // Headless runs are silent by design; a desktop without a device says so once and goes on.
    // Opened after the window, so that a session without a display fails before any sound.
    p.audio = options_.headless ? std::make_unique<tf::SilentAudio>(p.config.resourcesDir)
                                : tf::OpenAudioOutput(p.config.resourcesDir);
}

std::optional<int> GameHost::Start() {
    if (!parts_)
        if (const auto code = Open()) return code;
    Options& o = options_;
    Parts& p = *parts_;
    try {
        if (p.target) {
            p.fonts = std::make_unique<tf::FontLibrary>(o.fontFile);
            p.renderer = std::make_unique<tf::SdlRenderer>(
                p.target, p.window ? tf::SdlRenderer::Output::Window : tf::SdlRenderer::Output::Offscreen, p.screen,
                *p.images, *p.fonts);
        }
    } catch (const std::exception& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    OpenSound();
    if (!o.script.empty()) {
        std::function<void(const std::string&)> shoot;
        if (p.renderer) shoot = [r = p.renderer.get()](const std::string& file) { r->RequestScreenshot(file); };
        p.script = std::make_unique<tf::InputScript>(p.input, std::move(p.commands), o.script, shoot);
    }
    if (p.route) {
        p.runner = std::make_unique<autoplay::RouteRunner>(p.input, std::move(*p.route));
        g_autoplay = p.runner.get();
    }
    g_printTrace = o.trace;
    g_menuShown = false;
    if (tf::Trace::Enabled()) tf::Trace::SetSink(&OnTraceLine);

    // --- the world ---
    p.world = std::make_unique<tf::World>(p.config);
    tf::World& world = *p.world;
    // In a window a floor's load is spread over a few of the display's frames (under the
    // fade's black cover) instead of stalling one; headless it runs as one, as fast as it can.
    world.SetLoadsInParts(!o.headless);
    RegisterGameComponents(world.registry());
    // Testers reach the arcade version without the hidden panel; like the panel's switch it
    // lasts until the application ends.
    Kept(world).game.isArcade = o.arcade || (p.runner && p.runner->route().arcade);
    tf::WireWorld(world, {.input = &p.input,
                          .screen = &p.screen,
                          .events = &p.events,
                          .physics = &p.physics,
                          .sprites = p.images.get(),
                          .audio = p.audio.get(),
                          .window = p.window.get(),
                          .script = p.script.get(),
                          .autoplay = p.runner.get(),
                          .renderer = p.renderer.get(),
                          .stateHash = o.stateHash ? &p.stateHash : nullptr});

    try {
        world.LoadScene("Persistent");
    } catch (const tf::SceneError& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    // Without one of these the game shows a black screen for ever instead of failing.
    if (const auto missing = world.registry().Missing(world, kManagersTheGameNeeds); !missing.empty()) {
        const std::string file = (std::filesystem::path(p.config.scenesDir) / "Persistent.json").string();
        for (const std::string& type : missing)
            tf::Log::Error(file + ": the persistent scene has no " + type + ", which the game needs to run");
        return 1;
    }
    if (!o.record.empty()) {
        try {
            p.recorder = std::make_unique<tf::InputRecorder>(p.input, world, o.record);
        } catch (const std::runtime_error& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool GameHost::Step() {
    const Options& o = options_;
    Parts& p = *parts_;
    tf::World& world = *p.world;
    // A frame whose end loads a scene, in parts: one a step, then what follows a frame.
    if (world.frameUnfinished()) {
        world.FinishFrame();
        return world.frameUnfinished() || AfterFrame();
    }
    if (o.frames && frame_ >= *o.frames) return false;
    if (o.seconds && elapsed_ + 1e-9 >= *o.seconds) return false;
    // Headless a script may give the frame's length: a recording made in a window does.
    double dt = o.headless && p.script ? p.script->NextFrameTime(world, o.frameTime) : o.frameTime;
    const bool lastFrame = (o.frames && frame_ + 1 == *o.frames) || (o.seconds && elapsed_ + dt + 1e-9 >= *o.seconds);
    if (lastFrame && p.renderer && !o.screenshot.empty()) p.renderer->RequestScreenshot(o.screenshot);
    if (!o.headless) {
        using Clock = std::chrono::steady_clock;
        if (!p.window->vsync()) std::this_thread::sleep_until(last_ + std::chrono::duration<double>(o.frameTime));
        const auto now = Clock::now();
        dt = frame_ == 0 ? o.frameTime : WindowFrameSeconds(std::chrono::duration<double>(now - last_).count());
        last_ = now;
        if (p.recorder) p.recorder->NoteFrameTime(dt);
    }
    world.RunFrame(dt);
    elapsed_ += dt;
    ++frame_;
    return world.frameUnfinished() || AfterFrame();
}

bool GameHost::AfterFrame() {
    const Options& o = options_;
    Parts& p = *parts_;
    tf::World& world = *p.world;
    // Once, after the frame that first showed the main page: drawn and presented in a
    // window; headless nothing is drawn but a screenshot.
    if (g_menuShown && !menuFrameTraced_) {
        tf::Trace::Event("first-menu-frame", p.window ? "window" : "headless");
        menuFrameTraced_ = true;
    }
    if (!world.fatalError().empty()) return false;  // its error line is out; the run fails
    if (world.quitRequested()) return false;
    if (p.window && p.window->quitRequested()) return false;
    if (p.script && (p.script->quitRequested() || p.script->error())) return false;
    // A headless scripted run ends with its script unless a length was given.
    if (p.script && o.headless && p.script->finished() && !o.frames && !o.seconds) return false;
    // An autoplay run ends with its route, headless or in a window, unless a length was given;
    // its picture is then one more frame, drawn after the last step.
    if (p.runner && p.runner->error()) return false;
    if (p.runner && p.runner->finished() && !o.frames && !o.seconds) {
        if (p.renderer && !o.screenshot.empty()) {
            p.renderer->RequestScreenshot(o.screenshot);
            world.RunFrame(o.frameTime);
            while (world.frameUnfinished()) world.FinishFrame();
        }
        return false;
    }
    return true;
}

tf::Input& GameHost::input() { return parts_->input; }
const tf::UIScreen& GameHost::screen() const { return parts_->screen; }
tf::World& GameHost::world() { return *parts_->world; }
tf::FontLibrary* GameHost::fonts() { return parts_->fonts.get(); }

int GameHost::Finish(int signal) {
    Parts& p = *parts_;
    // A run stopped between the parts of a frame's load ends that frame first, as it would
    // have ended whole.
    while (p.world->frameUnfinished()) p.world->FinishFrame();
    if (p.recorder) {
        if (const std::string why = p.recorder->Finish(); !why.empty()) {
            tf::Log::Error(why);
            return 1;
        }
    }
    if (!p.world->fatalError().empty()) return 1;
    if (p.script && p.script->error()) return 1;
    if (p.runner && p.runner->error()) return 1;
    if (signal) return 128 + signal;  // ended by a signal, as a shell reports it: the run was cut short
    if (p.renderer && !p.renderer->errors().empty()) return 1;
    return 0;
}
