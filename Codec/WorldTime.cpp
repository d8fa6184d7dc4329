/*
 * Builds a short stamp of hour, minute, month and day whose two separators come from the locale.
 * The locale's time and date formats are expanded when they are shorthands, then the text between
 * the first two conversions of each is kept if it is usable. The formatter that takes separators
 * does not consult the locale, so a fixed time and pair give the same text everywhere.
 */
#include "Codec/WorldTime.h"

#include <langinfo.h>

#include <cctype>
#include <cstdio>
#include <optional>

namespace {

// Index just past the conversion that starts at `percent` (flags, width and
// the E/O modifiers included), or npos when the format ends inside it.
std::size_t ConversionEnd(std::string_view format, std::size_t percent) {
    // In "%-H:%M" with percent at 0, the flag at 1 is skipped, 'H' is found at 2 and the result is
    // 3, the position of ':'.
    std::size_t scan = percent + 1;
    while (scan < format.size() && std::string_view("_-0^#123456789").find(format[scan]) != std::string_view::npos) ++scan;
    if (scan < format.size() && (format[scan] == 'E' || format[scan] == 'O')) ++scan;
    return scan < format.size() ? scan + 1 : std::string_view::npos;
}

// The text between the first two conversions of `format`, when it is one
// ASCII punctuation character.
std::optional<std::string> SeparatorBetweenFirstConversions(std::string_view format) {
    const std::size_t first = format.find('%');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t afterFirst = ConversionEnd(format, first);
    if (afterFirst == std::string_view::npos) return std::nullopt;
    const std::size_t second = format.find('%', afterFirst);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view between = format.substr(afterFirst, second - afterFirst);
    // A word such as "时" takes three bytes in UTF-8, so the size test rejects it. The cast is
    // needed because ispunct is undefined for negative char values.
    if (between.size() != 1 || !std::ispunct(static_cast<unsigned char>(between[0]))) return std::nullopt;
    return std::string(between);
}

// Shorthand conversions that stand for a whole time or date.
std::string_view Expand(std::string_view format) {
    // The seconds of %T can be dropped because only the text between the first two conversions is
    // read.
    if (format == "%T" || format == "%R") return "%H:%M";
    if (format == "%D") return "%m/%d/%y";
    if (format == "%F") return "%Y-%m-%d";
    return format;
}

void AppendTwoDigits(std::string& out, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    out += digits;
}

}  // namespace

ClockSeparators ClockSeparatorsFromFormats(std::string_view timeFormat, std::string_view dateFormat) {
    // Each separator keeps its default unless its own format yields one: "%d.%m.%Y" turns the date
    // separator into '.' and leaves the time separator alone.
    ClockSeparators separators;
    if (auto time = SeparatorBetweenFirstConversions(Expand(timeFormat))) separators.time = *time;
    if (auto date = SeparatorBetweenFirstConversions(Expand(dateFormat))) separators.date = *date;
    return separators;
}

ClockSeparators CurrentClockSeparators() {
    const char* timeFormat = nl_langinfo(T_FMT);
    const char* dateFormat = nl_langinfo(D_FMT);
    return ClockSeparatorsFromFormats(timeFormat ? timeFormat : "", dateFormat ? dateFormat : "");
}

std::string FormatWorldTime(const std::tm& when, const ClockSeparators& separators) {
    std::string out;
    out.reserve(16 + separators.time.size() + separators.date.size());
    AppendTwoDigits(out, when.tm_hour);
    out += separators.time;
    AppendTwoDigits(out, when.tm_min);
    out += "\u3000";
    // tm_mon counts from 0, so January is held as 0 and printed as 01.
    AppendTwoDigits(out, when.tm_mon + 1);
    out += separators.date;
    AppendTwoDigits(out, when.tm_mday);
    return out;
}

std::string FormatWorldTime(const std::tm& when) { return FormatWorldTime(when, CurrentClockSeparators()); }

std::string CurrentWorldTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatWorldTime(local);
}
