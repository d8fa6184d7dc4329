#include "Codec/Utf8.h"

#include <utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrbf {
namespace {

// Length of the well-formed sequence starting at text[at], or 0 when it is
// ill-formed. Well-formed is utfcpp's rule (no overlong forms, no surrogates,
// nothing above U+10FFFF), the one the interface's text decoder keeps too: a
// name typed into the game and saved reads back the same.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const char* begin = text.data() + at;
    const char* end = text.data() + std::min(text.size(), at + 4);
    if (utf8::find_invalid(begin, end) == begin) return 0;
    const char* it = begin;
    utf8::unchecked::next(it);
    return static_cast<std::size_t>(it - begin);
}

// True when no byte of `text` has its top bit set: all of it is ASCII, as
// nearly all the text of a save file is.
bool IsAscii(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    uint64_t seen = 0;
    if (size >= 8) {
        uint64_t word = 0;
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            std::memcpy(&word, bytes + at, sizeof word);
            seen |= word;
        }
        std::memcpy(&word, bytes + size - 8, sizeof word);  // the tail, overlapping
        seen |= word;
    } else {
        for (std::size_t at = 0; at < size; ++at) seen |= bytes[at];
    }
    return (seen & 0x8080808080808080u) == 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    if (IsAscii(text)) return true;
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace nrbf
