#pragma once
// Draws a sprite in the world at its object's drawn position, seen through the camera rig's
// view. Drawing order: sortingLayer, then sortingOrder, then (for the top-down view) higher y
// first, so what stands lower on the screen is in front; ties keep the order in which the
// renderers were enabled (hierarchy order for the objects of one scene load).
// An enabled renderer is in the world's sprite list (SpriteList.h), which is all the
// renderer backend looks at: drawing never walks the scene.
#include <cstdint>
#include <string>

#include "Platform/Component.h"
#include "Platform/EnumNames.h"
#include "Platform/Math.h"

namespace tf {

/// Simple draws the sprite once at its own size; Tiled repeats it at its own size to fill a
/// rectangle of `size` (floors, long walls), from the rectangle's lower-left corner, cutting
/// the tiles at the top and right edges.
enum class SpriteDrawMode { Simple, Tiled };

template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Tiled"};
};

class SpriteRenderer : public Component {
public:
    std::string sprite;           ///< resource path ("Sprites/Tiles/floor_wood"); empty draws nothing
    Color color{};                ///< tint, multiplied with the sprite (0..1)
    int sortingLayer = 0;         ///< drawn in increasing order
    int sortingOrder = 0;         ///< within a layer, drawn in increasing order
    float pixelsPerUnit = 32;     ///< sprite pixels per world unit
    Vector2 pivot{0.5f, 0.5f};    ///< point of the sprite (Tiled: of the rectangle) at the object's position (0..1, from its lower-left)
    bool flipX = false;           ///< mirrored left to right (Tiled: each tile)
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};           ///< Tiled only: the rectangle filled, world units before the object's scale

    ~SpriteRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SpriteList;      // its place in the world's sprite list is the list's to keep
    int listSlot = -1;            ///< index in the world's sprite list while enabled
    std::uint64_t listOrder = 0;  ///< when it joined the list, for drawing ties
};

}  // namespace tf
