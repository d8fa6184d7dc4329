#pragma once
// Command-line options of the game. Every number is read by the game itself, not by the
// option library, so that a bad one is refused with its range said in words:
//   "--frames must be a whole number of at least 1 (got "abc": not a number)", exit status 2.
#include <optional>
#include <string>
#include <utility>

#include "Platform/UI/UIScreen.h"

struct Options {
    bool headless = false;       ///< no window and no audio device, a fixed clock
    bool trace = false;          ///< one line per notable event on stderr
    std::optional<long> frames;  ///< end after this many frames (at least 1)
    std::optional<double> seconds;  ///< end after this much game-clock time (real time in a window)
    unsigned seed = 0;           ///< random seed
    std::string dataDir;         ///< private data folder override
    std::string assetsDir;       ///< the Assets folder (scenes and resources)
    double frameTime = 1.0 / 60; ///< seconds per headless frame
    float fixedStep = 0.02f;     ///< seconds per fixed step
    bool fullscreen = false;     ///< desktop fullscreen (never a mode switch); F11 toggles
    int width = 1280, height = 720;  ///< window size in points; headless, the screenshot's pixels
    tf::SafeAreaInsets safeArea{};   ///< the display's safe-area insets, points (a phone's, tried on a desktop)
    std::string fontFile;        ///< a font file instead of fontconfig's CJK face
    std::string screenshot;      ///< write the last frame to this PNG
    std::string script;          ///< input script to run (Platform/Replay/InputScript.h)
    std::string autoplay;        ///< route to follow, a name in <assets>/Routes (App/Autoplay/Route.h)
    std::string record;          ///< write the run's input to this file as an input script (Platform/Replay/InputRecorder.h)
    bool stateHash = false;      ///< with the trace: a digest of the game state every 60 frames (App/StateHash.h)
    bool mouseAsTouch = false;   ///< the mouse acts as a finger
    bool vsync = true;           ///< with --gpu: wait for the display's refresh
    bool gpu = false;            ///< an accelerated renderer instead of the software one
    bool arcade = false;         ///< start in the arcade version (for testers; never saved)
};

// --- ranges of the numeric options ---
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;     ///< --size, points
inline constexpr double kMaxRunSeconds = 7 * 24 * 3600.0;             ///< --seconds: a week
inline constexpr double kMinFrameTime = 0.001, kMaxFrameTime = 1.0;   ///< --frame-time, seconds: game time must pass
inline constexpr double kMinFixedStep = 0.001, kMaxFixedStep = 1.0;   ///< --fixed-step, seconds
inline constexpr double kMaxSafeAreaInset = 2000;                      ///< --safe-area, points per edge

/// "1280x720" as (1280, 720); nothing for anything else (sides from kMinWindowSide to kMaxWindowSide).
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

/// "L,T,R,B" as insets (each a number of points from 0 to kMaxSafeAreaInset); nothing for
/// anything else, with why in `why`.
std::optional<tf::SafeAreaInsets> ParseSafeArea(const std::string& text, std::string& why);

/// Parses argv. Returns the exit code to stop with (0 for --help/--version, 2 for a usage
/// error, whose message is on stderr), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
