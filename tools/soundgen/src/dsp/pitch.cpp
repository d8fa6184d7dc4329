/*
 * Turns note names into MIDI numbers and those into equal-tempered frequencies, with A4 as note 69
 * at 440 Hz.
 */
#include "dsp/pitch.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace twofloors::soundgen {

double midiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

int noteNumber(std::string_view name)
{
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad note name: " + std::string(name));
    }
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one octave digit must remain. The length test comes first, so "C#" is rejected
    // before a character past its end is read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') {
        throw std::invalid_argument("bad note name: " + std::string(name));
    }
    const int octave = name[pos] - '0';
    // F#3 is 12 * (3 + 1) + 6 = 54. An accidental may cross the octave: Cb4 gives 59.
    return 12 * (octave + 1) + semitone;
}

std::vector<int> noteList(std::string_view names)
{
    std::vector<int> notes;
    std::size_t pos = 0;
    while (pos < names.size()) {
        // With no space left, find returns npos and the minimum turns it into the end of the text.
        // Repeated spaces make empty pieces, which are skipped.
        const std::size_t end = std::min(names.find(' ', pos), names.size());
        if (end > pos) {
            notes.push_back(noteNumber(names.substr(pos, end - pos)));
        }
        pos = end + 1;
    }
    return notes;
}

} // namespace twofloors::soundgen
