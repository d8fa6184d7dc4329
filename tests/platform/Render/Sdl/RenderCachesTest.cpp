// The software renderer's caches stay right when what they were made from changes: glyphs
// tinted once per colour follow a text's colour, a picture kept of the still part under a fade
// is taken again when anything in that part changes, a scaled copy knows when it is one
// colour throughout, and a panel that grows frame by frame makes no copy of its one-colour
// middle at each size. A page drawn frame after frame must show what a fresh renderer shows
// when it draws the last state once.
#include <SDL.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/GlyphCache.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/ScaledCopies.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "support/UiWorld.h"

namespace tf::test {
namespace {

constexpr int kCacheW = 640, kCacheH = 360;

std::vector<Uint32> ReadBack(SDL_Renderer* r, int w, int h) {
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0) << SDL_GetError();
    return pixels;
}

// What a page may change between frames.
struct PageState {
    tf::Color background{0.16f, 0.14f, 0.25f, 1};
    tf::Color panel{1, 1, 1, 1};
    float panelX = 0;
    float panelW = 1500;  ///< reference units; the panel is sliced, so each width is a new set of scaled pieces
    float panelH = 600;   ///< reference units
    const char* panelSprite = "Sprites/UI/panel_dark";  ///< sliced
    float panelBorder = 24;                              ///< sprite pixels, each side
    const char* picture = nullptr;  ///< a picture over the background, drawn at its own size, or none
    tf::Color text{0.9f, 0.2f, 0.3f, 1};
    std::string words = "Aa 双层";
    float cover = 0;  ///< the fade's cover, 0 (none) .. 1
    tf::Color coverColour{0, 0, 0, 1};  ///< its colour (black); its alpha is `cover`
};

// A page like the main menu, drawn every frame as in a window: a plain background, a
// translucent panel (its middle one colour), a text, and a black cover on a canvas above.
class Page {
public:
    explicit Page(tf::ImageStore& images) : ui_(kCacheW, kCacheH), target_(kCacheW, kCacheH) {
        renderer_ = std::make_unique<tf::SdlRenderer>(target_.renderer(), tf::SdlRenderer::Output::Window, ui_.screen(), images, fonts_);
        ui_.world().ProvideService<tf::SpriteSource>(&images);
        ui_.world().AddSystem(*renderer_);
        tf::GameObject& page = ui_.Canvas("page", 0);
        background_ = &ui_.Rect(page, "bg", {0, 0}, {1920, 1080}).AddComponent<tf::Image>();
        picture_ = &ui_.Rect(page, "picture", {0, 0}, {1920, 1080}).AddComponent<tf::Image>();
        panelObject_ = &ui_.Rect(page, "panel", {0, 0}, {1500, 600});
        panel_ = &panelObject_->AddComponent<tf::Image>();
        panel_->sprite = "Sprites/UI/panel_dark";
        panel_->type = tf::ImageType::Sliced;
        panel_->border = {24, 24, 24, 24};
        text_ = &ui_.Rect(page, "text", {0, 0}, {1200, 300}).AddComponent<tf::Text>();
        text_->fontSize = 120;
        tf::GameObject& top = ui_.Canvas("fade", 10);
        cover_ = &ui_.Rect(top, "cover", {0, 0}, {1920, 1080}).AddComponent<tf::Image>();
    }
    void Show(const PageState& s) {
        background_->color = s.background;
        panel_->color = s.panel;
        panel_->sprite = s.panelSprite;
        panel_->border = {s.panelBorder, s.panelBorder, s.panelBorder, s.panelBorder};
        panelObject_->GetComponent<tf::RectTransform>()->anchoredPosition = {s.panelX, 0};
        panelObject_->GetComponent<tf::RectTransform>()->sizeDelta = {s.panelW, s.panelH};
        picture_->sprite = s.picture ? s.picture : "";
        picture_->SetEnabled(s.picture != nullptr);
        text_->color = s.text;
        text_->text = s.words;
        cover_->color = {s.coverColour.r, s.coverColour.g, s.coverColour.b, s.cover};
        cover_->SetEnabled(s.cover > 0);
        ui_.Frames(1);
    }
    std::vector<Uint32> Picture() { return ReadBack(target_.renderer(), kCacheW, kCacheH); }
    SDL_Renderer* target() const { return target_.renderer(); }
    tf::RenderStats stats() const { return renderer_->stats(); }

private:
    UiWorld ui_;
    tf::OffscreenTarget target_;
    tf::FontLibrary fonts_;
    std::unique_ptr<tf::SdlRenderer> renderer_;
    tf::Image* background_ = nullptr;
    tf::Image* picture_ = nullptr;
    tf::GameObject* panelObject_ = nullptr;
    tf::Image* panel_ = nullptr;
    tf::Text* text_ = nullptr;
    tf::Image* cover_ = nullptr;
};

class RenderCaches : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }
    /// The picture a renderer that has drawn nothing before draws of `s`.
    std::vector<Uint32> Fresh(const PageState& s) {
        Page fresh(images);
        fresh.Show(s);
        return fresh.Picture();
    }
    static size_t Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }
    inline static tf::SdlLibraries* sdl = nullptr;
    tf::Resources resources{TWOFLOORS_ASSETS_DIR "/Resources"};
    tf::ImageStore images{resources};
};

