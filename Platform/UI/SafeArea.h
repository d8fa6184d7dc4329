#pragma once
// Keeping controls where the display shows them whole. A phone's rounded corners, camera
// cut-out and gesture bar hide the screen's edges (UIScreen::SafeRect is what is left).
//
// SafeArea on an object lays its children out in the part of its rectangle inside the safe
// area: their anchors are taken in that part, so anything hung below it later, at any depth,
// stays inside as well. Put it on a canvas root or a page.
//
// IgnoreSafeArea on a child of such an object (or deeper) is a backdrop: it is laid out in
// its parent's rectangle grown back out to the screen's edge wherever that rectangle stops at
// the safe area's edge, so a full-screen cover or background still covers the whole screen.
#include "Platform/UI/Widget.h"

namespace tf {

class SafeArea : public Widget {};

class IgnoreSafeArea : public Widget {};

}  // namespace tf
