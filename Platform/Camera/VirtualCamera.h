#pragma once
// The camera follow rig: a virtual camera that follows a target at an offset with damping,
// has an orthographic lens, and keeps its view inside an optional bounding box. It moves in
// LateUpdate, after everything else has moved, and serves the view to the renderer.
//
// The rig's own position is where the damped follow has brought it, unconfined; only the view
// it serves is confined. So the rig always reaches its target, even when the target stands by
// a wall the view may not cross.
#include "Platform/Camera/Confiner2D.h"
#include "Platform/Camera/WorldView.h"
#include "Platform/Component.h"

namespace tf {

/// The share of the remaining way a damped follow covers in `deltaTime` seconds: 99% of it
/// after `damping` seconds, however the time is cut into frames. 1 with no damping, 0 when no
/// time passes (the game is paused).
float FollowFraction(float deltaTime, float damping);

class VirtualCamera : public Component, public ViewProvider {
public:
    // --- set-up (scene fields) ---
    /// The object followed. Keep it in the persistent scene: the rig holds a plain pointer.
    GameObject* follow = nullptr;
    Vector3 followOffset{0, 0, -10};  ///< where the rig settles relative to the target, world units
    float damping = 0.5f;             ///< seconds to cover 99% of the way to the target; 0 snaps
    float orthoSize = 6;              ///< half the view's height, world units
    float aspect = 16.0f / 9.0f;      ///< the view's width over its height (the screen's)

    // --- hooks ---
    /// Becomes the world's ViewProvider; the first follow after it snaps to the target.
    void OnEnable() override;
    /// Stops serving the view (if it is the one served).
    void OnDisable() override;
    /// Moves toward the settled position by the damped share of this frame's game time.
    void LateUpdate() override;

    // --- operations ---
    /// Follows `target` from the next LateUpdate on, arriving at once (no damping).
    void SetFollow(GameObject* target);
    /// Target's drawn position (DrawPositionOf) plus offset, or the rig's own position when it
    /// has no target.
    Vector3 SettledPosition() const;
    /// The view: the rig's position confined, and the lens size.
    WorldView CurrentView() const override;
    Confiner2D& confiner() { return confiner_; }
    const Confiner2D& confiner() const { return confiner_; }

private:
    Confiner2D confiner_;
    bool snap_ = true;
};

}  // namespace tf
