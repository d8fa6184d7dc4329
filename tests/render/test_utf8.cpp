// The interface's text decoder and the save codec's check agree on what is well-formed UTF-8
// (a name typed into an input field is saved and read back), and the decoder turns every
// ill-formed byte into one U+FFFD and steps back over damaged text the way it steps forward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Codec/Utf8.h"
#include "Platform/UI/Utf8.h"

namespace render_test {
namespace {

struct Utf8Row {
    const char* name;
    std::string bytes;
    std::u32string decoded;  ///< what the interface lays out
};
void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.name; }

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += tf::utf8::Next(s, i);
    return out;
}

bool WellFormed(const std::u32string& decoded) { return decoded.find(U'\uFFFD') == std::u32string::npos; }

class Utf8AgreementTest : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8AgreementTest, DecoderAndSaveCheckAgree) {
    const Utf8Row& row = GetParam();
    const std::u32string decoded = Decode(row.bytes);
    EXPECT_EQ(decoded, row.decoded);
    EXPECT_EQ(nrbf::IsValidUtf8(row.bytes), WellFormed(row.decoded));
    // The save codec's repair keeps what the decoder reads: encoded again, it decodes the same.
    std::string encoded;
    for (const char32_t cp : decoded) tf::utf8::Append(encoded, cp);
    EXPECT_EQ(nrbf::RepairUtf8(row.bytes), encoded);
    EXPECT_EQ(tf::utf8::Length(row.bytes), decoded.size());
}

// Stepping back from the end visits the same code point boundaries as stepping forward.
TEST_P(Utf8AgreementTest, PreviousRetracesNext) {
    const std::string& s = GetParam().bytes;
    std::vector<size_t> forward{0};
    for (size_t i = 0; i < s.size();) {
        tf::utf8::Next(s, i);
        forward.push_back(i);
    }
    std::vector<size_t> backward{s.size()};
    for (size_t i = s.size(); i > 0;) backward.insert(backward.begin(), i = tf::utf8::Previous(s, i));
    EXPECT_EQ(backward, forward);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8AgreementTest,
    ::testing::Values(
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
        Utf8Row{"BeyondU10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"LeadF5", "\xf5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Cut short, by the end or by the next character.
        Utf8Row{"TwoCutByTheEnd", "a\xc3", U"a\uFFFD"},
        Utf8Row{"ThreeCutByTheEnd", "\xe7\x8e", U"\uFFFD\uFFFD"},
        Utf8Row{"FourCutByTheEnd", "\xf0\x9f\x98", U"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"ThreeCutByAscii", "\xe7\x8ex", U"\uFFFD\uFFFDx"},
        Utf8Row{"LoneContinuation", "a\x80" "b", U"a\uFFFDb"},
        Utf8Row{"ByteFF", "\xff", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Append, ReplacesWhatUtf8CannotCarry) {
    std::string out;
    tf::utf8::Append(out, 0xD800);
    tf::utf8::Append(out, 0x110000);
    tf::utf8::Append(out, U'\u73a9');
    EXPECT_EQ(out, "\xef\xbf\xbd\xef\xbf\xbd\xe7\x8e\xa9");
}

}  // namespace
}  // namespace render_test
