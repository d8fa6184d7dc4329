// Reading Tiled's JSON maps.
//   --- checks ---    typed members with messages naming the member
//   --- tilesets ---  embedded or external (.tsj), one image each
//   --- layers ---    tile layers (CSV-style arrays), object layers, groups flattened
//   --- merging ---   solid cells into rectangles
#include "Platform/Tiles/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>

#include "Platform/DataFile.h"
#include "Platform/DataJson.h"
#include "Platform/ImageHeader.h"

namespace tf {

using nlohmann::json;

namespace {

// --- checks ---

[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw TiledMapError(file + ": " + what); }

// A syntax error and a top level that isn't an object both leave here as errors that begin with
// the file's name, so callers need no handling for JSON errors. `kind` is the word shown in the
// message: "map" or "tileset".
json Parse(std::string_view text, const std::string& file, const char* kind) {
    try {
        json j = ParseJsonData(text);
        if (!j.is_object()) Fail(file, std::string("is not a Tiled ") + kind + " (expected a JSON object)");
        return j;
    } catch (const JsonDataError& e) {
        Fail(file, std::string("is not a Tiled ") + kind + ": " + e.what());
    }
}

// The result points into `j`, so `j` has to outlive it. `where` is a ready prefix such as `tileset
// 0: `, ending in a space, or empty when the member belongs to the file's top level.
const json& Member(const json& j, const char* name, const std::string& file, const std::string& where) {
    const auto it = j.find(name);
    if (it == j.end()) Fail(file, where + "has no \"" + name + "\"");
    return *it;
}

// Every whole number in a map passes through here, so later code can rely on a range of `min` to
// 16777216 and do its sums in 64 bits without overflow.
int Int(const json& j, const char* name, const std::string& file, const std::string& where, int min) {
    const json& v = Member(j, name, file, where);
    // The value is compared as a long long before it becomes an int: 5000000000 is refused instead
    // of being cut down to some other number. A number written as 32.0 is refused too, since JSON
    // holds it as a float.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > (1 << 24))
        Fail(file, where + "\"" + name + "\" must be a whole number of at least " + std::to_string(min));
    return v.get<int>();
}

// The fallback stands in for a missing member and isn't checked against `min`. A member that is
// present but wrong, null included, still fails.
int IntOr(const json& j, const char* name, const std::string& file, const std::string& where, int min, int fallback) {
    return j.contains(name) ? Int(j, name, file, where, min) : fallback;
}

std::string String(const json& j, const char* name, const std::string& file, const std::string& where) {
    const json& v = Member(j, name, file, where);
    if (!v.is_string()) Fail(file, where + "\"" + name + "\" must be a string");
    return v.get<std::string>();
}

// The optional members below are checked too: json's value() throws its own type_error for a
// member of the wrong type, which no caller expects from a map.
std::string StringOr(const json& j, const char* name, const std::string& file, const std::string& where,
                     const std::string& fallback) {
    return j.contains(name) ? String(j, name, file, where) : fallback;
}

bool BoolOr(const json& j, const char* name, const std::string& file, const std::string& where, bool fallback) {
    if (!j.contains(name)) return fallback;
    const json& v = j.at(name);
    if (!v.is_boolean()) Fail(file, where + "\"" + name + "\" must be true or false");
    return v.get<bool>();
}

// Far past any map's size (a 4M-cell map of 32-pixel tiles is 65536 pixels a side) and where a
// float still holds whole pixels; a shape's corner (a point added to its object's place) stays
// finite, where 1e300 would be an infinite wall.
constexpr double kMaxPixels = 1 << 24;

// A missing member reads as 0. The test is a negated <= so that a NaN, for which each comparison
// is false, would be refused as well.
float Float(const json& j, const char* name, const std::string& file, const std::string& where) {
    if (!j.contains(name)) return 0;
    const json& v = j.at(name);
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= kMaxPixels))
        Fail(file, where + "\"" + name + "\" must be a number from -16777216 to 16777216");
    return v.get<float>();
}

