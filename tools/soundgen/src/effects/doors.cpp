/*
 * Builds the door-opening and door-closing clips by layering short synthesised sounds into one
 * mono buffer. A layer turns its start time in seconds into a frame offset and adds its samples to
 * what is already there, stopping at the buffer's end, so layers may overlap. They draw noise from
 * one shared generator, which makes the call order part of the result: swapping two layers changes
 * the noise both receive.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/envelope.hpp"
#include "dsp/filter.hpp"
#include "effects/effects.hpp"

namespace twofloors::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double seconds(std::size_t n, double sampleRate) { return static_cast<double>(n) / sampleRate; }

// A small metal click: a noise tick ringing through two narrow resonances.
void latch(Mono& out, double sampleRate, double at, double gain, double pitch, Rng& rng)
{
    constexpr double kLength = 0.05;
    const std::size_t start = framesFor(at, sampleRate);
    Svf low(sampleRate);
    Svf high(sampleRate);
    for (std::size_t n = 0; n < framesFor(kLength, sampleRate) && start + n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // The excitation falls with a 1.5 ms time constant, so the filters are struck briefly and
        // then ring by themselves. pitch scales both centres together: 0.8 moves 2300 and 4100 Hz
        // to 1840 and 3280 Hz.
        const double excite = rng.bipolar() * std::exp(-t / 0.0015);
        const double y = low.bandpass(excite, 2300.0 * pitch, 10.0) + 0.6 * high.bandpass(excite, 4100.0 * pitch, 9.0);
        out[start + n] += static_cast<float>(gain * y * strike(t, 0.0003, 0.012, kLength));
    }
}

// Wooden creak: a rasp of stick-slip friction pulses, a little irregular, rising in
// rate as the hinge turns, ringing the panel's resonances.
void creak(Mono& out, double sampleRate, double at, double duration, double gain, Rng& rng)
{
    const std::size_t start = framesFor(at, sampleRate);
    Svf body(sampleRate);
    Svf panel(sampleRate);
    Svf grain(sampleRate);
    double phase = 0.0;
    double rate = 90.0;
    double pulse = 0.0;
    for (std::size_t n = 0; n < framesFor(duration, sampleRate) && start + n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        const double u = t / duration;
        // phase counts cycles, not radians, and crossing 1 fires a pulse. It starts at 0, so the
        // first pulse comes after about 1/90 s.
        phase += rate / sampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            // The target is 90 Hz at the start, 122.5 Hz halfway (u = 0.5) and 220 Hz at the end,
            // then varied by up to 4 percent. It is redrawn only when a pulse fires, so the rate
            // holds within a cycle.
            rate = (90.0 + 130.0 * u * u) * rng.range(0.96, 1.04);
            pulse = rng.range(0.7, 1.0);
        }
        const double excite = pulse;
        pulse *= 0.85;
        const double y = body.bandpass(excite, 620.0, 12.0) + 0.8 * panel.bandpass(excite, 1350.0, 14.0) +
                         0.4 * grain.bandpass(excite, 2700.0, 16.0);
        // The power below 1 widens the swell: at u = 0.1 the sine is 0.31 but env is already 0.49.
        // The sine must not go negative here, since a fractional power of it would be NaN.
        const double env = std::pow(std::sin(std::numbers::pi * u), 0.6);
        out[start + n] += static_cast<float>(gain * env * y);
    }
}

// Air pushed by the moving door: band-passed noise that swells and fades.
void whoosh(Mono& out, double sampleRate, double at, double duration, double fromHz, double toHz, double gain, Rng& rng)
{
    const std::size_t start = framesFor(at, sampleRate);
    Svf filter(sampleRate);
    for (std::size_t n = 0; n < framesFor(duration, sampleRate) && start + n < out.size(); ++n) {
        const double u = seconds(n, sampleRate) / duration;
        const double y = filter.bandpass(rng.bipolar(), fromHz + (toHz - fromHz) * u, 0.7);
        out[start + n] += static_cast<float>(gain * std::sin(std::numbers::pi * u) * y);
    }
}

} // namespace

Mono makeOpenDoor(double sampleRate, Rng& rng)
{
    Mono out(framesFor(0.75, sampleRate));
    latch(out, sampleRate, 0.0, 0.9, 1.0, rng);
    latch(out, sampleRate, 0.045, 0.7, 0.8, rng);
    creak(out, sampleRate, 0.09, 0.55, 1.0, rng);
    whoosh(out, sampleRate, 0.1, 0.55, 300.0, 700.0, 0.1, rng);
    return out;
}

Mono makeCloseDoor(double sampleRate, Rng& rng)
{
    constexpr double kThudAt = 0.13;
    Mono out(framesFor(0.6, sampleRate));
    whoosh(out, sampleRate, 0.0, 0.15, 300.0, 1200.0, 0.4, rng);
    // The door meeting its frame: a low body thump and a wooden knock.
    const std::size_t start = framesFor(kThudAt, sampleRate);
    Svf knock(sampleRate);
    Svf dull(sampleRate);
    // The thud has no length limit of its own and runs to the end of the clip, 0.47 s after it
    // starts.
    for (std::size_t n = 0; start + n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        const double body = (std::sin(kTwoPi * 95.0 * t) + 0.6 * std::sin(kTwoPi * 150.0 * t)) * strike(t, 0.002, 0.07, 0.45);
        const double noise = rng.bipolar() * std::exp(-t / 0.02);
        const double wood = knock.bandpass(noise, 260.0, 4.0) + 0.5 * knock.bandpass(noise, 620.0, 5.0);
        const double thud = dull.lowpass(noise, 700.0, 0.7);
        out[start + n] += static_cast<float>(0.8 * body + 0.9 * wood + 0.5 * thud);
    }
    // The latch catches 20 ms after the impact, at 0.15 s, just as the whoosh ends.
    latch(out, sampleRate, kThudAt + 0.02, 0.6, 1.1, rng);
    return out;
}

} // namespace twofloors::soundgen
