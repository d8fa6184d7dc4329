#include <utility>

#include "dsp/pitch.hpp"
#include "instruments/drums.hpp"
#include "instruments/tonal.hpp"
#include "music/music.hpp"
#include "sequencer/track.hpp"

namespace twofloors::soundgen {

// Sits under the intro narration: no melody to compete with the voice, just a low
// drone, a heartbeat, a clock and a high cluster that tightens.
Stereo renderBlackstartTheme(double sampleRate, std::uint64_t seed)
{
    Track track(60.0, 8, sampleRate, seed);
    Rng& rng = track.rng();
    PadTone drone;
    drone.voices = 4;
    drone.detuneCents = 6.0;
    drone.cutoffHz = 350.0;
    drone.cutoffTracking = 1.5;
    drone.resonance = 1.4;
    drone.env = {3.0, 4.0, 0.9, 3.0};
    PadTone cluster;
    cluster.voices = 5;
    cluster.detuneCents = 14.0;
    cluster.cutoffHz = 1500.0;
    cluster.env = {5.0, 4.0, 0.9, 4.0};
    cluster.tremoloHz = 6.0;
    cluster.tremoloDepth = 0.6;
    cluster.vibratoCents = 8.0;
    const EpianoTone lowKeys{3.0, 0.9, 1.0};

    // Two long swells. The second dies away just before the loop ends, so every time
    // round the boom lands on a breath of near silence.
    for (double beat : {0.0, 14.0}) {
        for (int midi : noteList("C2 G2 C3 G3")) {
            track.add(pad(track.note(midi, 14.0, 0.7), rng, drone), beat, {0.9, -0.5, 0.15, 0.0});
            track.add(pad(track.note(midi, 14.0, 0.7), rng, drone), beat, {0.9, 0.5, 0.15, 0.0});
        }
    }

    for (int bar = 0; bar < 8; ++bar) {
        const double start = bar * track.beatsPerBar();
        const double urgency = bar < 4 ? 0.75 : 0.95;
        for (int beat = 0; beat < 4; ++beat) {
            track.add(thump(sampleRate, urgency, 55.0), start + beat, {0.9, 0.0, 0.15, 0.0});
            track.add(thump(sampleRate, 0.6 * urgency, 52.0), start + beat + 0.3, {0.9, 0.0, 0.15, 0.0});
            track.add(tick(sampleRate, 0.55, beat % 2 == 0 ? 1900.0 : 1450.0, rng), start + beat + 0.5,
                      {0.45, 0.4, 0.35, 0.0});
        }
    }

    // Semitone clusters that swell, first E-F then a step darker.
    for (const auto& [beat, notes] : {std::pair{0.0, "E5 F5"}, std::pair{16.0, "Eb5 E5 Bb5"}}) {
        for (int midi : noteList(notes)) {
            track.add(pad(track.note(midi, 10.0, 0.25), rng, cluster), beat, {0.5, -0.6, 0.6, 0.0});
            track.add(pad(track.note(midi, 10.0, 0.25), rng, cluster), beat + 0.5, {0.5, 0.6, 0.6, 0.0});
        }
    }

    track.add(boom(sampleRate, 0.9, rng), 0.0, {0.8, 0.0, 0.4, 0.0});
    track.add(boom(sampleRate, 0.7, rng), 16.0, {0.8, 0.0, 0.4, 0.0});
    // A clang in the dark halfway through each half.
    for (double beat : {10.5, 26.5}) {
        track.add(bell(track.note(noteNumber("F#4"), 1.0, 0.5), {1.41, 3.0, 2.0}), beat, {0.35, 0.5, 0.7, 0.3});
    }
    // Slow low notes, a semitone apart, that never settle.
    for (const auto& [beat, name] : {std::pair{6.0, "G3"}, std::pair{14.0, "Ab3"}, std::pair{22.0, "G3"}, std::pair{28.0, "F#3"}}) {
        track.add(epiano(track.note(noteNumber(name), 2.0, 0.55), lowKeys), beat, {0.8, -0.2, 0.6, 0.2});
        track.add(epiano(track.note(noteNumber(name) - 12, 2.0, 0.45), lowKeys), beat, {0.8, -0.2, 0.6, 0.0});
    }

    MixSettings mix;
    mix.reverb = {0.92, 0.6, 1.0, 0.03};
    mix.reverbReturn = 1.2;
    mix.delay = {track.seconds(0.75), 0.45, 1800.0};
    mix.delayReturn = 0.5;
    mix.tailSeconds = 12.0;
    return track.mixdown(mix);
}

} // namespace twofloors::soundgen
