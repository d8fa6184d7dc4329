#pragma once
// Minimal UTF-8 helpers for text layout and editing. Malformed bytes decode as U+FFFD, one
// byte at a time, so a damaged string still lays out and edits.
#include <cstddef>
#include <string>
#include <string_view>

namespace tf::utf8 {

/// Decodes the code point at `i` and advances `i` past it.
inline char32_t Next(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c >> 5) == 0x6) {
        n = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
        n = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
        n = 3, cp = c & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    if (i + n >= s.size()) {  // truncated sequence
        ++i;
        return U'\uFFFD';
    }
    for (size_t k = 1; k <= n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n + 1;
    return cp;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Number of code points.
inline size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

/// Byte offset of the code point before offset `i` (0 at the start).
inline size_t Previous(std::string_view s, size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

/// Byte offset of the code point after offset `i` (the size at the end).
inline size_t Following(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    Next(s, i);
    return i;
}

}  // namespace tf::utf8
