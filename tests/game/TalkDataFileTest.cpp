// Reading a talk resource's text: the lines with their defaults, and for a text that is not a
// list of talk lines, a reason that names the line and the member at fault, so that the log line
// (which adds the resource's name) leads straight to the place to mend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Scripts/TalkDataFile.h"

namespace game_test {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::vector<TalkData> lines;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class TalkReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TalkReadTest, GivesTheLinesInOrderWithTheDefaultsOfAbsentMembers) {
    const ReadCase& c = GetParam();
    std::string why;
    const std::optional<List_TalkData> talk = ReadTalkData(c.text, &why);
    ASSERT_TRUE(talk.has_value()) << why;
    ASSERT_EQ(talk->list.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(talk->list[i].talker, c.lines[i].talker) << "line " << i;
        EXPECT_EQ(talk->list[i].content, c.lines[i].content) << "line " << i;
        EXPECT_EQ(talk->list[i].needWho, c.lines[i].needWho) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TalkReadTest,
    ::testing::Values(
        ReadCase{"Empty", "[]", {}},
        ReadCase{"InOrder",
                 R"([{"talker":"va_m","content":"一","needWho":"va_m"},{"talker":"black","content":"二"}])",
                 {{"va_m", "一", "va_m"}, {"black", "二", "ro_m"}}},
        ReadCase{"AbsentAndNullKeepTheDefaults", R"([{}, {"talker":null,"content":null,"needWho":null}])",
                 {{"", "", "ro_m"}, {"", "", "ro_m"}}},
        ReadCase{"OtherMembersAreIgnored", R"([{"content":"x","mood":3,"talker":"ro_s","extra":{"a":[1]}}])",
                 {{"ro_s", "x", "ro_m"}}},
        ReadCase{"AByteOrderMarkIsReadPast", "\xEF\xBB\xBF[{\"content\":\"bom\"}]", {{"", "bom", "ro_m"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    const char* text;
    std::vector<const char*> named;  ///< every one of these is in the reason
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TalkFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TalkFaultTest, IsRefusedWithAReasonNamingWhereTheFaultIs) {
    const FaultCase& c = GetParam();
    std::string why;
    EXPECT_FALSE(ReadTalkData(c.text, &why).has_value());
    for (const char* part : c.named) EXPECT_NE(why.find(part), std::string::npos) << "\"" << part << "\" in: " << why;
    // Without a place to report to, the text is still refused.
    EXPECT_FALSE(ReadTalkData(c.text).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TalkFaultTest,
    ::testing::Values(
        FaultCase{"AnObjectNotAList", R"({"talker":"ro_m","content":"x"})", {"array"}},
        FaultCase{"ALineThatIsText", R"([{"content":"a"}, "just text"])", {"/1", "object"}},
        FaultCase{"AMemberThatIsANumber", R"([{"content":"a"}, {"content":"b"}, {"talker":5}])", {"/2/talker", "string"}},
        FaultCase{"AMemberThatIsAList", R"([{"needWho":["va_m"]}])", {"/0/needWho", "string"}},
        FaultCase{"AKeyWrittenTwice", R"([{"content":"a"}, {"content":"b","content":"c"}])", {"/1/content"}},
        FaultCase{"CutOff", "[{\"content\":\n\"a\"", {"line 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
