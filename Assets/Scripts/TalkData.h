#pragma once
// One line of a talk, as read from a talk resource.
#include <string>

struct TalkData {
    std::string talker;           ///< a character id ("ro_m", "va_s", ...) or "black" for narration
    std::string content;          ///< the line as shown, without markup handling
    std::string needWho = "ro_m"; ///< played only if this character is in the team when the talk loads
};
