#pragma once
// A polygon shape: `points` in order around the outline, relative to position plus `offset`.
#include <vector>

#include "Platform/Physics/Collider2D.h"

namespace tf {

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;  ///< outline corners, local units (scaled with the object)

    /// The box around every point; with no points, a zero-size box at the shape's origin.
    Bounds2D WorldBounds() const override;
};

}  // namespace tf
