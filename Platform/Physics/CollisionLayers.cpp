/*
 * Builds and queries the table of layer names, where a layer's index is also its bit in the masks.
 * Build first fixes all the names and indices, then lets every layer meet every other, and last
 * clears the ignored pairs.
 */
#include "Platform/Physics/CollisionLayers.h"

namespace tf {

CollisionLayers::CollisionLayers() : names_{"Default"}, dynamic_(1) { masks_[0] = 1; }

std::pair<std::optional<CollisionLayers>, std::string> CollisionLayers::Build(const std::vector<LayerDef>& defs) {
    CollisionLayers t;
    t.names_.clear();
    // Cleared so that a listed "Default" with dynamic off does not keep the constructor's bit.
    t.dynamic_ = 0;
    bool defaultListed = false;
    // Looked up beforehand because an unlisted "Default" takes index 0 and one of the 16 places.
    for (const LayerDef& d : defs) defaultListed = defaultListed || d.name == "Default";
    if (!defaultListed) {
        t.names_.push_back("Default");
        t.dynamic_ = 1;
    }
    for (const LayerDef& d : defs) {
        if (d.name.empty()) return {std::nullopt, "a layer needs a name"};
        if (t.IndexOf(d.name) >= 0) return {std::nullopt, "layer \"" + d.name + "\" listed twice"};
        if (t.count() == kMaxLayers) return {std::nullopt, "more than 16 layers"};
        // "Default" keeps index 0 wherever it is listed.
        if (d.name == "Default") t.names_.insert(t.names_.begin(), d.name);
        else t.names_.push_back(d.name);
    }
    uint16_t all = 0;
    for (int i = 0; i < t.count(); ++i) all = static_cast<uint16_t>(all | CategoryOf(i));
    t.masks_.fill(0);
    for (int i = 0; i < t.count(); ++i) t.masks_[static_cast<size_t>(i)] = all;
    // A separate pass, since a layer may ignore one listed after it and a late "Default" shifts
    // the indices.
    for (const LayerDef& d : defs) {
        const int i = t.IndexOf(d.name);
        if (d.dynamic) t.dynamic_ = static_cast<uint16_t>(t.dynamic_ | CategoryOf(i));
        for (const std::string& other : d.ignore) {
            const int j = t.IndexOf(other);
            if (j < 0)
                return {std::nullopt, "layer \"" + d.name + "\" ignores unknown layer \"" + other + "\" (one of: " +
                                          t.ListNames() + ")"};
            // Both sides are cleared to keep the relation symmetric: for i = 1, j = 2 and three
            // layers, masks 7 and 7 become 3 and 5. A layer that ignores itself no longer meets
            // itself.
            t.masks_[static_cast<size_t>(i)] = static_cast<uint16_t>(t.masks_[static_cast<size_t>(i)] & ~CategoryOf(j));
            t.masks_[static_cast<size_t>(j)] = static_cast<uint16_t>(t.masks_[static_cast<size_t>(j)] & ~CategoryOf(i));
        }
    }
    return {std::move(t), {}};
}

int CollisionLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string CollisionLayers::ListNames() const {
    std::string s;
    for (const std::string& n : names_) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace tf
