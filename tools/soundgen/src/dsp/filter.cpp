/*
 * Implements the per-sample filters. Each object carries its state from one call to the next, so a
 * signal must be fed in order and every channel needs its own instance.
 */
#include "dsp/filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace twofloors::soundgen {

Svf::Out Svf::process(double input, double cutoffHz, double q)
{
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 0.45 of it, 19845 Hz at 44.1 kHz.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate_);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate_);
    // Damping is the inverse of q; the floor on q avoids dividing by zero and limits k to 20.
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Trapezoidal integrator update: the new state is twice the output minus the old state.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // The three outputs add up to the input.
    return {v2, k * v1, input - k * v1 - v2};
}

// Everything is divided by a0 so that process needs no division. The three b terms sum to zero,
// which blocks a constant offset completely.
Biquad Biquad::highpass(double sampleRate, double cutoffHz, double q)
{
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

Biquad Biquad::lowpass(double sampleRate, double cutoffHz, double q)
{
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// z1_ must be updated first because it needs the previous z2_.
double Biquad::process(double input)
{
    const double out = b0_ * input + z1_;
    z1_ = b1_ * input - a1_ * out + z2_;
    z2_ = b2_ * input - a2_ * out;
    return out;
}

// Matches an analogue RC decay per sample: 3500 Hz at 44.1 kHz gives about 0.39, the share of the
// remaining distance covered each step.
OnePole::OnePole(double sampleRate, double cutoffHz)
    : coefficient_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate))
{
}

} // namespace twofloors::soundgen
