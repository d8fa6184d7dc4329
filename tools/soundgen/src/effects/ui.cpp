/*
 * Synthesises the interface sounds: pitched notes placed in short clips, with no random draws, so
 * the same sample rate gives the same samples. The confirm and refuse clips size a buffer first
 * and let a helper add each note at its start time. The bell sums sine partials over the whole
 * clip, the hint mixes finished notes from the glock instrument, and the typing blip is a single
 * chirp.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dsp/envelope.hpp"
#include "dsp/filter.hpp"
#include "dsp/oscillator.hpp"
#include "dsp/pitch.hpp"
#include "effects/effects.hpp"
#include "instruments/tonal.hpp"

namespace twofloors::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Sine with two quicker-fading harmonics: a clean chime that reads well on phone speakers.
void chime(Mono& out, double sampleRate, double at, double frequency, double gain, double decay)
{
    const std::size_t start = framesFor(at, sampleRate);
    const double length = decay * 6.0;
    // The inner min keeps the unsigned subtraction from wrapping when a note starts past the end:
    // with 100 frames and start 120 it gives 100 - 100 = 0, so nothing is written.
    const std::size_t frames = std::min(out.size() - std::min(out.size(), start), framesFor(length, sampleRate));
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double w = kTwoPi * frequency * t;
        // The harmonics carry their own decays on top of the shared envelope, so the tone gets
        // purer as it fades.
        const double y = std::sin(w) + 0.35 * std::exp(-t / (0.5 * decay)) * std::sin(2.0 * w) +
                         0.12 * std::exp(-t / (0.3 * decay)) * std::sin(3.0 * w);
        out[start + n] += static_cast<float>(gain * strike(t, 0.002, decay, length) * y);
    }
}

// Soft band-limited square with a slight droop in pitch.
void buzz(Mono& out, double sampleRate, double at, double frequency, double duration, double gain)
{
    const std::size_t start = framesFor(at, sampleRate);
    Oscillator square(Oscillator::Shape::Square, sampleRate);
    Svf filter(sampleRate);
    const Adsr env{0.004, 0.08, 0.7, 0.03};
    // The envelope's length, not the bare duration, sets how many frames are rendered.
    const std::size_t frames = framesFor(env.length(duration), sampleRate);
    for (std::size_t n = 0; n < frames && start + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // The pitch is down 5 percent when t reaches duration: a 200 Hz note ends its hold at 190
        // Hz.
        const double freq = frequency * (1.0 - 0.05 * t / duration);
        const double y = filter.lowpass(square.next(freq), 1300.0, 0.8);
        out[start + n] += static_cast<float>(gain * env.at(t, duration) * y);
    }
}

} // namespace

Mono makeYes(double sampleRate, Rng&)
{
    Mono out(framesFor(0.42, sampleRate));
    chime(out, sampleRate, 0.0, midiToHz(noteNumber("C6")), 0.6, 0.07);
    // This note would last 6 * 0.11 = 0.66 s, so the clamp in chime ends it with the 0.42 s clip.
    chime(out, sampleRate, 0.075, midiToHz(noteNumber("G6")), 0.75, 0.11);
    return out;
}

Mono makeNo(double sampleRate, Rng&)
{
    Mono out(framesFor(0.36, sampleRate));
    buzz(out, sampleRate, 0.0, midiToHz(noteNumber("D4")), 0.1, 0.7);
    buzz(out, sampleRate, 0.13, midiToHz(noteNumber("A3")), 0.17, 0.7);
    return out;
}

Mono makeDing(double sampleRate, Rng&)
{
    // A small bell: slightly stretched partials, the upper ones dying first.
    static constexpr std::array<double, 5> kRatios = {1.0, 2.0, 3.01, 4.17, 5.43};
    static constexpr std::array<double, 5> kLevels = {1.0, 0.5, 0.25, 0.15, 0.08};
    static constexpr std::array<double, 5> kDecays = {0.45, 0.3, 0.18, 0.1, 0.06};
    constexpr double kLength = 1.0;
    const double base = midiToHz(noteNumber("A6"));
    Mono out(framesFor(kLength, sampleRate));
    for (std::size_t p = 0; p < kRatios.size(); ++p) {
        // Partials too close to half the sample rate are dropped because they could alias. With A6
        // at 1760 Hz, a 16 kHz rate sets the limit at 7200 Hz, which keeps the first three and
        // skips 7339 and 9557 Hz; at 44.1 kHz all five stay.
        if (base * kRatios[p] > 0.45 * sampleRate) {
            continue;
        }
        for (std::size_t n = 0; n < out.size(); ++n) {
            const double t = static_cast<double>(n) / sampleRate;
            out[n] += static_cast<float>(kLevels[p] * strike(t, 0.0015, kDecays[p], kLength) *
                                         std::sin(kTwoPi * base * kRatios[p] * t));
        }
    }
    return out;
}

Mono makeHint(double sampleRate, Rng&)
{
    Mono dry;
    const auto notes = noteList("G5 C6 E6 G6");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Mono note = glock({midiToHz(notes[i]), 0.2, 0.8, sampleRate}, 0.12);
        // dry starts empty and relies on mixInto to extend it. Notes enter at 0, 55, 110 and 165
        // ms.
        mixInto(dry, note, framesFor(0.055 * static_cast<double>(i), sampleRate), 0.9);
    }
    // One soft echo gives it a little air without a reverb.
    Mono out = dry;
    // Mixing from dry, not from out, keeps this to a single repeat. The first note's echo arrives
    // at 160 ms, just ahead of the fourth note.
    mixInto(out, dry, framesFor(0.16, sampleRate), 0.3);
    return out;
}

Mono makeText(double sampleRate, Rng&)
{
    constexpr double kLength = 0.05;
    Mono out(framesFor(kLength, sampleRate));
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // A quick downward chirp reads as a "blip" rather than a beep.
        phase += kTwoPi * (1150.0 + 150.0 * std::exp(-t / 0.01)) / sampleRate;
        // The overtone uses twice the same running phase, so it stays locked an octave above the
        // chirp as the pitch slides.
        const double y = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        out[n] = static_cast<float>(strike(t, 0.0015, 0.014, kLength) * y);
    }
    return out;
}

} // namespace twofloors::soundgen
