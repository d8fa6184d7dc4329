#pragma once
// A circle shape: `radius` around the object's position plus `offset`.
#include "Platform/Physics/Collider2D.h"

namespace tf {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  ///< local units (> 0), scaled by the larger of the object's x and y scale

    /// The box around the circle.
    Bounds2D WorldBounds() const override;
    /// The radius in world units.
    float WorldRadius() const;
};

}  // namespace tf
