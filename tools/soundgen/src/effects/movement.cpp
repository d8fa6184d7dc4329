#include <cmath>
#include <numbers>

#include "dsp/envelope.hpp"
#include "dsp/filter.hpp"
#include "dsp/pitch.hpp"
#include "effects/effects.hpp"
#include "instruments/tonal.hpp"

namespace twofloors::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One footstep: a dull heel thump, then the softer scuff of the toe.
void footstep(Mono& out, double sampleRate, double at, double gain, double pitch, Rng& rng)
{
    constexpr double kLength = 0.16;
    const std::size_t start = framesFor(at, sampleRate);
    Svf heel(sampleRate);
    Svf toe(sampleRate);
    for (std::size_t n = 0; n < framesFor(kLength, sampleRate); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double noise = rng.bipolar();
        const double thump = heel.lowpass(noise, 380.0 * pitch, 1.1) * 2.0 + 0.5 * std::sin(kTwoPi * 85.0 * pitch * t);
        const double heelEnv = strike(t, 0.002, 0.03, kLength);
        const double toeEnv = strike(t - 0.045, 0.003, 0.018, kLength - 0.045);
        const double scuff = toe.bandpass(noise, 1800.0 * pitch, 1.0);
        if (start + n >= out.size()) {
            out.resize(start + n + 1, 0.0f);
        }
        out[start + n] += static_cast<float>(gain * (thump * heelEnv + 0.25 * scuff * toeEnv));
    }
}

} // namespace

Mono makeElevator(double sampleRate, Rng& rng)
{
    constexpr double kLength = 1.45;
    constexpr double kSweep = 1.05;
    Mono out(framesFor(kLength, sampleRate));
    Svf air(sampleRate);
    Svf body(sampleRate);
    double phase = 0.0;
    for (std::size_t n = 0; n < framesFor(kSweep, sampleRate); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double u = t / kSweep;
        const double swell = std::pow(std::sin(std::numbers::pi * u), 1.5);
        // The band rises and falls like passing through the shaft.
        const double cutoff = 350.0 * std::pow(2.0, 3.2 * std::sin(std::numbers::pi * u));
        const double noise = rng.bipolar();
        const double whoosh = air.bandpass(noise, cutoff, 2.5) + 0.5 * body.lowpass(noise, 250.0, 0.7);
        // A shimmer gliding up an octave, the "portal" part of the move.
        const double glide = 330.0 * std::pow(2.0, u) * (1.0 + 0.004 * std::sin(kTwoPi * 6.0 * t));
        phase += kTwoPi * glide / sampleRate;
        const double shimmer = std::sin(phase) + 0.5 * std::sin(1.5 * phase);
        out[n] += static_cast<float>(swell * (0.8 * whoosh + 0.18 * std::pow(swell, 2.0) * shimmer));
    }
    // Arrival: one soft chime.
    const Mono chime = glock({midiToHz(noteNumber("E6")), 0.3, 0.5, sampleRate}, 0.12);
    mixInto(out, chime, framesFor(0.78, sampleRate), 0.8);
    out.resize(framesFor(kLength, sampleRate));
    return out;
}

Mono makeFly(double sampleRate, Rng& rng)
{
    // Lasts as long as the head's flight into the bar (0.8 s), landing on its chime.
    constexpr double kLength = 1.2;
    constexpr double kSwish = 0.78;
    Mono out(framesFor(kLength, sampleRate));
    Svf air(sampleRate);
    for (std::size_t n = 0; n < framesFor(kSwish, sampleRate); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double u = t / kSwish;
        // Quick to swell, thinning as it rises away: a light thing thrown upwards.
        const double swell = std::sin(std::numbers::pi * std::pow(u, 0.7));
        const double cutoff = 700.0 * std::pow(2.0, 2.2 * u);
        out[n] += static_cast<float>(0.5 * swell * swell * air.bandpass(rng.bipolar(), cutoff, 3.0));
    }
    // Landing in its place: two quick notes rising, lighter than the time bonus's bell.
    const Mono low = glock({midiToHz(noteNumber("G5")), 0.18, 0.6, sampleRate}, 0.1);
    const Mono high = glock({midiToHz(noteNumber("D6")), 0.3, 0.7, sampleRate}, 0.1);
    mixInto(out, low, framesFor(0.74, sampleRate), 0.55);
    mixInto(out, high, framesFor(0.8, sampleRate), 0.75);
    out.resize(framesFor(kLength, sampleRate));
    return out;
}

Mono makeWalk(double sampleRate, Rng& rng)
{
    constexpr double kLoop = 0.8;
    Mono out(framesFor(kLoop, sampleRate));
    footstep(out, sampleRate, 0.02, 1.0, 1.0, rng);
    footstep(out, sampleRate, 0.42, 0.9, 0.93, rng);
    // The second step's tail rolls over into the first: the file is one seamless cycle.
    wrapInto(out, framesFor(kLoop, sampleRate));
    return out;
}

} // namespace twofloors::soundgen
