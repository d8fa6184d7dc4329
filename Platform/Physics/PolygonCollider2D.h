#pragma once
// A polygon shape: `points` in order around the outline, relative to position plus `offset`.
// The outline may be concave (physics cuts it into convex parts); it must not cross itself.
#include <vector>

#include "Platform/Physics/Collider2D.h"

namespace tf {

class PolygonCollider2D : public Collider2D {
public:
    /// Most corners of one convex part handed to the physics engine.
    static constexpr int kMaxPartCorners = 8;

    std::vector<Vector2> points;  ///< outline corners, local units (scaled with the object)

    /// The box around every point; with no points, a zero-size box at the shape's origin.
    Bounds2D WorldBounds() const override;
};

}  // namespace tf
