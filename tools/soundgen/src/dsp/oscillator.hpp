#pragma once

namespace twofloors::soundgen {

// Correction applied around a waveform's jumps so saw and square edges do not alias.
double polyBlep(double phase, double phaseStep);

class Oscillator {
public:
    enum class Shape { Sine, Triangle, Saw, Square };

    Oscillator(Shape shape, double sampleRate, double startPhase = 0.0);

    // One sample at the given frequency, then the phase moves on.
    double next(double frequency);
    void setPulseWidth(double width) { width_ = width; }

private:
    Shape shape_;
    double sampleRate_;
    double phase_;
    double width_ = 0.5;
};

} // namespace twofloors::soundgen
