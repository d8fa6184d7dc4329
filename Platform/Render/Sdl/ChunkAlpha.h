#pragma once
// The alpha of a tile chunk's picture worked out from its tilesets' own pixels as the chunk is
// drawn, tile by tile, the way SDL lays them: what reading the picture back would measure of
// it (its visible part, whether that is all opaque), without reading it back. On WebGL a read
// back waits for the GPU to finish everything queued (a stall of milliseconds), and a chunk is
// measured as the view walks into it. Free of SDL: the renderer passes what it draws.
#include <cstdint>
#include <vector>

#include "Platform/Render/Sdl/VisiblePart.h"

namespace tf {

/// An image's alpha, a byte a pixel, row by row.
struct AlphaImage {
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;
};

class ChunkAlpha {
public:
    /// A chunk picture `w` x `h` pixels, cleared to transparent. `gpuBlending`: drawn by a GPU
    /// renderer, which blends alpha as a + b (1 - a) in floating point and rounds it to the
    /// nearest byte; SDL's software blending rounds in its own ways, left to a read back.
    ChunkAlpha(int w, int h, bool gpuBlending);

    /// Lays the part (`sx`, `sy`, `sw`, `sh`) of `image` with its top-left corner at (`x`, `y`)
    /// of the chunk, flipped first (`flipH`, `flipV`), then turned clockwise by `quarterTurns`
    /// about the middle of where it lies (SDL_RenderCopyEx's order), replacing the pixels
    /// under it or blended over them. Past the chunk's edges it is cut off. Whatever this
    /// cannot tell exactly (a turned tile that is not square; a translucent pixel blended over
    /// one that is not clear, on the software renderer; on a GPU one, a blend that comes out
    /// within a hair of halfway between two bytes) makes the alpha inexact.
    void Lay(const AlphaImage& image, int sx, int sy, int sw, int sh, int x, int y, int quarterTurns, bool flipH, bool flipV,
             bool blend);
    /// Whether Measure tells what a read back would.
    bool exact() const { return exact_; }
    /// The visible part and whether it is a full rectangle of opaque pixels (the fields of
    /// MeasureVisible that tell how a picture blends; its colour is not known here).
    VisiblePart Measure() const;

private:
    int w_, h_;
    std::vector<std::uint8_t> alpha_;
    bool gpu_;
    bool exact_ = true;
};

}  // namespace tf
