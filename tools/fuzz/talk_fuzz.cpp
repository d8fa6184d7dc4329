// libFuzzer target: the talk-resource reader on arbitrary text. Whatever the text, reading ends
// in the lines or in nothing with a reason; an exception, a crash, a hang or a leak is a
// finding. What reads must read again to the same lines once written back as a talk resource,
// and every line's content must type out to its end in whole characters, as the talk box
// types it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "Assets/Scripts/TalkDataFile.h"
#include "Assets/Scripts/TalkTyping.h"

namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "talk_fuzz: %s\n", what);
        std::abort();
    }
}

// --- writing back ---

std::string Written(const List_TalkData& talk) {
    nlohmann::json lines = nlohmann::json::array();
    for (const TalkData& l : talk.list)
        lines.push_back({{"talker", l.talker}, {"content", l.content}, {"needWho", l.needWho}});
    return lines.dump();
}

bool SameLines(const List_TalkData& a, const List_TalkData& b) {
    if (a.list.size() != b.list.size()) return false;
    for (size_t i = 0; i < a.list.size(); ++i)
        if (a.list[i].talker != b.list[i].talker || a.list[i].content != b.list[i].content ||
            a.list[i].needWho != b.list[i].needWho)
            return false;
    return true;
}

// --- typing ---

void CheckTyping(std::string_view content) {
    const size_t units = Utf16Length(content);
    Require(units <= 2 * content.size(), "more text units than two per byte");
    TypedPrefix before;
    // Every step of the typing, up to a bound so that a long line stays quick.
    const size_t steps = units < 512 ? units : 512;
    for (size_t u = 0; u <= steps; ++u) {
        const TypedPrefix p = PrefixOfUnits(content, u);
        Require(p.bytes <= content.size(), "a typed prefix longer than the line");
        Require(p.bytes >= before.bytes && p.characters >= before.characters, "typing went backwards");
        Require(Utf16Length(content.substr(0, p.bytes)) <= u, "a typed prefix over its units");
        before = p;
    }
    const TypedPrefix whole = PrefixOfUnits(content, units);
    Require(whole.bytes == content.size(), "a line never types out to its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<List_TalkData> talk = ReadTalkData(text, &why);
    if (!talk) {
        Require(!why.empty(), "a refused talk without a reason");
        return 0;
    }
    const std::optional<List_TalkData> again = ReadTalkData(Written(*talk));
    Require(again.has_value(), "read lines written back do not read");
    Require(SameLines(*talk, *again), "read lines change when written back");
    for (const TalkData& line : talk->list) CheckTyping(line.content);
    return 0;
}
