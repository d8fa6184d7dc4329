// The enumerations: how many values each has and the text form of every value, which the game
// uses as scene names, resource paths, team entries and talk keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/Extensions.h"

namespace {

// Used for both the expected and the measured side, so the two can be compared field by field.
struct EnumCase {
    const char* name;
    int count;
    std::vector<std::string> texts;  ///< the text of value 0, 1, ...
    bool int32;                      ///< stored as a 32-bit signed int
};

// Measures an enumeration by casting 0 to count - 1, which relies on its values running from zero
// without gaps. For a count of 3 it asks for the texts of 0, 1 and 2.
template <class E>
EnumCase Actual(const char* name) {
    // The storage type is settled at compile time from the enumeration's underlying type.
    EnumCase c{name, Extensions::GetEnumCount<E>(), {}, std::is_same_v<std::underlying_type_t<E>, std::int32_t>};
    for (int i = 0; i < c.count; ++i) c.texts.emplace_back(ToText(static_cast<E>(i)));
    return c;
}

// The function pointer hides the enumeration's type, so rows for different enumerations fit in one
// parameter table.
struct EnumRow {
    EnumCase expected;
    EnumCase (*actual)(const char*);
};

void PrintTo(const EnumRow& r, std::ostream* os) { *os << r.expected.name; }

// One test per row; a new enumeration needs only a new row.
class EnumTest : public ::testing::TestWithParam<EnumRow> {};

TEST_P(EnumTest, CountAndTextOfEveryValue) {
    const EnumCase& want = GetParam().expected;
    // The name is merely passed through; the other fields are measured.
    const EnumCase got = GetParam().actual(want.name);
    EXPECT_EQ(got.count, want.count);
    // Compares the order as well: swapping two enumerators fails here even though the count stays
    // the same.
    EXPECT_EQ(got.texts, want.texts);
    EXPECT_TRUE(got.int32);
}

// The texts stand in value order, so the position in a list is the number: "va_gb" is at index 5
// of CharaID. The first field also becomes the test's name, so it must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    EveryEnumeration, EnumTest,
    ::testing::Values(
        EnumRow{{"SceneName", 3, {"MainMenu", "Floor1", "Floor2"}, true}, &Actual<SceneName>},
        EnumRow{{"CharaID", 8, {"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"}, true},
                &Actual<CharaID>},
        EnumRow{{"ItemID", 1, {"book"}, true}, &Actual<ItemID>},
        EnumRow{{"BGMid", 5, {"velun_menu", "velun_play", "velun_win", "velun_fail", "velun_blackstart"}, true},
                &Actual<BGMid>},
        EnumRow{{"CharaName", 2, {"ro", "va"}, true}, &Actual<CharaName>},
        // Declared m, gb, s, b: not the theme order of CharaID.
        EnumRow{{"CharaTheme", 4, {"m", "gb", "s", "b"}, true}, &Actual<CharaTheme>},
        EnumRow{{"UIPage", 5, {"mainMenu", "gallery", "endingShow", "scoreShow", "rankingList"}, true},
                &Actual<UIPage>},
        EnumRow{{"ButtonType", 6, {"startNewGame", "gallery", "mainMenu", "exitGame", "endingShow", "rankingList"}, true},
                &Actual<ButtonType>},
        EnumRow{{"EndingShow_State", 4, {"CG", "Text", "title", "score"}, true}, &Actual<EndingShow_State>},
        EnumRow{{"GameState", 7, {"newGame", "play", "mainMenu", "ending", "score", "exitGame", "gallery"}, true},
                &Actual<GameState>},
        EnumRow{{"UIAnimType", 3, {"alpha", "move", "spin"}, true}, &Actual<UIAnimType>}),
    [](const auto& info) { return std::string(info.param.expected.name); });

// Pins a few numbers directly, without going through the count.
TEST(EnumTextTest, SingleValuesByNumber) {
    EXPECT_EQ(ToText(static_cast<CharaID>(5)), "va_gb");
    EXPECT_EQ(ToText(static_cast<SceneName>(0)), "MainMenu");
    EXPECT_EQ(ToText(GameState::gallery), "gallery");
    EXPECT_EQ(static_cast<int>(UIPage::endingShow), 2) << "a page's number is its child index in the menu";
}

}  // namespace
