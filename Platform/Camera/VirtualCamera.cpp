/*
 * Moves the rig a share of the way to its target in each LateUpdate, then confines a copy of that
 * position when the view is asked for. Confinement never feeds back into the follow. The snap_
 * flag, set on enabling and on a new target, makes the next follow cover the whole way.
 */
#include "Platform/Camera/VirtualCamera.h"

#include <cmath>

#include "Platform/DrawPositions.h"
#include "Platform/GameObject.h"
#include "Platform/World.h"

namespace tf {

float FollowFraction(float deltaTime, float damping) {
    if (damping <= 0) return 1;
    if (deltaTime <= 0) return 0;
    constexpr float kLn100 = 4.605170186f;  // what is left after `damping` seconds: 1%
    // With damping 0.5, a 0.25 s step covers 90%; two of them leave 0.1 * 0.1 = 1%, as one 0.5 s
    // step does.
    return 1 - std::exp(-kLn100 * deltaTime / damping);
}

void VirtualCamera::OnEnable() {
    snap_ = true;
    world().ProvideService<ViewProvider>(this);
}

void VirtualCamera::OnDisable() {
    // Another provider may have taken over since OnEnable; it must not be cleared.
    if (world().GetService<ViewProvider>() == this) world().ProvideService<ViewProvider>(nullptr);
}

void VirtualCamera::SetFollow(GameObject* target) {
    follow = target;
    snap_ = true;
}

Vector3 VirtualCamera::SettledPosition() const {
    // Where the target is drawn, so the view moves with its sprite instead of judder against it.
    return follow ? DrawPositionOf(world(), *follow) + followOffset : gameObject().position();
}

void VirtualCamera::LateUpdate() {
    if (!follow) return;
    const Vector3 target = SettledPosition();
    const float k = snap_ ? 1.0f : FollowFraction(world().time().deltaTime, damping);
    // Cleared only after the check for a target, so a snap waits until there is one.
    snap_ = false;
    const Vector3 at = gameObject().position();
    gameObject().SetPosition(k >= 1 ? target : at + (target - at) * k);
}

WorldView VirtualCamera::CurrentView() const {
    return {confiner_.Confine(gameObject().position().xy(), orthoSize, aspect), orthoSize};
}

}  // namespace tf
