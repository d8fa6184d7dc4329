// Redrawing only what changed between two draw lists (software renderer, no display): the
// target ends up exactly as a whole run of the new list leaves it, only the changed pixels
// are drawn again, and a whole run is made when clipping could not be exact.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Render/Sdl/DrawList.h"
#include "Platform/Render/Sdl/SdlLibraries.h"

namespace render_test {
namespace {

constexpr int kW = 96, kH = 64;

// A software renderer on a surface of its own, read back pixel by pixel.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
    void Poke(int x, int y, Uint32 v) { static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = v; }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> p;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) p.push_back(At(x, y));
        return p;
    }
};

// A texture whose alpha runs from clear at the left edge to opaque at the right: every copy blends.
SDL_Texture* Gradient(SDL_Renderer* r, int w, int h, Uint32 rgb) {
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = (static_cast<Uint32>(x * 255 / (w - 1)) << 24) | rgb;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

class DrawListChanges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }
    static tf::SdlLibraries* sdl;

    // Draws `before` whole on both targets, then `after` whole on one and by its changes on
    // the other; the second has (kW-1, kH-1) marked first, to show whether it was drawn again.
    // `same`: both pictures are equal (but for that corner).
    // Returns the pixels RunChanges reported.
    long Compare(const std::function<void(tf::DrawList&, SDL_Renderer*, SDL_Texture*)>& before,
                 const std::function<void(tf::DrawList&, SDL_Renderer*, SDL_Texture*)>& after) {
        tf::DrawList lb1, la1, lb2, la2;
        SDL_Texture* t1 = Gradient(whole.renderer, 20, 12, 0x3080f0);
        SDL_Texture* t2 = Gradient(changes.renderer, 20, 12, 0x3080f0);
        before(lb1, whole.renderer, t1), after(la1, whole.renderer, t1);
        before(lb2, changes.renderer, t2), after(la2, changes.renderer, t2);
        lb1.Run(whole.renderer);
        la1.Run(whole.renderer);
        lb2.Run(changes.renderer);
        changes.Poke(kW - 1, kH - 1, kMark);
        const long drawn = la2.RunChanges(changes.renderer, lb2);
        cornerRedrawn = changes.At(kW - 1, kH - 1) != kMark;
        // The mark may show through a translucent whole run, so the corner is left out.
        std::vector<Uint32> a = whole.Pixels(), b = changes.Pixels();
        a.back() = b.back() = 0;
        same = a == b;
        SDL_DestroyTexture(t1);
        SDL_DestroyTexture(t2);
        return drawn;
    }
    static void Background(tf::DrawList& l) {
        l.Fill({0, 0, kW, kH}, {0, 0, 0, 1});
        l.Fill({0, 0, kW, kH}, {0.2f, 0.15f, 0.3f, 1});
    }

    static constexpr Uint32 kMark = 0xff12ab34;
    Target whole, changes;
    bool same = false, cornerRedrawn = false;
};
tf::SdlLibraries* DrawListChanges::sdl = nullptr;

TEST_F(DrawListChanges, ATintChangeRedrawsOnlyThatCopy) {
    const auto page = [](float alpha) {
        return [alpha](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            Background(l);
            l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, 1}, false);
            l.Copy(t, {0, 0, 20, 12}, {20, 14, 20, 12}, {1, 0.5f, 0.5f, alpha}, false);  // over the first
            l.Fill({50, 30, 20, 20}, {1, 1, 1, 0.5f});
        };
    };
    const long drawn = Compare(page(1), page(0.6f));
    EXPECT_TRUE(same);
    EXPECT_FALSE(cornerRedrawn);
    EXPECT_GT(drawn, 20 * 12);
    EXPECT_LT(drawn, 30 * 20);
}

TEST_F(DrawListChanges, AMovedCopyRedrawsWhereItWasAndWhereItIs) {
    const auto page = [](float x) {
        return [x](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            Background(l);
            l.Fill({30, 5, 30, 40}, {0.9f, 0.8f, 0.1f, 0.7f});
            l.Copy(t, {0, 0, 20, 12}, {x, 20, 20, 12}, {1, 1, 1, 1}, false);
        };
    };
    Compare(page(5), page(45));
    EXPECT_TRUE(same);
    EXPECT_FALSE(cornerRedrawn);
}

