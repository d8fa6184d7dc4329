#pragma once
// The world's collision layers, set once by this component in the persistent scene. While it
// is enabled the physics system uses its table; scene files check collider layers against the
// table of the first such component found (in the file being loaded, then in the loaded scenes).
#include "Platform/Component.h"
#include "Platform/Physics/CollisionLayers.h"

namespace tf {

class Physics2DSettings : public Component {
public:
    CollisionLayers layers;  ///< set from the scene (field "layers"), before any hook runs

    // --- hooks ---
    /// Hands the table to the physics system; every shape is filtered by it from now on.
    void OnEnable() override;
    /// Puts back the table of one "Default" layer.
    void OnDisable() override;
};

}  // namespace tf
