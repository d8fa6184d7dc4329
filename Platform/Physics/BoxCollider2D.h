#pragma once
// A box shape: `size` around the object's position plus `offset`.
#include "Platform/Physics/Collider2D.h"

namespace tf {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};  ///< width and height, local units (scaled with the object)

    /// The box itself (a negative scale flips it, the bounds stay ordered).
    Bounds2D WorldBounds() const override;
};

}  // namespace tf
