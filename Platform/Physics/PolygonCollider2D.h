#pragma once
// A polygon shape: `points` in order around the outline, relative to position plus `offset`.
// The outline may be concave (physics cuts it into convex parts); it must not cross itself.
#include <vector>

#include "Platform/Physics/Collider2D.h"
#include "Platform/Physics/ConvexParts.h"

namespace tf {

class PolygonCollider2D : public Collider2D {
public:
    /// Most corners of one convex part handed to the physics engine.
    static constexpr int kMaxPartCorners = 8;

    std::vector<Vector2> points;  ///< outline corners, local units (scaled with the object)

    /// The box around every point; with no points, a zero-size box at the shape's origin.
    Bounds2D WorldBounds() const override;

    /// `points` cut into convex parts of at most kMaxPartCorners (SplitIntoConvexParts), worked
    /// out once for the points as they are: the scene reader, a map's walls and the physics
    /// all ask. The reference holds until the next call.
    const ConvexSplit& Split() const;
    /// Takes `split` as the cut of the current `points`, made by a caller that already cut them.
    void AdoptSplit(ConvexSplit split);

private:
    mutable std::vector<Vector2> splitOf_;  ///< the points `split_` was made from
    mutable ConvexSplit split_;
    mutable bool splitDone_ = false;
};

}  // namespace tf
