/*
 * Turns world positions and sprite bounds into screen points through one view. Each conversion
 * asks the world again for its view and its screen's canvas size, so nothing is cached between
 * calls. The scale comes from the canvas height alone, and the view's centre lands in the middle
 * of the canvas.
 */
#include "Platform/Render/WorldProjection.h"

#include <cmath>

#include "Platform/GameObject.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/SpriteSource.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/World.h"

namespace tf {

WorldView CurrentWorldView(const World& world) {
    const auto* provider = world.GetService<ViewProvider>();
    return provider ? provider->CurrentView() : WorldView{};
}

float WorldScale(const World& world) {
    const WorldView v = CurrentWorldView(world);
    // A canvas 720 points high with an orthoSize of 6 gives 720 / 12 = 60 points per unit. A size
    // of zero or less gives 0 instead of a division by zero.
    return v.orthoSize > 0 ? UILayout::ScreenOf(world).canvasSize().y / (2 * v.orthoSize) : 0;
}

Vector2 WorldToScreenPoint(const World& world, Vector2 p) {
    const WorldView v = CurrentWorldView(world);
    const Vector2 size = UILayout::ScreenOf(world).canvasSize();
    return size / 2 + (p - v.center) * WorldScale(world);
}

std::optional<Rect> SpriteScreenRect(World& world, const GameObject& object) {
    const auto* r = object.GetComponent<SpriteRenderer>();
    auto* sprites = world.GetService<SpriteSource>();
    if (!r || !sprites || r->sprite.empty() || r->pixelsPerUnit <= 0) return std::nullopt;
    const auto size = sprites->SizeOf(r->sprite);
    if (!size) return std::nullopt;
    const Vector3 s = object.lossyScale();
    const float k = WorldScale(world);
    const bool tiled = r->drawMode == SpriteDrawMode::Tiled;
    // A sprite 64 pixels wide at 32 pixels per unit covers 2 units, so 120 points at 60 per unit.
    const float w = (tiled ? r->size.x : size->width / r->pixelsPerUnit) * std::fabs(s.x) * k;
    const float h = (tiled ? r->size.y : size->height / r->pixelsPerUnit) * std::fabs(s.y) * k;
    const Vector2 at = WorldToScreenPoint(world, object.position().xy());
    return Rect{at.x - r->pivot.x * w, at.y - r->pivot.y * h, w, h};
}

Vector2 ObjectScreenCenter(World& world, GameObject& object) {
    if (const auto box = UILayout::BoxOf(object)) return box->ScreenRect().center();
    if (const auto rect = SpriteScreenRect(world, object)) return rect->center();
    return WorldToScreenPoint(world, object.position().xy());
}

}  // namespace tf
