#pragma once
// UTF-8 checks for the strings the save files carry.

#include <string>
#include <string_view>

namespace nrbf {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// `text` with every ill-formed sequence replaced by U+FFFD, the way text
/// encoders repair what they cannot encode.
std::string RepairUtf8(std::string_view text);

}  // namespace nrbf
