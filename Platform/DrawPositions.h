#pragma once
// Where an object is drawn this frame. Fixed steps and frames run at different rates, so a
// moving body drawn where the last step left it judders; the physics system draws it between
// its last two steps instead. Drawing only: every game rule reads the object's position.
#include "Platform/GameObject.h"
#include "Platform/Math.h"
#include "Platform/World.h"

namespace tf {

/// A world service, provided by the physics system.
class DrawPositions {
public:
    virtual ~DrawPositions() = default;
    /// The world position at which `object` is drawn this frame.
    virtual Vector3 DrawPosition(const GameObject& object) const = 0;
};

/// The drawn position of `object`: its own position when no physics system smooths it.
inline Vector3 DrawPositionOf(const World& world, const GameObject& object) {
    const DrawPositions* smoothing = world.GetService<DrawPositions>();
    return smoothing ? smoothing->DrawPosition(object) : object.position();
}

}  // namespace tf
