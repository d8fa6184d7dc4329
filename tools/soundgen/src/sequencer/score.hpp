#pragma once

#include <string_view>
#include <vector>

namespace twofloors::soundgen {

struct MelodyNote {
    double beat;  // start, counted from the melody's first beat
    double beats; // length
    int midi;
};

// "C5:1 r:0.5 E5:0.5": note or rest, a colon, then its length in beats.
std::vector<MelodyNote> parseMelody(std::string_view text, double startBeat = 0.0);

struct Hit {
    double beat;
    double velocity;
};

// One character per step: 'X' accent, 'x' normal, 'o' ghost, anything else a rest.
std::vector<Hit> parseSteps(std::string_view pattern, double startBeat, double stepBeats);

} // namespace twofloors::soundgen
