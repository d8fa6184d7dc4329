#include "Platform/Physics/Collider2D.h"

#include "Platform/GameObject.h"

namespace tf {

Vector2 Collider2D::ToWorld(Vector2 local) const {
    const Vector3 scale = gameObject().lossyScale();
    const Vector3 origin = gameObject().position();
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
}

}  // namespace tf
