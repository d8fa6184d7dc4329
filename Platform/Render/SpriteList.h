#pragma once
// The world's enabled sprite renderers, kept by their own activation hooks, and the one query
// the renderer backend draws from: the sprites whose bounds meet the camera's view, in drawing
// order. Drawing never walks the scene: a floor of thousands of sprites costs a bounds test
// for each (no cast, no lookup by name), and only what is visible is sorted and drawn.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Math.h"
#include "Platform/SpriteSource.h"
#include "Platform/Rect.h"

namespace tf {

class GameObject;
class SpriteRenderer;
class World;

/// Opens SpriteList::Add and Remove: only a renderer's own activation hooks list it.
class SpriteListKey {
    friend class SpriteRenderer;
    SpriteListKey() = default;
};

/// One sprite to draw this frame. World units, y up.
struct VisibleSprite {
    const SpriteRenderer* renderer = nullptr;
    const GameObject* object = nullptr;
    Vector2 position{};    ///< where its object is drawn (DrawPositionOf)
    Vector2 size{};        ///< drawn width and height: the sprite, or the tiled rectangle, times |scale|
    Vector2 tile{};        ///< one repeat of the sprite when tiled (equal to `size` when simple)
    Rect bounds{};         ///< what it can cover, turned or not
    bool flipX = false;    ///< the renderer's flipX against a negative x scale
    bool flipY = false;    ///< a negative y scale
    float rotation = 0;    ///< degrees counter-clockwise (the object's own rotation)
};

class SpriteList {
public:
    /// A sprite's size in pixels, or nothing when it has no image to draw.
    using SizeOf = std::function<std::optional<SpriteSize>(const SpriteRenderer&)>;

    /// Called by SpriteRenderer's activation hooks: an enabled renderer is listed once.
    void Add(SpriteListKey, SpriteRenderer& renderer);
    void Remove(SpriteListKey, SpriteRenderer& renderer);
    /// Number of enabled sprite renderers.
    size_t size() const { return renderers_.size(); }

    /// Fills `out` with the sprites whose bounds meet `view` (world units), in drawing order:
    /// sortingLayer, sortingOrder, higher drawn y first, then the order they were enabled.
    /// A sprite below an enabled Canvas when it was enabled is the interface's and is left out.
    void CollectVisible(const World& world, const Rect& view, const SizeOf& sizeOf, std::vector<VisibleSprite>& out) const;

private:
    std::vector<SpriteRenderer*> renderers_;
    std::vector<bool> inInterface_;  ///< parallel to renderers_
    std::uint64_t nextOrder_ = 0;
};

/// The part of the world the camera's view shows this frame (world units); empty without a view.
Rect VisibleWorldRect(const World& world);

}  // namespace tf
