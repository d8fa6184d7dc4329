#pragma once

#include <string_view>
#include <vector>

namespace twofloors::soundgen {

double midiToHz(double midiNote);

// "C4" is 60, "F#3" 54, "Bb2" 46; throws std::invalid_argument on anything else.
int noteNumber(std::string_view name);

// Space-separated note names, e.g. "F3 A3 C4".
std::vector<int> noteList(std::string_view names);

} // namespace twofloors::soundgen
