#pragma once
// Maps made in the Tiled editor, read from its JSON map format (.tmj) with its tilesets
// embedded or in their own files (.tsj). What the game needs of a map and nothing more: the
// grid, the tilesets' images and which tiles are solid, the tile layers' cells and the
// rectangles of object layers. A map this reader cannot draw faithfully is refused with the
// file and the reason, never drawn half right: infinite maps, compressed or base64-encoded
// layers, orientations other than orthogonal, image-collection tilesets, missing images,
// tilesets whose ids overlap, shapes beyond 16777216 pixels.
//
// Coordinates here are Tiled's own: cells (column, row) with row 0 at the top, object
// positions in map pixels with y growing downwards. Tilemap.h turns them into world units.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Platform/ComponentRegistry.h"

namespace tf {

/// A map that cannot be used; what() names the file and what is wrong with it. A SceneError,
/// so a scene naming such a map fails to load and the game exits with the message.
class TiledMapError : public SceneError {
public:
    using SceneError::SceneError;
};

/// One tileset: an image cut into tiles of the map's grid size, or larger.
struct TiledTileset {
    std::uint32_t firstGid = 1;
    std::string image;         ///< full path of the image file (checked to exist)
    int tileWidth = 0, tileHeight = 0;  ///< pixels
    int columns = 0, tileCount = 0;
    int margin = 0, spacing = 0;        ///< pixels
    std::vector<bool> solid;            ///< per local tile id: its bool property `solid` is true
};

/// Tile ids as stored in a layer: the global id in the low bits, Tiled's flip flags above.
inline constexpr std::uint32_t kTiledFlipH = 0x80000000u, kTiledFlipV = 0x40000000u, kTiledFlipD = 0x20000000u,
                                kTiledFlipHex = 0x10000000u;
inline constexpr std::uint32_t kTiledGidMask = 0x0fffffffu;

struct TiledRect {
    float x = 0, y = 0, width = 0, height = 0;  ///< map pixels, (x, y) the top-left corner
};

struct TiledLayer {
    enum class Kind { Tiles, Objects };
    Kind kind = Kind::Tiles;
    std::string name;
    bool visible = true;
    std::vector<std::uint32_t> cells;  ///< Tiles: width*height ids, row by row from the top; 0 is empty
    std::vector<TiledRect> rects;      ///< Objects: the rectangles, and each polygon's bounding box
    std::vector<std::vector<float>> polygons;  ///< Objects: polygons as x,y pairs in map pixels
    std::vector<std::string> skipped;  ///< Objects: those left out, each named ("object 7 (\"desk\"): a tile object")
};

struct TiledMap {
    std::string file;                ///< the path it was read from, for messages
    int width = 0, height = 0;       ///< cells
    int tileWidth = 0, tileHeight = 0;  ///< pixels of one cell
    std::vector<TiledTileset> tilesets;  ///< by increasing firstGid
    std::vector<TiledLayer> layers;      ///< in drawing order (groups flattened)

    /// The tileset a global id (flags already masked off) belongs to, or null for 0 or an id
    /// past every tileset.
    const TiledTileset* TilesetOf(std::uint32_t gid) const;
    /// The layer named `name`, or null.
    const TiledLayer* Layer(const std::string& name) const;
    /// Whether the cell's tile is marked solid.
    bool IsSolid(std::uint32_t cell) const;
};

/// Reads the map at `path`. Throws TiledMapError.
TiledMap ReadTiledMap(const std::string& path);
/// Reads a map from its text; `path` names it in messages and is where relative tileset
/// and image paths start from. Throws TiledMapError.
TiledMap ParseTiledMap(std::string_view text, const std::string& path);
/// ReadTiledMap in two halves, for a load done in parts: the map file's JSON read as a
/// document, then the map made of it. Each throws TiledMapError as ReadTiledMap would.
nlohmann::json ReadTiledMapJson(const std::string& path);
TiledMap TiledMapFromJson(const nlohmann::json& document, const std::string& path);

/// A rectangle of whole cells, (column, row) its top-left cell.
struct CellRect {
    int column = 0, row = 0, columns = 0, rows = 0;
    auto operator<=>(const CellRect&) const = default;
};

/// Covers the true cells of a width x height grid (row by row from the top) with few
/// rectangles that do not overlap: each takes the longest run of uncovered solid cells from
/// the first uncovered one, then grows downwards while the whole run below is solid and
/// uncovered. Rows of a wall come out as one rectangle, so a body cannot catch on a seam.
/// Stops once it has made more than `most` rectangles (the caller refuses that many).
std::vector<CellRect> MergeSolidCells(const std::vector<bool>& solid, int width, int height,
                                      size_t most = static_cast<size_t>(-1));

}  // namespace tf
