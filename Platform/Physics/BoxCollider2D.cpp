/*
 * Maps two opposite corners to world space and sorts them per axis, since negative scale swaps
 * them.
 */
#include "Platform/Physics/BoxCollider2D.h"

#include <algorithm>

namespace tf {

Bounds2D BoxCollider2D::WorldBounds() const {
    const Vector2 a = ToWorld(offset - size * 0.5f);
    const Vector2 b = ToWorld(offset + size * 0.5f);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace tf
