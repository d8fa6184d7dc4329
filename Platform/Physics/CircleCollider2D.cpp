/*
 * Measures a circle in world space; its bounds are a square with WorldRadius as half the side.
 */
#include "Platform/Physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Platform/GameObject.h"

namespace tf {

float CircleCollider2D::WorldRadius() const {
    const Vector3 s = gameObject().lossyScale();
    // Radius 0.5 at scale (-3, 2) gives 1.5; abs keeps a flipped object's radius positive.
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

Bounds2D CircleCollider2D::WorldBounds() const {
    const Vector2 c = ToWorld(offset);
    const float r = WorldRadius();
    return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

}  // namespace tf
