#pragma once

#include "audio/buffer.hpp"
#include "dsp/envelope.hpp"
#include "dsp/oscillator.hpp"
#include "dsp/rng.hpp"
#include "instruments/note.hpp"

namespace twofloors::soundgen {

// Two-operator FM electric piano with a short metallic tine at the attack.
struct EpianoTone {
    double decaySeconds = 1.4;
    double brightness = 1.0;
    double releaseSeconds = 0.35;
};
Mono epiano(const NoteEvent& note, const EpianoTone& tone = {});

// Plucked string (Karplus-Strong).
struct PluckTone {
    double brightness = 0.6;
    double sustainSeconds = 2.0; // time to fall by 60 dB
    double releaseSeconds = 0.12;
};
Mono pluck(const NoteEvent& note, Rng& rng, const PluckTone& tone = {});

// Detuned band-limited oscillators through a low-pass; pads, strings and drones.
struct PadTone {
    int voices = 3;
    double detuneCents = 9.0;
    Oscillator::Shape shape = Oscillator::Shape::Saw;
    double cutoffHz = 900.0;
    double cutoffTracking = 1.5; // cutoff grows by this many times the note's frequency
    double resonance = 0.7;
    Adsr env{0.6, 1.0, 0.85, 1.2};
    double vibratoHz = 4.8;
    double vibratoCents = 0.0;
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;
};
Mono pad(const NoteEvent& note, Rng& rng, const PadTone& tone = {});

struct BassTone {
    double sawMix = 0.7; // the rest is square
    double cutoffHz = 250.0;
    double envelopeHz = 1600.0;
    double envelopeDecay = 0.12;
    double resonance = 0.9;
    double subLevel = 0.5;
    Adsr env{0.004, 0.25, 0.6, 0.06};
};
Mono bass(const NoteEvent& note, const BassTone& tone = {});

// Square/saw lead with delayed vibrato; with a zero sustain it makes a synth pluck.
struct LeadTone {
    double squareMix = 0.6;
    double cutoffHz = 900.0;
    double cutoffTracking = 2.5;
    double envelopeHz = 2500.0;
    double envelopeDecay = 0.2;
    double resonance = 0.8;
    Adsr env{0.008, 0.3, 0.7, 0.12};
    double vibratoCents = 14.0;
    double vibratoHz = 5.5;
    double vibratoDelay = 0.18;
};
Mono lead(const NoteEvent& note, const LeadTone& tone = {});

// Glockenspiel: the inharmonic partials of a free metal bar.
Mono glock(const NoteEvent& note, double decayScale = 1.0);

// FM bell; a ratio away from whole numbers gives the clangy, inharmonic kind.
struct BellTone {
    double ratio = 3.5;
    double index = 2.0;
    double decaySeconds = 1.2;
};
Mono bell(const NoteEvent& note, const BellTone& tone = {});

} // namespace twofloors::soundgen
