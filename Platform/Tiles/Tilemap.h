#pragma once
// A map made in Tiled (TiledMap.h) placed in the world: its walls become static colliders.
//
// World placement: one cell is tileWidth / pixelsPerUnit world units wide (one unit for 32 px
// tiles at 32), and the map's bottom-left corner sits at the object's position. Tiled counts
// rows and object y downwards from the top; the world's y is up, so row r of an H-row map
// spans y from (H - r - 1) to (H - r) cells above the object.
//
// Walls come from the layer named `collisionLayer`:
// - an object layer: each rectangle a box, each polygon a polygon collider, as drawn;
// - a tile layer: every cell whose tile has the bool property `solid` set, merged into as
//   few boxes as the outline needs (MergeSolidCells), so a body sliding along a wall never
//   meets a seam between two tiles.
// A map may make at most kMaxWallShapes wall shapes (boxes and convex parts of polygons), each
// polygon of at most kMaxOutlinePoints points: the walls' cost grows with their number.
// The colliders are added to the object itself (no Rigidbody2D: they stand static) when it
// wakes, on the collision layer `physicsLayer`.
//
// Drawing: an enabled Tilemap is listed in the world's TilemapList (TilemapList.h); the
// renderer backend draws its visible tile layers, in map order, on `sortingLayer`: below the
// sprites of that sorting layer and above those of lower ones. The object's scale and
// rotation are not applied to the map.
//
// Not done yet: checking `physicsLayer` against the Physics2DSettings table when the scene loads.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Component.h"
#include "Platform/Physics/ConvexParts.h"
#include "Platform/Tiles/TiledMap.h"

namespace tf {

class Tilemap : public Component {
public:
    /// Most wall shapes one map makes: 18 times the boxes of a 72 x 50 map with every other
    /// cell solid, where each shape costs Box2D a fixture and the engine a component.
    static constexpr size_t kMaxWallShapes = 65536;

    std::string map;                 ///< resource path ("Maps/Floor1.tmj"); read when the scene field is
    std::string collisionLayer;      ///< Tiled layer the walls come from; empty: no walls
    std::string physicsLayer = "Default";  ///< collision layer of the walls (Physics2DSettings)
    int sortingLayer = 0;            ///< the tile layers are drawn on it, below that layer's sprites
    float pixelsPerUnit = 32;        ///< map pixels per world unit

    /// The map read from `map`, or null before it is set.
    const TiledMap* data() const { return data_.get(); }
    /// The same, shared: the renderer keeps a weak hold on it to know its drawn chunks are still this map's.
    const std::shared_ptr<const TiledMap>& sharedData() const { return data_; }
    void SetData(std::shared_ptr<const TiledMap> data) {
        data_ = std::move(data);
        plan_ = {};
    }

    /// Why the walls cannot be built ("Maps/x.tmj: has no layer \"Walls\" ..."), or empty:
    /// checked when the scene loads, so a bad map never gets as far as waking. The walls are
    /// worked out once for the map, layer and scale as they stand, and built from that.
    std::string WallProblem() const;
    /// What the walls leave out of the map, one line each ("Maps/x.tmj: layer \"Walls\":
    /// object 7: a tile object, left out of the walls"): logged when the scene loads.
    const std::vector<std::string>& WallWarnings() const { return Plan().warnings; }
    /// Number of wall colliders added on waking (none with a WallProblem).
    int colliderCount() const { return colliders_; }

    void Awake() override { BuildColliders(); }
    void OnEnable() override;
    void OnDisable() override;
    ~Tilemap() override;

private:
    /// Adds the walls' colliders (once); with a WallProblem, adds none.
    void BuildColliders();

    /// The walls worked out from a map, its wall layer and its scale.
    struct WallPlan {
        const TiledMap* map = nullptr;
        std::string layer;
        float pixelsPerUnit = 0;
        std::string problem;
        std::vector<std::string> warnings;
        std::vector<CellRect> cells;       ///< a tile layer's merged solid cells
        std::vector<ConvexSplit> polygons;  ///< an object layer's polygons, cut
    };
    const WallPlan& Plan() const;

    std::shared_ptr<const TiledMap> data_;
    mutable WallPlan plan_;
    bool built_ = false;
    bool listed_ = false;  ///< in the world's TilemapList
    int colliders_ = 0;
};

}  // namespace tf
