/*
 * Synthesises the hurt sound in a single pass, summing three layers per frame: a sine thud with
 * falling pitch, a low-passed saw gliding down, and a short burst of filtered noise. The filters,
 * the saw and the thud phase carry state from frame to frame, so frames must be computed in order.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/envelope.hpp"
#include "dsp/filter.hpp"
#include "dsp/oscillator.hpp"
#include "effects/effects.hpp"

namespace twofloors::soundgen {

Mono makeHurt(double sampleRate, Rng& rng)
{
    constexpr double kLength = 0.42;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    Mono out(framesFor(kLength, sampleRate));
    Oscillator saw(Oscillator::Shape::Saw, sampleRate);
    Svf buzzFilter(sampleRate);
    Svf crunchFilter(sampleRate);
    double thudPhase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // The blow itself, a falling "oof", and the crunch of the hit.
        thudPhase += kTwoPi * (70.0 + 110.0 * std::exp(-t / 0.05)) / sampleRate;
        const double thud = std::sin(thudPhase) * strike(t, 0.002, 0.1, kLength);
        // The glide runs from 340 Hz to 140 Hz over 0.3 s, passing 240 Hz at 0.15 s. The min holds
        // it there, so the pitch stops falling for the last 0.12 s.
        const double buzzFreq = 340.0 - 200.0 * std::min(1.0, t / 0.3);
        const double groan = buzzFilter.lowpass(saw.next(buzzFreq), 1700.0, 1.0) * strike(t, 0.004, 0.1, kLength);
        const double crunch = crunchFilter.bandpass(rng.bipolar(), 1800.0, 0.9) * strike(t, 0.001, 0.025, kLength);
        out[n] = static_cast<float>(0.8 * thud + 0.55 * groan + 0.7 * crunch);
    }
    return out;
}

} // namespace twofloors::soundgen
