#pragma once
// Axis-aligned rectangles and where a layout rectangle sits on the screen.
#include <algorithm>

#include "Platform/Math.h"

namespace tf {

/// A rectangle: x, y its lower-left corner, y up. Units depend on use (local layout units
/// relative to a pivot, or screen points).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    /// The overlap of two rectangles (zero-sized when they do not meet).
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

/// A layout rectangle placed on the screen: local units map to screen points by
/// screen = origin + scale * local (no rotation in the interface).
struct ScreenBox {
    Vector2 origin{};    ///< screen position of the pivot, screen points
    Vector2 scale{1, 1}; ///< screen points per local unit, per axis
    Rect local{};        ///< the rectangle relative to its pivot, local units

    Vector2 ToScreen(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    /// The inverse of ToScreen; a zero scale maps everything to the pivot.
    Vector2 ToLocal(Vector2 s) const {
        return {scale.x != 0 ? (s.x - origin.x) / scale.x : 0, scale.y != 0 ? (s.y - origin.y) / scale.y : 0};
    }
    /// The rectangle in screen points.
    Rect ScreenRect() const {
        const Vector2 a = ToScreen({local.x, local.y}), b = ToScreen({local.xMax(), local.yMax()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

}  // namespace tf
