#pragma once
// Sprite images by resource path ("Sprites/UI/button"), as a world service. The SDL image
// store implements it; game code and widgets only ask for sizes.
#include <optional>
#include <string_view>

namespace tf {

struct SpriteSize {
    int width = 0, height = 0;  ///< pixels
};

class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    /// The size of the sprite at `path`, loading it if needed; nothing when there is none.
    virtual std::optional<SpriteSize> SizeOf(std::string_view path) = 0;
};

}  // namespace tf
