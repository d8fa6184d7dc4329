// A chunk's alpha worked out from its tiles' alpha (ChunkAlpha) measures as the picture SDL
// draws from the same tiles and reads back: each flip and quarter turn, tiles cut off at the
// chunk's edges, a layer replacing what was there and one blended over it, and it owns up
// (inexact) to what it cannot tell: a translucent pixel blended over one that is not clear
// comes out as each renderer rounds it (SDL's software blending leaves 254 over opaque).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Render/Sdl/ChunkAlpha.h"
#include "Platform/Render/Sdl/ScaledCopies.h"

namespace tf::test {
namespace {

// A 4x4 tile with no symmetry: a turn or a flip shows in where its visible part lands. Beside it, a fully opaque tile and a 4x6 one, taller than its cell.
constexpr int kImageW = 14, kImageH = 6;
std::uint8_t AlphaAt(int x, int y) {
    if (x < 4) {  // the odd tile
        if (y >= 4) return 0;
        // Visible in its top-left 3x2 only, one pixel translucent: every turn and flip moves that part.
        static const std::uint8_t odd[4][4] = {{255, 255, 255, 0}, {255, 128, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
        return odd[y][x];
    }
    if (x < 8) return y < 4 ? 255 : 0;  // opaque
    if (x < 12) return y == 0 ? 0 : 255;  // tall: 4x6, its top row clear
    return 0;
}

struct Lay {
    int sx, sy, sw, sh, x, y, turns;
    bool flipH, flipV, blend;
};

struct Case {
    const char* name;
    std::vector<Lay> lays;
    bool exact;
};

class ChunkAlphaTest : public ::testing::Test {
protected:
    static constexpr int kW = 8, kH = 8;
    ChunkAlphaTest() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        image.w = kImageW, image.h = kImageH;
        std::vector<Uint32> pixels;
        for (int y = 0; y < kImageH; ++y)
            for (int x = 0; x < kImageW; ++x) {
                image.alpha.push_back(AlphaAt(x, y));
                pixels.push_back(static_cast<Uint32>(AlphaAt(x, y)) << 24 | 0x00a0b0c0u);
            }
        tiles = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kImageW, kImageH);
        SDL_UpdateTexture(tiles, nullptr, pixels.data(), kImageW * 4);
    }
    ~ChunkAlphaTest() override {
        SDL_DestroyTexture(tiles);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // What the renderer reads back of the lays drawn as TileChunks draws them.
    VisiblePart ReadBack(const std::vector<Lay>& lays) {
        SDL_Texture* chunk = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        SDL_SetRenderTarget(renderer, chunk);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        for (const Lay& l : lays) {
            SDL_SetTextureBlendMode(tiles, l.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            const SDL_Rect src{l.sx, l.sy, l.sw, l.sh}, at{l.x, l.y, l.sw, l.sh};
            const int flip = (l.flipH ? SDL_FLIP_HORIZONTAL : 0) | (l.flipV ? SDL_FLIP_VERTICAL : 0);
            if (l.turns || flip) SDL_RenderCopyEx(renderer, tiles, &src, &at, 90.0 * l.turns, nullptr, static_cast<SDL_RendererFlip>(flip));
            else SDL_RenderCopy(renderer, tiles, &src, &at);
        }
        const VisiblePart read = MeasureVisible(renderer, kW, kH);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(chunk);
        return read;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* tiles = nullptr;
    AlphaImage image;
};

TEST_F(ChunkAlphaTest, MeasuresAsTheDrawnPictureReadBack) {
    const std::vector<Case> cases = {
        {"nothing laid", {}, true},
        {"the odd tile at the corner", {{0, 0, 4, 4, 0, 0, 0, false, false, false}}, true},
        {"flipped across", {{0, 0, 4, 4, 2, 1, 0, true, false, false}}, true},
        {"flipped down", {{0, 0, 4, 4, 2, 1, 0, false, true, false}}, true},
        {"flipped both ways", {{0, 0, 4, 4, 2, 1, 0, true, true, false}}, true},
        {"a quarter turn", {{0, 0, 4, 4, 4, 4, 1, false, false, false}}, true},
        {"three quarter turns", {{0, 0, 4, 4, 4, 4, 3, false, false, false}}, true},
        {"a quarter turn of a tile flipped down", {{0, 0, 4, 4, 4, 4, 1, false, true, false}}, true},
        {"three quarters of a tile flipped down", {{0, 0, 4, 4, 4, 4, 3, false, true, false}}, true},
        {"four opaque tiles: the whole chunk", {{4, 0, 4, 4, 0, 0, 0, false, false, false}, {4, 0, 4, 4, 4, 0, 0, false, false, false},
                                                {4, 0, 4, 4, 0, 4, 0, false, false, false}, {4, 0, 4, 4, 4, 4, 0, false, false, false}}, true},
        {"a tall tile cut off at the top", {{8, 0, 4, 6, 0, -2, 0, false, false, false}}, true},
        {"cut off at the right and bottom", {{4, 0, 4, 4, 6, 6, 0, false, false, false}}, true},
        {"an odd tile replacing an opaque one", {{4, 0, 4, 4, 0, 0, 0, false, false, false}, {0, 0, 4, 4, 0, 0, 0, false, false, false}}, true},
        {"an odd tile blended over an opaque one", {{4, 0, 4, 4, 0, 0, 0, false, false, false}, {0, 0, 4, 4, 0, 0, 0, false, false, true}}, false},
        {"opaque tiles blended over an odd one", {{0, 0, 4, 4, 0, 0, 0, false, false, false}, {4, 0, 4, 4, 2, 0, 0, false, false, true},
                                                  {4, 0, 4, 4, 0, 1, 0, false, false, true}}, true},
        {"blended beside, over nothing", {{4, 0, 4, 4, 0, 0, 0, false, false, false}, {0, 0, 4, 4, 4, 2, 1, true, false, true}}, true},
        {"translucent over translucent", {{0, 0, 4, 4, 0, 0, 0, false, false, false}, {0, 0, 4, 4, 0, 0, 0, false, false, true}}, false},
        {"a turned tile that is not square", {{8, 0, 4, 6, 0, 0, 1, false, false, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkAlpha alpha(kW, kH, false);
        for (const Lay& l : c.lays) alpha.Lay(image, l.sx, l.sy, l.sw, l.sh, l.x, l.y, l.turns, l.flipH, l.flipV, l.blend);
        EXPECT_EQ(alpha.exact(), c.exact);
        if (!c.exact) continue;
        const VisiblePart worked = alpha.Measure(), read = ReadBack(c.lays);
        EXPECT_EQ(worked.x, read.x);
        EXPECT_EQ(worked.y, read.y);
        EXPECT_EQ(worked.w, read.w);
        EXPECT_EQ(worked.h, read.h);
        EXPECT_EQ(worked.opaque, read.opaque);
    }
}

// A GPU renderer blends alpha as a + b (1 - a), rounded: a translucent pixel over an opaque one
// is opaque, over a translucent one more opaque than either, never opaque unless it rounds so.
TEST_F(ChunkAlphaTest, OnAGpuRendererBlendedAlphaIsWorkedOutAsItBlends) {
    struct GpuCase {
        const char* name;
        std::uint8_t under, over;
        bool opaque, exact;
    };
    for (const GpuCase& c : {GpuCase{"translucent over opaque", 255, 128, true, true}, GpuCase{"opaque over translucent", 128, 255, true, true},
                             GpuCase{"translucent over translucent", 128, 128, false, true},  // 192
                             GpuCase{"nearly opaque twice: rounds up to opaque", 250, 250, true, true},  // 254.9
                             GpuCase{"halfway between two bytes", 1, 127, false, false}}) {  // 127.502
        SCOPED_TRACE(c.name);
        AlphaImage two{2, 1, {c.under, c.over}};
        ChunkAlpha alpha(1, 1, true);
        alpha.Lay(two, 0, 0, 1, 1, 0, 0, 0, false, false, false);
        alpha.Lay(two, 1, 0, 1, 1, 0, 0, 0, false, false, true);
        EXPECT_EQ(alpha.exact(), c.exact);
        if (c.exact) {
            EXPECT_EQ(alpha.Measure().opaque, c.opaque);
        }
    }
}

}  // namespace
}  // namespace tf::test
