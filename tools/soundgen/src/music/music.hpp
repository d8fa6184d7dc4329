#pragma once

#include <cstdint>

#include "audio/buffer.hpp"

namespace twofloors::soundgen {

// Each returns one seamless loop of its track.
Stereo renderMenuTheme(double sampleRate, std::uint64_t seed);       // calm, F major
Stereo renderPlayTheme(double sampleRate, std::uint64_t seed);       // driving, A minor, clock ticking
Stereo renderWinTheme(double sampleRate, std::uint64_t seed);        // bright, D major
Stereo renderFailTheme(double sampleRate, std::uint64_t seed);       // sad, D minor
Stereo renderBlackstartTheme(double sampleRate, std::uint64_t seed); // tense drone under narration

} // namespace twofloors::soundgen
