/*
 * Keeps the physics system in step with a body component: enabling adds it, disabling removes it,
 * and both setters store their value before going through Refresh. With no PhysicsSystem2D in the
 * world, these calls leave physics alone.
 */
#include "Platform/Physics/Rigidbody2D.h"

#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/World.h"

namespace tf {

void Rigidbody2D::OnEnable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->AddBody(PhysicsMemberKey{}, *this);
}

void Rigidbody2D::OnDisable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->RemoveBody(PhysicsMemberKey{}, *this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    Refresh();
}

void Rigidbody2D::SetBullet(bool on) {
    bullet = on;
    Refresh();
}

void Rigidbody2D::Refresh() {
    // While disabled only the field changes; OnEnable later hands over the component with its
    // current values.
    if (!enabledInWorld()) return;
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->RefreshBody(PhysicsMemberKey{}, *this);
}

}  // namespace tf
