#pragma once
// A line shape through `points` in order, relative to position plus `offset`; with `loop` the
// last point joins the first. It has no inside: it blocks (or, as a trigger, reports) bodies that
// cross its segments, from either side.
#include <vector>

#include "Platform/Physics/Collider2D.h"

namespace tf {

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;  ///< at least 2 (3 for a loop), local units (scaled with the object)
    bool loop = false;            ///< the last point joins the first

    /// The box around every point; with no points, a zero-size box at the shape's origin.
    Bounds2D WorldBounds() const override;
};

}  // namespace tf
