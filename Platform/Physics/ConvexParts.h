#pragma once
// Cutting a polygon outline into convex parts, for physics engines that only take convex
// shapes of a few corners. Pure geometry, in the outline's own units.
#include <string>
#include <vector>

#include "Platform/Math.h"

namespace tf {

struct ConvexSplit {
    std::vector<std::vector<Vector2>> parts;  ///< counter-clockwise, each convex
    std::string problem;                      ///< why the outline was refused; empty when split
};

/// Points closer than this count as the same corner (local units).
inline constexpr float kMinCornerDistance = 0.01f;

/// Most points of one outline: cutting it costs up to the square of its points.
inline constexpr size_t kMaxOutlinePoints = 1024;

/// Splits a simple outline (either winding) into convex parts of at most `maxCorners` corners,
/// in time near linear in its points. Refused: fewer than 3 points or more than
/// kMaxOutlinePoints, two corners at the same place, no area, or edges that cross.
ConvexSplit SplitIntoConvexParts(const std::vector<Vector2>& outline, int maxCorners);

}  // namespace tf
