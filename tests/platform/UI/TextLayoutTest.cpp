// Text layout with a fixed-width font: line breaks, wrapping at spaces and between CJK
// characters (never before closing punctuation), alignment and truncation.
#include <gtest/gtest.h>

#include <string>

#include "Platform/UI/TextLayout.h"
#include "Platform/UI/Utf8.h"

namespace tf::test {
namespace {

// Every character 10 pixels wide, CJK 20; lines 30 apart, 24 high.
float Advance(char32_t cp, bool) { return tf::IsWideCharacter(cp) ? 20.0f : 10.0f; }

// The 30 and 24 are the line distance and line height that the expected y values are worked out
// from. Two lines take 30 + 24 = 54, not 60, because the last line adds only its height.
tf::TextLayoutParams Params(float width, float height, tf::TextAnchor a = tf::TextAnchor::UpperLeft) {
    return {width, height, 30, 24, a, true, true};
}

// The visible lines, as text.
std::vector<std::string> Lines(const tf::TextLayoutResult& r) {
    std::vector<std::string> lines;
    for (const auto& g : r.glyphs) {
        if (!g.visible) continue;
        // Growing on demand means a line with no visible glyph comes out as an empty string when a
        // later line has one, while such lines at the end are left out.
        if (static_cast<size_t>(g.line) >= lines.size()) lines.resize(static_cast<size_t>(g.line) + 1);
        tf::utf8::Append(lines[static_cast<size_t>(g.line)], g.codepoint);
    }
    return lines;
}

tf::TextLayoutResult Lay(const std::string& text, const tf::TextLayoutParams& p) {
    return tf::LayoutText({{text, false, {}}}, p, Advance);
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }


class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereTheRulesAllow) {
    const WrapCase& c = GetParam();
    // The height of 1000 holds far more lines than these cases make, so only the width decides the
    // result.
    EXPECT_EQ(Lines(Lay(c.text, Params(c.width, 1000))), c.lines);
}

// "atSpaces": "ab cd" fills 50 exactly and the space after it hangs over the edge instead of
// starting a line. "punctuationStaysOnItsLine": six characters fill 120, the comma no longer fits
// and may not start a line, so the character before it moves down too. "mixed": "go " is 30 and
// the next character would make 50, over 45.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(WrapCase{"fits", "abc", 100, {"abc"}},
                      WrapCase{"atSpaces", "ab cd ef", 50, {"ab cd ", "ef"}},
                      WrapCase{"longWordIsCut", "abcdefgh", 50, {"abcde", "fgh"}},
                      WrapCase{"cjkAnywhere", "救出每一个人", 60, {"救出每", "一个人"}},
                      WrapCase{"punctuationStaysOnItsLine", "倒计时结束前，救出", 120, {"倒计时结束", "前，救出"}},
                      WrapCase{"lineBreak", "ab\ncd", 100, {"ab", "cd"}},
                      WrapCase{"mixed", "go 出发吧", 45, {"go ", "出发", "吧"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextAlignment, PlacesLinesInTheRectangle) {
    const auto centre = Lay("ab\nabcd", Params(100, 100, tf::TextAnchor::MiddleCenter));
    // Block: two lines, 30 + 24 = 54 high, so it starts at (100 - 54) / 2 = 23.
    EXPECT_FLOAT_EQ(centre.glyphs[0].x, 40);
    EXPECT_FLOAT_EQ(centre.glyphs[0].y, 23);
    // Index 3 is the "a" of the second line, because the line break takes a glyph of its own at
    // index 2. Each line is centred by its own width: (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30.
    EXPECT_FLOAT_EQ(centre.glyphs[3].x, 30);
    EXPECT_FLOAT_EQ(centre.glyphs[3].y, 53);
    const auto right = Lay("ab", Params(100, 100, tf::TextAnchor::LowerRight));
    // The right edge gives 100 - 20 = 80, the lower edge 100 - 24 = 76.
    EXPECT_FLOAT_EQ(right.glyphs[0].x, 80);
    EXPECT_FLOAT_EQ(right.glyphs[0].y, 76);
}

TEST(TextTruncation, DropsLinesThatDoNotFit) {
    const auto r = Lay("a\nb\nc", Params(100, 60));
    EXPECT_EQ(r.lineCount, 2) << "30 + 24 fits in 60, 60 + 24 does not";
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a", "b"}));
    auto overflow = Params(100, 60);
    overflow.truncate = false;
    EXPECT_EQ(Lines(Lay("a\nb\nc", overflow)).size(), 3u);
}

TEST(TextCaret, StandsBeforeEachCharacterAndAfterTheLast) {
    const auto p = Params(100, 100);
    const auto r = Lay("ab\n好", p);
    EXPECT_EQ(r.CaretAt(1, p), (tf::Vector2{10, 0}));
    // Caret positions count the line break: 3 is before the CJK character, 4 after it and so 20
    // further right.
    EXPECT_EQ(r.CaretAt(3, p), (tf::Vector2{0, 30}));
    EXPECT_EQ(r.CaretAt(4, p), (tf::Vector2{20, 30}));
    EXPECT_EQ(Lay("", p).CaretAt(0, p), (tf::Vector2{0, 0}));
}

// Typewriter text draws the first glyphs of the whole text's layout, so a word that will not
// fit is already on its next line while its first letters appear.
TEST(TextVisibleCharacters, DrawsTheFirstGlyphsOfTheWholeLayout) {
    const tf::TextLayoutResult whole = Lay("abc defgh", Params(60, 1000));
    // "abc " is 40 wide and "defgh" 50, which passes 60, so the whole word wraps. "abc de" is
    // exactly 60 and stays on one line.
    ASSERT_EQ(tf::DrawnGlyphCount(whole, 6), 6u);
    EXPECT_EQ(whole.glyphs[4].line, 1) << "\"d\" starts the second line from the first step on";
    EXPECT_EQ(whole.glyphs[5].line, 1);
    const tf::TextLayoutResult prefixAlone = Lay("abc de", Params(60, 1000));
    EXPECT_EQ(prefixAlone.glyphs[4].line, 0) << "laid out alone the prefix would jump when the word grows";

    // A negative count draws everything, and one past the end is cut to the number of glyphs.
    EXPECT_EQ(tf::DrawnGlyphCount(whole, -1), whole.glyphs.size());
    EXPECT_EQ(tf::DrawnGlyphCount(whole, 0), 0u);
    EXPECT_EQ(tf::DrawnGlyphCount(whole, 100), whole.glyphs.size());
}

}  // namespace
}  // namespace tf::test

