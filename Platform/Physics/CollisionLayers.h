#pragma once
// Named collision layers: which layers exist and which pairs of them meet. Solid shapes and
// trigger areas alike only touch shapes of layers that meet theirs. At most 16 layers; layer 0
// is always "Default". With no table set up, everything is on "Default" and everything meets.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class CollisionLayers {
public:
    static constexpr int kMaxLayers = 16;

    /// One layer as the scene describes it.
    struct LayerDef {
        std::string name;
        std::vector<std::string> ignore;  ///< layers this one never meets (both ways)
        bool dynamic = true;              ///< objects on this layer may move as dynamic bodies
    };

    /// The table with only "Default", meeting itself.
    CollisionLayers();
    /// Builds a table from `defs` ("Default" is added first when not listed). Returns the
    /// problem instead ("unknown layer ...", "layer listed twice", "more than 16 layers").
    static std::pair<std::optional<CollisionLayers>, std::string> Build(const std::vector<LayerDef>& defs);

    /// The layer's index, or -1 for a name not in the table.
    int IndexOf(std::string_view name) const;
    int count() const { return static_cast<int>(names_.size()); }
    const std::string& NameOf(int index) const { return names_[static_cast<size_t>(index)]; }
    /// The category bit of a layer (1 << index).
    static uint16_t CategoryOf(int index) { return static_cast<uint16_t>(1u << index); }
    /// The category bits of every layer that meets `index`.
    uint16_t MaskOf(int index) const { return masks_[static_cast<size_t>(index)]; }
    /// The category bits of every layer that may hold dynamic bodies.
    uint16_t dynamicLayers() const { return dynamic_; }
    /// "Default, Player, ..." for messages.
    std::string ListNames() const;

private:
    std::vector<std::string> names_;
    std::array<uint16_t, kMaxLayers> masks_{};
    uint16_t dynamic_ = 0;
};

}  // namespace tf
