#pragma once
// Keeps a camera's view rectangle inside a bounding box, so a floor's edge is never passed.
#include <optional>

#include "Platform/Math.h"
#include "Platform/Physics/Collider2D.h"

namespace tf {

/// The view centre nearest to `center` for which a view of `halfExtents` lies inside `bounds`.
/// On an axis where the view is larger than the bounds it is centred on them instead.
Vector2 ConfineView(Vector2 center, Vector2 halfExtents, const Bounds2D& bounds);

/// A confiner with a settable bounding shape. It keeps the shape's world-space bounding box,
/// taken when the shape is set: exact for the axis-aligned rectangular areas of the floors,
/// looser than the outline for any other polygon.
class Confiner2D {
public:
    /// Confines to `shape`'s bounds as the shape stands now; nothing is kept that refers to the
    /// shape, so its scene may unload while the bounds stay in use.
    void SetBoundingShape(const Collider2D& shape) { bounds_ = shape.WorldBounds(); }
    void SetBounds(Bounds2D bounds) { bounds_ = bounds; }
    /// No confinement: the view goes wherever the rig goes.
    void Clear() { bounds_.reset(); }
    /// The box the view is kept in, or nothing when unconfined.
    const std::optional<Bounds2D>& bounds() const { return bounds_; }

    /// The confined centre of a view `2 * orthoSize` high and `aspect` times as wide (world units).
    Vector2 Confine(Vector2 center, float orthoSize, float aspect) const;

private:
    std::optional<Bounds2D> bounds_;
};

}  // namespace tf
