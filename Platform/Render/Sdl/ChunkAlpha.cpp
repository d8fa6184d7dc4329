/*
 * Works out on the CPU what alpha a chunk holds after its tiles are drawn. The buffer starts fully
 * transparent, Lay applies tiles in drawing order, since later ones cover or blend with earlier
 * ones, and Measure then finds the box of visible pixels and whether it is solid. Where the result
 * might differ from the real drawing, Lay clears exact_, and nothing here sets it again.
 */
#include "Platform/Render/Sdl/ChunkAlpha.h"

#include <algorithm>
#include <cmath>

namespace tf {

ChunkAlpha::ChunkAlpha(int w, int h, bool gpuBlending)
    : w_(w), h_(h), alpha_(static_cast<size_t>(w) * static_cast<size_t>(h), 0), gpu_(gpuBlending) {}

void ChunkAlpha::Lay(const AlphaImage& image, int sx, int sy, int sw, int sh, int x, int y, int quarterTurns, bool flipH, bool flipV,
                     bool blend) {
    // Brings negative turns into 0 to 3: -1 becomes 3.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    if (sw <= 0 || sh <= 0) return;
    if (quarterTurns % 2 == 1 && sw != sh) {
        exact_ = false;  // turned about a middle that may fall between pixels
        return;
    }
    if (sx < 0 || sy < 0 || sx + sw > image.w || sy + sh > image.h) {
        exact_ = false;
        return;
    }
    for (int dy = 0; dy < sh; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int dx = 0; dx < sw; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            // The pixel of the flipped tile that the turn brings here: clockwise, (u, v) goes to
            // (n-1-v, u), so this place shows the one a quarter turn back.
            int u = dx, v = dy;
            // For a 3 by 3 tile turned once, place (0, 0) reads pixel (0, 2): the lower-left
            // corner moves to the top left.
            for (int t = 0; t < quarterTurns; ++t) {
                const int back = v;
                v = sw - 1 - u;
                u = back;
            }
            // Flips are undone after the turn because the tile was flipped before it was turned.
            if (flipH) u = sw - 1 - u;
            if (flipV) v = sh - 1 - v;
            const std::uint8_t a = image.alpha[static_cast<size_t>(sy + v) * static_cast<size_t>(image.w) + static_cast<size_t>(sx + u)];
            std::uint8_t& to = alpha_[static_cast<size_t>(ty) * static_cast<size_t>(w_) + static_cast<size_t>(tx)];
            // Without blending even a 0 is copied and erases what was there; with blending, a 0
            // over something leaves it alone.
            if (!blend || a == 255 || to == 0) {
                to = a;
            } else if (a != 0) {
                if (!gpu_) {
                    exact_ = false;  // translucent over something: rounded as the software blitter rounds
                    continue;
                }
                const double s = a / 255.0, d = to / 255.0, v = (s + d * (1 - s)) * 255;
                if (std::fabs(v - std::floor(v) - 0.5) < 0.01) exact_ = false;  // rounding could go either way
                // For example, 128 over 128 gives 128 + 128 * 127 / 255 = 191.75, stored as 192.
                to = static_cast<std::uint8_t>(std::lround(v));
            }
        }
    }
}

VisiblePart ChunkAlpha::Measure() const {
    VisiblePart c;
    // The box starts inside out so the first visible pixel sets all four sides; x1 still at -1
    // means there was none.
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (alpha_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return c;
    c.x = x0, c.y = y0, c.w = x1 - x0 + 1, c.h = y1 - y0 + 1;
    c.opaque = true;
    for (int y = y0; y <= y1 && c.opaque; ++y)
        for (int x = x0; x <= x1; ++x)
            if (alpha_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] != 255) {
                c.opaque = false;
                break;
            }
    return c;
}

}  // namespace tf
