#include "Platform/Log.h"

#include <cstdio>
#include <string>

namespace tf {
namespace {
bool g_traceOn = false;
long g_frame = 0;
// One stdio call per line: the stream's lock then keeps a line whole against lines written at
// the same time from another thread (the sound workers log too).
void WriteStderr(std::string_view line) {
    std::string whole;
    whole.reserve(line.size() + 1);
    whole += line;
    whole += '\n';
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}
void (*g_sink)(std::string_view) = &WriteStderr;
}  // namespace

void Log::Info(std::string_view line) { WriteStderr(line); }
void Log::Error(std::string_view line) {
    std::string s = "error: ";
    s += line;
    WriteStderr(s);
}

void Trace::SetEnabled(bool on) { g_traceOn = on; }
bool Trace::Enabled() { return g_traceOn; }
void Trace::SetFrame(long frame) { g_frame = frame; }
// Null restores stderr, so g_sink can be called without a check.
void Trace::SetSink(void (*sink)(std::string_view)) { g_sink = sink ? sink : &WriteStderr; }
void Trace::Event(std::string_view event, std::string_view args) {
    if (!g_traceOn) return;
    std::string s = "[f" + std::to_string(g_frame) + "] ";
    s += event;
    if (!args.empty()) {
        s += ' ';
        s += args;
    }
    // The view points into a local string; a sink that keeps the text must copy it.
    g_sink(s);
}

}  // namespace tf
