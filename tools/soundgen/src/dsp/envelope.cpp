/*
 * Computes note levels directly from time, with no state carried between samples, so times can be
 * queried in any order.
 */
#include "dsp/envelope.hpp"

#include <algorithm>
#include <cmath>

namespace twofloors::soundgen {

namespace {

double heldLevel(const Adsr& env, double t)
{
    // With a zero attack this branch is never taken for t of zero or more, so the division is not
    // reached.
    if (t < env.attack) {
        return t / env.attack;
    }
    const double sinceAttack = t - env.attack;
    return env.sustain + (1.0 - env.sustain) * std::exp(-sinceAttack / std::max(env.decay, 1e-6));
}

} // namespace

double Adsr::at(double t, double gate) const
{
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return heldLevel(*this, t);
    }
    // The release starts from the level reached at the gate, not from the sustain level. A 0.01 s
    // attack released at 0.005 s falls from 0.5 without a jump.
    return heldLevel(*this, gate) * releaseGain(t, gate, release);
}

double releaseGain(double t, double gate, double release)
{
    if (t < gate) {
        return 1.0;
    }
    if (release <= 0.0) {
        return 0.0;
    }
    const double u = (t - gate) / release;
    if (u >= 1.0) {
        return 0.0;
    }
    // Squared, so the slope also reaches zero at the end; halfway through the level is 0.25.
    return (1.0 - u) * (1.0 - u);
}

double strike(double t, double attack, double decay, double length)
{
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    // The last 15 percent ramps down linearly: for a 1 s length the fade begins at 0.85 s and is
    // at 0.5 by 0.925 s.
    const double fadeStart = 0.85 * length;
    const double fade = t < fadeStart ? 1.0 : (length - t) / (length - fadeStart);
    return rise * std::exp(-t / decay) * fade;
}

} // namespace twofloors::soundgen
