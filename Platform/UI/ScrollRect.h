#pragma once
// A scroll view: dragging inside it moves its content holder; after every frame's late step
// the content is held within the viewport (a content smaller than the viewport sits at its
// top-left). Drawing and presses below the viewport are clipped by a RectMask2D on it.
#include "Platform/UI/Widget.h"

namespace tf {

class EventSystem;
class RectTransform;

/// Opens ScrollRect::OnDrag: only the event system turns a press into a drag.
class DragKey {
    friend class EventSystem;
    DragKey() = default;
};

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

    // --- sent by the event system (DragKey) ---
    /// A press on it dragged by `screenDelta` screen points: the content moves with it.
    void OnDrag(DragKey, Vector2 screenDelta);
    /// Moves the content back inside the viewport.
    void HoldContentInView();
};

}  // namespace tf
