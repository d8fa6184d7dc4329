#pragma once
// Textures of one opaque colour for SDL's software renderer: it blends a translucent fill
// pixel by pixel several times slower than it copies a texture with no alpha channel under
// an alpha modulation, which draws the same picture (to within one step of a channel). The
// renderer draws its translucent fills as such copies.
//
// A colour's texture is a band as wide as the target and kBandRows high, not the whole
// target: a fill is one unscaled copy of the band per kBandRows rows, each pixel the same
// blend as from a texture of the fill's size, and a full-screen fade's colour holds 64 rows
// of pixels instead of the whole picture.
#include <cstdint>
#include <map>

#include <SDL.h>

namespace tf {

class SolidTextures {
public:
    static constexpr int kBandRows = 64;

    /// `renderer` must outlive the cache.
    explicit SolidTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SolidTextures();
    SolidTextures(const SolidTextures&) = delete;
    SolidTextures& operator=(const SolidTextures&) = delete;

    /// A `w` x kBandRows texture every pixel of which is (r, g, b), blending, made on first
    /// use (owned by the cache); marked used in `frame`. Null when it could not be made.
    SDL_Texture* Get(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w, long frame);
    /// Lets go of textures not asked for in the last `keepFrames` frames before `frame`;
    /// true when any went.
    bool DropUnused(long frame, long keepFrames);
    long createdCount() const { return created_; }
    /// Bytes of pixels the kept textures hold.
    long bytes() const { return bytes_; }

private:
    struct Key {
        std::uint32_t rgb;
        int w;
        auto operator<=>(const Key&) const = default;
    };
    struct Solid {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<Key, Solid> solids_;
    long created_ = 0;
    long bytes_ = 0;
};

}  // namespace tf
