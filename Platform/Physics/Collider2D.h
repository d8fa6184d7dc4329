#pragma once
// The 2D shapes of a scene's objects, as data: an offset from the object, whether the shape is
// a trigger area, its collision layer, and its bounding box in world space. The physics system
// reads the same components; the camera confiner reads their bounds.
//
// A shape belongs to the nearest body at its object or above it (Rigidbody2D); a shape with no
// body stands static. Shape fields are read when the collider is enabled: to change one while
// running, disable and enable the collider.
#include <string>
#include <vector>

#include "Platform/Component.h"
#include "Platform/Math.h"

namespace tf {

/// An axis-aligned box in world units; `min` holds the smaller corner.
struct Bounds2D {
    Vector2 min{};
    Vector2 max{};
    constexpr Vector2 Center() const { return (min + max) * 0.5f; }
    constexpr Vector2 Size() const { return max - min; }
    constexpr bool operator==(const Bounds2D&) const = default;
};

/// Base of the 2D shapes. Shapes follow the object's world position and scale; the object's
/// rotation is for drawing only and does not turn the shape.
class Collider2D : public Component {
public:
    Vector2 offset{};        ///< shape origin relative to the object, local units (scaled with it)
    bool isTrigger = false;  ///< a trigger area reports contacts instead of blocking bodies
    std::string layer = "Default";  ///< collision layer name (see Physics2DSettings)

    /// The smallest world-space box holding the whole shape, as the object stands now.
    virtual Bounds2D WorldBounds() const = 0;

    // --- hooks ---
    /// Joins the world's physics system (if there is one).
    void OnEnable() override;
    /// Leaves it; every trigger contact it had is left at once, on both sides.
    void OnDisable() override;

protected:
    /// A local point (offset included by the caller) in world units.
    Vector2 ToWorld(Vector2 local) const;
    /// The box around `points` (plus offset) in world units; with none, a zero-size box at the
    /// shape's origin.
    Bounds2D BoundsOfPoints(const std::vector<Vector2>& points) const;
};

}  // namespace tf
