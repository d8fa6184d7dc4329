#pragma once
// Base classes of the user-interface widgets.
//
// A Widget is passive for pointer routing: a press on it goes to the nearest object at or
// above it whose components include a PointerHandler. A Graphic is a
// Widget that draws into its rectangle and, when raycastTarget is set, catches presses.
#include "Platform/Component.h"
#include "Platform/Math.h"

namespace tf {

class Widget : public Component {};

class Graphic : public Widget {
public:
    Color color{};              ///< multiplied with the sprite or glyph colours (0..1)
    bool raycastTarget = true;  ///< catches presses inside its rectangle (even when transparent)
};

}  // namespace tf
