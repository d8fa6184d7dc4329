#include "App/Signals.h"

#include <initializer_list>

volatile std::sig_atomic_t g_quitSignal = 0;

namespace {
// The frame in progress is bounded (its fixed steps are capped, pacing sleeps less than a
// frame), so ending after it is prompt; a second signal ends at once, should the way out
// itself be stuck.
void OnQuitSignal(int signal) {
    if (g_quitSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_quitSignal = signal;
}
}  // namespace

void EndRunOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns on the signal
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a write to a closed pipe then fails with EPIPE instead
}
