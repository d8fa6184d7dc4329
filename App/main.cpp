// twofloors: reads the command line, then runs the game's frames until the run is over
// (App/GameHost.h has the program's parts and their order).
#include <cstdlib>
#include <exception>
#include <string>

#include "App/GameHost.h"
#include "App/Options.h"
#include "App/Signals.h"
#include "App/StandardStreams.h"
#include "Platform/Log.h"

namespace {
int RunGame(int argc, char** argv) {
    Options options;
    if (const auto code = ParseOptions(argc, argv, options)) return *code;
    EndRunOnSignals();
    GameHost host(std::move(options));
    if (const auto code = host.Start()) return *code;
    while (!g_quitSignal && host.Step()) {
    }
    return host.Finish(g_quitSignal);
}

// An exception that escapes elsewhere (a worker thread, a destructor) still ends the game
// with a line and status 1, not an abort.
void EndOnUnexpectedFailures() {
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
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened, so that no file the game opens becomes stdout or stderr.
    OpenClosedStandardStreams();
    EndOnUnexpectedFailures();
    try {
        return RunGame(argc, argv);
    } catch (const std::bad_alloc&) {
        tf::Log::Error("not enough memory to go on (a smaller --size needs less)");
    } catch (const std::exception& e) {
        tf::Log::Error(std::string("the game stopped on an unexpected failure: ") + e.what());
    }
    return 1;
}
