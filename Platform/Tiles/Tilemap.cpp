#include "Platform/Tiles/Tilemap.h"

#include "Platform/GameObject.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/ConvexParts.h"
#include "Platform/Physics/PolygonCollider2D.h"
#include "Platform/Tiles/TilemapList.h"
#include "Platform/World.h"

namespace tf {

namespace {
// A polygon of map pixels (y down) as world points from the map's bottom-left corner.
std::vector<Vector2> WorldPoints(const std::vector<float>& p, float mapHeight, float unit) {
    std::vector<Vector2> points;
    for (size_t i = 0; i + 1 < p.size(); i += 2) points.push_back({p[i] * unit, (mapHeight - p[i + 1]) * unit});
    return points;
}
}  // namespace

// Listed for drawing while enabled, like sprite renderers; one freed without its hooks (never
// in a loaded scene) must not stay listed.
Tilemap::~Tilemap() {
    if (listed_) world().tilemaps().Remove(TilemapListKey{}, *this);
}
void Tilemap::OnEnable() {
    world().tilemaps().Add(TilemapListKey{}, *this);
    listed_ = true;
}
void Tilemap::OnDisable() {
    world().tilemaps().Remove(TilemapListKey{}, *this);
    listed_ = false;
}

std::string Tilemap::WallProblem() const {
    if (!data_ || collisionLayer.empty() || !(pixelsPerUnit > 0)) return {};
    const TiledMap& m = *data_;
    const TiledLayer* layer = m.Layer(collisionLayer);
    if (!layer) return m.file + ": has no layer \"" + collisionLayer + "\" for the walls";
    const float mapHeight = static_cast<float>(m.height * m.tileHeight);
    for (const std::vector<float>& p : layer->polygons) {
        const std::vector<Vector2> points = WorldPoints(p, mapHeight, 1 / pixelsPerUnit);
        const ConvexSplit split = SplitIntoConvexParts(points, PolygonCollider2D::kMaxPartCorners);
        if (!split.problem.empty())
            return m.file + ": layer \"" + collisionLayer + "\": a polygon cannot be a wall: " + split.problem;
    }
    return {};
}

void Tilemap::BuildColliders() {
    if (built_ || !data_ || collisionLayer.empty() || !(pixelsPerUnit > 0) || !WallProblem().empty()) return;
    built_ = true;
    const TiledMap& m = *data_;
    const TiledLayer* layer = m.Layer(collisionLayer);
    const float unit = 1 / pixelsPerUnit;
    const float mapHeight = static_cast<float>(m.height * m.tileHeight);  // pixels
    // A rectangle of map pixels (top-left corner, y down) as a box around its centre.
    const auto addBox = [&](float x, float y, float w, float h) {
        // Set up before it is added: a shape reads its fields when it joins the physics.
        auto box = std::make_unique<BoxCollider2D>();
        box->layer = physicsLayer;
        box->size = {w * unit, h * unit};
        box->offset = {(x + w / 2) * unit, (mapHeight - y - h / 2) * unit};
        gameObject().AddComponentPtr(std::move(box));
        ++colliders_;
    };
    if (layer->kind == TiledLayer::Kind::Tiles) {
        std::vector<bool> solid(layer->cells.size());
        for (size_t i = 0; i < solid.size(); ++i) solid[i] = m.IsSolid(layer->cells[i]);
        for (const CellRect& r : MergeSolidCells(solid, m.width, m.height))
            addBox(static_cast<float>(r.column * m.tileWidth), static_cast<float>(r.row * m.tileHeight),
                   static_cast<float>(r.columns * m.tileWidth), static_cast<float>(r.rows * m.tileHeight));
        return;
    }
    for (const TiledRect& r : layer->rects) addBox(r.x, r.y, r.width, r.height);
    for (const std::vector<float>& p : layer->polygons) {
        std::vector<Vector2> points = WorldPoints(p, mapHeight, unit);
        auto polygon = std::make_unique<PolygonCollider2D>();
        polygon->layer = physicsLayer;
        polygon->points = std::move(points);
        gameObject().AddComponentPtr(std::move(polygon));
        ++colliders_;
    }
}

}  // namespace tf
