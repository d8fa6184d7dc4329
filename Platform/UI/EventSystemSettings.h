#pragma once
// How the event system tells a tap from a drag, set once by this component in the persistent
// scene. While it is enabled the event system uses its threshold; without one, or once it is
// disabled, the event system's default.
#include "Platform/Component.h"

namespace tf {

class EventSystemSettings : public Component {
public:
    /// How far a press may travel, screen points (reference pixels), and still be a tap; at
    /// least 0 (checked when the scene is read). Set from the scene before any hook runs.
    float dragThreshold = 10;

    // --- hooks ---
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tf
