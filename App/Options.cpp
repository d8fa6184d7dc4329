/*
 * Turns the command line into an Options, or into an exit code that stops the program. CLI11
 * splits argv and writes switches and names straight into the Options, while each number is first
 * kept as text in a NumberOption. After the split those texts are converted one by one and checked
 * against their range; a failed read leaves its reason in `why`, which Refuse prints before giving
 * exit code 2. An Options that comes with an exit code may be only partly filled.
 */
#include "App/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include "Platform/Replay/InputScript.h"

#ifndef TWOFLOORS_VERSION
#define TWOFLOORS_VERSION "0.0.0"
#endif
#ifndef TWOFLOORS_DEFAULT_ASSETS
#define TWOFLOORS_DEFAULT_ASSETS "Assets"
#endif

// --- numbers ---

namespace {
// A whole number in [min, max], or why not ("not a whole number", "too large", "below 1").
template <class T>
std::optional<T> ReadWhole(const std::string& text, long long min, long long max, std::string& why) {
    // Read in the widest type and narrowed only after the range test, so the caller's min and max
    // must fit T.
    long long v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and does not depend on the locale; on empty
    // text it reports invalid_argument, which ends as "not a whole number".
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range) {
        // The error code does not say which end was passed, so the minus sign decides: a 1 with
        // thirty zeros is "too large", the same with a minus "too small".
        why = !text.empty() && text.front() == '-' ? "too small" : "too large";
        return std::nullopt;
    }
    // For "12abc" the read succeeds with 12 and stops at the a, so only the comparison with end
    // refuses it.
    if (ec != std::errc() || at != end) {
        why = "not a whole number";
        return std::nullopt;
    }
    if (v < min) why = "below " + std::to_string(min);
    else if (v > max) why = "above " + std::to_string(max);
    else return static_cast<T>(v);
    return std::nullopt;
}

// A stream prints up to six significant digits without trailing zeros, so 0.001 stays "0.001" and
// 604800 stays "604800"; a limit of 1000000 would come out as "1e+06".
std::string Words(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Seconds above `low` (or from `low` when `lowIncluded`) up to `high`: finite, never NaN.
std::optional<double> ReadSeconds(const std::string& text, double low, bool lowIncluded, double high, std::string& why) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range) {
        why = "out of range";
        return std::nullopt;
    }
    if (ec != std::errc() || at != end) {
        why = "not a number";
        return std::nullopt;
    }
    // from_chars accepts "inf" and "nan". This test comes first because NaN compares false with
    // both limits and would otherwise reach the return.
    if (!std::isfinite(v)) why = "not a finite number";
    else if (lowIncluded ? v < low : v <= low) why = (lowIncluded ? "below " : "not above ") + Words(low);
    else if (v > high) why = "above " + Words(high);
    else return v;
    return std::nullopt;
}

// One option's value, read after the command line is split; empty `text` means not given.
struct NumberOption {
    std::string name;  ///< "--frames"
    std::string rule;  ///< what it must be, in words: "a whole number of at least 1"
    std::string text;
};

// Says what the option must be and why its value is not that; the usage error's exit code.
int Refuse(const NumberOption& o, const std::string& why) {
    std::cerr << o.name << " must be " << o.rule << " (got \"" << o.text << "\": " << why << ")\n"
              << "Run with --help for more information.\n";
    return 2;
}
}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
    // "100x200x300" leaves "200x300" as the height, which ReadWhole refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    std::string why;
    const auto w = ReadWhole<int>(text.substr(0, x), kMinWindowSide, kMaxWindowSide, why);
    const auto h = ReadWhole<int>(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, why);
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<tf::SafeAreaInsets> ParseSafeArea(const std::string& text, std::string& why) {
    float v[4] = {};
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', from);
        // Rounds 0 to 2 must find a comma and round 3 must not: "1,2,3" fails in round 2,
        // "1,2,3,4,5" in round 3.
        if ((i < 3) != (comma != std::string::npos)) {
            why = "not four numbers";
            return std::nullopt;
        }
        const std::string part = text.substr(from, i < 3 ? comma - from : std::string::npos);
        // On failure ReadSeconds has already set `why`, for instance to "below 0" for a part of
        // -1.
        const auto n = ReadSeconds(part, 0, true, kMaxSafeAreaInset, why);
        if (!n) return std::nullopt;
        v[i] = static_cast<float>(*n);
        // For "132,0,132,63" the parts start at 0, 4, 6 and 10. In the last round comma is npos
        // and the sum wraps to 0, which nothing reads.
        from = comma + 1;
    }
    return tf::SafeAreaInsets{v[0], v[1], v[2], v[3]};
}

