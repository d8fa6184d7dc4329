#pragma once

#include "soundcheck/clip.hpp"

namespace twofloors::soundcheck {

struct Levels {
    double peakDbfs;     // largest sample magnitude
    double rmsDbfs;      // over all samples of all channels
    double loudnessLufs; // integrated, K-weighted and gated as in ITU-R BS.1770
};

Levels measureLevels(const Clip& clip);

// Decibels relative to full scale; silence reads as -200 rather than -inf.
double toDb(double amplitude);

} // namespace twofloors::soundcheck
