#pragma once
// Rich-text tags of text widgets: <b>...</b> and <color=#rrggbb>, <color=#rrggbbaa> or
// <color=name>...</color>, nested freely. A tag without its partner, a closing tag that does
// not close the innermost open tag, an unknown tag or a bad colour is shown as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Math.h"

namespace tf {

/// A stretch of text with one style.
struct TextRun {
    std::string text;            ///< UTF-8, tags removed
    bool bold = false;
    std::optional<Color> color;  ///< none: the widget's own colour
    bool operator==(const TextRun&) const = default;
};

/// The runs of `source`; adjacent runs differ in style. Empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view source);
/// A colour value of a <color=...> tag: "#rrggbb", "#rrggbbaa" or a name (red, blue, ...).
std::optional<Color> ParseTagColor(std::string_view value);

}  // namespace tf
