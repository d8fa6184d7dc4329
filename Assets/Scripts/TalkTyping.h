#pragma once
// How far a typed line has got. Lines are typed in 16-bit text units (a character outside the
// basic plane takes two); the text shown is always whole characters, so a step that ends
// inside such a pair shows the text up to the character before it.
//
// Characters are stepped with the text widget's own decoder, so the count shown is the count
// it draws: bytes that are not well-formed UTF-8 (overlong forms, surrogates, values above
// U+10FFFF, sequences cut short) are one character of one unit each, one replacement mark.
#include <cstddef>
#include <string_view>

#include "Platform/Engine.h"

struct TypedPrefix {
    size_t bytes = 0;       ///< length of the shown text in UTF-8 bytes
    int characters = 0;     ///< code points shown: what the text widget's visibleCharacters takes
};

namespace talk_typing {

/// Decodes the character at `i`, advances `i` past it and returns its 16-bit units (1 or 2).
inline int NextCharacter(std::string_view s, size_t& i) {
    return tf::utf8::Next(s, i) > 0xFFFF ? 2 : 1;  // outside the basic plane: a surrogate pair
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