// --- tinted glyphs ---

TEST_F(RenderCaches, TextDrawnAfterAColourChangeShowsTheNewColourOnly) {
    struct Case {
        const char* name;
        tf::Color before, after;
    };
    const Case cases[] = {
        {"red to green", {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}},
        {"white to dark", {1, 1, 1, 1}, {0.2f, 0.2f, 0.3f, 1}},
        {"opaque to half", {0.9f, 0.2f, 0.3f, 1}, {0.9f, 0.2f, 0.3f, 0.5f}},
        {"half back to opaque", {0.9f, 0.2f, 0.3f, 0.5f}, {0.9f, 0.2f, 0.3f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(images);
        PageState s;
        s.text = c.before;
        page.Show(s);
        page.Show(s);
        const long tinted = page.stats().glyphsTinted;
        s.text = c.after;
        page.Show(s);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
        page.Show(s);  // steady: nothing tinted again
        const long afterSteady = page.stats().glyphsTinted;
        page.Show(s);
        EXPECT_EQ(page.stats().glyphsTinted, afterSteady);
        // Back to the first colour: its glyphs are still kept, none tinted again.
        s.text = c.before;
        page.Show(s);
        EXPECT_EQ(page.stats().glyphsTinted, afterSteady);
        EXPECT_GE(afterSteady, tinted);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
    }
}

TEST_F(RenderCaches, ATintedGlyphCopiedPlainlyDrawsWhatTheTintedCopyOfTheWhiteOneDraws) {
    tf::OffscreenTarget a(64, 64), b(64, 64);
    tf::FontLibrary fonts;
    tf::GlyphCache cacheA(a.renderer(), fonts), cacheB(b.renderer(), fonts);
    const tf::GlyphTint red{230, 40, 60};
    const tf::Glyph& tinted = cacheA.GetTinted(U'双', 40, false, red);
    const tf::Glyph& white = cacheB.Get(U'双', 40, false);
    ASSERT_NE(tinted.page, nullptr);
    EXPECT_EQ(tinted.tint, red);
    EXPECT_EQ(&cacheA.GetTinted(U'双', 40, false, red), &tinted);  // kept
    EXPECT_EQ(cacheA.tintedCount(), 1);
    EXPECT_EQ(&cacheA.GetTinted(U'双', 40, false, {}), &cacheA.Get(U'双', 40, false));  // white is the glyph itself
    const tf::Glyph& green = cacheA.GetTinted(U'双', 40, false, {20, 200, 40});
    EXPECT_EQ(cacheA.tintedCount(), 2);
    EXPECT_TRUE(green.page != tinted.page || green.x != tinted.x || green.y != tinted.y);
    EXPECT_EQ(cacheA.rasterisedCount(), 1);  // tinting does not rasterise again

    for (SDL_Renderer* r : {a.renderer(), b.renderer()}) {
        SDL_SetRenderDrawColor(r, 40, 36, 64, 255);
        SDL_RenderClear(r);
    }
    const SDL_Rect at{4, 4, tinted.w, tinted.h};
    const SDL_Rect fromTinted{tinted.x, tinted.y, tinted.w, tinted.h}, fromWhite{white.x, white.y, white.w, white.h};
    SDL_RenderCopy(a.renderer(), tinted.page, &fromTinted, &at);
    SDL_SetTextureColorMod(white.page, red.r, red.g, red.b);
    SDL_RenderCopy(b.renderer(), white.page, &fromWhite, &at);
    const std::vector<Uint32> pa = ReadBack(a.renderer(), 64, 64), pb = ReadBack(b.renderer(), 64, 64);
    int worst = 0, lit = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(static_cast<int>((pa[i] >> shift) & 0xff) - static_cast<int>((pb[i] >> shift) & 0xff)));
        lit += ((pa[i] >> 16) & 0xff) > 150;
    }
    EXPECT_LE(worst, 2);  // SDL's plain and tinted blends round differently, by two steps at most
    EXPECT_GT(lit, 50);   // the glyph is there, in red
}

