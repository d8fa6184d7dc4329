// Typing counts characters as the text widget draws them: for every UTF-8 case, well-formed
// or not, the typed prefix ends where the widget's decoder puts a character boundary and holds
// as many characters as the widget lays out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Assets/Scripts/TalkTyping.h"
#include "support/Utf8Cases.h"

namespace game_test {
namespace {

using tf::test::Utf8Row;

size_t Utf16Units(const std::u32string& s) {
    size_t n = 0;
    for (const char32_t cp : s) n += cp > 0xFFFF ? 2 : 1;
    return n;
}

class TalkTypingUtf8Test : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(TalkTypingUtf8Test, EveryTypedPrefixIsWholeCharactersOfTheWidget) {
    const Utf8Row& row = GetParam();
    const size_t units = Utf16Length(row.bytes);
    EXPECT_EQ(units, Utf16Units(row.decoded));
    for (size_t k = 0; k <= units; ++k) {
        const TypedPrefix p = PrefixOfUnits(row.bytes, k);
        const std::u32string drawn = tf::test::DecodeUtf8(row.bytes.substr(0, p.bytes));
        EXPECT_EQ(static_cast<size_t>(p.characters), drawn.size()) << k << " units";
        EXPECT_EQ(drawn, row.decoded.substr(0, drawn.size())) << k << " units: the prefix ends inside a character";
    }
    const TypedPrefix whole = PrefixOfUnits(row.bytes, SIZE_MAX);
    EXPECT_EQ(whole.bytes, row.bytes.size());
    EXPECT_EQ(static_cast<size_t>(whole.characters), row.decoded.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, TalkTypingUtf8Test, ::testing::ValuesIn(tf::test::Utf8Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
