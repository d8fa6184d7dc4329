/*
 * Gives the physics system the address of this component's own table while it is enabled.
 */
#include "Platform/Physics/Physics2DSettings.h"

#include "Platform/Physics/PhysicsSystem2D.h"
#include "Platform/World.h"

namespace tf {

void Physics2DSettings::OnEnable() {
    if (auto* physics = world().GetService<PhysicsSystem2D>()) physics->SetLayers(PhysicsMemberKey{}, &layers);
}

void Physics2DSettings::OnDisable() {
    auto* physics = world().GetService<PhysicsSystem2D>();
    // Resets only if our table is still the one in use; another settings component may have
    // replaced it.
    if (physics && physics->layers() == &layers) physics->SetLayers(PhysicsMemberKey{}, nullptr);
}

}  // namespace tf
