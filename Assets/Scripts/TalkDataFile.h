#pragma once
// Reading a talk resource: its text is a JSON array of line objects with the string members
// "talker", "content" and "needWho"; a missing member keeps the line's default and members
// of other names are ignored.
#include <optional>
#include <string_view>

#include "Assets/Scripts/List_TalkData.h"

/// The lines of a talk resource's text, or nothing when the text is not a JSON array of line
/// objects (a member given as anything but a string or null counts as malformed too, as does
/// a key written twice in one line); `why` then says what is wrong and where ("at /2/talker:
/// must be a string, not number", the line counted from 0).
std::optional<List_TalkData> ReadTalkData(std::string_view text, std::string* why = nullptr);
