#include "Platform/Tiles/Tilemap.h"

#include <algorithm>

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
    if (listed_) world().Part<TilemapList>().Remove(TilemapListKey{}, *this);
}
void Tilemap::OnEnable() {
    world().Part<TilemapList>().Add(TilemapListKey{}, *this);
    listed_ = true;
}
void Tilemap::OnDisable() {
    world().Part<TilemapList>().Remove(TilemapListKey{}, *this);
    listed_ = false;
}

const Tilemap::WallPlan& Tilemap::Plan() const {
    if (plan_.map == data_.get() && plan_.layer == collisionLayer && plan_.pixelsPerUnit == pixelsPerUnit) return plan_;
    plan_ = WallPlan{};
    plan_.map = data_.get();
    plan_.layer = collisionLayer;
    plan_.pixelsPerUnit = pixelsPerUnit;
    if (!data_ || collisionLayer.empty() || !(pixelsPerUnit > 0)) return plan_;
    const TiledMap& m = *data_;
    const TiledLayer* layer = m.Layer(collisionLayer);
    const std::string where = m.file + ": layer \"" + collisionLayer + "\": ";
    if (!layer) {
        plan_.problem = m.file + ": has no layer \"" + collisionLayer + "\" for the walls";
        return plan_;
    }
    // `count` as "more than 65536" or "at least 70000" or "70000".
    const auto layers = std::count_if(m.layers.begin(), m.layers.end(), [&](const TiledLayer& l) { return l.name == collisionLayer; });
    if (layers > 1)
        plan_.warnings.push_back(m.file + ": " + std::to_string(layers) + " layers are named \"" + collisionLayer +
                                 "\"; the walls come from the first, the others are left out");
    for (const std::string& object : layer->skipped) plan_.warnings.push_back(where + object + ", left out of the walls");
    const auto tooMany = [&](const std::string& count) {
        plan_.problem = where + "needs " + count + " wall shapes, and a map may have at most " + std::to_string(kMaxWallShapes);
        plan_.cells.clear();
        plan_.polygons.clear();
    };
    if (layer->kind == TiledLayer::Kind::Tiles) {
        std::vector<bool> solid(layer->cells.size());
        for (size_t i = 0; i < solid.size(); ++i) solid[i] = m.IsSolid(layer->cells[i]);
        plan_.cells = MergeSolidCells(solid, m.width, m.height, kMaxWallShapes);
        if (plan_.cells.size() > kMaxWallShapes) tooMany("more than " + std::to_string(kMaxWallShapes));
        return plan_;
    }
    // Each part has at most kMaxPartCorners corners, so a polygon of n points makes at least
    // (n - 2) / (kMaxPartCorners - 2) of them: too many are refused before any is cut.
    constexpr size_t partCorners = PolygonCollider2D::kMaxPartCorners;
    size_t least = layer->rects.size();
    for (const std::vector<float>& p : layer->polygons) least += (p.size() / 2 - 2 + partCorners - 3) / (partCorners - 2);
    if (least > kMaxWallShapes) {
        tooMany("at least " + std::to_string(least));
        return plan_;
    }
    const float mapHeight = static_cast<float>(m.height) * static_cast<float>(m.tileHeight);
    size_t shapes = layer->rects.size();
    for (size_t i = 0; i < layer->polygons.size(); ++i) {
        ConvexSplit split = SplitIntoConvexParts(WorldPoints(layer->polygons[i], mapHeight, 1 / pixelsPerUnit),
                                                 PolygonCollider2D::kMaxPartCorners);
        if (!split.problem.empty()) {
            plan_.problem = where + "a polygon cannot be a wall: " + split.problem;
            plan_.polygons.clear();
            return plan_;
        }
        shapes += split.parts.size();
        plan_.polygons.push_back(std::move(split));
    }
    if (shapes > kMaxWallShapes) tooMany(std::to_string(shapes));
    return plan_;
}

std::string Tilemap::WallProblem() const { return Plan().problem; }

void Tilemap::BuildColliders() {
    if (built_ || !data_ || collisionLayer.empty() || !(pixelsPerUnit > 0)) return;
    const WallPlan& plan = Plan();
    if (!plan.problem.empty()) return;
    built_ = true;
    const TiledMap& m = *data_;
    const TiledLayer* layer = m.Layer(collisionLayer);
    const float unit = 1 / pixelsPerUnit;
    const float mapHeight = static_cast<float>(m.height) * static_cast<float>(m.tileHeight);  // pixels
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
        const float tw = static_cast<float>(m.tileWidth), th = static_cast<float>(m.tileHeight);
        for (const CellRect& r : plan.cells)
            addBox(static_cast<float>(r.column) * tw, static_cast<float>(r.row) * th, static_cast<float>(r.columns) * tw,
                   static_cast<float>(r.rows) * th);
        return;
    }
    for (const TiledRect& r : layer->rects) addBox(r.x, r.y, r.width, r.height);
    for (size_t i = 0; i < layer->polygons.size(); ++i) {
        auto polygon = std::make_unique<PolygonCollider2D>();
        polygon->layer = physicsLayer;
        polygon->points = WorldPoints(layer->polygons[i], mapHeight, unit);
        polygon->AdoptSplit(plan.polygons[i]);  // cut once, when the scene was read
        gameObject().AddComponentPtr(std::move(polygon));
        ++colliders_;
    }
}

}  // namespace tf
