#pragma once

#include "audio/buffer.hpp"

namespace twofloors::soundgen {

// Pulls a loop's peaks under `ceiling` (linear) with a smooth, look-ahead gain curve.
// The curve is worked out around the loop as a circle, so it is itself periodic and
// the join stays as seamless as it was.
void limitLoop(Stereo& loop, double sampleRate, double ceiling, double lookaheadSeconds = 0.0015,
               double releaseSeconds = 0.08);

} // namespace twofloors::soundgen
