/*
 * Limits a view centre one axis at a time, so a view too wide for the box can still move
 * vertically.
 */
#include "Platform/Camera/Confiner2D.h"

#include <algorithm>

namespace tf {
namespace {
float ConfineAxis(float c, float half, float lo, float hi) {
    // With lo 0, hi 10 and half 6 this gives 5; clamp would get bounds 6 and 4, which is
    // undefined.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}
}  // namespace

Vector2 ConfineView(Vector2 center, Vector2 halfExtents, const Bounds2D& bounds) {
    return {ConfineAxis(center.x, halfExtents.x, bounds.min.x, bounds.max.x),
            ConfineAxis(center.y, halfExtents.y, bounds.min.y, bounds.max.y)};
}

Vector2 Confiner2D::Confine(Vector2 center, float orthoSize, float aspect) const {
    if (!bounds_) return center;
    return ConfineView(center, {orthoSize * aspect, orthoSize}, *bounds_);
}

}  // namespace tf
