#pragma once
// The program around the world: the services, the output and the world, made in their order,
// and the frames run one at a time. The desktop's main loops over Step(); the browser build
// calls Step() from the page's animation frames. Either way the run ends with Finish().
//   --- services ---  input, the screen, the event system, physics, images, audio
//   --- the world ---  made last, so it goes first: its objects' last hooks still reach the services
//   --- output ---    a window, or headless an offscreen software renderer when a
//                     screenshot is asked for (otherwise nothing is drawn)
//   --- a frame ---   paced by vsync or the clock; headless a fixed clock, or the frame
//                     lengths a script gives (a recording made in a window)
#include <chrono>
#include <memory>
#include <optional>

#include "App/Options.h"

namespace tf {
class FontLibrary;
class Input;
class UIScreen;
class World;
}  // namespace tf

class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Reads the script and the route, makes the services, the output and the world and
    /// loads the persistent scene. The exit code to stop with when the run cannot start (its
    /// error line is out), or nothing to go on.
    std::optional<int> Start();
    /// The first part of Start, which reads none of the game's files but the script and the
    /// route when they are given: the services and the window (or the offscreen target).
    /// Start does it when it was not done. A platform whose files are still downloading (the
    /// browser page) calls it, and OpenSound, first, so that this work is done meanwhile. An
    /// exit code as Start's; after one the run is over.
    std::optional<int> Open();
    /// The sound, after Open; Start opens it after the window's font and renderer when it is
    /// not open yet.
    void OpenSound();
    /// Runs one frame, or in a window one part of a frame's scene load (tf::World's loads in
    /// parts). False once the run is over: its length reached, the route or script done, the
    /// window closed, the game quit, or an error.
    bool Step();
    /// Writes the recording and returns the program's exit code; `signal` is the signal that
    /// ended the run early, 0 for none.
    int Finish(int signal = 0);

    const Options& options() const { return options_; }
    /// The input and the screen, once started: for a platform that feeds input of its own
    /// (the browser page's text field) and needs the layout's units to place it.
    tf::Input& input();
    const tf::UIScreen& screen() const;
    /// The world, once started: for a platform's own services (the browser's SaveTransfer).
    tf::World& world();
    /// The font library, once started, when something is drawn (else null): for a platform
    /// whose fuller face arrives later (the browser page).
    tf::FontLibrary* fonts();

private:
    /// What follows a finished frame: the trace's first menu frame, and whether the run goes on.
    bool AfterFrame();
    struct Parts;  // everything Start makes, in the order it makes it
    Options options_;
    std::unique_ptr<Parts> parts_;
    long frame_ = 0;
    double elapsed_ = 0;
    std::chrono::steady_clock::time_point last_;
    bool menuFrameTraced_ = false;
};