// "object 7 (\"desk\")", as Tiled shows it, for messages.
std::string ObjectName(const json& o, const std::string& file, const std::string& where) {
    // The id and name are checked like other members, so an object that is merely being described
    // for a message or the skipped list can still fail the map.
    std::string name = "object";
    if (o.contains("id")) name += " " + std::to_string(Int(o, "id", file, where, 0));
    if (const std::string label = StringOr(o, "name", file, where, ""); !label.empty()) name += " (\"" + label + "\")";
    return name;
}

// Works on the text of the paths and doesn't touch the disk: "Maps/town.tmj" with
// "../Tiles/floor.png" gives "Tiles/floor.png". An absolute second path replaces the folder of the
// first.
std::string Beside(const std::string& file, const std::string& relative) {
    return (std::filesystem::path(file).parent_path() / relative).lexically_normal().string();
}

// --- tilesets ---

TiledTileset ReadTileset(const json& t, const std::string& file, const std::string& where, std::uint32_t firstGid,
                         const TiledMap& map) {
    // `file` is the file that holds the tileset's own data, the map or a separate tileset file,
    // and the image path is resolved from its folder. The map's tile size must be set before this
    // runs, because the tiles are compared with the grid below.
    TiledTileset s;
    s.firstGid = firstGid;
    if (!t.contains("image")) Fail(file, where + "is a collection of images, which is not supported: use one image per tileset");
    s.image = Beside(file, String(t, "image", file, where));
    // The image's header, read now: a file that is no image, or tiles lying past its edges,
    // would draw an invisible floor.
    std::string why;
    // An empty `why` counts as success for both steps: the read reports through it first, and the
    // header check replaces it when there are bytes to look at.
    const auto header = ReadDataFileStart(s.image, kImageFile, 24, &why);
    if (header) why = ImageHeaderProblem(*header);
    if (!why.empty()) Fail(file, where + "image " + s.image + " " + why);
    // Dereferenced without a test, which relies on the failures above having thrown already.
    const ImageHeaderSize imageSize = *ReadPngSize(*header);
    s.tileWidth = Int(t, "tilewidth", file, where, 1);
    s.tileHeight = Int(t, "tileheight", file, where, 1);
    // At least 1, because the row count below divides by it.
    s.columns = Int(t, "columns", file, where, 1);
    s.tileCount = Int(t, "tilecount", file, where, 1);
    s.margin = IntOr(t, "margin", file, where, 0, 0);
    s.spacing = IntOr(t, "spacing", file, where, 0, 0);
    // Larger tiles are accepted; a tile that couldn't fill its grid cell is not.
    if (s.tileWidth < map.tileWidth || s.tileHeight < map.tileHeight)
        Fail(file, where + "has tiles smaller than the map's grid");
    // Where a tile lies in the image is worked out in ints when it is drawn.
    const long long rows = (static_cast<long long>(s.tileCount) + s.columns - 1) / s.columns;
    // `rows` is rounded up, so a part-filled last row counts: 10 tiles in 4 columns make (10 + 4 -
    // 1) / 4 = 3 rows. The products are taken in 64 bits because two members of up to 16777216
    // each would overflow an int.
    if (s.margin + static_cast<long long>(s.columns) * (s.tileWidth + s.spacing) > kMaxPixels ||
        s.margin + rows * (s.tileHeight + s.spacing) > kMaxPixels)
        Fail(file, where + "is more than 16777216 pixels wide or high");
    // Spacing lies between tiles, so the one after the last tile is taken off again. With margin
    // 1, spacing 2 and 4 columns of 16 pixels the width is 1 + 4 * 18 - 2 = 71. The margin is
    // counted on the left and top edges, so an image with none on the far side still fits.
    const long long wide = s.margin + static_cast<long long>(s.columns) * (s.tileWidth + s.spacing) - s.spacing;
    const long long high = s.margin + rows * (s.tileHeight + s.spacing) - s.spacing;
    if (wide > imageSize.width || high > imageSize.height)
        Fail(file, where + "has " + std::to_string(s.columns) + " columns and " + std::to_string(rows) + " rows of " +
                       std::to_string(s.tileWidth) + "x" + std::to_string(s.tileHeight) + " tiles, " +
                       std::to_string(wide) + "x" + std::to_string(high) + " pixels, past its image's " +
                       std::to_string(imageSize.width) + "x" + std::to_string(imageSize.height));
    // Tiles are walkable unless marked below. The table is made after the image check, so its
    // length can't exceed the number of pixels in the image, whatever count the file claims.
    s.solid.assign(static_cast<size_t>(s.tileCount), false);
    if (t.contains("tiles")) {
        const json& tiles = t.at("tiles");
        if (!tiles.is_array()) Fail(file, where + "\"tiles\" must be a list");
        for (const json& tile : tiles) {
            if (!tile.is_object()) Fail(file, where + "\"tiles\" must hold objects");
            // These ids count from 0 within the tileset, unlike the ids in layer cells, which
            // start at `firstGid`.
            const int id = Int(tile, "id", file, where + "tile: ", 0);
            if (id >= s.tileCount) Fail(file, where + "tile " + std::to_string(id) + " is past the tileset's " +
                                                  std::to_string(s.tileCount) + " tiles");
            if (!tile.contains("properties")) continue;
            const json& props = tile.at("properties");
            if (!props.is_array()) Fail(file, where + "tile " + std::to_string(id) + ": \"properties\" must be a list");
            for (const json& p : props) {
                // Properties with other names are passed over whatever their type, so maps can
                // carry extra data for other uses.
                if (!p.is_object() || StringOr(p, "name", file, where + "tile " + std::to_string(id) + ": property: ", "") != "solid")
                    continue;
                const auto value = p.find("value");
                // A "solid" written as a string or number is refused rather than read as false,
                // which would leave a hole in a wall.
                if (value == p.end() || !value->is_boolean())
                    Fail(file, where + "tile " + std::to_string(id) + ": property \"solid\" must be a bool");
                // If a tile is listed twice, the later value stands.
                s.solid[static_cast<size_t>(id)] = value->get<bool>();
            }
        }
    }
    return s;
}

