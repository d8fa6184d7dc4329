#pragma once
// The game's log lines and the --trace event stream; both go to stderr.
#include <string>
#include <string_view>

namespace tf {

/// Log lines the game writes for players and maintainers (save store lines, errors). Any
/// thread may write them; each line reaches stderr whole.
namespace Log {
void Info(std::string_view line);
void Error(std::string_view line);
}  // namespace Log

/// One line per notable event, "[f<frame>] <event> <args>", when tracing is on.
namespace Trace {
void SetEnabled(bool on);
bool Enabled();
/// The frame number printed in front of each line; the world sets it every frame.
void SetFrame(long frame);
void Event(std::string_view event, std::string_view args = {});
/// Where lines go: stderr by default; tests capture them.
void SetSink(void (*sink)(std::string_view line));
}  // namespace Trace

}  // namespace tf
