/*
 * Turns compact text into timed events: melodies into pitched notes with lengths, drum patterns
 * into hits with velocities. Both parsers report positions in beats with the given start already
 * added, so callers can place the results directly on a track.
 */
#include "sequencer/score.hpp"

#include <stdexcept>
#include <string>

#include "dsp/pitch.hpp"

namespace twofloors::soundgen {

// Walks the tokens while a running beat adds up their lengths. A token without a colon throws, and
// so does a length std::stod can't read.
std::vector<MelodyNote> parseMelody(std::string_view text, double startBeat)
{
    std::vector<MelodyNote> notes;
    double beat = startBeat;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view token = text.substr(pos, end - pos);
        pos = end + 1;
        // Double spaces, used between bars, give empty tokens.
        if (token.empty()) {
            continue;
        }
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            throw std::invalid_argument("melody token without length: " + std::string(token));
        }
        const double beats = std::stod(std::string(token.substr(colon + 1)));
        const std::string_view pitch = token.substr(0, colon);
        if (pitch != "r") {
            notes.push_back({beat, beats, noteNumber(pitch)});
        }
        // Rests advance the time too, though they add no note.
        beat += beats;
    }
    return notes;
}

std::vector<Hit> parseSteps(std::string_view pattern, double startBeat, double stepBeats)
{
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        double velocity = 0.0;
        switch (pattern[i]) {
        case 'X': velocity = 1.0; break;
        case 'x': velocity = 0.7; break;
        case 'o': velocity = 0.4; break;
        default: break;
        }
        // Zero marks a rest; its step still takes up time because the beat comes from the index.
        if (velocity > 0.0) {
            hits.push_back({startBeat + static_cast<double>(i) * stepBeats, velocity});
        }
    }
    return hits;
}

} // namespace twofloors::soundgen