TEST_F(RenderCaches, AGlyphLargerThanAPageGetsAPageOfItsOwnAndTheSharedPageGoesOn) {
    tf::OffscreenTarget target(64, 64);
    tf::FontLibrary fonts;
    tf::GlyphCache cache(target.renderer(), fonts);
    const tf::Glyph& small = cache.Get(U'A', 40, false);
    ASSERT_NE(small.page, nullptr);
    const tf::Glyph& huge = cache.Get(U'双', 700, false);  // a title's glyph on a very large screen
    ASSERT_NE(huge.page, nullptr);
    EXPECT_GT(std::max(huge.w, huge.h), tf::GlyphCache::kPage);
    EXPECT_NE(huge.page, small.page);
    EXPECT_EQ(cache.pageCount(), 2u);
    // The next small glyph goes beside the first one, not over the large one's pixels.
    const tf::Glyph& next = cache.Get(U'B', 40, false);
    EXPECT_EQ(next.page, small.page);
    EXPECT_GT(next.x, small.x);
    // Tinted, it gets a page of its own among the tinted ones too.
    const tf::Glyph& red = cache.GetTinted(U'双', 700, false, {230, 40, 60});
    EXPECT_EQ(red.tint, (tf::GlyphTint{230, 40, 60}));
    EXPECT_EQ(cache.tintedPageCount(), 1u);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(red.page, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ((std::array{w, h}), (std::array{red.w, red.h}));
}

// --- the picture kept under a fade ---

TEST_F(RenderCaches, AFadeOverAStillPageIsDrawnFromOnePictureOfThePage) {
    Page page(images);
    PageState s;
    for (int i = 1; i <= 6; ++i) {
        s.cover = 0.1f * static_cast<float>(i);
        page.Show(s);
    }
    EXPECT_EQ(page.stats().backdropsTaken, 1);
    EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
}

TEST_F(RenderCaches, APictureKeptUnderAFadeIsTakenAgainWhenThePageUnderItChanges) {
    struct Case {
        const char* name;
        void (*change)(PageState&);
    };
    const Case cases[] = {
        {"background shade", [](PageState& s) { s.background.r += 0.01f; }},
        {"panel colour", [](PageState& s) { s.panel = {0.8f, 0.9f, 1, 0.7f}; }},
        {"panel moved", [](PageState& s) { s.panelX += 30; }},
        {"text colour", [](PageState& s) { s.text = {0.2f, 0.9f, 0.4f, 1}; }},
        {"text changed", [](PageState& s) { s.words = "Bb 层楼"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(images);
        PageState s;
        for (int i = 1; i <= 3; ++i) {
            s.cover = 0.2f * static_cast<float>(i);
            page.Show(s);
        }
        ASSERT_EQ(page.stats().backdropsTaken, 1);
        c.change(s);
        for (int i = 0; i < 3; ++i) {  // the fade goes on over the changed page
            s.cover = 0.7f - 0.1f * static_cast<float>(i);
            page.Show(s);
            EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u) << "frame " << i << " after the change";
        }
        EXPECT_EQ(page.stats().backdropsTaken, 2);
        // The fade ends: the page alone, without the cover.
        s.cover = 0;
        page.Show(s);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
    }
}

// Under a fade over a page whose still part is different each frame (the panel changes one
// frame, the text above it the next), no picture is taken: one would be read back whole each
// frame and never drawn from. The page still shows what a fresh renderer shows.
TEST_F(RenderCaches, AFadeOverAPageChangingEachFrameTakesNoPictureOfIt) {
    Page page(images);
    PageState s;
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        s.cover = 0.1f * static_cast<float>(i);
        if (i % 2) s.panel.g -= 0.05f;
        else s.text.b += 0.05f;
        page.Show(s);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
    }
    EXPECT_EQ(page.stats().backdropsTaken, 0);
    // Once still for two frames, it is taken.
    for (int i = 0; i < 3; ++i) {
        s.cover = 0.5f - 0.1f * static_cast<float>(i);
        page.Show(s);
    }
    EXPECT_EQ(page.stats().backdropsTaken, 1);
    EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
}

// --- translucent fills ---

TEST_F(RenderCaches, ATranslucentFillDrawsWhatOneCopyOfAWholeTargetOfItsColourDraws) {
    // The fill is laid as bands of its colour; the picture must be the one a single copy of a
    // texture as large as the target, under the same alpha, draws (360 rows: five bands and a part).
    const tf::Color cover{0.15f, 0.35f, 0.6f, 0.45f};
    Page page(images);
    PageState s;
    s.coverColour = {cover.r, cover.g, cover.b, 1};
    s.cover = cover.a;
    page.Show(s);
    Page plain(images);
    PageState under = s;
    under.cover = 0;
    plain.Show(under);
    // The same cover by hand on the page without it: one whole-target texture, no alpha channel.
    SDL_Texture* solid = SDL_CreateTexture(plain.target(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kCacheW, kCacheH);
    ASSERT_NE(solid, nullptr);
    const auto byte = [](float v) { return static_cast<Uint32>(std::lround(v * 255)); };
    const std::vector<Uint32> colour(static_cast<size_t>(kCacheW) * kCacheH, 0xff000000u | byte(cover.r) << 16 | byte(cover.g) << 8 | byte(cover.b));
    SDL_UpdateTexture(solid, nullptr, colour.data(), kCacheW * 4);
    SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(solid, static_cast<Uint8>(byte(cover.a)));
    SDL_RenderCopy(plain.target(), solid, nullptr, nullptr);
    SDL_DestroyTexture(solid);
    EXPECT_EQ(Differing(page.Picture(), plain.Picture()), 0u);
}

// --- scaled copies ---

// A panel widening frame by frame (as the talk box opens) shows at each width what a fresh
// renderer shows; past its second width, a width makes no texture at all: its middle of
// one translucent colour is a fill, and its top and bottom edges (every column alike) are
// parts of one copy each as wide as the target.
TEST_F(RenderCaches, AGrowingPanelDrawsItsOneColourMiddleWithoutACopyPerSize) {
    Page page(images);
    PageState s;
    s.panelW = 300;
    page.Show(s);
    s.panelW = 360;
    page.Show(s);
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE("width " + std::to_string(s.panelW + 60));
        s.panelW += 60;
        const long made = page.stats().texturesCreated;
        page.Show(s);
        EXPECT_EQ(page.stats().texturesCreated - made, 0);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
    }
}

// Likewise growing taller, a panel whose left and right edges have every row alike (the
// glow's): they are parts of one copy each as high as the target, also when it grows past
// the target's height.
TEST_F(RenderCaches, APanelGrowingTallerDrawsWhatAFreshRendererDrawsWithoutACopyPerHeight) {
    Page page(images);
    PageState s;
    s.panelSprite = "Sprites/UI/warning_glow";
    s.panelBorder = 32;
    s.panelW = 900;
    s.panelH = 100;
    page.Show(s);
    for (float h : {140.0f, 190.0f}) {
        s.panelH = h;
        page.Show(s);
    }
    for (float h : {260.0f, 333.0f, 600.0f, 1000.0f, 1300.0f, 420.0f}) {
        SCOPED_TRACE("height " + std::to_string(h));
        s.panelH = h;
        const long made = page.stats().texturesCreated;
        page.Show(s);
        // Only the glow's middle, alike neither way, is a copy of each size; the edges grow
        // into a new copy only past the target's height.
        if (h <= 1080) {
            EXPECT_EQ(page.stats().texturesCreated - made, 1);
        }
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
    }
}

TEST(ScaledCopies, CopiesNotDrawnThisFrameAreKeptWithinTheSpareBytesLeastRecentlyUsedGoingFirst) {
    tf::SdlLibraries sdl;
    tf::OffscreenTarget target(64, 64);
    SDL_Renderer* r = target.renderer();
    SDL_Texture* source = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(source, nullptr);
    const std::vector<Uint32> pixels(64, 0xff336699u);
    SDL_UpdateTexture(source, nullptr, pixels.data(), 8 * 4);
    tf::ScaledCopies copies(r);
    const SDL_Rect all{0, 0, 8, 8};
    // A box growing one pixel a frame, from 20 to 59 wide and 20 high: a copy of each width,
    // each of (w + 1 when w is a multiple of 4) x 20 pixels.
    for (int w = 20; w < 60; ++w) ASSERT_NE(copies.Get(source, all, w, 20, true, 0, w), nullptr);
    ASSERT_EQ(copies.size(), 40u);
    const long spare = 20 * 1024;  // room for a few of the widest
    const std::vector<const SDL_Texture*> gone = copies.DropUnused(59, 120, spare);
    EXPECT_FALSE(gone.empty());
    EXPECT_EQ(copies.size() + gone.size(), 40u);
    const auto bytesOf = [](int w) { return 4L * (w % 4 == 0 ? w + 1 : w) * 20; };
    EXPECT_LE(copies.bytes() - bytesOf(59), spare);  // what is left beside this frame's copy fits the spare bytes
    EXPECT_GT(copies.bytes() - bytesOf(59) + bytesOf(59 - static_cast<int>(copies.size())), spare);  // and no more went than needed
    // This frame's copy and the most recent ones are still there; the oldest were made again.
    const long made = copies.createdCount();
    for (int w = 59; w > 59 - static_cast<int>(copies.size()); --w) copies.Get(source, all, w, 20, true, 0, 60);
    EXPECT_EQ(copies.createdCount(), made);
    copies.Get(source, all, 20, 20, true, 0, 60);
    EXPECT_EQ(copies.createdCount(), made + 1);
    // Nothing goes while every copy kept was drawn this frame, however many bytes they hold.
    EXPECT_TRUE(copies.DropUnused(60, 120, 0).empty());
    SDL_DestroyTexture(source);
}

TEST_F(RenderCaches, ABoxThatGrowsAndShrinksShowsWhatAFreshRendererShowsAtEverySize) {
    // Each width makes a new set of the sliced panel's scaled pieces; the spare ones go while
    // it grows, and those come back when it shrinks through the same widths.
    Page page(images);
    PageState s;
    const auto step = [&](float w) {
        s.panelW = w;
        page.Show(s);
        EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u) << "width " << w;
    };
    for (float w = 600; w <= 1800; w += 60) step(w);
    for (float w = 1740; w >= 600; w -= 120) step(w);
}

