#pragma once
// The camera rig's game side: the lens size and whether the camera has reached the player.
#include "Platform/Engine.h"

class VCamera : public tf::Component {
public:
    static inline VCamera* Instance = nullptr;

    float orthoSize = 6;  ///< half the view's height, world units

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Sets the lens size at once.
    void SetCameraOrthoSize(float size) { orthoSize = size; }
    /// True once the camera has reached the player (the follow rig comes with the camera work).
    bool CameraReady() const { return true; }
};