// --- the command line ---

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"twofloors: rescue everyone on the two floors before the countdown runs out", "twofloors"};
    app.set_version_flag("--version", std::string("twofloors ") + TWOFLOORS_VERSION);
    // Several limits in these rules come from the constants in the header, but "a week", the
    // seed's 4294967295 and the figures in the help texts below are written out, so they must be
    // changed by hand along with the ranges.
    const std::string maxSeconds = Words(kMaxRunSeconds);
    NumberOption frames{"--frames", "a whole number of at least 1", {}};
    NumberOption seconds{"--seconds", "a number of seconds above 0 and at most " + maxSeconds + ", a week", {}};
    NumberOption seed{"--seed", "a whole number from 0 to 4294967295", {}};
    NumberOption frameTime{"--frame-time", "a number of seconds from " + Words(kMinFrameTime) + " to " + Words(kMaxFrameTime), {}};
    NumberOption fixedStep{"--fixed-step", "a number of seconds from " + Words(kMinFixedStep) + " to " + Words(kMaxFixedStep), {}};
    NumberOption size{"--size", "WxH with each side a whole number from " + std::to_string(kMinWindowSide) + " to " +
                                    std::to_string(kMaxWindowSide) + ", e.g. 1280x720", {}};
    NumberOption safeArea{"--safe-area", "L,T,R,B: four numbers of points, each from 0 to " + Words(kMaxSafeAreaInset) +
                                             ", e.g. 132,0,132,63", {}};
    app.add_flag("--headless", o.headless, "No window and no audio device; a fixed 1/60 s clock");
    app.add_flag("--trace", o.trace, "Print one line per notable event to stderr: [f<frame>] <event> <args>");
    // Bound to a string, so CLI11 accepts any text here and ReadWhole judges it after the parse.
    app.add_option("--frames", frames.text, "End after N frames (N at least 1)")->type_name("N");
    app.add_option("--seconds", seconds.text, "End after S seconds (above 0, at most a week)")->type_name("S");
    app.add_option("--seed", seed.text, "Seed of the random generator (default 0)")->type_name("N");
    app.add_option("--data-dir", o.dataDir, "Folder for the save files (default $XDG_DATA_HOME/twofloors)");
    // Set before the parse so that it stays when --assets is absent. ExistingDirectory tests only
    // a value that was given, so a missing default folder is not noticed here.
    o.assetsDir = TWOFLOORS_DEFAULT_ASSETS;
    app.add_option("--assets", o.assetsDir, "Folder holding Scenes/ and Resources/")->check(CLI::ExistingDirectory);
    app.add_option("--frame-time", frameTime.text, "Seconds per headless frame (default 1/60, from 0.001 to 1)")->type_name("S");
    app.add_option("--fixed-step", fixedStep.text, "Seconds per fixed step (default 0.02, from 0.001 to 1)")->type_name("S");
    app.add_flag("--fullscreen", o.fullscreen, "Start in desktop fullscreen (F11 toggles)");
    // Applied after the parse, so --windowed wins over --fullscreen in whichever order they stand.
    bool windowed = false, noVsync = false;
    app.add_flag("--windowed", windowed, "Start in a window (the default)");
    app.add_option("--size", size.text, "Window size in points, WxH (default 1280x720, sides 64 to 16384); headless, the screenshot's size")
        ->type_name("WxH");
    app.add_option("--safe-area", safeArea.text, "The display's safe-area insets in points, left, top, right, bottom "
                                                  "(a phone's, tried on a desktop; default none: the whole window)")
        ->type_name("L,T,R,B");
    app.add_option("--font", o.fontFile, "Font file to use instead of fontconfig's Chinese face")->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG (headless: software renderer, no display)");
    auto* scriptOption = app.add_option("--script", o.script, "Run this input script (frames, wait, down, move, up, tap, tap-object, key, text, screenshot, quit)")
        ->check(CLI::ExistingFile);
    app.add_option("--autoplay", o.autoplay, "Play through the route Assets/Routes/ROUTE.json (walk, wait, tap, key steps); "
                                             "headless the run ends with the route, status 1 if it cannot be followed")
        ->type_name("ROUTE")
        ->excludes(scriptOption);  // two sources pressing at once would follow neither
    app.add_option("--record", o.record, "Write the run's input to FILE as an input script that --script plays back "
                                         "(written as FILE.part, renamed when the run ends)")
        ->type_name("FILE");
    app.add_flag("--state-hash", o.stateHash, "With --trace: a line \"hash <16 hex digits>\" of the game state every 60 frames");
    app.add_flag("--mouse-as-touch", o.mouseAsTouch, "The mouse acts as a finger (to test touch on a desktop)");
    app.add_flag("--no-vsync", noVsync, "With --gpu: do not wait for the display's refresh");
    app.add_flag("--arcade", o.arcade, "Start in the arcade version (three hearts, the ranking); nothing is saved of it");
    app.add_flag("--gpu", o.gpu, "Draw with an accelerated renderer (default: SDL's software renderer, as the screenshots)");
    // An empty name is no file or folder: CLI11 would take it as a missing value ("At Most 1
    // required but received 2"), and --autoplay "" would wait for a route forever.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A new option that takes a name has to be added to this list to get the same check.
        for (const char* name : {"--data-dir", "--assets", "--font", "--screenshot", "--script", "--autoplay", "--record"}) {
            const std::string_view n = name;
            // The form --script "": the test of i + 1 keeps the look at the next argument inside
            // argv.
            const bool separate = arg == n && i + 1 < argc && *argv[i + 1] == '\0';
            // The form --script= has 9 characters against the name's 8 and ends in the equals
            // sign.
            const bool joined = arg.size() == n.size() + 1 && arg.starts_with(n) && arg.back() == '=';
            if (separate || joined) {
                std::cerr << name << " needs a name, not an empty one\nRun with --help for more information.\n";
                return 2;
            }
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, version or the error
        // CLI11's own error codes become 2, the one code for a usage error.
        return code == 0 ? 0 : 2;
    }
    if (!o.screenshot.empty() && !tf::IsPngName(o.screenshot)) {
        std::cerr << "--screenshot must name a .png file (got \"" << o.screenshot << "\"): the screenshot is written as PNG\n"
                  << "Run with --help for more information.\n";
        return 2;
    }
    if (windowed) o.fullscreen = false;
    if (noVsync) o.vsync = false;

    // Each number against the type it lands in and the range the game can run with.
    std::string why;
    const auto given = [](const NumberOption& n) { return !n.text.empty(); };
    if (given(frames)) {
        o.frames = ReadWhole<long>(frames.text, 1, std::numeric_limits<long>::max(), why);
        if (!o.frames) return Refuse(frames, why);
    }
    if (given(seconds)) {
        // The lower limit is excluded: 0 is refused as "not above 0", while 604800 itself is
        // accepted.
        o.seconds = ReadSeconds(seconds.text, 0, false, kMaxRunSeconds, why);
        if (!o.seconds) return Refuse(seconds, why);
    }
    if (given(seed)) {
        // Read as a signed number first, so -1 is refused as "below 0" instead of wrapping to
        // 4294967295.
        const auto s = ReadWhole<unsigned>(seed.text, 0, std::numeric_limits<unsigned>::max(), why);
        if (!s) return Refuse(seed, why);
        o.seed = *s;
    }
    if (given(frameTime)) {
        const auto t = ReadSeconds(frameTime.text, kMinFrameTime, true, kMaxFrameTime, why);
        if (!t) return Refuse(frameTime, why);
        o.frameTime = *t;
    }
    if (given(fixedStep)) {
        const auto t = ReadSeconds(fixedStep.text, kMinFixedStep, true, kMaxFixedStep, why);
        if (!t) return Refuse(fixedStep, why);
        // The range was tested on the double; only then is the value narrowed.
        o.fixedStep = static_cast<float>(*t);
    }
    if (given(size)) {
        const auto s = ParseSize(size.text);
        if (!s) return Refuse(size, "not a size in that range");
        o.width = s->first, o.height = s->second;
    }
    if (given(safeArea)) {
        const auto a = ParseSafeArea(safeArea.text, why);
        if (!a) return Refuse(safeArea, why);
        o.safeArea = *a;
    }
    return std::nullopt;
}
