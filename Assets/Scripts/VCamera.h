#pragma once
// The camera rig's game side: keeps the view inside the floor's camera area after every
// scene load, tells the scene switch when the camera has caught up with the player, and sets
// the lens size from the settings.
#include "Platform/Engine.h"

class VCamera : public tf::Component {
public:
    tf::VirtualCamera* virtualCamera = nullptr;  ///< the rig on this object, found on creation
    /// The lens size this side gives the rig: sent on creation and by SetCameraOrthoSize, so
    /// the settings decide it rather than the rig's own scene value.
    float orthoSize = 6;

    // --- hooks ---
    /// Finds the rig and gives it the lens size.
    void Awake() override;
    /// Listens to Event_AfterLoadNewScene while active.
    void OnEnable() override;
    void OnDisable() override;

    // --- operations ---
    /// Confines the view to "/CameraArea"'s shape on a floor, unconfines it in the menu.
    void AfterLoadNewScene();
    /// True once the rig is less than √10 world units from where it settles behind the player
    /// ("/Player" plus the follow offset). Without a rig or a player there is nothing to wait for.
    bool CameraReady() const;
    /// The lens sizes SetCameraOrthoSize takes (world units): the settings list may hold any int.
    static constexpr float kMinOrthoSize = 1, kMaxOrthoSize = 100;
    /// Sets the lens's orthographic size (half the view's height, world units) at once. A size
    /// outside kMinOrthoSize to kMaxOrthoSize (or not a number) is ignored with a log line: the
    /// lens keeps the size it has.
    void SetCameraOrthoSize(float value);
    /// Turns the rig on or off.
    void SetVCamera(bool value);
};
