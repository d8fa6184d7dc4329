/*
 * Renders the slow D minor loop: broken electric-piano chords, strings and bass under a piano
 * melody. Each bar reads one chord entry and places its sounds on the track; the melody is then
 * laid over the whole loop, and the mixdown adds echo and reverb. The velocities and the pads
 * share the track's one random generator, so reordering the calls can change the result for the
 * same seed.
 */
#include <array>

#include "dsp/pitch.hpp"
#include "instruments/tonal.hpp"
#include "music/music.hpp"
#include "sequencer/score.hpp"
#include "sequencer/track.hpp"

namespace twofloors::soundgen {

namespace {

struct Chord {
    const char* broken; // four tones, one per beat
    const char* root;
    const char* strings;
};

// Dm Bb Gm A | Dm Gm Bb A: the A major keeps it unresolved, so it can go round again.
constexpr std::array<Chord, 8> kChords = {{
    {"D3 A3 D4 F4", "D2", "F3 A3 D4"},
    {"Bb2 F3 Bb3 D4", "Bb1", "F3 Bb3 D4"},
    {"G2 D3 G3 Bb3", "G1", "D3 G3 Bb3"},
    {"A2 E3 A3 C#4", "A1", "E3 A3 C#4"},
    {"D3 A3 D4 F4", "D2", "F3 A3 D4"},
    {"G2 D3 G3 Bb3", "G1", "D3 G3 Bb3"},
    {"Bb2 F3 Bb3 D4", "Bb1", "F3 Bb3 D4"},
    {"A2 E3 A3 C#4", "A1", "E3 G3 C#4"},
}};

// A falling line that sighs at the end of each phrase.
constexpr const char* kMelody =
    "A4:1.5 F4:0.5 E4:1 D4:1  F4:2 D4:1 r:1  G4:1.5 Bb4:0.5 A4:1 G4:1  E4:2 C#4:1 r:1 "
    "D5:1.5 C5:0.5 A4:1 F4:1  Bb4:1.5 A4:0.5 G4:1 D4:1  F4:1.5 D4:0.5 Bb3:2  C#4:2 E4:1 r:1";

} // namespace

Stereo renderFailTheme(double sampleRate, std::uint64_t seed)
{
    Track track(66.0, 8, sampleRate, seed);
    Rng& rng = track.rng();
    const EpianoTone softKeys{1.8, 0.5, 0.6};
    const EpianoTone melodyKeys{2.2, 0.8, 0.5};
    PadTone strings;
    strings.voices = 5;
    strings.detuneCents = 8.0;
    strings.cutoffHz = 600.0;
    strings.cutoffTracking = 1.0;
    strings.env = {1.2, 2.0, 0.85, 2.0};
    strings.vibratoCents = 7.0;
    strings.vibratoHz = 4.5;
    BassTone bassTone;
    bassTone.sawMix = 0.2;
    bassTone.cutoffHz = 150.0;
    bassTone.envelopeHz = 300.0;
    bassTone.subLevel = 0.5;
    bassTone.env = {0.02, 1.5, 0.6, 0.8};

    for (int bar = 0; bar < 8; ++bar) {
        // The bar indexes the table directly, without a modulo, so a track longer than eight bars
        // would read past its end.
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const double start = bar * track.beatsPerBar();

        const auto broken = noteList(chord.broken);
        for (int beat = 0; beat < 4; ++beat) {
            const int midi = broken[static_cast<std::size_t>(beat)];
            const double velocity = (beat == 0 ? 0.45 : 0.32) + rng.range(-0.03, 0.03);
            // Pan drifts to the right with the beat: -0.2, -0.07, 0.06, 0.19. Notes are held for
            // 1.8 beats on a one-beat grid, so neighbours overlap.
            track.add(epiano(track.note(midi, 1.8, velocity), softKeys), start + beat, {0.8, -0.2 + 0.13 * beat, 0.45, 0.0});
        }
        for (int midi : noteList(chord.strings)) {
            track.add(pad(track.note(midi, 4.0, 0.3), rng, strings), start, {0.6, -0.75, 0.5, 0.0});
            track.add(pad(track.note(midi, 4.0, 0.3), rng, strings), start, {0.6, 0.75, 0.5, 0.0});
        }
        track.add(bass(track.note(noteNumber(chord.root), 3.6, 0.7), bassTone), start, {0.65, 0.0, 0.1, 0.0});
    }

    // The lengths add up to 32 beats, exactly the loop of eight bars of four. Notes sound an
    // octave above the written pitch.
    for (const MelodyNote& n : parseMelody(kMelody)) {
        track.add(epiano(track.note(n.midi + 12, n.beats, 0.6), melodyKeys), n.beat, {0.75, 0.1, 0.5, 0.25});
    }

    MixSettings mix;
    mix.reverb = {0.9, 0.55, 1.0, 0.025};
    mix.reverbReturn = 1.1;
    // A beat and a half at 66 BPM is about 1.36 seconds, so the echoes keep to the grid if the
    // tempo changes.
    mix.delay = {track.seconds(1.5), 0.3, 2200.0};
    mix.delayReturn = 0.4;
    mix.tailSeconds = 10.0;
    return track.mixdown(mix);
}

} // namespace twofloors::soundgen
