// libFuzzer target: the input-script parser on arbitrary text. Whatever the text, parsing ends
// in commands or a ScriptError naming the line; any other exception or a crash is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Platform/Replay/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const tf::ScriptCommand& c : tf::ParseInputScript(text, "fuzz.txt")) {
            // Counts and times that reach the runner are finite and never negative.
            if (!std::isfinite(c.number) || c.number < 0) {
                std::fprintf(stderr, "script_fuzz: line %d gives the number %g\n", c.line, c.number);
                std::abort();
            }
        }
    } catch (const tf::ScriptError&) {
    }
    return 0;
}