// Has to run before the layers are read, since each cell is looked up in these tilesets.
// `map.file` and the map's tile size must be set by then.
void ReadTilesets(const json& j, TiledMap& map) {
    const std::string& file = map.file;
    const json& list = Member(j, "tilesets", file, "");
    if (!list.is_array()) Fail(file, "\"tilesets\" must be a list");
    std::map<std::uint32_t, std::uint64_t> runs;  // each tileset's first id -> its last id
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = "tileset " + std::to_string(i) + ": ";
        if (!entry.is_object()) Fail(file, where + "must be an object");
        // At least 1, because id 0 in a cell means no tile.
        const auto firstGid = static_cast<std::uint32_t>(Int(entry, "firstgid", file, where, 1));
        if (entry.contains("source")) {
            const std::string source = Beside(file, String(entry, "source", file, where));
            std::string why;
            const auto text = ReadDataFile(source, kMapFile, &why);
            if (!text) Fail(file, where + "the tileset file " + source + " " + why);
            const json t = Parse(*text, source, "tileset");
            // An external tileset is read with its own path and no prefix, so messages name that
            // file and its image is found beside it. The first id still comes from the map's
            // entry.
            map.tilesets.push_back(ReadTileset(t, source, "", firstGid, map));
        } else {
            map.tilesets.push_back(ReadTileset(entry, file, where, firstGid, map));
        }
        // Tiled gives each tileset a run of ids of its own: overlapping runs would hide tiles,
        // and each tileset claims a table of up to 16M tiles, so overlaps are refused as they come.
        const std::uint64_t last = std::uint64_t{firstGid} + static_cast<std::uint64_t>(map.tilesets.back().tileCount) - 1;
        // The runs kept so far don't overlap one another, so checking the two neighbours is
        // enough: the first run starting at or after this one, and the run before it. With 1-100
        // and 201-300 kept, 101-200 fits, while 101-201 runs into the second and 100-150 into the
        // first.
        const auto next = runs.lower_bound(firstGid);
        const bool overlaps = (next != runs.end() && next->first <= last) ||
                              (next != runs.begin() && std::prev(next)->second >= firstGid);
        if (overlaps) Fail(file, where + "its tile ids overlap another tileset's");
        runs.emplace(firstGid, last);
    }
    // TilesetOf takes the last tileset that starts at or below an id, which is right only in
    // ascending order; a file may list them in another.
    std::sort(map.tilesets.begin(), map.tilesets.end(), [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });
}

