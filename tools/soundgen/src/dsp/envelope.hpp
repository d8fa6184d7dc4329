#pragma once

namespace twofloors::soundgen {

// Attack and release in seconds; decay is the time constant towards the sustain level.
struct Adsr {
    double attack = 0.01;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;

    // Level at time t of a note held for `gate` seconds; exactly zero from gate + release on.
    double at(double t, double gate) const;
    double length(double gate) const { return gate + release; }
};

// 1 while held, then a smooth fall that lands on zero after `release` seconds.
double releaseGain(double t, double gate, double release);

// A struck sound: short linear attack, exponential decay, and a final fade so the
// last sample of `length` seconds is silent.
double strike(double t, double attack, double decay, double length);

} // namespace twofloors::soundgen
