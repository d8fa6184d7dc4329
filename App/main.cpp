// twofloors: starts the engine with the game's behaviours and runs frames until asked to stop.
//   --- services ---  input, the screen, the event system, physics, images, audio
//   --- the world ---  made last, so it goes first: its objects' last hooks still reach the services
//   --- output ---    a window, or headless an offscreen software renderer when a
//                     screenshot is asked for (otherwise nothing is drawn)
//   --- loop ---      frames paced by vsync or the clock; headless a fixed clock, or the
//                     frame lengths a script gives (a recording made in a window)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "App/Autoplay/RouteRunner.h"
#include "App/Options.h"
#include "App/OutputTargets.h"
#include "App/Signals.h"
#include "App/StandardStreams.h"
#include "App/StateHash.h"
#include "Assets/Scripts/GameComponents.h"
#include "Assets/Scripts/GameManager.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Engine.h"
#include "Platform/Input/InputRecorder.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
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
    if (g_printTrace) std::cerr << line << '\n';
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

int RunGame(int argc, char** argv) {
    Options options;
    if (const auto code = ParseOptions(argc, argv, options)) return *code;
    EndRunOnSignals();

    tf::Trace::SetEnabled(options.trace || !options.autoplay.empty());
    const std::filesystem::path assets(options.assetsDir);
    tf::WorldConfig config;
    config.scenesDir = (assets / "Scenes").string();
    config.resourcesDir = (assets / "Resources").string();
    config.dataDir = options.dataDir;
    config.fixedDeltaTime = options.fixedStep;
    config.seed = options.seed;

    std::vector<tf::ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string why;  // a regular file within the script size limit, never waited on
        const auto text = tf::ReadDataFile(options.script, tf::kScriptFile, &why);
        if (!text) {
            tf::Log::Error("cannot read the script " + options.script + ": it " + why);
            return 2;
        }
        try {
            commands = tf::ParseInputScript(*text, options.script);
        } catch (const tf::ScriptError& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }
    std::optional<autoplay::Route> route;
    if (!options.autoplay.empty()) {
        try {
            route = autoplay::LoadRoute((assets / "Routes").string(), options.autoplay);
        } catch (const autoplay::RouteError& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }
    const bool scriptShoots = std::any_of(commands.begin(), commands.end(),
                                          [](const auto& c) { return c.kind == tf::ScriptCommand::Kind::Screenshot; });
    if (const std::string refused = RefusedOutputTarget(OutputTargets(options, commands)); !refused.empty()) {
        tf::Log::Error(refused);
        return 2;
    }
    // Headless with a screenshot and no length given: the first frame is the picture.
    if (options.headless && !options.screenshot.empty() && !options.frames && !options.seconds && commands.empty() && !route)
        options.frames = 1;

    // --- services --- (made before the world, so they outlive its objects' last hooks)
    tf::Input input;
    tf::UIScreen screen;
    screen.SetPixelSize(options.width, options.height);
    tf::EventSystem events(input);
    tf::PhysicsSystem2D physics;

    std::unique_ptr<tf::SdlLibraries> sdl;
    try {
        sdl = std::make_unique<tf::SdlLibraries>();
    } catch (const std::exception& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    const tf::Resources resources(config.resourcesDir);
    tf::ImageStore images(resources);

    // --- output ---
    std::unique_ptr<tf::Window> window;
    std::unique_ptr<tf::OffscreenTarget> offscreen;
    std::unique_ptr<tf::FontLibrary> fonts;
    std::unique_ptr<tf::SdlRenderer> renderer;
    try {
        SDL_Renderer* target = nullptr;
        if (!options.headless) {
            window = std::make_unique<tf::Window>(
                tf::WindowOptions{options.width, options.height, options.fullscreen, options.vsync, options.mouseAsTouch, options.gpu, "twofloors"},
                input, screen);
            target = window->renderer();
        } else if (!options.screenshot.empty() || scriptShoots) {
            offscreen = std::make_unique<tf::OffscreenTarget>(options.width, options.height);
            target = offscreen->renderer();
        }
        if (target) {
            fonts = std::make_unique<tf::FontLibrary>(options.fontFile);
            renderer = std::make_unique<tf::SdlRenderer>(target, window ? tf::SdlRenderer::Output::Window : tf::SdlRenderer::Output::Offscreen,
                                                         screen, images, *fonts);
        }
    } catch (const std::exception& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    // Headless runs are silent by design; a desktop without a device says so once and goes on.
    // Opened after the window, so that a session without a display fails before any sound.
    std::unique_ptr<tf::AudioBackend> audio = options.headless ? std::make_unique<tf::SilentAudio>(config.resourcesDir)
                                                               : tf::OpenAudioOutput(config.resourcesDir);
    std::unique_ptr<tf::InputScript> script;
    if (!options.script.empty()) {
        std::function<void(const std::string&)> shoot;
        if (renderer) shoot = [r = renderer.get()](const std::string& file) { r->RequestScreenshot(file); };
        script = std::make_unique<tf::InputScript>(input, std::move(commands), options.script, shoot);
    }
    std::unique_ptr<autoplay::RouteRunner> runner;
    if (route) {
        runner = std::make_unique<autoplay::RouteRunner>(input, std::move(*route));
        g_autoplay = runner.get();
    }
    g_printTrace = options.trace;
    if (tf::Trace::Enabled()) tf::Trace::SetSink(&OnTraceLine);
    app::StateHashTrace stateHash;  // at the end of every 60th frame, with --state-hash

    // --- the world ---
    tf::World world(config);
    RegisterGameComponents(world.registry());
    // Testers reach the arcade version without the hidden panel; like the panel's switch it
    // lasts until the application ends.
    GameManager::isArcade = options.arcade;
    world.ProvideService(&input);
    world.ProvideService(&screen);
    world.ProvideService(&events);
    world.ProvideService<tf::SpriteSource>(&images);
    world.ProvideService<tf::AudioBackend>(audio.get());
    physics.Install(world);  // the fixed step's physics, and where moving bodies are drawn
    // Frame step 1 in this order: window events or the script, then their routing.
    if (window) world.AddSystem(*window);
    if (script) world.AddSystem(*script);
    if (runner) world.AddSystem(*runner);
    world.AddSystem(events);
    world.AddSystem(*audio);
    if (renderer) world.AddSystem(*renderer);
    if (options.stateHash) world.AddSystem(stateHash);

    try {
        world.LoadScene("Persistent");
    } catch (const tf::SceneError& e) {
        tf::Log::Error(e.what());
        return 1;
    }
    // Without one of these the game shows a black screen for ever instead of failing.
    if (const auto missing = world.registry().Missing(world, kManagersTheGameNeeds); !missing.empty()) {
        const std::string file = (std::filesystem::path(config.scenesDir) / "Persistent.json").string();
        for (const std::string& type : missing)
            tf::Log::Error(file + ": the persistent scene has no " + type + ", which the game needs to run");
        return 1;
    }

    // The recording takes in every frame's input step, and is written however the loop ends.
    std::unique_ptr<tf::InputRecorder> recorder;
    if (!options.record.empty()) {
        try {
            recorder = std::make_unique<tf::InputRecorder>(input, world, options.record);
        } catch (const std::runtime_error& e) {
            tf::Log::Error(e.what());
            return 2;
        }
    }

    // --- loop ---
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double elapsed = 0;
    const bool paced = window && !window->vsync();
    bool menuFrameTraced = false;
    for (long frame = 0; !g_quitSignal; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
        // Headless a script may give the frame's length: a recording made in a window does.
        double dt = options.headless && script ? script->NextFrameTime(world, options.frameTime) : options.frameTime;
        const bool lastFrame = (options.frames && frame + 1 == *options.frames) ||
                               (options.seconds && elapsed + dt + 1e-9 >= *options.seconds);
        if (lastFrame && renderer && !options.screenshot.empty()) renderer->RequestScreenshot(options.screenshot);
        if (!options.headless) {
            if (paced) std::this_thread::sleep_until(last + std::chrono::duration<double>(options.frameTime));
            const auto now = Clock::now();
            dt = frame == 0 ? options.frameTime : WindowFrameSeconds(std::chrono::duration<double>(now - last).count());
            last = now;
            if (recorder) recorder->NoteFrameTime(dt);
        }
        world.RunFrame(dt);
        elapsed += dt;
        // Once, after the frame that first showed the main page: drawn and presented in a
        // window; headless nothing is drawn but a screenshot.
        if (g_menuShown && !menuFrameTraced) {
            tf::Trace::Event("first-menu-frame", window ? "window" : "headless");
            menuFrameTraced = true;
        }
        if (!world.fatalError().empty()) break;  // its error line is out; the run fails
        if (world.quitRequested()) break;
        if (window && window->quitRequested()) break;
        if (script && (script->quitRequested() || script->error())) break;
        // A headless scripted run ends with its script unless a length was given.
        if (script && options.headless && script->finished() && !options.frames && !options.seconds) break;
        // An autoplay run ends with its route, headless or in a window, unless a length was given;
        // its picture is then one more frame, drawn after the last step.
        if (runner && runner->error()) break;
        if (runner && runner->finished() && !options.frames && !options.seconds) {
            if (renderer && !options.screenshot.empty()) {
                renderer->RequestScreenshot(options.screenshot);
                world.RunFrame(options.frameTime);
            }
            break;
        }
    }
    if (recorder) {
        if (const std::string why = recorder->Finish(); !why.empty()) {
            tf::Log::Error(why);
            return 1;
        }
    }
    if (!world.fatalError().empty()) return 1;
    if (script && script->error()) return 1;
    if (runner && runner->error()) return 1;
    if (g_quitSignal) return 128 + g_quitSignal;  // ended by a signal, as a shell reports it: the run was cut short
    if (renderer && !renderer->errors().empty()) return 1;
    return 0;
}

int main(int argc, char** argv) {
    // Before anything is opened, so that no file the game opens becomes stdout or stderr.
    OpenClosedStandardStreams();
    // An exception that escapes elsewhere (a worker thread, a destructor) still ends the game
    // with a line and status 1, not an abort.
    std::set_terminate([] {
        std::string what = "an unknown exception";
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::bad_alloc&) {
                what = "not enough memory";
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
        } else {
            std::abort();  // terminate without an exception: a broken invariant, kept as a crash
        }
        tf::Log::Error("the game stopped on an unexpected failure: " + what);
        std::_Exit(1);
    });
    try {
        return RunGame(argc, argv);
    } catch (const std::bad_alloc&) {
        tf::Log::Error("not enough memory to go on (a smaller --size needs less)");
    } catch (const std::exception& e) {
        tf::Log::Error(std::string("the game stopped on an unexpected failure: ") + e.what());
    }
    return 1;
}
