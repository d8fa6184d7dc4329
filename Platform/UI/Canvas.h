#pragma once
// The root of a screen-overlay interface: every object below it is laid out on the screen
// and drawn after the world, canvases in increasing sortingOrder (ties: scene load order,
// then hierarchy order). A Canvas below another canvas is a plain node of the outer one.
#include "Platform/UI/Widget.h"

namespace tf {

class Canvas : public Widget {
public:
    int sortingOrder = 0;  ///< higher is drawn later (on top) and hit first
};

}  // namespace tf
