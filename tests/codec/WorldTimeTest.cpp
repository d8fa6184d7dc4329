/*
 * Checks the short clock stamp stored with a ranking entry, from its parts up to the finished
 * entry. Formatting is tested with fixed times and given separators, then the reading of
 * separators from locale format strings, then the current locale. The last tests build entries and
 * compare the stamp with the real clock, so they have to allow for a minute that turns over
 * between two readings.
 */
#include "Codec/WorldTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <ostream>
#include <string>

#include "Codec/SaveRecords.h"

namespace {

// std::tm counts years from 1900, so 124 is 2024, and months from 0, hence the minus one. Fields
// not set here, such as seconds and weekday, stay zero.
std::tm At(int month, int day, int hour, int minute) {
    std::tm when{};
    when.tm_year = 124;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    return when;
}

TEST(WorldTime, PadsEveryFieldToTwoDigitsAroundAnIdeographicSpace) {
    // The escape takes exactly four hex digits, so the digits after 3000 are the month and not
    // part of the character.
    EXPECT_EQ(FormatWorldTime(At(1, 3, 9, 5), ClockSeparators{}), "09:05\u300001/03");
    EXPECT_EQ(FormatWorldTime(At(12, 31, 23, 59), ClockSeparators{}), "23:59\u300012/31");
    EXPECT_EQ(FormatWorldTime(At(7, 14, 0, 0), ClockSeparators{}), "00:00\u300007/14");
}

TEST(WorldTime, UsesTheGivenSeparators) {
    EXPECT_EQ(FormatWorldTime(At(5, 20, 14, 7), ClockSeparators{".", "-"}), "14.07\u300005-20");
}

// A pair of strftime-style formats and the separators expected from them.
struct FormatCase {
    const char* timeFormat;
    const char* dateFormat;
    const char* time;
    const char* date;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.timeFormat << " / " << c.dateFormat; }

class SeparatorsFromFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(SeparatorsFromFormats, TakeThePunctuationBetweenTheFirstTwoFields) {
    const FormatCase& c = GetParam();
    const ClockSeparators separators = ClockSeparatorsFromFormats(c.timeFormat, c.dateFormat);
    EXPECT_EQ(separators.time, c.time);
    EXPECT_EQ(separators.date, c.date);
}

// Where only words, blanks or nothing stand between the fields, or there is just one field, the
// expected result is the colon and slash. %T has no visible punctuation but stands for %H:%M:%S,
// so it also gives a colon.
INSTANTIATE_TEST_SUITE_P(Locales, SeparatorsFromFormats,
                         testing::Values(FormatCase{"%H:%M:%S", "%m/%d/%y", ":", "/"},          // C, en_US
                                         FormatCase{"%T", "%d.%m.%Y", ":", "."},                // de_DE
                                         FormatCase{"%H.%M.%S", "%d-%m-%Y", ".", "-"},          // made up
                                         FormatCase{"%H时%M分%S秒", "%Y年%m月%d日", ":", "/"},  // zh_CN words
                                         FormatCase{"%r", "%D", ":", "/"},                      // one field
                                         FormatCase{"%-H:%M", "%Om/%Od", ":", "/"},             // modifiers
                                         FormatCase{"%H %M", "%d %m", ":", "/"},                // blanks
                                         FormatCase{"", "", ":", "/"}));

TEST(WorldTime, CLocaleGivesColonAndSlash) {
    // setlocale acts on the whole process, so the test sets the locale it needs instead of relying
    // on what ran before.
    std::setlocale(LC_TIME, "C");
    const ClockSeparators separators = CurrentClockSeparators();
    EXPECT_EQ(separators.time, ":");
    EXPECT_EQ(separators.date, "/");
}

TEST(WorldTime, NewRankingEntryIsStampedWithTheLocalClock) {
    std::setlocale(LC_TIME, "C");
    // Retry if the minute turns over between the two readings.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The entry is built between two readings. When both agree, its stamp must be the same
        // text; when they differ, the attempt proves nothing and is repeated.
        const std::string before = CurrentWorldTime();
        const PlayerData entry(3, 120, "ro", true);
        const std::string after = CurrentWorldTime();
        if (before != after) continue;
        EXPECT_EQ(entry.worldTime, before);
        EXPECT_EQ(entry.charaNum, 3);
        EXPECT_EQ(entry.costTime, 120);
        EXPECT_EQ(entry.playerID, "ro");
        EXPECT_TRUE(entry.hasBook);

        // This reading is later still, so the minute can turn here too. A mismatch therefore leads
        // to another attempt, and the test passes only through the return below.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::string expected = FormatWorldTime(local, ClockSeparators{});
        if (expected == before) return;
    }
    FAIL() << "the clock stamp never matched the local time";
}

// The default constructor does not read the clock, unlike the one that takes values.
TEST(WorldTime, DefaultEntryHasNoStamp) {
    const PlayerData entry;
    EXPECT_EQ(entry.playerID, "");
    EXPECT_EQ(entry.worldTime, "");
    EXPECT_EQ(entry.charaNum, 0);
    EXPECT_EQ(entry.costTime, 0);
    EXPECT_FALSE(entry.hasBook);
}

}  // namespace
