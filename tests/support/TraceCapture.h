#pragma once
// Collects the --trace lines while it lives, for tests that check what happened in which order.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Log.h"

namespace tf::test {

/// The lines collected by the live TraceCapture.
inline std::vector<std::string>& TraceLines() {
    static std::vector<std::string> lines;
    return lines;
}

class TraceCapture {
public:
    enum class FramePrefix { Keep, Strip };  ///< Strip: "[f12] state play" is kept as "state play"

    explicit TraceCapture(FramePrefix prefix = FramePrefix::Keep) {
        TraceLines().clear();
        StripPrefix() = prefix == FramePrefix::Strip;
        tf::Trace::SetSink([](std::string_view line) {
            const size_t at = line.find("] ");
            TraceLines().emplace_back(StripPrefix() && at != std::string_view::npos ? line.substr(at + 2) : line);
        });
        tf::Trace::SetEnabled(true);
    }
    ~TraceCapture() {
        tf::Trace::SetEnabled(false);
        tf::Trace::SetSink(nullptr);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

private:
    static bool& StripPrefix() {
        static bool strip = false;
        return strip;
    }
};

}  // namespace tf::test
