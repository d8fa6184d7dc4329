#include "Platform/Physics/Collider2D.h"

#include "Platform/GameObject.h"
#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/World.h"

namespace tf {

Vector2 Collider2D::ToWorld(Vector2 local) const {
    const Vector3 scale = gameObject().lossyScale();
    const Vector3 origin = gameObject().position();
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
}

void Collider2D::OnEnable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->RemoveCollider(*this);
}

}  // namespace tf
