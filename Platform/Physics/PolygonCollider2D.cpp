/*
 * Gets a polygon's world box by passing its outline corners to BoundsOfPoints.
 */
#include "Platform/Physics/PolygonCollider2D.h"

namespace tf {

Bounds2D PolygonCollider2D::WorldBounds() const {
    return BoundsOfPoints(points);
}

}  // namespace tf
