#pragma once
// A scroll view: dragging inside it moves its content holder; after every frame's late step
// the content is held within the viewport (a content smaller than the viewport sits at its
// top-left). Drawing and presses below the viewport are clipped by a RectMask2D on it.
#include "Platform/UI/Widget.h"

namespace tf {

class RectTransform;

class ScrollRect : public Widget {
public:
    RectTransform* content = nullptr;   ///< the content holder; not owned
    RectTransform* viewport = nullptr;  ///< the visible window; null: this object's rectangle
    bool horizontal = false;            ///< drags move the content sideways
    bool vertical = true;               ///< drags move the content up and down

    /// 1 shows the top of the content, 0 its bottom (1 when it fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void LateUpdate() override { HoldContentInView(); }

    // --- called by the event system ---
    /// Moves the content by a drag of `screenDelta` screen points.
    void OnDrag(Vector2 screenDelta);
    /// Moves the content back inside the viewport.
    void HoldContentInView();
};

}  // namespace tf