// --- image textures ---

TEST_F(RenderCaches, APictureLetGoAfterItsPageClosedIsMadeAgainTheSameWhenItShowsAgain) {
    Page page(images);
    PageState s;
    s.picture = "Sprites/CGs/end1";  // 1280 x 720: more than the images kept undrawn for a while
    page.Show(s);
    page.Show(s);
    const std::vector<Uint32> shown = page.Picture();
    const long made = page.stats().texturesCreated;
    s.picture = nullptr;
    for (int i = 0; i < 40; ++i) page.Show(s);  // the page shows no picture for over half a second
    s.picture = "Sprites/CGs/end1";
    page.Show(s);
    EXPECT_GT(page.stats().texturesCreated, made);  // it was let go, and made again
    EXPECT_EQ(Differing(page.Picture(), shown), 0u);
    EXPECT_EQ(Differing(page.Picture(), Fresh(s)), 0u);
}


TEST(MeasureVisible, TellsOneColourFromSeveral) {
    tf::SdlLibraries sdl;
    struct Fill {
        SDL_Rect rect;
        Uint32 argb;
    };
    struct Case {
        const char* name;
        std::vector<Fill> fills;
        bool visible, opaque, uniform;
        SDL_Rect part;
    };
    const Case cases[] = {
        {"transparent", {}, false, false, false, {0, 0, 0, 0}},
        {"one translucent colour", {{{0, 0, 16, 8}, 0xeb1c1f34}}, true, false, true, {0, 0, 16, 8}},
        {"one opaque colour", {{{0, 0, 16, 8}, 0xff1c1f34}}, true, true, true, {0, 0, 16, 8}},
        {"translucent inside a clear border", {{{3, 2, 5, 4}, 0x80402010}}, true, false, true, {3, 2, 5, 4}},
        {"two colours", {{{0, 0, 16, 8}, 0xeb1c1f34}, {{4, 4, 1, 1}, 0xeb1c1f35}}, true, false, false, {0, 0, 16, 8}},
        {"same colour, another alpha", {{{0, 0, 16, 8}, 0xeb1c1f34}, {{15, 7, 1, 1}, 0xea1c1f34}}, true, false, false, {0, 0, 16, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tf::OffscreenTarget target(16, 8);
        SDL_Renderer* r = target.renderer();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        for (const Fill& f : c.fills) {
            SDL_SetRenderDrawColor(r, (f.argb >> 16) & 0xff, (f.argb >> 8) & 0xff, f.argb & 0xff, f.argb >> 24);
            SDL_RenderFillRect(r, &f.rect);
        }
        const tf::VisiblePart p = tf::MeasureVisible(r, 16, 8);
        EXPECT_EQ(p.w > 0, c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(p.opaque, c.opaque);
        EXPECT_EQ(p.uniform, c.uniform);
        EXPECT_EQ((std::array{p.x, p.y, p.w, p.h}), (std::array{c.part.x, c.part.y, c.part.w, c.part.h}));
        if (c.uniform) {
            EXPECT_EQ(p.colour, c.fills.front().argb);
        }
    }
}

}  // namespace
}  // namespace tf::test
