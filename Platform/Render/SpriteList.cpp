/*
 * Keeps a flat array of renderers and turns it into a culled, sorted draw list on request. Add and
 * Remove keep each renderer's listSlot equal to its index in renderers_ and change inInterface_ in
 * step, so leaving needs no search. CollectVisible only reads that state; VisibleWorldRect gives a
 * view rectangle of the kind it takes, and an empty one yields no sprites.
 */
#include "Platform/Render/SpriteList.h"

#include <algorithm>
#include <cmath>

#include "Platform/DrawPositions.h"
#include "Platform/GameObject.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/WorldProjection.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/World.h"

namespace tf {

namespace {
bool BelowEnabledCanvas(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (const auto* c = at->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}
}  // namespace

void SpriteList::Add(SpriteListKey, SpriteRenderer& r) {
    if (r.listSlot >= 0) return;
    r.listSlot = static_cast<int>(renderers_.size());
    r.listOrder = nextOrder_++;
    renderers_.push_back(&r);
    // Worked out once here, so drawing need not climb the parents of every sprite; a Canvas
    // toggled later is not noticed until the renderer joins again.
    inInterface_.push_back(BelowEnabledCanvas(r.gameObject()));
}

void SpriteList::Remove(SpriteListKey, SpriteRenderer& r) {
    if (r.listSlot < 0) return;
    // The last one takes its slot: the list has no order of its own, drawing sorts.
    const auto slot = static_cast<size_t>(r.listSlot);
    // With A, B, C listed, removing A leaves C, B and C.listSlot = 0.
    renderers_[slot] = renderers_.back();
    inInterface_[slot] = inInterface_.back();
    renderers_[slot]->listSlot = static_cast<int>(slot);
    renderers_.pop_back();
    inInterface_.pop_back();
    // Must come last: when r is itself the last entry, the lines above have just written its old
    // slot back.
    r.listSlot = -1;
}

void SpriteList::CollectVisible(const World& world, const Rect& view, const SizeOf& sizeOf, std::vector<VisibleSprite>& out) const {
    out.clear();
    if (view.width <= 0 || view.height <= 0) return;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        const SpriteRenderer& r = *renderers_[i];
        if (inInterface_[i] || r.sprite.empty() || r.pixelsPerUnit <= 0) continue;
        const GameObject& o = r.gameObject();
        const Vector3 scale = o.lossyScale();
        // The sign of the scale only mirrors (flipX and flipY below); sizes use its magnitude.
        const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        VisibleSprite v;
        if (r.drawMode == SpriteDrawMode::Tiled) {
            v.size = {r.size.x * sx, r.size.y * sy};
            if (v.size.x <= 0 || v.size.y <= 0) continue;
        }
        const std::optional<SpriteSize> pixels = sizeOf(r);
        if (!pixels || pixels->width <= 0 || pixels->height <= 0) continue;
        // 64 pixels at 32 per unit and scale 1.5 make 3 world units.
        v.tile = {pixels->width / r.pixelsPerUnit * sx, pixels->height / r.pixelsPerUnit * sy};
        if (r.drawMode == SpriteDrawMode::Simple) v.size = v.tile;
        v.position = DrawPositionOf(world, o).xy();
        v.rotation = r.drawMode == SpriteDrawMode::Simple ? o.localRotation() : 0;
        const Vector2 lowerLeft{v.position.x - r.pivot.x * v.size.x, v.position.y - r.pivot.y * v.size.y};
        if (v.rotation == 0) {
            v.bounds = {lowerLeft.x, lowerLeft.y, v.size.x, v.size.y};
        } else {  // any turn stays within the circle through the corner farthest from the pivot
            // Pivot (0.5, 0.5) and size 6 by 8 give dx 3, dy 4 and radius 5: a 10 by 10 box.
            const float dx = std::max(r.pivot.x, 1 - r.pivot.x) * v.size.x, dy = std::max(r.pivot.y, 1 - r.pivot.y) * v.size.y;
            const float radius = std::sqrt(dx * dx + dy * dy);
            v.bounds = {v.position.x - radius, v.position.y - radius, 2 * radius, 2 * radius};
        }
        if (v.bounds.x > view.xMax() || v.bounds.xMax() < view.x || v.bounds.y > view.yMax() || v.bounds.yMax() < view.y)
            continue;
        v.renderer = &r;
        v.object = &o;
        // A flipped sprite under a negative x scale is mirrored twice, so it shows unflipped.
        v.flipX = r.flipX != (scale.x < 0);
        v.flipY = scale.y < 0;
        out.push_back(v);
    }
    std::sort(out.begin(), out.end(), [](const VisibleSprite& a, const VisibleSprite& b) {
        const SpriteRenderer& ra = *a.renderer;
        const SpriteRenderer& rb = *b.renderer;
        if (ra.sortingLayer != rb.sortingLayer) return ra.sortingLayer < rb.sortingLayer;
        if (ra.sortingOrder != rb.sortingOrder) return ra.sortingOrder < rb.sortingOrder;
        if (a.position.y != b.position.y) return a.position.y > b.position.y;  // lower on the screen is nearer
        // listOrder is unique, so full ties still have one fixed order although std::sort is not
        // stable.
        return ra.listOrder < rb.listOrder;
    });
}

Rect VisibleWorldRect(const World& world) {
    const float k = WorldScale(world);
    if (k <= 0) return {};
    const WorldView v = CurrentWorldView(world);
    // A canvas of 1920 by 1080 at scale 90 gives half = (10.67, 6), a view about 21.3 by 12 units.
    const Vector2 half = UILayout::ScreenOf(world).canvasSize() / (2 * k);
    return {v.center.x - half.x, v.center.y - half.y, 2 * half.x, 2 * half.y};
}

}  // namespace tf
