#pragma once

#include "audio/buffer.hpp"
#include "dsp/rng.hpp"

namespace twofloors::soundgen {

// Each returns one hit; velocity is 0..1.
Mono kick(double sampleRate, double velocity, Rng& rng);
Mono snare(double sampleRate, double velocity, Rng& rng);
Mono hat(double sampleRate, double velocity, bool open, Rng& rng);
Mono clap(double sampleRate, double velocity, Rng& rng);
Mono shaker(double sampleRate, double velocity, Rng& rng);
// Wooden clock tick; a lower pitch gives the "tock".
Mono tick(double sampleRate, double velocity, double pitchHz, Rng& rng);
// Soft low thump, used for heartbeats.
Mono thump(double sampleRate, double velocity, double pitchHz);
// Deep cinematic hit with a long rumble.
Mono boom(double sampleRate, double velocity, Rng& rng);

} // namespace twofloors::soundgen
