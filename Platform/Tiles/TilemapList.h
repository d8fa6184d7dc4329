#pragma once
// The world's enabled tilemaps, kept by their own activation hooks, for the renderer backend:
// drawing never walks the scene to find the maps. Kept in the order they were enabled, so
// maps on one sorting layer draw in a steady order.
#include <algorithm>
#include <vector>

namespace tf {

class Tilemap;

/// Opens TilemapList::Add and Remove: only a map's own activation hooks list it.
class TilemapListKey {
    friend class Tilemap;
    TilemapListKey() = default;
};

class TilemapList {
public:
    /// Called by Tilemap's activation hooks: an enabled map is listed once.
    void Add(TilemapListKey, Tilemap& map) {
        if (std::find(maps_.begin(), maps_.end(), &map) == maps_.end()) maps_.push_back(&map);
    }
    void Remove(TilemapListKey, Tilemap& map) { std::erase(maps_, &map); }
    bool Contains(const Tilemap& map) const { return std::find(maps_.begin(), maps_.end(), &map) != maps_.end(); }
    /// The enabled maps, in the order they were enabled (a floor has a handful).
    const std::vector<Tilemap*>& maps() const { return maps_; }

private:
    std::vector<Tilemap*> maps_;
};

}  // namespace tf
