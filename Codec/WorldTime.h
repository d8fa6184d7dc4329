#pragma once
// The "HH:mm　MM/dd" stamp a ranking entry keeps of when it was made.

#include <ctime>
#include <string>
#include <string_view>

/// The separators the stamp puts between hour and minute and between month
/// and day.
struct ClockSeparators {
    std::string time = ":";
    std::string date = "/";
};

/// Separators read from strftime-style time and date formats (such as the
/// locale's "%H:%M:%S" and "%m/%d/%y"): the text between the first two
/// conversions when it is a single ASCII punctuation character. Anything else
/// (words like "时", spaces, %r) falls back to ':' and '/', which is also what
/// Chinese locales show.
ClockSeparators ClockSeparatorsFromFormats(std::string_view timeFormat, std::string_view dateFormat);

/// Separators of the current C locale (LC_TIME, via nl_langinfo).
ClockSeparators CurrentClockSeparators();

/// `when` as two-digit 24-hour hour, time separator, two-digit minute, one
/// U+3000 ideographic space, two-digit month, date separator, two-digit day.
/// Result is UTF-8.
std::string FormatWorldTime(const std::tm& when, const ClockSeparators& separators);

/// FormatWorldTime with the current locale's separators.
std::string FormatWorldTime(const std::tm& when);

/// FormatWorldTime of the local clock now.
std::string CurrentWorldTime();
