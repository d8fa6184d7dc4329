#pragma once
// The layout rectangle of an interface object, and the layout that places every object of a
// canvas on the screen.
//
// Layout, in a parent's local units with the parent's pivot at the origin:
//   anchor points   = the parent's rectangle at anchorMin and anchorMax (0..1 across it)
//   size            = (anchorMax point - anchorMin point) + sizeDelta
//   local position  = anchorMin point + (anchorMax point - anchorMin point) * pivot + anchoredPosition
//   screen          = parent origin + parent scale * local position; scale *= localScale (x, y)
// The root is the object carrying a Canvas: it covers the whole screen (UIScreen::canvasSize).
// Below a SafeArea the parent's rectangle is first cut to the screen's safe area (SafeArea.h).
// An object below a canvas without a RectTransform fills its parent and is offset by its
// own local position (a plain grouping node).
//
// The object's own local position (GameObject::SetLocalPosition) and the rectangle agree:
// layout writes the local position it computes, and a local position set on the object
// since then is taken as a new local position for the rectangle.
#include <optional>

#include "Platform/GameObject.h"
#include "Platform/Rect.h"
#include "Platform/UI/Widget.h"

namespace tf {

class UIScreen;

enum class Axis { Horizontal, Vertical };

class RectTransform : public Widget {
public:
    // --- fields (layout units of the parent; anchors and pivot 0..1) ---
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};  ///< pivot offset from the anchors' reference point
    Vector2 sizeDelta{100, 100}; ///< size beyond the anchors' span (the size when anchors meet)

    // --- queries (valid once the object is below a canvas; zero otherwise) ---
    /// The rectangle relative to the pivot, in own layout units.
    Rect rect() const;
    /// Position of the pivot in the parent's local units (the pivot of the parent at 0).
    Vector2 localPosition() const;
    /// Moves the pivot to `p` in the parent's local units (changes anchoredPosition).
    void SetLocalPosition(Vector2 p);
    /// Sets the size along one axis, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Where this rectangle is on the screen; nothing when it is not below a canvas.
    std::optional<ScreenBox> screenBox() const;

    // Engine bookkeeping: resolves the pivot's local position against the anchors'
    // reference point and writes it to the object.
    Vector2 ResolveLocalPosition(Vector2 anchorReference);

private:
    bool written_ = false;
    Vector2 lastWritten_{};
};

namespace UILayout {
/// The screen placement of `object`, computed from its canvas down; nothing when no
/// canvas is at or above it. Reads the UIScreen service of the object's world (a 1920x1080
/// screen when there is none).
std::optional<ScreenBox> BoxOf(GameObject& object);
/// The placement of a canvas root on `screen`.
ScreenBox RootBox(GameObject& canvasObject, const UIScreen& screen);
/// The placement of `child` inside its parent's placement on `screen` (whose safe area a
/// SafeArea above the child keeps it in; see SafeArea.h).
ScreenBox ChildBox(const ScreenBox& parent, GameObject& child, const UIScreen& screen);
/// The screen of `world`, or the reference screen.
const UIScreen& ScreenOf(const World& world);
}  // namespace UILayout

namespace RectTransformUtility {
/// Converts a screen point to the local coordinates of `rect` (relative to its pivot, its own
/// layout units). The interface is a screen overlay, so no camera is involved. False, with
/// `local` untouched, when the rectangle is not below a canvas or has a zero scale.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
/// True when the screen point is inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
}  // namespace RectTransformUtility

}  // namespace tf
