#pragma once
// Draws a sprite in the world at its object's position, seen through the camera rig's view.
// Drawing order: sortingLayer, then sortingOrder, then (for the top-down view) higher y
// first, so what stands lower on the screen is in front; ties keep hierarchy order.
#include <string>

#include "Platform/Component.h"
#include "Platform/Math.h"

namespace tf {

class SpriteRenderer : public Component {
public:
    std::string sprite;           ///< resource path ("Sprites/Tiles/floor_wood"); empty draws nothing
    Color color{};                ///< tint, multiplied with the sprite (0..1)
    int sortingLayer = 0;         ///< drawn in increasing order
    int sortingOrder = 0;         ///< within a layer, drawn in increasing order
    float pixelsPerUnit = 32;     ///< sprite pixels per world unit
    Vector2 pivot{0.5f, 0.5f};    ///< point of the sprite (0..1, from its lower-left) at the object's position
    bool flipX = false;
};

}  // namespace tf