TEST_F(DrawListChanges, AddedAndRemovedCommandsAndClipsAreRedrawn) {
    const auto before = [](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
        Background(l);
        l.Copy(t, {0, 0, 20, 12}, {4, 4, 20, 12}, {1, 1, 1, 1}, false);
        const SDL_Rect clip{10, 10, 30, 30};
        l.Clip(&clip);
        l.Copy(t, {0, 0, 20, 12}, {5, 15, 20, 12}, {1, 1, 1, 1}, false);
        l.Clip(nullptr);
        l.Fill({60, 40, 10, 10}, {1, 0, 0, 0.5f});
    };
    const auto after = [](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
        Background(l);
        l.Copy(t, {0, 0, 20, 12}, {4, 4, 20, 12}, {1, 1, 1, 1}, false);
        const SDL_Rect clip{12, 8, 20, 30};  // a different clip for the same copy
        l.Clip(&clip);
        l.Copy(t, {0, 0, 20, 12}, {5, 15, 20, 12}, {1, 1, 1, 1}, false);
        l.Copy(t, {2, 2, 10, 8}, {20, 25, 10, 8}, {0.2f, 1, 0.2f, 0.8f}, false);  // one more
        l.Clip(nullptr);
        l.Fill({62, 40, 10, 10}, {1, 0, 0, 0.5f});
        l.Fill({40, 50, 5, 5}, {0, 1, 1, 1});
    };
    Compare(before, after);
    EXPECT_TRUE(same);
    EXPECT_FALSE(cornerRedrawn);
    Compare(after, before);
    EXPECT_TRUE(same);
    EXPECT_FALSE(cornerRedrawn);
}

TEST_F(DrawListChanges, AnEqualListDrawsNothing) {
    const auto page = [](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
        Background(l);
        l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, 1}, false);
    };
    EXPECT_EQ(Compare(page, page), 0);
    EXPECT_TRUE(same);
    EXPECT_FALSE(cornerRedrawn);
}

TEST_F(DrawListChanges, WithoutAnOpaqueFillOfTheWholeTargetAllIsDrawn) {
    const auto page = [](float alpha) {
        return [alpha](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            l.Fill({0, 0, kW, kH}, {0.2f, 0.15f, 0.3f, 0.5f});  // translucent: the old picture shows through
            l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, alpha}, false);
        };
    };
    EXPECT_EQ(Compare(page(1), page(0.5f)), kW * kH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
}

TEST_F(DrawListChanges, AScaledOrTurnedCopyUnderTheChangeMakesAWholeRun) {
    const auto scaled = [](float alpha) {
        return [alpha](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            Background(l);
            l.Copy(t, {0, 0, 20, 12}, {3, 3, 47, 31}, {1, 1, 1, 1}, true);
            l.Fill({20, 10, 10, 10}, {1, 1, 1, alpha});
        };
    };
    EXPECT_EQ(Compare(scaled(0.3f), scaled(0.6f)), kW * kH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
    const auto turned = [](float alpha) {
        return [alpha](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            Background(l);
            l.CopyEx(t, nullptr, {20, 20, 20, 12}, {1, 1, 1, 1}, false, 30, {10, 6}, SDL_FLIP_NONE);
            l.Fill({25, 20, 10, 10}, {1, 1, 1, alpha});
        };
    };
    EXPECT_EQ(Compare(turned(0.3f), turned(0.6f)), kW * kH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
}

TEST_F(DrawListChanges, ChangesAcrossTheWholePictureMakeAWholeRun) {
    const auto page = [](float shade) {
        return [shade](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            l.Fill({0, 0, kW, kH}, {shade, 0.1f, 0.1f, 1});
            l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, 1}, false);
        };
    };
    EXPECT_EQ(Compare(page(0.2f), page(0.3f)), kW * kH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
}

}  // namespace
}  // namespace render_test
