/*
 * Generates one sample per call from a phase kept in the range 0 to 1, which the frequency then
 * advances. Because only the step depends on frequency, pitch can change on every call without
 * breaking the waveform. Saw and square jumps are rounded off by polyBlep over one step on either
 * side.
 */
#include "dsp/oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace twofloors::soundgen {

// Runs from 0 up to 1 just before the jump, and from -1 back to 0 just after it. At phase 0 a raw
// saw of -1 minus this -1 gives 0, the middle of the jump.
double polyBlep(double phase, double phaseStep)
{
    if (phaseStep <= 0.0) {
        return 0.0;
    }
    if (phase < phaseStep) {
        const double t = phase / phaseStep;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - phaseStep) {
        const double t = (phase - 1.0) / phaseStep;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

Oscillator::Oscillator(Shape shape, double sampleRate, double startPhase)
    : shape_(shape), sampleRate_(sampleRate), phase_(startPhase - std::floor(startPhase))
{
}

double Oscillator::next(double frequency)
{
    // A step below one half keeps the two corrected regions from overlapping and lets a single
    // subtraction wrap the phase.
    const double step = std::clamp(frequency / sampleRate_, 0.0, 0.49);
    const double t = phase_;
    double out = 0.0;
    switch (shape_) {
    case Shape::Sine:
        out = std::sin(2.0 * std::numbers::pi * t);
        break;
    case Shape::Triangle: {
        // Shifted so it starts at zero going up, like the sine.
        const double u = t + 0.25 - std::floor(t + 0.25);
        // Phase 0 gives u = 0.25 and output 0; phase 0.25 gives u = 0.5 and the peak of 1.
        out = 1.0 - 4.0 * std::abs(u - 0.5);
        break;
    }
    case Shape::Saw:
        out = 2.0 * t - 1.0 - polyBlep(t, step);
        break;
    case Shape::Square: {
        // Phase measured from the falling edge, so it is 0 when t equals the width. That edge
        // drops, hence the correction is subtracted where the rising edge adds it.
        const double falling = t + 1.0 - width_ - std::floor(t + 1.0 - width_);
        out = (t < width_ ? 1.0 : -1.0) + polyBlep(t, step) - polyBlep(falling, step);
        break;
    }
    }
    phase_ += step;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    return out;
}

} // namespace twofloors::soundgen
