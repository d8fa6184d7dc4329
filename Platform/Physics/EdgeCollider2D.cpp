/*
 * Bounds the line by its points; a loop's closing segment stays inside that box.
 */
#include "Platform/Physics/EdgeCollider2D.h"

namespace tf {

Bounds2D EdgeCollider2D::WorldBounds() const {
    return BoundsOfPoints(points);
}

}  // namespace tf
