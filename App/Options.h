#pragma once
// Command-line options of the game.
#include <optional>
#include <string>

struct Options {
    bool headless = false;       ///< no window and no audio device, a fixed clock
    bool trace = false;          ///< one line per notable event on stderr
    std::optional<long> frames;  ///< end after this many frames
    std::optional<double> seconds;  ///< end after this much game-clock time (real time in a window)
    unsigned seed = 0;           ///< random seed
    std::string dataDir;         ///< private data folder override
    std::string assetsDir;       ///< the Assets folder (scenes and resources)
    double frameTime = 1.0 / 60; ///< seconds per headless frame
    float fixedStep = 0.02f;     ///< seconds per fixed step
};

/// Parses argv. Returns the exit code to stop with (0 for --help/--version, 2 for a usage
/// error), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
