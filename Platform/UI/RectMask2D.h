#pragma once
// Clips drawing and presses below its object to the object's rectangle (a scroll view's
// viewport). Nested masks intersect.
#include "Platform/UI/Widget.h"

namespace tf {

class RectMask2D : public Widget {};

}  // namespace tf
