/*
 * Renders the fast A minor loop heard as driving sixteenths, octave bass, drums and a ticking
 * clock. The bar loop builds this backing from a chord table and step patterns; strings join at
 * bar 8, and the lead melody enters at the same point, so the second half is fuller than the
 * first. Rhythm parts are placed in beats on a quarter-beat grid, and a pattern of 16 characters
 * fills one bar. The track's random generator is shared by the arpeggio velocities, drums and
 * strings, so moving a call can alter the sounds after it.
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
    const char* arpeggio;
    const char* root;
    const char* strings;
};

// Am F C G | Am F G E, four times; the E major bar pulls back into the loop's start.
constexpr std::array<Chord, 8> kChords = {{
    {"A3 C4 E4 A4", "A1", "C4 E4 A4"},
    {"F3 A3 C4 F4", "F1", "C4 F4 A4"},
    {"G3 C4 E4 G4", "C2", "C4 E4 G4"},
    {"G3 B3 D4 G4", "G1", "B3 D4 G4"},
    {"A3 C4 E4 A4", "A1", "C4 E4 A4"},
    {"F3 A3 C4 F4", "F1", "C4 F4 A4"},
    {"G3 B3 D4 G4", "G1", "B3 D4 G4"},
    {"G#3 B3 E4 G#4", "E2", "B3 E4 G#4"},
}};

// Eight bars of four beats, 32 in all; the closing half-beat rest completes the last bar and
// leaves a breath before the loop restarts.
constexpr const char* kLead =
    "A5:0.75 C6:0.75 E6:0.5 D6:1 C6:1  A5:0.75 C6:0.75 F6:0.5 E6:1 C6:1 "
    "G5:0.75 C6:0.75 E6:0.5 D6:0.5 C6:0.5 B5:1  B5:0.75 D6:0.75 G6:0.5 F6:1 D6:1 "
    "A5:0.75 C6:0.75 E6:0.5 A6:1 G6:1  F6:0.75 E6:0.75 C6:0.5 A5:1 C6:1 "
    "B5:0.75 D6:0.75 G6:0.5 F6:0.5 E6:0.5 D6:1  G#5:1 B5:1 E6:1.5 r:0.5";

// One index per sixteenth into the chord's four arpeggio tones, so values must stay between 0 and
// 3.
constexpr std::array<int, 16> kArpeggio = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};

} // namespace

Stereo renderPlayTheme(double sampleRate, std::uint64_t seed)
{
    Track track(140.0, 16, sampleRate, seed);
    Rng& rng = track.rng();
    LeadTone synthPluck;
    synthPluck.squareMix = 0.5;
    synthPluck.cutoffHz = 500.0;
    synthPluck.cutoffTracking = 1.5;
    synthPluck.envelopeHz = 3000.0;
    synthPluck.envelopeDecay = 0.06;
    // With the sustain at 0.0 a note dies away within its decay, which turns the lead instrument
    // into a short pluck.
    synthPluck.env = {0.002, 0.12, 0.0, 0.05};
    synthPluck.vibratoCents = 0.0;
    BassTone bassTone;
    bassTone.env = {0.003, 0.2, 0.55, 0.04};
    bassTone.envelopeHz = 1400.0;
    LeadTone leadTone;
    leadTone.cutoffHz = 1200.0;
    leadTone.cutoffTracking = 1.2;
    leadTone.envelopeHz = 1500.0;
    PadTone strings;
    strings.voices = 5;
    strings.detuneCents = 12.0;
    strings.cutoffHz = 1400.0;
    strings.env = {0.25, 1.0, 0.8, 0.5};
    strings.vibratoCents = 6.0;

    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar % 8)];
        const double start = bar * track.beatsPerBar();
        // True in bars 7 and 15 counted from zero, the last bar of each pass through the chords,
        // where the snare gets its fill.
        const bool fill = bar % 8 == 7;

        const auto tones = noteList(chord.arpeggio);
        for (int step = 0; step < 16; ++step) {
            const int midi = tones[static_cast<std::size_t>(kArpeggio[static_cast<std::size_t>(step)])];
            const double velocity = (step % 4 == 0 ? 0.75 : 0.5) + rng.range(-0.05, 0.05);
            const double pan = step % 2 == 0 ? -0.4 : 0.4;
            // Notes alternate between left and right and send 0.35 of their level to the delay, so
            // the echoes thicken the pattern. The bass and kick below send nothing and stay dry.
            track.add(lead(track.note(midi, 0.2, velocity), synthPluck), start + 0.25 * step, {0.45, pan, 0.15, 0.35});
        }

        // Octave-jumping eighths: the engine of the track.
        const int root = noteNumber(chord.root);
        for (int step = 0; step < 8; ++step) {
            // For A1 the line runs A1, A2, A1, A2, with the louder root on the beat. Each note
            // lasts 0.4 of its 0.5-beat slot, which leaves a gap between them.
            const int midi = root + (step % 2 == 1 ? 12 : 0);
            const double velocity = step % 2 == 0 ? 0.9 : 0.7;
            track.add(bass(track.note(midi, 0.4, velocity), bassTone), start + 0.5 * step, {0.75, 0.0, 0.0, 0.0});
        }

        for (const Hit& hit : parseSteps("X...X...X...X...", start, 0.25)) {
            track.add(kick(sampleRate, hit.velocity, rng), hit.beat, {0.75, 0.0, 0.0, 0.0});
        }
        // The plain pattern hits beats two and four. The fill keeps both and adds the last three
        // sixteenths, at 3.25, 3.5 and 3.75 beats into the bar.
        for (const Hit& hit : parseSteps(fill ? "....X.......XoxX" : "....X.......X...", start, 0.25)) {
            track.add(snare(sampleRate, hit.velocity, rng), hit.beat, {0.55, 0.05, 0.2, 0.0});
        }
        for (const Hit& hit : parseSteps("xoxoxoxoxoxoxox.", start, 0.25)) {
            track.add(hat(sampleRate, hit.velocity, false, rng), hit.beat, {0.4, 0.25, 0.0, 0.0});
        }
        // In every second bar this extra hit falls at beat 3.5, together with step 14 of the
        // pattern above; step 15 is a rest there.
        if (bar % 2 == 1) {
            track.add(hat(sampleRate, 0.6, true, rng), start + 3.5, {0.35, 0.25, 0.1, 0.0});
        }
        // The countdown: a tick-tock on every beat.
        for (int beat = 0; beat < 4; ++beat) {
            track.add(tick(sampleRate, 0.7, beat % 2 == 0 ? 2100.0 : 1600.0, rng), start + beat, {0.35, -0.3, 0.1, 0.0});
        }

        // Bar 8 begins at beat 32, the start beat given to the lead melody below; move the two
        // together.
        if (bar >= 8) {
            for (int midi : noteList(chord.strings)) {
                track.add(pad(track.note(midi, 3.8, 0.3), rng, strings), start, {0.5, -0.6, 0.35, 0.0});
                track.add(pad(track.note(midi, 3.8, 0.3), rng, strings), start, {0.5, 0.6, 0.35, 0.0});
            }
        }
    }

    for (const MelodyNote& n : parseMelody(kLead, 32.0)) {
        // Plays an octave below the written pitch and holds each note for 90% of its length, so
        // repeated notes stay separate.
        track.add(lead(track.note(n.midi - 12, n.beats * 0.9, 0.75), leadTone), n.beat, {0.55, 0.0, 0.25, 0.25});
    }

    MixSettings mix;
    mix.reverb = {0.6, 0.6, 1.0, 0.01};
    mix.reverbReturn = 0.8;
    // Three quarters of a beat is three sixteenths, about 0.32 seconds at 140 BPM, so echoes land
    // on the grid but off the beat.
    mix.delay = {track.seconds(0.75), 0.3, 2500.0};
    mix.delayReturn = 0.5;
    mix.tailSeconds = 6.0;
    return track.mixdown(mix);
}

} // namespace twofloors::soundgen
