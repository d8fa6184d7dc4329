// twofloors: reads the command line, then runs the game's frames until the run is over
// (App/GameHost.h has the program's parts and their order).
#include <csignal>

#include "App/GameHost.h"
#include "App/Options.h"

namespace {
// --- signals ---
// SIGTERM and SIGINT end the run after the frame in progress, which is bounded (its fixed
// steps are capped, pacing sleeps less than a frame). A second one ends it at once, should
// the way out itself be stuck.
volatile std::sig_atomic_t g_quit = 0;  // the signal that asked to end, 0 while none has
void OnSignal(int signal) {
    if (g_quit) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_quit = signal;
}

void EndOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns on the signal
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto code = ParseOptions(argc, argv, options)) return *code;
    EndOnSignals();
    GameHost host(std::move(options));
    if (const auto code = host.Start()) return *code;
    while (!g_quit && host.Step()) {
    }
    return host.Finish(g_quit);
}
