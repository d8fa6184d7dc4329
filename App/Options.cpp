#include "App/Options.h"

#include <CLI/CLI.hpp>

#ifndef TWOFLOORS_VERSION
#define TWOFLOORS_VERSION "0.0.0"
#endif
#ifndef TWOFLOORS_DEFAULT_ASSETS
#define TWOFLOORS_DEFAULT_ASSETS "Assets"
#endif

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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, version or the error
        return code == 0 ? 0 : 2;
    }
    return std::nullopt;
}
