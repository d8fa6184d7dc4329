// Redrawing only what changed between two draw lists (software renderer, no display): the
// target ends up exactly as a whole run of the new list leaves it, only the changed pixels
// are drawn again, and a whole run is made when clipping could not be exact. A whole run
// leaves out what later opaque commands replace, and draws the same pixels as every command.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Render/Sdl/DrawList.h"
#include "Platform/Render/Sdl/SdlLibraries.h"

namespace tf::test {
namespace {

constexpr int kListW = 96, kListH = 64;

// A software renderer on a surface of its own, read back pixel by pixel.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kListW, kListH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
    void Poke(int x, int y, Uint32 v) { static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = v; }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> p;
        for (int y = 0; y < kListH; ++y)
            for (int x = 0; x < kListW; ++x) p.push_back(At(x, y));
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
    // the other; the second has (kListW-1, kListH-1) marked first, to show whether it was drawn again.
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
        changes.Poke(kListW - 1, kListH - 1, kMark);
        const long drawn = la2.RunChanges(changes.renderer, lb2);
        cornerRedrawn = changes.At(kListW - 1, kListH - 1) != kMark;
        // The mark may show through a translucent whole run, so the corner is left out.
        std::vector<Uint32> a = whole.Pixels(), b = changes.Pixels();
        a.back() = b.back() = 0;
        same = a == b;
        SDL_DestroyTexture(t1);
        SDL_DestroyTexture(t2);
        return drawn;
    }
    static void Background(tf::DrawList& l) {
        l.Fill({0, 0, kListW, kListH}, {0, 0, 0, 1});
        l.Fill({0, 0, kListW, kListH}, {0.2f, 0.15f, 0.3f, 1});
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
            l.Fill({0, 0, kListW, kListH}, {0.2f, 0.15f, 0.3f, 0.5f});  // translucent: the old picture shows through
            l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, alpha}, false);
        };
    };
    EXPECT_EQ(Compare(page(1), page(0.5f)), kListW * kListH);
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
    EXPECT_EQ(Compare(scaled(0.3f), scaled(0.6f)), kListW * kListH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
    const auto turned = [](float alpha) {
        return [alpha](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            Background(l);
            l.CopyEx(t, nullptr, {20, 20, 20, 12}, {1, 1, 1, 1}, false, 30, {10, 6}, SDL_FLIP_NONE);
            l.Fill({25, 20, 10, 10}, {1, 1, 1, alpha});
        };
    };
    EXPECT_EQ(Compare(turned(0.3f), turned(0.6f)), kListW * kListH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
}

TEST_F(DrawListChanges, ChangesAcrossTheWholePictureMakeAWholeRun) {
    const auto page = [](float shade) {
        return [shade](tf::DrawList& l, SDL_Renderer*, SDL_Texture* t) {
            l.Fill({0, 0, kListW, kListH}, {shade, 0.1f, 0.1f, 1});
            l.Copy(t, {0, 0, 20, 12}, {10, 10, 20, 12}, {1, 1, 1, 1}, false);
        };
    };
    EXPECT_EQ(Compare(page(0.2f), page(0.3f)), kListW * kListH);
    EXPECT_TRUE(same);
    EXPECT_TRUE(cornerRedrawn);
}

// --- what later commands hide ---

// An opaque texture of one colour whose own blend mode is NONE: its copies replace the target's pixels.
SDL_Texture* Opaque(SDL_Renderer* r, int w, int h, Uint32 rgb) {
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0xff000000u | rgb);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

// The background of every case: the black covering fill and a plain colour over it.
void HideBackground(tf::DrawList& l) {
    l.Fill({0, 0, kListW, kListH}, {0, 0, 0, 1});
    l.Fill({0, 0, kListW, kListH}, {0.2f, 0.15f, 0.3f, 1});
}

struct HideRow {
    const char* name;
    std::function<void(tf::DrawList&, SDL_Texture* opaque, SDL_Texture* blended)> draw;
    long hidden;  ///< commands Run leaves out
};
void PrintTo(const HideRow& row, std::ostream* os) { *os << row.name; }
class DrawListHiding : public DrawListChanges, public ::testing::WithParamInterface<HideRow> {};

// Run draws the same pixels as running every command in order, and leaves out exactly the
// commands whose pixels later ones replace.
TEST_P(DrawListHiding, DrawsWhatEveryCommandDrawsAndLeavesOutOnlyWhatIsReplaced) {
    const HideRow& row = GetParam();
    SDL_Texture* o1 = Opaque(whole.renderer, 64, 64, 0x40a060);
    SDL_Texture* g1 = Gradient(whole.renderer, 20, 12, 0x3080f0);
    SDL_Texture* o2 = Opaque(changes.renderer, 64, 64, 0x40a060);
    SDL_Texture* g2 = Gradient(changes.renderer, 20, 12, 0x3080f0);
    tf::DrawList all;
    row.draw(all, o1, g1);
    all.Run(whole.renderer);
    tf::DrawList every;
    row.draw(every, o2, g2);
    every.RunEvery(changes.renderer);
    EXPECT_EQ(whole.Pixels(), changes.Pixels());
    EXPECT_EQ(all.hiddenCount(), row.hidden);
    for (SDL_Texture* t : {o1, g1, o2, g2}) SDL_DestroyTexture(t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListHiding,
    ::testing::Values(
        HideRow{"AnOpaqueCopyOverTheWholeTargetHidesTheFillsUnderIt",
                [](tf::DrawList& l, SDL_Texture* o, SDL_Texture* g) {
                    HideBackground(l);
                    l.Copy(o, {0, 0, 48, 64}, {0, 0, 48, 64}, {1, 1, 1, 1}, false);
                    l.Copy(o, {0, 0, 48, 64}, {48, 0, 48, 64}, {0.5f, 1, 1, 1}, false);
                    l.Copy(g, {0, 0, 20, 12}, {30, 20, 20, 12}, {1, 1, 1, 1}, false);
                },
                1},  // the second fill (the first is under the covering fill anyway)
        HideRow{"AMostlyCoveredFillIsDrawnOnlyWhereItShows",
                [](tf::DrawList& l, SDL_Texture* o, SDL_Texture*) {
                    HideBackground(l);
                    l.Fill({4, 4, 80, 50}, {0.9f, 0.3f, 0.1f, 1});
                    l.Copy(o, {0, 0, 60, 50}, {10, 4, 60, 50}, {1, 1, 1, 1}, false);
                },
                0},
        HideRow{"ABlendedCopyAndATranslucentFillHideNothing",
                [](tf::DrawList& l, SDL_Texture*, SDL_Texture* g) {
                    HideBackground(l);
                    l.Copy(g, {0, 0, 20, 12}, {0, 0, kListW, kListH}, {1, 1, 1, 1}, false);
                    l.Fill({0, 0, kListW, kListH}, {1, 1, 1, 0.5f});
                },
                0},
        HideRow{"AnOpaqueCopyForcedToBlendOrScaledHidesNothing",
                [](tf::DrawList& l, SDL_Texture* o, SDL_Texture*) {
                    HideBackground(l);
                    l.Copy(o, {0, 0, 64, 64}, {0, 0, kListW, kListH}, {1, 1, 1, 0.5f}, false, tf::DrawList::Blend::Force);
                    l.Copy(o, {0, 0, 32, 32}, {0, 0, kListW, kListH}, {1, 1, 1, 1}, false);  // scaled: its edges are SDL's
                },
                0},
        HideRow{"AClippedCopyHidesOnlyInsideItsClip",
                [](tf::DrawList& l, SDL_Texture* o, SDL_Texture*) {
                    HideBackground(l);
                    l.Fill({8, 8, 40, 40}, {0.9f, 0.3f, 0.1f, 1});
                    const SDL_Rect clip{0, 0, 30, 64};
                    l.Clip(&clip);
                    l.Copy(o, {0, 0, 64, 64}, {0, 0, 64, 64}, {1, 1, 1, 1}, false);
                    l.Clip(nullptr);
                },
                0},
        HideRow{"AFillUnderAClipFullyCoveredIsLeftOut",
                [](tf::DrawList& l, SDL_Texture*, SDL_Texture*) {
                    HideBackground(l);
                    const SDL_Rect clip{5, 5, 80, 56};
                    l.Clip(&clip);
                    l.Fill({0, 0, kListW, kListH}, {0.9f, 0.3f, 0.1f, 1});
                    l.Clip(nullptr);
                    l.Fill({0, 0, 90, kListH}, {0.1f, 0.7f, 0.2f, 1});  // all but a strip: not a covering fill
                },
                1}),
    [](const ::testing::TestParamInfo<HideRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
