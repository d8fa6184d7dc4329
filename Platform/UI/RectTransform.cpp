/*
 * Works out where interface objects lie on the screen by placing a canvas root and then each
 * object on the way down to the one asked about. BoxOf gathers that chain, RootBox and ChildBox
 * turn it into boxes, and LayoutRectFor applies the safe-area rules between parent and child.
 * Nothing is cached: each query reruns the walk, which also writes the objects' local positions.
 * ResolveLocalPosition remembers what it wrote, to tell its own writes from positions set by
 * others.
 */
#include "Platform/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/SafeArea.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/World.h"

namespace tf {

namespace {
struct AnchorSpan {
    Vector2 min, max;  ///< anchor points in the parent's local units
};

AnchorSpan SpanIn(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax) {
    return {{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height},
            {parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height}};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// A disabled Canvas is no root, so BoxOf keeps climbing past it.
const Canvas* CanvasOn(const GameObject& o) {
    const auto* c = o.GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

template <class T>
bool Has(const GameObject* o) {
    const auto* c = o ? o->GetComponent<T>() : nullptr;
    return c && c->enabled();
}

/// `r` (screen points) in the local units of `box`.
Rect ToLocalRect(const ScreenBox& box, const Rect& r) {
    // A negative scale swaps the corners, so the lower one is picked anew on each axis. Callers
    // rule out a zero scale first.
    const Vector2 a = box.ToLocal({r.x, r.y}), b = box.ToLocal({r.xMax(), r.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Half a point of tolerance absorbs rounding from the conversions between screen and local units.
bool Near(float a, float b) { return std::abs(a - b) < 0.5f; }

/// What `child`'s anchors span: its parent's rectangle, shrunk to the safe area below a
/// SafeArea, or grown back out to the screen's edges for a backdrop.
Rect LayoutRectFor(const ScreenBox& parent, const GameObject& child, const UIScreen& screen) {
    const bool backdrop = Has<IgnoreSafeArea>(&child);
    if (!backdrop && Has<SafeArea>(child.parent())) {
        // A zero scale cannot be undone to get back to local units, so the rectangle is used
        // uncut.
        if (parent.scale.x == 0 || parent.scale.y == 0) return parent.local;
        return ToLocalRect(parent, parent.ScreenRect().Intersect(screen.SafeRect()));
    }
    if (!backdrop) return parent.local;
    const Rect safe = screen.SafeRect();
    const Vector2 canvas = screen.canvasSize();
    Rect p = parent.ScreenRect();
    // When the safe area is the whole screen there is nothing to grow into.
    if (parent.scale.x == 0 || parent.scale.y == 0 || safe == Rect{0, 0, canvas.x, canvas.y}) return parent.local;
    float x0 = p.x, y0 = p.y, x1 = p.xMax(), y1 = p.yMax();
    // Each edge is judged alone. With a safe area from x = 80 to 1840 on a 1920 canvas, a parent
    // spanning 80 to 1840 grows to 0 to 1920, while one starting at 100 keeps its left edge. The
    // min and max keep an edge already past the screen where it is.
    if (Near(x0, safe.x)) x0 = std::min(x0, 0.0f);
    if (Near(y0, safe.y)) y0 = std::min(y0, 0.0f);
    if (Near(x1, safe.xMax())) x1 = std::max(x1, canvas.x);
    if (Near(y1, safe.yMax())) y1 = std::max(y1, canvas.y);
    return ToLocalRect(parent, {x0, y0, x1 - x0, y1 - y0});
}
}  // namespace

// Before the first layout a zero position means "not set" and anchoredPosition decides; later any
// difference from lastWritten_ counts as a move. With the reference at x = 100 and the object put
// at 130, anchoredPosition.x becomes 30.
Vector2 RectTransform::ResolveLocalPosition(Vector2 anchorReference) {
    const Vector3 own = gameObject().localPosition();
    // A local position set on the object since the last layout (or by the scene file before
    // the first one) moves the rectangle.
    if (written_ ? own.xy() != lastWritten_ : own.xy() != Vector2{}) anchoredPosition = own.xy() - anchorReference;
    const Vector2 local = anchorReference + anchoredPosition;
    gameObject().SetLocalPosition({local.x, local.y, own.z});
    // Compared exactly on the next pass, so it must be the very value written above, or the layout
    // would mistake its own result for an outside move.
    lastWritten_ = local;
    written_ = true;
    return local;
}

// --- layout ---

namespace UILayout {

const UIScreen& ScreenOf(const World& world) {
    // Static because a reference to it is returned.
    static const UIScreen reference;
    const UIScreen* s = world.GetService<UIScreen>();
    return s ? *s : reference;
}

ScreenBox RootBox(GameObject& canvasObject, const UIScreen& screen) {
    const Vector2 size = screen.canvasSize();
    auto* rt = canvasObject.GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    if (rt) {  // the root covers the screen whatever its fields say
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = size;
        rt->anchoredPosition = Mul(size, pivot);
    }
    // With a centred pivot on 1920x1080 the origin is (960, 540) and the local rectangle starts at
    // (-960, -540). Scale starts at 1, so the canvas object's own localScale has no effect.
    return {Mul(size, pivot), {1, 1}, {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

ScreenBox ChildBox(const ScreenBox& parent, GameObject& child, const UIScreen& screen) {
    auto* rt = child.GetComponent<RectTransform>();
    const Vector3 s3 = child.localScale();
    // The child's scale applies to its own box and what lies below; its position is still measured
    // in the parent's scale.
    const Vector2 scale = Mul(parent.scale, {s3.x, s3.y});
    const Rect area = LayoutRectFor(parent, child, screen);
    if (!rt) {
        // A plain node takes the area's centre as its origin, so its rectangle is rebuilt
        // symmetrically around zero.
        const Vector2 local = area.center() + child.localPosition().xy();
        const Rect r{-area.width / 2, -area.height / 2, area.width, area.height};
        return {parent.ToScreen(local), scale, r};
    }
    const AnchorSpan span = SpanIn(area, rt->anchorMin, rt->anchorMax);
    // A span from -50 to 50 with sizeDelta.x 20 gives width 120; a negative sizeDelta insets the
    // child instead.
    const Vector2 size = span.max - span.min + rt->sizeDelta;
    const Vector2 reference = span.min + Mul(span.max - span.min, rt->pivot);
    const Vector2 local = rt->ResolveLocalPosition(reference);
    return {parent.ToScreen(local), scale, {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
}

std::optional<ScreenBox> BoxOf(GameObject& object) {
    std::vector<GameObject*> chain;  // object up to, not including, its canvas root
    GameObject* root = &object;
    while (!CanvasOn(*root)) {
        chain.push_back(root);
        root = root->parent();
        if (!root) return std::nullopt;
    }
    const UIScreen& screen = ScreenOf(object.world());
    ScreenBox box = RootBox(*root, screen);
    // The chain was collected from the object upward, so it is walked backwards: each box needs
    // its parent's finished box.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) box = ChildBox(box, **it, screen);
    return box;
}

}  // namespace UILayout

// --- the rectangle's own queries ---

std::optional<ScreenBox> RectTransform::screenBox() const { return UILayout::BoxOf(gameObject()); }

Rect RectTransform::rect() const {
    const auto box = screenBox();
    return box ? box->local : Rect{};
}

Vector2 RectTransform::localPosition() const {
    // The call matters for its side effect too: the layout it runs refreshes the object's
    // position, which is read next.
    if (!screenBox()) return anchoredPosition;
    return gameObject().localPosition().xy();  // written by the layout just run
}

void RectTransform::SetLocalPosition(Vector2 p) {
    const Vector2 now = localPosition();
    // A shift of anchoredPosition moves the pivot equally, so the reference point is not needed:
    // from 130 to 150, an offset of 30 becomes 50.
    anchoredPosition += p - now;
    // Keep the object's own position in step so the change is not read back as a new one.
    if (written_) {
        const Vector3 own = gameObject().localPosition();
        gameObject().SetLocalPosition({p.x, p.y, own.z});
        lastWritten_ = p;
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect r = rect();
    // Adding the difference leaves the anchors' span alone: a span of 200 with sizeDelta -20 is
    // 180 wide, and asking for 100 makes sizeDelta -100.
    if (axis == Axis::Horizontal) sizeDelta.x += size - r.width;
    else sizeDelta.y += size - r.height;
}

// --- screen points ---

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local) {
    const auto box = rect.screenBox();
    // A zero scale puts the whole axis on one screen point, so no local point can be recovered.
    if (!box || box->scale.x == 0 || box->scale.y == 0) return false;
    local = box->ToLocal(screenPoint);
    return true;
}

// Looks at the rectangle alone; masks, groups and objects drawn on top do not change the answer.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    const auto box = rect.screenBox();
    return box && box->ScreenRect().Contains(screenPoint);
}

}  // namespace RectTransformUtility

}  // namespace tf
