#pragma once
// What the world renderer needs from the camera: where the view is and how much it shows.
#include "Platform/Math.h"

namespace tf {

struct WorldView {
    Vector2 center{};      ///< world position at the centre of the screen
    float orthoSize = 6;   ///< half the view's height, world units
};

/// Implemented by the camera rig and provided as a world service; the renderer reads it
/// after LateUpdate, when the rig has followed its target.
class ViewProvider {
public:
    virtual ~ViewProvider() = default;
    virtual WorldView CurrentView() const = 0;
};

}  // namespace tf