// --- layers ---

void ReadLayers(const json& list, TiledMap& map, bool parentVisible) {
    // Calls itself for groups and appends to `map.layers` in file order, so a group's children
    // take its place in the list and the group gets no entry.
    const std::string& file = map.file;
    if (!list.is_array()) Fail(file, "\"layers\" must be a list");
    for (const json& l : list) {
        if (!l.is_object()) Fail(file, "a layer must be an object");
        TiledLayer layer;
        layer.name = l.contains("name") ? String(l, "name", file, "a layer: ") : "";
        const std::string where = "layer \"" + layer.name + "\": ";
        // A layer inside a hidden group comes out hidden even when its own flag is true.
        layer.visible = BoolOr(l, "visible", file, where, true) && parentVisible;
        const std::string type = String(l, "type", file, where);
        if (type == "group") {
            ReadLayers(Member(l, "layers", file, where), map, layer.visible);
            continue;
        }
        if (type == "tilelayer") {
            if (l.contains("chunks")) Fail(file, where + "is stored in chunks (an infinite map), which is not supported");
            // A missing encoding counts as CSV, the form in which the cells are a plain list of
            // numbers.
            const std::string encoding = StringOr(l, "encoding", file, where, "csv");
            if (encoding != "csv")
                Fail(file, where + "is encoded as " + encoding + ", which is not supported: set the layer format to CSV");
            if (l.contains("compression") && l.at("compression") != "")
                Fail(file, where + "is compressed, which is not supported: set the layer format to CSV");
            const int w = Int(l, "width", file, where, 1), h = Int(l, "height", file, where, 1);
            // Equal sizes let index row * width + column mean the same place in each tile layer.
            if (w != map.width || h != map.height) Fail(file, where + "is not the size of the map");
            if (IntOr(l, "x", file, where, 0, 0) != 0 || IntOr(l, "y", file, where, 0, 0) != 0)
                Fail(file, where + "is offset from the map's grid, which is not supported");
            const json& data = Member(l, "data", file, where);
            // The size was matched to the map's, which is held to 4M cells, so the int product in
            // the message can't overflow.
            if (!data.is_array() || data.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
                Fail(file, where + "\"data\" must be a list of " + std::to_string(w * h) + " tile ids");
            layer.cells.reserve(data.size());
            for (const json& id : data) {
                // Negative and fractional numbers aren't unsigned in the parsed JSON and fail
                // here. The range is checked in 64 bits, before the cast would drop the upper
                // half.
                if (!id.is_number_unsigned() || id.get<std::uint64_t>() > 0xffffffffull)
                    Fail(file, where + "\"data\" must hold tile ids (whole numbers from 0)");
                const auto cell = static_cast<std::uint32_t>(id.get<std::uint64_t>());
                // The top bits of a cell are flip flags. They must be masked off before a lookup,
                // or a flipped tile would look like a huge id.
                const std::uint32_t gid = cell & kTiledGidMask;
                const TiledTileset* set = map.TilesetOf(gid);
                // TilesetOf doesn't look at where a tileset ends, so the count is checked here.
                // With ids 1-100 and 201-300, id 150 finds the first tileset, but 150 - 1 = 149 is
                // past its 100 tiles. Id 0 is an empty cell and passes.
                if (gid != 0 && (!set || gid - set->firstGid >= static_cast<std::uint32_t>(set->tileCount)))
                    Fail(file, where + "tile id " + std::to_string(cell) +
                                   (cell != gid ? " (" + std::to_string(gid) + " without its flip flags)" : "") +
                                   " is in no tileset");
                if (cell & (kTiledFlipD | kTiledFlipHex))
                    Fail(file, where + "has a rotated tile, which is not supported: only flips are");
                // The cell is stored with its flip flags, so whoever reads it has to mask it
                // first, as IsSolid does.
                layer.cells.push_back(cell);
            }
        } else if (type == "objectgroup") {
            layer.kind = TiledLayer::Kind::Objects;
            const json& objects = Member(l, "objects", file, where);
            if (!objects.is_array()) Fail(file, where + "\"objects\" must be a list");
            for (const json& o : objects) {
                if (!o.is_object()) Fail(file, where + "an object must be an object");
                if (Float(o, "rotation", file, where) != 0) Fail(file, where + "has a turned object, which is not supported");
                const float x = Float(o, "x", file, where), y = Float(o, "y", file, where);
                // Tested before the rectangle case, which would read the object by its width and
                // height and lose its outline.
                if (o.contains("polygon")) {
                    const json& points = o.at("polygon");
                    if (!points.is_array() || points.size() < 3) Fail(file, where + "a polygon needs at least 3 points");
                    std::vector<float> polygon;
                    for (const json& p : points) {
                        if (!p.is_object()) Fail(file, where + "a polygon point must be an object");
                        // Polygon points are relative to their object, so its position is added:
                        // an object at (100, 50) with a point (16, 0) stores 116, 50. The list is
                        // flat, x then y for each point.
                        polygon.push_back(x + Float(p, "x", file, where));
                        polygon.push_back(y + Float(p, "y", file, where));
                    }
                    layer.polygons.push_back(std::move(polygon));
                } else if (BoolOr(o, "ellipse", file, where, false) || BoolOr(o, "point", file, where, false) ||
                           o.contains("polyline") || o.contains("text")) {
                    Fail(file, where + "has an ellipse, point, line or text object; walls are rectangles or polygons");
                } else if (o.contains("gid")) {
                    // Tile objects and rectangles of no size don't fail the map; they are noted
                    // with id and name so that a caller can report them.
                    layer.skipped.push_back(ObjectName(o, file, where) + ": a tile object");
                } else {
                    const TiledRect r{x, y, Float(o, "width", file, where), Float(o, "height", file, where)};
                    // Both sides must be above zero, so a negative width or height also ends in
                    // the skipped list.
                    if (r.width > 0 && r.height > 0) layer.rects.push_back(r);
                    else layer.skipped.push_back(ObjectName(o, file, where) + ": a rectangle of no size");
                }
            }
        } else {
            continue;  // image layers draw nothing the game reads
        }
        map.layers.push_back(std::move(layer));
    }
}

}  // namespace

