#pragma once
// Pointer hooks. The event system sends presses only to components that implement this
// interface, so a sound source or an animator on a button's child never takes its click.
#include "Platform/Math.h"

namespace tf {

/// A pointer (touch or mouse) event in screen space, reference-resolution pixels.
struct PointerEvent {
    Vector2 position;
    int pointerId = 0;
};

/// Implemented beside Component by the behaviours that react to presses.
class PointerHandler {
public:
    /// A press went down on the handler's object (or on a passive widget below it).
    virtual void OnPointerDown(const PointerEvent&) {}
    /// The press that went down here was released, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// The press was released over the object it went down on, without dragging.
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    ~PointerHandler() = default;
};

}  // namespace tf
