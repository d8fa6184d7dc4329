#pragma once
// The floating on-screen joystick. A finger down in the touch area shows the base under it;
// while held, the knob follows the finger within `radius` of the base and the move vector
// is the knob's offset over the radius; when the finger lifts the joystick hides and the
// vector returns to zero on the next frame. While no finger is down the keys (WASD, arrows)
// and gamepads (left stick, d-pad) steer through the same vector, except while the narration
// panel covers the screen.
// The joystick follows the pointer that pressed it (with one finger, the primary pointer), so
// another thumb may tap elsewhere meanwhile; a second press on it takes it over, and then only
// that pointer's release lets it go.
#include "Platform/Engine.h"

class Joystick_Free : public tf::Component, public tf::PointerHandler {
public:
    // The run's fields of this class live in the world's RunState: Run(world()).joystick.

    tf::RectTransform* parentCanvas = nullptr;    ///< nearest layout rectangle at or above this object
    tf::GameObject* joystick = nullptr;           ///< child "Joystick": base and knob
    tf::RectTransform* RT_joystick = nullptr;     ///< its anchored position is the base's centre
    int radius = 120;                             ///< the knob's travel, layout units of parentCanvas
    tf::RectTransform* RT_Handle = nullptr;       ///< "Joystick/Handle": the knob, offset from the base
    tf::Vector2 pos_center{};                     ///< the base's centre, local units of parentCanvas
    bool inFinger = false;                        ///< between pointer down and pointer up
    int pointerId = tf::kMousePointer;            ///< the pointer that holds it

    void OnEnable() override { GetComponent(); }
    void Update() override;
    void OnPointerDown(const tf::PointerEvent&) override;
    void OnPointerUp(const tf::PointerEvent&) override;

    void HandleFollowFinger();

private:
    void GetComponent();
    /// A screen point in local units of parentCanvas.
    tf::Vector2 InCanvas(tf::Vector2 screen) const;
    /// Where the pointer that holds the joystick is now, in local units of parentCanvas.
    tf::Vector2 PointerInCanvas() const;
};