// Finds the last tileset that starts at or below `gid`, which needs the list sorted by first id
// and the flip flags removed. It doesn't check that the tileset reaches as far as `gid`. The
// pointer goes into `tilesets` and holds until that list changes.
const TiledTileset* TiledMap::TilesetOf(std::uint32_t gid) const {
    const TiledTileset* found = nullptr;
    for (const TiledTileset& s : tilesets)
        if (gid >= s.firstGid) found = &s;
    return gid == 0 ? nullptr : found;
}

// With two layers of one name the first in file order is returned. Layers from groups are found by
// their own name, without the group's.
const TiledLayer* TiledMap::Layer(const std::string& name) const {
    for (const TiledLayer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

// Takes a raw cell, flags included. An empty cell, or an id in no tileset, is not solid.
bool TiledMap::IsSolid(std::uint32_t cell) const {
    const std::uint32_t gid = cell & kTiledGidMask;
    const TiledTileset* s = TilesetOf(gid);
    if (!s) return false;
    const std::uint32_t id = gid - s->firstGid;
    // With a tileset starting at 101, cell 105 is its tile 4. The size test covers ids past the
    // tileset's end, which TilesetOf lets through.
    return id < s->solid.size() && s->solid[id];
}

// `path` isn't opened here, but it names the map in messages and is the starting point for finding
// its tilesets and images, which are read from disk.
TiledMap ParseTiledMap(std::string_view text, const std::string& path) { return TiledMapFromJson(Parse(text, path, "map"), path); }

// The JSON returned is known to be an object and no more; TiledMapFromJson makes the checks on its
// content.
json ReadTiledMapJson(const std::string& path) {
    std::string why;
    const auto text = ReadDataFile(path, kMapFile, &why);
    if (!text) Fail(path, "the map file " + why);
    return Parse(*text, path, "map");
}

// The order matters: the path first, for messages and relative files, then the sizes, which the
// tilesets and layers are measured against, then the tilesets, and the layers last. Any failure
// throws, so no half-read map is returned.
TiledMap TiledMapFromJson(const json& j, const std::string& path) {
    TiledMap map;
    map.file = path;
    if (!j.contains("type") || j.at("type") != "map")
        Fail(path, "is not a Tiled map (no \"type\": \"map\"); save it from Tiled as JSON (.tmj)");
    if (BoolOr(j, "infinite", path, "", false)) Fail(path, "is an infinite map, which is not supported: untick Infinite in the map's properties");
    const std::string orientation = String(j, "orientation", path, "");
    if (orientation != "orthogonal") Fail(path, "has " + orientation + " orientation; only orthogonal maps are supported");
    map.width = Int(j, "width", path, "", 1);
    map.height = Int(j, "height", path, "", 1);
    map.tileWidth = Int(j, "tilewidth", path, "", 1);
    map.tileHeight = Int(j, "tileheight", path, "", 1);
    // Multiplied in 64 bits, as both sides can be 16777216. The limit is 4194304 cells, so
    // 2048x2048 still passes.
    if (static_cast<long long>(map.width) * map.height > (1 << 22)) Fail(path, "has more than 4M cells");
    // Its size in pixels is worked out in ints and floats.
    if (static_cast<long long>(map.width) * map.tileWidth > kMaxPixels ||
        static_cast<long long>(map.height) * map.tileHeight > kMaxPixels)
        Fail(path, "is more than 16777216 pixels wide or high (" + std::to_string(map.width) + "x" +
                       std::to_string(map.height) + " cells of " + std::to_string(map.tileWidth) + "x" +
                       std::to_string(map.tileHeight) + " pixels)");
    ReadTilesets(j, map);
    ReadLayers(Member(j, "layers", path, ""), map, true);
    return map;
}

TiledMap ReadTiledMap(const std::string& path) { return TiledMapFromJson(ReadTiledMapJson(path), path); }

// --- merging ---

std::vector<CellRect> MergeSolidCells(const std::vector<bool>& solid, int width, int height, size_t most) {
    // Greedy merging: from each free cell, in reading order, a rectangle grows right as far as it
    // can, then down. The results don't overlap and, unless `most` cuts them short, cover each
    // solid cell once, though not always with the fewest rectangles. Rows 110 and 111 give a 2x2
    // at column 0, row 0 and a 1x1 at column 2, row 1.
    std::vector<CellRect> out;
    // A grid whose length doesn't match its sides gives an empty list, the same result as a grid
    // with no solid cells.
    if (width <= 0 || height <= 0 || solid.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return out;
    std::vector<bool> covered(solid.size(), false);
    const auto at = [&](int c, int r) { return static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c); };
    const auto free = [&](int c, int r) { return solid[at(c, r)] && !covered[at(c, r)]; };
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            if (!free(col, row)) continue;
            int w = 1;
            while (col + w < width && free(col + w, row)) ++w;
            int h = 1;
            // A row is added when all `w` cells below are free; the first gap ends the growth, and
            // the cells left over start rectangles of their own later.
            for (; row + h < height; ++h) {
                bool whole = true;
                for (int c = col; c < col + w && whole; ++c) whole = free(c, row + h);
                if (!whole) break;
            }
            // Marking the cells keeps the scan from starting another rectangle on them and later
            // ones from growing into them.
            for (int r = row; r < row + h; ++r)
                for (int c = col; c < col + w; ++c) covered[at(c, r)] = true;
            out.push_back({col, row, w, h});
            // Stops at `most` + 1 rectangles, so a size above `most` tells the caller that the
            // limit was passed and the list is incomplete.
            if (out.size() > most) return out;
        }
    return out;
}

}  // namespace tf
