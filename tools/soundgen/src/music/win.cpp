/*
 * Renders the bright D major loop: a brassy lead fanfare doubled by glockenspiel, over sparkling
 * arpeggios, bouncy bass, strings and light drums. The bar loop turns each chord entry into its
 * backing parts, then the fanfare is laid across all twelve bars and the mixdown folds the ringing
 * tail into the start. Step patterns decide when the bass and drums sound, and the chord table
 * decides the pitches. The sparkle velocities, strings and drums draw on one shared random
 * generator, so their order matters for a given seed.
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

struct Chord {
    const char* sparkle; // glockenspiel arpeggio tones
    const char* root;
    const char* pad;
};

// D A Bm G | D A G A | Em7 G A A: the last A hands back to D at the top.
constexpr std::array<Chord, 12> kChords = {{
    {"D5 F#5 A5 D6", "D2", "F#4 A4 D5"},
    {"C#5 E5 A5 C#6", "A1", "E4 A4 C#5"},
    {"B4 D5 F#5 B5", "B1", "D4 F#4 B4"},
    {"B4 D5 G5 B5", "G1", "D4 G4 B4"},
    {"D5 F#5 A5 D6", "D2", "F#4 A4 D5"},
    {"C#5 E5 A5 C#6", "A1", "E4 A4 C#5"},
    {"B4 D5 G5 B5", "G1", "D4 G4 B4"},
    {"C#5 E5 A5 C#6", "A1", "E4 A4 C#5"},
    {"B4 D5 E5 G5", "E2", "D4 G4 B4"},
    {"B4 D5 G5 B5", "G1", "D4 G4 B4"},
    {"C#5 E5 A5 C#6", "A1", "E4 A4 C#5"},
    {"C#5 E5 G5 A5", "A1", "E4 G4 C#5"},
}};

// Twelve bars of four beats, 48 in all, matching the track length. The final two-beat rest leaves
// room before the first note returns.
constexpr const char* kFanfare =
    "F#5:1 A5:1 D6:1.5 A5:0.5  C#6:1 E6:1 A5:2  B5:1 D6:1 F#6:1.5 E6:0.5  D6:1 B5:1 G5:2 "
    "A5:0.5 B5:0.5 A5:0.5 F#5:0.5 D5:1 F#5:1  E5:0.5 F#5:0.5 E5:0.5 C#5:0.5 A4:1 C#5:1 "
    "D5:1 G5:1 B5:1 D6:1  C#6:2 E6:2  G6:1 F#6:1 E6:1 D6:1  B5:1 D6:1 G6:2  E6:1 C#6:1 A5:1 C#6:1  E6:2 r:2";

// Bouncy bass: root on the beat and the off-beats around it, octave on beat three.
constexpr const char* kBassSteps = "X..x..x.X..x..x.";
// Semitones to add at each sixteenth, looked up by step number. Only steps that sound in the
// pattern above matter: 8 and 11 are raised, while 0, 3, 6 and 14 stay on the root.
constexpr std::array<int, 16> kBassOctave = {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 12, 0, 0, 0, 0};

} // namespace

Stereo renderWinTheme(double sampleRate, std::uint64_t seed)
{
    Track track(120.0, 12, sampleRate, seed);
    Rng& rng = track.rng();
    LeadTone brass;
    brass.squareMix = 0.2;
    brass.cutoffHz = 700.0;
    brass.cutoffTracking = 2.0;
    brass.envelopeHz = 2200.0;
    brass.envelopeDecay = 0.25;
    brass.env = {0.025, 0.4, 0.75, 0.15};
    brass.vibratoCents = 10.0;
    brass.vibratoHz = 5.0;
    BassTone bassTone;
    bassTone.sawMix = 0.5;
    bassTone.env = {0.003, 0.15, 0.5, 0.05};
    PadTone strings;
    strings.voices = 4;
    strings.detuneCents = 10.0;
    strings.cutoffHz = 1800.0;
    strings.env = {0.15, 1.0, 0.75, 0.6};
    strings.vibratoCents = 5.0;

    for (int bar = 0; bar < 12; ++bar) {
        // There is no modulo here, so the bar count given to the track must not exceed the twelve
        // chords.
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const double start = bar * track.beatsPerBar();

        const auto sparkle = noteList(chord.sparkle);
        for (int step = 0; step < 8; ++step) {
            // The four tones run twice per bar in half-beat steps, switching sides each time.
            const int midi = sparkle[static_cast<std::size_t>(step % 4)];
            const double pan = step % 2 == 0 ? 0.5 : -0.5;
            track.add(glock(track.note(midi, 0.5, 0.4 + rng.range(-0.05, 0.05)), 0.5), start + 0.5 * step, {0.4, pan, 0.3, 0.2});
        }

        const int root = noteNumber(chord.root);
        for (const Hit& hit : parseSteps(kBassSteps, start, 0.25)) {
            // Recovers the step number from the hit's beat, since a hit carries no index. A hit
            // 0.75 beats into the bar gives 3.0 + 0.5, cut to 3; the added half keeps a tiny
            // rounding error from dropping it to the step before.
            const auto step = static_cast<std::size_t>((hit.beat - start) / 0.25 + 0.5);
            // The whole line sits an octave above the table's root, so A1 sounds as A2, and as A3
            // on the raised steps. Accents get velocity 0.9 and normal hits 0.81.
            track.add(bass(track.note(root + 12 + kBassOctave[step], 0.3, 0.6 + 0.3 * hit.velocity), bassTone), hit.beat,
                      {0.7, 0.0, 0.0, 0.0});
        }

        for (int midi : noteList(chord.pad)) {
            // Each side is rendered on its own instead of copying one take, and both take the
            // shared generator, so the two can differ.
            track.add(pad(track.note(midi, 3.9, 0.3), rng, strings), start, {0.45, -0.7, 0.3, 0.0});
            track.add(pad(track.note(midi, 3.9, 0.3), rng, strings), start, {0.45, 0.7, 0.3, 0.0});
        }

        // Hits fall on beats one and three, with a softer one half a beat after three; the claps
        // below answer on two and four.
        for (const Hit& hit : parseSteps("X.......X.x.....", start, 0.25)) {
            track.add(kick(sampleRate, hit.velocity, rng), hit.beat, {0.8, 0.0, 0.0, 0.0});
        }
        for (const Hit& hit : parseSteps("....X.......X...", start, 0.25)) {
            track.add(clap(sampleRate, hit.velocity, rng), hit.beat, {0.6, 0.0, 0.3, 0.0});
        }
        for (const Hit& hit : parseSteps("oxxxoxxxoxxxoxxx", start, 0.25)) {
            track.add(shaker(sampleRate, hit.velocity, rng), hit.beat, {0.5, 0.35, 0.05, 0.0});
        }
    }

    for (const MelodyNote& n : parseMelody(kFanfare)) {
        // The lead plays an octave below the written pitch, and the glockenspiel doubles it as
        // written. Holding 92% of each length separates the lead's notes.
        track.add(lead(track.note(n.midi - 12, n.beats * 0.92, 0.8), brass), n.beat, {0.6, -0.1, 0.3, 0.15});
        track.add(glock(track.note(n.midi, n.beats, 0.45)), n.beat, {0.3, 0.2, 0.35, 0.2});
    }

    MixSettings mix;
    mix.reverb = {0.7, 0.45, 1.0, 0.015};
    mix.reverbReturn = 0.9;
    mix.delay = {track.seconds(0.75), 0.3, 4000.0};
    mix.delayReturn = 0.5;
    mix.tailSeconds = 7.0;
    return track.mixdown(mix);
}

} // namespace twofloors::soundgen
