#include "Platform/Physics/EdgeCollider2D.h"

#include <algorithm>

namespace tf {

Bounds2D EdgeCollider2D::WorldBounds() const {
    if (points.empty()) {
        const Vector2 o = ToWorld(offset);
        return {o, o};
    }
    Bounds2D b{ToWorld(offset + points[0]), ToWorld(offset + points[0])};
    for (const Vector2 p : points) {
        const Vector2 w = ToWorld(offset + p);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

}  // namespace tf
