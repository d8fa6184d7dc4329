#pragma once
// How a thumb steers the player to a point: the stick held fully towards it while far, then
// eased off so that the last fixed step ends on the point rather than beyond it. Shared by the
// route runner and the floor walk tests, which steer the same way.
#include <algorithm>
#include <cmath>

#include "Platform/Math.h"

namespace autoplay {

/// Closer than this to a waypoint (world units) counts as standing on it.
inline constexpr float kArrivedWithin = 0.05f;

/// The move vector (length 0..1, x right, y up) that takes a body at `from` towards `to`.
/// `stepLength`: world units one fixed step covers at full deflection. `easeSteps`: how many
/// fixed steps before the point the stick starts to ease off; 1 when the vector acts on the
/// very next step, more when it acts later (a stick read by the joystick the frame after it
/// moved), so that the loop settles instead of swinging across the point.
/// Zero once `from` is within kArrivedWithin of `to`.
inline tf::Vector2 StickTowards(tf::Vector2 from, tf::Vector2 to, float stepLength, float easeSteps = 1) {
    const tf::Vector2 d{to.x - from.x, to.y - from.y};
    const float len = std::sqrt(d.SqrMagnitude());
    if (len < kArrivedWithin) return {};
    return d * (std::min(1.0f, len / (stepLength * easeSteps)) / len);
}

}  // namespace autoplay
