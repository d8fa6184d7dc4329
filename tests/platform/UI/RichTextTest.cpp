// Rich-text tags: <b> and <color=...> nest; anything unmatched, unknown or malformed is text.
#include <gtest/gtest.h>

#include "Platform/UI/RichText.h"

namespace tf::test {
namespace {

using tf::Color;
using tf::TextRun;
using Runs = std::vector<TextRun>;

const Color kRed{1, 0, 0, 1};
// The colour #f3949a: bytes 243, 148 and 154 over 255, and opaque because six digits carry no
// alpha.
const Color kPink{0xf3 / 255.0f, 0x94 / 255.0f, 0x9a / 255.0f, 1};

struct RichCase {
    const char* name;
    const char* source;
    // Expected runs in source order: text, bold, and colour, left {} where no colour tag applies.
    Runs runs;
};
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }


class RichTextParsing : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextParsing, GivesTheStyledRuns) {
    EXPECT_EQ(tf::ParseRichText(GetParam().source), GetParam().runs);
}

// Tags kept as text join the text beside them, so unclosedIsText gives one run, not two. In
// crossedTagsStayText the colour pair matches but the bold pair crosses it, so both bold tags stay
// as text and the closing one is red along with the x. In alphaColour the last two digits are the
// alpha, hex 80 or 128 / 255. An empty source gives no runs, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParsing,
    ::testing::Values(
        RichCase{"plain", "你好", {{"你好", false, {}}}},
        RichCase{"empty", "", {}},
        RichCase{"bold", "a<b>粗</b>c", {{"a", false, {}}, {"粗", true, {}}, {"c", false, {}}}},
        RichCase{"hexColour", "<color=#f3949a>救出</color>!", {{"救出", false, kPink}, {"!", false, {}}}},
        RichCase{"namedColour", "<color=red>x</color>", {{"x", false, kRed}}},
        RichCase{"quotedColour", "<color=\"red\">x</color>", {{"x", false, kRed}}},
        RichCase{"alphaColour", "<color=#ff000080>x</color>", {{"x", false, Color{1, 0, 0, 128 / 255.0f}}}},
        RichCase{"nested", "<color=red>a<b>b</b></color>", {{"a", false, kRed}, {"b", true, kRed}}},
        RichCase{"innerColourWins", "<color=red><color=#f3949a>p</color>r</color>", {{"p", false, kPink}, {"r", false, kRed}}},
        RichCase{"unclosedIsText", "<b>open", {{"<b>open", false, {}}}},
        RichCase{"strayCloseIsText", "x</b>", {{"x</b>", false, {}}}},
        RichCase{"crossedTagsStayText", "<b><color=red>x</b></color>",
                 {{"<b>", false, {}}, {"x</b>", false, kRed}}},
        RichCase{"unknownTagIsText", "<i>x</i>", {{"<i>x</i>", false, {}}}},
        RichCase{"badColourIsText", "<color=#12345>x</color>", {{"<color=#12345>x</color>", false, {}}}},
        RichCase{"unknownNameIsText", "<color=rose>x</color>", {{"<color=rose>x</color>", false, {}}}},
        RichCase{"lessThanAlone", "1 < 2 > 0", {{"1 < 2 > 0", false, {}}}},
        RichCase{"lineBreaksKept", "a\n<b>b</b>", {{"a\n", false, {}}, {"b", true, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument is the bare value of a colour tag, and the result is a colour or nothing. Hex
// digits may be upper case, but the leading # is required.
TEST(TagColour, AcceptsHexAndNamesOnly) {
    EXPECT_EQ(tf::ParseTagColor("#FF0000"), kRed);
    EXPECT_EQ(tf::ParseTagColor("white"), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(tf::ParseTagColor("#ff00zz"));
    EXPECT_FALSE(tf::ParseTagColor("ff0000"));
    EXPECT_FALSE(tf::ParseTagColor("Red")) << "names are lower case";
}

}  // namespace
}  // namespace tf::test
