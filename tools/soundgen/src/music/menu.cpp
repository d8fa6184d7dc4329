/*
 * Renders the calm menu loop: a rolling electric piano over wide pads and a two-note bass, with a
 * bell melody in the first half and a plucked one in the second. The bar loop lays down the
 * accompaniment, passing through the eight-chord table twice, and the two melodies are placed
 * afterwards at their own beats. Everything is added to one track, whose random generator is
 * shared by the velocities, pads, shaker and plucks, so the order of calls is part of what a seed
 * produces.
 */
#include <array>

#include "dsp/pitch.hpp"
#include "instruments/drums.hpp"
#include "instruments/tonal.hpp"
#include "music/music.hpp"
#include "sequencer/score.hpp"
#include "sequencer/track.hpp"

namespace twofloors::soundgen {

namespace {

// Each string is a space-separated list for noteList. The arpeggio must hold five tones and the
// bass two, because both are indexed by position.
struct Chord {
    const char* arpeggio; // five tones, low to high, for the rolling piano
    const char* pad;
    const char* bass;     // root, then the note that walks on
};

// Fmaj7 Dm9 Bbmaj7 C9sus | Fmaj7 Am7 Bbmaj7 C7, played twice.
constexpr std::array<Chord, 8> kChords = {{
    {"F3 C4 E4 A4 C5", "A3 C4 E4", "F2 C3"},
    {"D3 C4 E4 F4 A4", "F3 A3 C4 E4", "D2 A2"},
    {"Bb2 F3 D4 A4 D5", "D4 F4 A4", "Bb1 F2"},
    {"C3 G3 Bb3 D4 F4", "Bb3 D4 F4 G4", "C2 G2"},
    {"F3 C4 E4 A4 C5", "A3 C4 E4", "F2 C3"},
    {"A2 E3 G3 C4 E4", "G3 C4 E4", "A1 E2"},
    {"Bb2 F3 D4 A4 D5", "D4 F4 A4", "Bb1 F2"},
    {"C3 G3 Bb3 E4 G4", "G3 Bb3 C4 E4", "C2 G2"},
}};

// Adds up to 32 beats, the first eight bars. A changed length shifts all the notes after it, so
// each bar should still total four beats.
constexpr const char* kBellMelody =
    "C6:1.5 A5:0.5 G5:1 A5:1  F5:2 E5:1 D5:1  D5:1.5 F5:0.5 A5:2  G5:3 r:1 "
    "C6:1.5 A5:0.5 G5:1 A5:1  E6:2 D6:1 C6:1  D6:1.5 C6:0.5 A5:1 F5:1  G5:2 E5:1 r:1";

constexpr const char* kPluckMelody =
    "A5:0.5 C6:0.5 A5:0.5 G5:0.5 F5:1 C5:1  D5:1 E5:1 F5:1 A5:1  G5:1.5 F5:0.5 D5:1 F5:1  E5:3 r:1 "
    "A5:0.5 C6:0.5 A5:0.5 G5:0.5 F5:1 A5:1  C6:1 E6:1 D6:1 C6:1  Bb5:1.5 A5:0.5 F5:1 D5:1  E5:2 G5:1 r:1";

// Indexes into the five arpeggio tones, one per half beat: up to the top and back down, stopping
// at 1 so that the next bar's 0 carries on the motion.
constexpr std::array<int, 8> kRoll = {0, 1, 2, 3, 4, 3, 2, 1};

} // namespace

Stereo renderMenuTheme(double sampleRate, std::uint64_t seed)
{
    Track track(90.0, 16, sampleRate, seed);
    Rng& rng = track.rng();
    PadTone padTone;
    padTone.cutoffHz = 700.0;
    padTone.cutoffTracking = 1.2;
    padTone.env = {0.9, 1.5, 0.8, 1.6};
    padTone.vibratoCents = 4.0;
    BassTone bassTone;
    bassTone.sawMix = 0.3;
    bassTone.cutoffHz = 180.0;
    bassTone.envelopeHz = 400.0;
    bassTone.env = {0.01, 0.8, 0.7, 0.2};
    bassTone.subLevel = 0.45;
    const EpianoTone pianoTone{1.6, 0.7, 0.4};

    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar % 8)];
        const double start = bar * track.beatsPerBar();

        const auto tones = noteList(chord.arpeggio);
        for (int step = 0; step < 8; ++step) {
            const int midi = tones[static_cast<std::size_t>(kRoll[static_cast<std::size_t>(step)])];
            const double velocity = (step == 0 ? 0.5 : 0.34) + rng.range(-0.04, 0.04);
            // Pitch sets the position, like a keyboard seen from the player's seat: the lowest
            // tone sits at -0.35, and one 19 semitones higher at about 0.2.
            const double pan = -0.35 + 0.7 * (midi - tones.front()) / 24.0;
            track.add(epiano(track.note(midi, 1.5, velocity), pianoTone), start + 0.5 * step, {0.8, pan, 0.35, 0.0});
        }

        // Two takes of each pad chord, hard apart, for width.
        for (int midi : noteList(chord.pad)) {
            track.add(pad(track.note(midi, 4.0, 0.35), rng, padTone), start, {0.7, -0.8, 0.4, 0.0});
            track.add(pad(track.note(midi, 4.0, 0.35), rng, padTone), start, {0.7, 0.8, 0.4, 0.0});
        }

        const auto bassNotes = noteList(chord.bass);
        track.add(bass(track.note(bassNotes[0], 2.8, 0.75), bassTone), start, {0.75, 0.0, 0.08, 0.0});
        // The second note fills the last beat, after the root's 2.8 beats have ended, and leads
        // into the next bar.
        track.add(bass(track.note(bassNotes[1], 0.9, 0.55), bassTone), start + 3.0, {0.75, 0.0, 0.08, 0.0});

        // A soft shaker comes in for the second half.
        if (bar >= 8) {
            // Ghost steps fall on the beats and normal ones between them; halving gives velocities
            // of 0.2 and 0.35.
            for (const Hit& hit : parseSteps("o.x.o.x.o.x.o.x.", start, 0.25)) {
                track.add(shaker(sampleRate, hit.velocity * 0.5, rng), hit.beat, {0.6, 0.3, 0.2, 0.0});
            }
        }
    }

    for (const MelodyNote& n : parseMelody(kBellMelody)) {
        track.add(glock(track.note(n.midi, n.beats, 0.55), 0.9), n.beat, {0.55, 0.15, 0.4, 0.3});
    }
    // Starts at beat 32, where bar 8 begins, and fills the other 32 beats. The pluck plays an
    // octave below the written pitch, while a quieter glockenspiel doubles it as written.
    for (const MelodyNote& n : parseMelody(kPluckMelody, 32.0)) {
        track.add(pluck(track.note(n.midi - 12, n.beats, 0.7), rng, {0.5, 2.5, 0.2}), n.beat, {0.9, -0.1, 0.35, 0.2});
        track.add(glock(track.note(n.midi, n.beats, 0.3), 0.6), n.beat, {0.35, 0.25, 0.4, 0.3});
    }

    MixSettings mix;
    mix.reverb = {0.85, 0.5, 1.0, 0.02};
    mix.reverbReturn = 1.0;
    mix.delay = {track.seconds(0.75), 0.35, 3000.0};
    mix.delayReturn = 0.6;
    mix.tailSeconds = 9.0;
    return track.mixdown(mix);
}

} // namespace twofloors::soundgen
