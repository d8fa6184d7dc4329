#pragma once
// How far a typed line has got. Lines are typed in 16-bit text units (a character outside the
// basic plane takes two); the text shown is always whole characters, so a step that ends
// inside such a pair shows the text up to the character before it.
//
// Bytes that are not valid UTF-8 count as one character of one unit each, as the text widget
// draws them (one replacement mark per byte).
#include <cstddef>
#include <string_view>

struct TypedPrefix {
    size_t bytes = 0;       ///< length of the shown text in UTF-8 bytes
    int characters = 0;     ///< code points shown: what the text widget's visibleCharacters takes
};

namespace talk_typing {

/// Decodes the character at `i`, advances `i` past it and returns its 16-bit units (1 or 2).
inline int NextCharacter(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (c < 0x80) n = 0;
    else if ((c >> 5) == 0x6) n = 1;
    else if ((c >> 4) == 0xE) n = 2;
    else if ((c >> 3) == 0x1E) n = 3;
    else {
        ++i;
        return 1;
    }
    if (i + n >= s.size()) {  // cut short: one replacement mark for the lead byte
        ++i;
        return 1;
    }
    for (size_t k = 1; k <= n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            ++i;
            return 1;
        }
    i += n + 1;
    return n == 3 ? 2 : 1;  // four-byte characters lie outside the basic plane
}

}  // namespace talk_typing

/// Length of `text` in 16-bit text units.
inline size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) units += static_cast<size_t>(talk_typing::NextCharacter(text, i));
    return units;
}

/// The longest run of whole characters from the start of `text` within `units` 16-bit units.
inline TypedPrefix PrefixOfUnits(std::string_view text, size_t units) {
    TypedPrefix p;
    size_t used = 0;
    for (size_t i = 0; i < text.size();) {
        size_t next = i;
        used += static_cast<size_t>(talk_typing::NextCharacter(text, next));
        if (used > units) break;
        i = next;
        p.bytes = i;
        ++p.characters;
    }
    return p;
}
