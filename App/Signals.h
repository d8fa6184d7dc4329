#pragma once
// The signals that end a run: it ends cleanly (the recording written, the exit status
// 128 + the signal) instead of being killed, and a reader that goes away does not end it.
#include <csignal>

/// The signal that asked the run to end (SIGINT, SIGTERM or SIGHUP), 0 while none has.
extern volatile std::sig_atomic_t g_quitSignal;

/// SIGINT, SIGTERM and SIGHUP (a closed terminal) end the run after the frame in progress; a
/// second one ends it at once. SIGPIPE is ignored: a trace or log line written to a reader
/// that has gone is dropped, and the run goes on.
void EndRunOnSignals();
