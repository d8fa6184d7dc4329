#pragma once
// What a picture made once for the software renderer shows (a scaled copy, a tile chunk),
// kept beside its texture so that drawing it copies only what shows, without blending where
// nothing blends. Free of SDL's headers, for the renderer's own header.
#include <cstdint>

struct SDL_Texture;

namespace tf {

/// What a read-back picture shows: its visible part and how it blends.
struct VisiblePart {
    int x = 0, y = 0, w = 0, h = 0;      ///< the part with any visible pixel (none: 0 wide), pixels
    int ix = 0, iy = 0, iw = 0, ih = 0;  ///< a large opaque rectangle in it (none: 0 wide), when it blends
    bool opaque = false;                 ///< the visible part is a full rectangle of opaque pixels
    bool uniform = false;                ///< every pixel of the visible part is `colour`
    std::uint32_t colour = 0;            ///< ARGB8888, when uniform
};

/// A picture made once and its visible part.
struct MadePicture {
    SDL_Texture* texture = nullptr;  ///< its blend mode is NONE when `part.opaque`
    VisiblePart part;
    long lastUsed = 0;  ///< the frame that last asked for it
};

}  // namespace tf
