#pragma once
// Well-formed and ill-formed UTF-8, each with what the interface's decoder makes of it: every
// ill-formed byte becomes one U+FFFD. Shared by the decoder's tests, the saved name's and the
// typing effects'.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Utf8.h"

namespace tf::test {

struct Utf8Row {
    const char* name;
    std::string bytes;
    std::u32string decoded;  ///< what the interface lays out
};
inline void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.name; }

/// Every code point of `s`, as the interface's decoder steps through it.
inline std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += tf::utf8::Next(s, i);
    return out;
}

inline const std::vector<Utf8Row>& Utf8Rows() {
    static const std::vector<Utf8Row> rows{
        Utf8Row{"Ascii", "ab", U"ab"},
        Utf8Row{"TwoBytes", "\xc3\xa9", U"\u00e9"},
        Utf8Row{"Chinese", "\xe7\x8e\xa9x", U"\u73a9x"},
        Utf8Row{"FourBytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
        Utf8Row{"LastCodePoint", "\xf4\x8f\xbf\xbf", U"\U0010FFFF"},
        Utf8Row{"LastBeforeSurrogates", "\xed\x9f\xbf", U"\uD7FF"},
        Utf8Row{"FirstAfterSurrogates", "\xee\x80\x80", U"\uE000"},
        // Surrogates are code points of UTF-16 only: each byte is replaced.
        Utf8Row{"HighSurrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"LowSurrogate", "a\xed\xbf\xbf", U"a\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"SurrogatePairAsCesu", "\xed\xa0\xbd\xed\xb8\x80", std::u32string(6, U'\uFFFD')},
        // Overlong forms would let a NUL or a slash through in disguise.
        Utf8Row{"OverlongNul", "\xc0\x80", U"\uFFFD\uFFFD"},
        Utf8Row{"OverlongSlash", "\xc0\xaf", U"\uFFFD\uFFFD"},
        Utf8Row{"OverlongTwoAsThree", "\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"OverlongThreeAsFour", "\xf0\x80\x80\xaf", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"OverlongFFFFAsFour", "\xf0\x8f\xbf\xbf", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"BeyondU10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"LeadF5", "\xf5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Cut short, by the end or by the next character.
        Utf8Row{"TwoCutByTheEnd", "a\xc3", U"a\uFFFD"},
        Utf8Row{"ThreeCutByTheEnd", "\xe7\x8e", U"\uFFFD\uFFFD"},
        Utf8Row{"FourCutByTheEnd", "\xf0\x9f\x98", U"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"ThreeCutByAscii", "\xe7\x8ex", U"\uFFFD\uFFFDx"},
        Utf8Row{"FourCutByChinese", "\xf0\x9f\xe7\x8e\xa9", U"\uFFFD\uFFFD\u73a9"},
        Utf8Row{"LoneContinuation", "a\x80" "b", U"a\uFFFDb"},
        Utf8Row{"ByteFF", "\xff", U"\uFFFD"}};
    return rows;
}

}  // namespace tf::test
