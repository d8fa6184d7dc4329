#pragma once
// Where the world is on the screen: the camera rig's view (a ViewProvider service, or a view
// at (0, 0) with half-height 6 when there is none) maps world units to screen points.
#include <optional>

#include "Platform/Camera/WorldView.h"
#include "Platform/Math.h"
#include "Platform/Rect.h"

namespace tf {

class GameObject;
class World;

/// The view the renderer draws the world with this frame.
WorldView CurrentWorldView(const World& world);
/// Screen points per world unit.
float WorldScale(const World& world);
/// A world position in screen points (y up from the bottom-left).
Vector2 WorldToScreenPoint(const World& world, Vector2 position);
/// A sprite renderer's bounds on the screen, screen points; nothing without a sprite size.
std::optional<Rect> SpriteScreenRect(World& world, const GameObject& object);
/// The centre of an object as it is on the screen: an interface object's rectangle, a
/// sprite's bounds, or else the object's position seen through the camera.
Vector2 ObjectScreenCenter(World& world, GameObject& object);

}  // namespace tf
