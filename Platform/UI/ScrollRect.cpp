#include "Platform/UI/ScrollRect.h"

#include <algorithm>

#include "Platform/GameObject.h"
#include "Platform/UI/RectTransform.h"

namespace tf {

namespace {
struct Boxes {
    ScreenBox content;
    Rect contentRect, viewRect;
};

std::optional<Boxes> Measure(const ScrollRect& s) {
    if (!s.content) return std::nullopt;
    const RectTransform* view = s.viewport ? s.viewport : s.GetComponent<RectTransform>();
    if (!view) return std::nullopt;
    const auto c = s.content->screenBox();
    const auto v = view->screenBox();
    if (!c || !v) return std::nullopt;
    return Boxes{*c, c->ScreenRect(), v->ScreenRect()};
}

// Moves the content by `screen` screen points.
void Shift(RectTransform& content, const ScreenBox& box, Vector2 screen) {
    const Vector3 own = content.gameObject().localScale();
    const Vector2 parentScale{own.x != 0 ? box.scale.x / own.x : 0, own.y != 0 ? box.scale.y / own.y : 0};
    if (parentScale.x != 0) content.anchoredPosition.x += screen.x / parentScale.x;
    if (parentScale.y != 0) content.anchoredPosition.y += screen.y / parentScale.y;
}

// The shift along one axis that brings [lo, hi] inside [viewLo, viewHi]; a span smaller than
// the view is aligned with `alignHigh` ? its top : its left.
float Correction(float lo, float hi, float viewLo, float viewHi, bool alignHigh) {
    if (hi - lo <= viewHi - viewLo) return alignHigh ? viewHi - hi : viewLo - lo;
    if (alignHigh ? hi < viewHi : lo > viewLo) return alignHigh ? viewHi - hi : viewLo - lo;
    if (alignHigh ? lo > viewLo : hi < viewHi) return alignHigh ? viewLo - lo : viewHi - hi;
    return 0;
}
}  // namespace

void ScrollRect::OnDrag(DragKey, Vector2 screenDelta) {
    const auto m = Measure(*this);
    if (!m) return;
    Shift(*content, m->content, {horizontal ? screenDelta.x : 0, vertical ? screenDelta.y : 0});
    HoldContentInView();
}

void ScrollRect::HoldContentInView() {
    const auto m = Measure(*this);
    if (!m) return;
    const Rect& c = m->contentRect;
    const Rect& v = m->viewRect;
    const Vector2 fix{Correction(c.x, c.xMax(), v.x, v.xMax(), false), Correction(c.y, c.yMax(), v.y, v.yMax(), true)};
    if (fix.x != 0 || fix.y != 0) Shift(*content, m->content, fix);
}

float ScrollRect::verticalNormalizedPosition() const {
    const auto m = Measure(*this);
    if (!m) return 1;
    const float travel = m->contentRect.height - m->viewRect.height;
    if (travel <= 0) return 1;
    // The content's top rises above the viewport's top by up to `travel` as it scrolls down.
    return std::clamp(1 - (m->contentRect.yMax() - m->viewRect.yMax()) / travel, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    const auto m = Measure(*this);
    if (!m) return;
    const float travel = m->contentRect.height - m->viewRect.height;
    if (travel <= 0) return;
    // At 1 the content's top meets the viewport's top; at 0 its bottom meets the bottom.
    const float wantTop = m->viewRect.yMax() + (1 - std::clamp(value, 0.0f, 1.0f)) * travel;
    Shift(*content, m->content, {0, wantTop - m->contentRect.yMax()});
}

}  // namespace tf
