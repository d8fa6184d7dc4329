/*
 * Reuses one convex cut until the outline differs from the copy it was made from.
 */
#include "Platform/Physics/PolygonCollider2D.h"

namespace tf {

Bounds2D PolygonCollider2D::WorldBounds() const {
    return BoundsOfPoints(points);
}

const ConvexSplit& PolygonCollider2D::Split() const {
    if (!splitDone_ || splitOf_ != points) {
        split_ = SplitIntoConvexParts(points, kMaxPartCorners);
        splitOf_ = points;
        splitDone_ = true;
    }
    return split_;
}

// Copying points here makes Split() return this cut, so points must already be final.
void PolygonCollider2D::AdoptSplit(ConvexSplit split) {
    split_ = std::move(split);
    splitOf_ = points;
    splitDone_ = true;
}

}  // namespace tf
