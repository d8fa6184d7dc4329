#pragma once
// A widget group: its alpha multiplies down the tree; a group that does not block touches
// lets presses pass through everything below it; a non-interactable group still catches
// presses (when blocking) but delivers none.
#include "Platform/UI/Widget.h"

namespace tf {

class CanvasGroup : public Widget {
public:
    float alpha = 1;             ///< 0..1, multiplied with the groups above
    bool interactable = true;    ///< false: presses below it reach no behaviour
    bool blocksRaycasts = true;  ///< false: presses pass through this subtree
};

}  // namespace tf
