#pragma once
// UTF-8 helpers for text layout and editing. Well-formed is utfcpp's rule (no overlong forms,
// no surrogates, nothing above U+10FFFF), the one the save codec checks names with, so what
// an input field accepts saves and reads back unchanged. Ill-formed bytes decode as U+FFFD one
// byte at a time, so a damaged string still lays out and edits.
#include <utf8.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace tf::utf8 {

/// Decodes the code point at byte offset `i` (< s.size()) and advances `i` past it; an
/// ill-formed byte gives U+FFFD and advances one byte.
inline char32_t Next(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    const char* begin = s.data() + i;
    const char* end = s.data() + std::min(s.size(), i + 4);  // a sequence is at most 4 bytes
    if (::utf8::find_invalid(begin, end) == begin) {
        ++i;
        return U'\uFFFD';
    }
    const char* it = begin;
    const auto cp = static_cast<char32_t>(::utf8::unchecked::next(it));
    i += static_cast<size_t>(it - begin);
    return cp;
}

/// Appends `cp` encoded; a surrogate or a value above U+10FFFF is appended as U+FFFD.
inline void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
    ::utf8::unchecked::append(static_cast<::utf8::uint32_t>(cp), std::back_inserter(out));
}

/// Number of code points (each ill-formed byte counts as one).
inline size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

/// Byte offset of the code point before offset `i` (0 at the start): the one Next would
/// decode there, so stepping back and forth over damaged text agree.
inline size_t Previous(std::string_view s, size_t i) {
    if (i == 0) return 0;
    i = std::min(i, s.size());
    if ((static_cast<unsigned char>(s[i - 1]) & 0xC0) != 0x80) return i - 1;  // ASCII, or a byte on its own
    for (size_t back = 2; back <= 4 && back <= i; ++back) {
        size_t at = i - back;
        if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;  // not a lead byte
        const size_t from = at;
        Next(s, at);
        return at == i ? from : i - 1;
    }
    return i - 1;
}

/// Byte offset of the code point after offset `i` (the size at the end).
inline size_t Following(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    Next(s, i);
    return i;
}

}  // namespace tf::utf8
