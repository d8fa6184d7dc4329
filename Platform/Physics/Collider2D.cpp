/*
 * Turns local shape points into world points and keeps each shape registered with the physics
 * system while it is enabled. Points are scaled per axis, then moved by the object's position.
 */
#include "Platform/Physics/Collider2D.h"

#include <algorithm>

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
    // In a world without the service the shape still answers bounds queries.
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->AddCollider(PhysicsMemberKey{}, *this);
}

void Collider2D::OnDisable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->RemoveCollider(PhysicsMemberKey{}, *this);
}

Bounds2D Collider2D::BoundsOfPoints(const std::vector<Vector2>& points) const {
    if (points.empty()) {
        const Vector2 o = ToWorld(offset);
        return {o, o};
    }
    // Starts from a real point; starting from zero would wrongly stretch the box to the world
    // origin.
    Bounds2D b{ToWorld(offset + points[0]), ToWorld(offset + points[0])};
    for (const Vector2 p : points) {
        const Vector2 w = ToWorld(offset + p);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

}  // namespace tf
