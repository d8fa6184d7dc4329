#include "App/Options.h"

#include <CLI/CLI.hpp>

#ifndef TWOFLOORS_VERSION
#define TWOFLOORS_VERSION "0.0.0"
#endif
#ifndef TWOFLOORS_DEFAULT_ASSETS
#define TWOFLOORS_DEFAULT_ASSETS "Assets"
#endif

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    try {
        size_t a = 0, b = 0;
        const int w = std::stoi(text.substr(0, x), &a), h = std::stoi(text.substr(x + 1), &b);
        if (a != x || b != text.size() - x - 1 || w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
        return std::pair{w, h};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"twofloors: rescue everyone on the two floors before the countdown runs out", "twofloors"};
    app.set_version_flag("--version", std::string("twofloors ") + TWOFLOORS_VERSION);
    app.add_flag("--headless", o.headless, "No window and no audio device; a fixed 1/60 s clock");
    app.add_flag("--trace", o.trace, "Print one line per notable event to stderr: [f<frame>] <event> <args>");
    app.add_option("--frames", o.frames, "End after N frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", o.seconds, "End after S seconds")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the random generator (default 0)");
    app.add_option("--data-dir", o.dataDir, "Folder for the save files (default $XDG_DATA_HOME/twofloors)");
    o.assetsDir = TWOFLOORS_DEFAULT_ASSETS;
    app.add_option("--assets", o.assetsDir, "Folder holding Scenes/ and Resources/")->check(CLI::ExistingDirectory);
    app.add_option("--frame-time", o.frameTime, "Seconds per headless frame (default 1/60)")->check(CLI::PositiveNumber);
    app.add_option("--fixed-step", o.fixedStep, "Seconds per fixed step (default 0.02)")->check(CLI::PositiveNumber);
    app.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen (F11 toggles)");
    bool windowed = false, noVsync = false;
    app.add_flag("--windowed", windowed, "Start in a window (the default)");
    std::string size;
    app.add_option("--size", size, "Window size in points, WxH (default 1280x720); headless, the screenshot's size")
        ->check([](const std::string& v) { return ParseSize(v) ? std::string() : "expected WxH, e.g. 1280x720"; });
    app.add_option("--font", o.fontFile, "Font file to use instead of fontconfig's Chinese face")->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG (headless: software renderer, no display)");
    app.add_option("--script", o.script, "Run this input script (frames, wait, down, move, up, tap, tap-object, key, text, screenshot, quit)")
        ->check(CLI::ExistingFile);
    app.add_flag("--mouse-as-touch", o.mouseAsTouch, "The mouse acts as a finger (to test touch on a desktop)");
    app.add_flag("--no-vsync", noVsync, "With --gpu: do not wait for the display's refresh");
    app.add_flag("--gpu", o.gpu, "Draw with an accelerated renderer (default: SDL's software renderer, as the screenshots)");
    try {
        app.parse(argc, argv);
        if (const auto s = ParseSize(size)) o.width = s->first, o.height = s->second;
        if (windowed) o.fullscreen = false;
        if (noVsync) o.vsync = false;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, version or the error
        return code == 0 ? 0 : 2;
    }
    return std::nullopt;
}
