#pragma once

namespace twofloors::soundgen {

// State-variable filter (trapezoidal form): stays stable while the cutoff moves
// every sample, which the sweeps and envelopes here rely on.
class Svf {
public:
    struct Out {
        double low;
        double band; // scaled to unity gain at the cutoff
        double high;
    };

    explicit Svf(double sampleRate) : sampleRate_(sampleRate) {}

    Out process(double input, double cutoffHz, double q);
    double lowpass(double input, double cutoffHz, double q) { return process(input, cutoffHz, q).low; }
    double bandpass(double input, double cutoffHz, double q) { return process(input, cutoffHz, q).band; }
    double highpass(double input, double cutoffHz, double q) { return process(input, cutoffHz, q).high; }

private:
    double sampleRate_;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// Fixed-coefficient biquad for bus work (rumble removal).
class Biquad {
public:
    static Biquad highpass(double sampleRate, double cutoffHz, double q);
    static Biquad lowpass(double sampleRate, double cutoffHz, double q);

    double process(double input);

private:
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0;
    double z2_ = 0.0;
};

// One-pole smoother, used for damping inside feedback loops.
class OnePole {
public:
    OnePole(double sampleRate, double cutoffHz);
    double process(double input) { return state_ += coefficient_ * (input - state_); }

private:
    double coefficient_;
    double state_ = 0.0;
};

} // namespace twofloors::soundgen
