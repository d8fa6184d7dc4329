#include "Codec/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrbf {
namespace {

// Length of the well-formed sequence starting at text[at], or 0 when it is
// ill-formed (the bounds follow the Unicode table of well-formed byte sequences).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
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
