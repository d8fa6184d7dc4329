#pragma once
// Pointer hooks. The event system sends presses only to components that implement this
// interface, so a sound source or an animator on a button's child never takes its click.
#include "Platform/Math.h"

namespace tf {

/// A pointer (touch or mouse) event in screen space, reference-resolution pixels.
struct PointerEvent {
    Vector2 position;   ///< where the pointer is; for a press handed on by a drag, where it went down
    int pointerId = 0;  ///< the pointer (Input.h: kMousePointer or a finger), to follow it with Input::PointerPosition
    /// On up: the press travelled further than the drag threshold, a drag and not a press (a
    /// thumb that slid off a button must not press it).
    bool dragged = false;
};

/// Implemented beside Component by the behaviours that react to presses.
class PointerHandler {
public:
    /// A press went down on the handler's object (or on a passive widget below it).
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The press that went down here was released, wherever the pointer is now (`dragged`
    /// when it was a drag).
    virtual void OnPointerUp(const PointerEvent&) {}
    /// The press was released over the object it went down on, without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// True for a receiver that wants taps only: a press on it that becomes a drag is taken
    /// from it (OnPointerUp, no click) and handed to the receiver beneath, as if it had gone
    /// down there, so a thumb that starts a walk on a dialogue box still walks.
    virtual bool PassesDragsOn() const { return false; }

protected:
    ~PointerHandler() = default;
};

}  // namespace tf
