#pragma once

#include "soundcheck/clip.hpp"

namespace twofloors::soundcheck {

// How the jump from a clip's last sample back to its first compares with the signal.
// A seamless loop has step and slope ratios like any other point of the clip; a cut
// waveform stands far out. A loud transient right at the join can hide a cut from the
// local ratios, so the raw jump is also held against the whole clip.
struct LoopJoin {
    double stepRatio;     // |first - last| over the RMS sample-to-sample step within the window
    double slopeRatio;    // change of slope across the join over the RMS second difference within the window
    double jumpDbfs;      // the raw value jump
    double jumpToRmsDb;   // the raw jump relative to the clip's RMS level
    double jumpToStepRatio; // the raw jump over the RMS sample-to-sample step of the whole clip
};

// Worst channel wins. Quieter than about -100 dBFS nearby counts as silence.
LoopJoin measureLoopJoin(const Clip& clip, double windowSeconds = 0.02);

// Ratios up to this are what ordinary points of music reach; a cut waveform goes far past it.
inline constexpr double kClickFreeRatio = 4.0;
// A seamless join's jump is one ordinary sample step, far below the music's level.
inline constexpr double kClickFreeJumpToRmsDb = -12.0;

inline bool isClickFree(const LoopJoin& join)
{
    const bool locallyOrdinary = join.stepRatio <= kClickFreeRatio && join.slopeRatio <= kClickFreeRatio;
    // Hiss-like signals step as far as their level every sample, so a big jump only
    // counts when it is also unusual for the clip.
    const bool bigJump = join.jumpToRmsDb > kClickFreeJumpToRmsDb && join.jumpToStepRatio > kClickFreeRatio;
    return locallyOrdinary && !bigJump;
}

} // namespace twofloors::soundcheck
