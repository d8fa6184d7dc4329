#pragma once
// Glyphs rasterised once and kept in atlas textures (512x512 pages, filled shelf by shelf,
// a page of its own for a glyph larger than that), so a frame draws text by copying
// rectangles; typing a line rasterises only its new glyphs. Small pages: the game's text of a
// run fills about a quarter of one, and a page is 1 MiB of pixels whether filled or not.
//
// Glyphs come white (tinted by the copy) or already tinted to one colour. SDL's software
// renderer blends a tinted copy several times slower than a plain one, so it draws text from
// tinted glyphs: each (glyph, colour) pair is tinted once, from the white glyph's pixels, into
// pages of its own, and kept. A text that changes colour gets the other colour's glyphs; the
// tinted pages grow with the pairs drawn (a few colours on any page of this game).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace tf {

class FontLibrary;

/// A colour to tint glyphs to, 0..255 a channel.
struct GlyphTint {
    std::uint8_t r = 255, g = 255, b = 255;
    auto operator<=>(const GlyphTint&) const = default;
};

struct Glyph {
    SDL_Texture* page = nullptr;  ///< atlas holding the pixels (owned by the cache); null: nothing to draw
    int x = 0, y = 0, w = 0, h = 0;  ///< the pixels in the page
    int advance = 0;              ///< pen advance, pixels
    GlyphTint tint;               ///< the colour its pixels carry (white: to be tinted by the copy)
};

class GlyphCache {
public:
    /// `renderer` and `fonts` must outlive the cache.
    GlyphCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The white glyph of `cp` at `pixelSize`; rasterised on first use.
    const Glyph& Get(char32_t cp, int pixelSize, bool bold);
    /// The same glyph tinted to `tint`: its pixels are the white glyph's with each colour
    /// channel multiplied by the tint's (c * t / 255), alpha as it is, so a plain copy of it
    /// draws what a copy of the white glyph tinted by `tint` draws. Made on first use of the
    /// pair; white gives the white glyph itself, and so does a pair no page could be made
    /// for (its `tint` says so: white).
    const Glyph& GetTinted(char32_t cp, int pixelSize, bool bold, GlyphTint tint);
    /// Its advance without rasterising it (measuring is cheap; drawing rasterises).
    int Advance(char32_t cp, int pixelSize, bool bold);
    /// Glyphs rasterised since the start (a steady frame rasterises none; tinting is not rasterising).
    long rasterisedCount() const { return rasterised_; }
    /// Tinted glyphs made since the start (a steady frame makes none).
    long tintedCount() const { return tinted_; }
    /// Atlas pages: of white glyphs, and of tinted ones.
    size_t pageCount() const { return white_.pages.size() + white_.single.size(); }
    size_t tintedPageCount() const { return tintedPages_.pages.size() + tintedPages_.single.size(); }

    static constexpr int kPage = 512;  ///< pixels a side of a shared page

private:
    struct Key {
        char32_t cp;
        int size;
        bool bold;
        auto operator<=>(const Key&) const = default;
    };
    struct TintKey {
        Key glyph;
        GlyphTint tint;
        auto operator<=>(const TintKey&) const = default;
    };
    /// Pages filled shelf by shelf.
    struct Atlas {
        std::vector<SDL_Texture*> pages;   ///< the last one is being filled
        std::vector<SDL_Texture*> single;  ///< pages of one glyph larger than a page
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    /// A transparent `w` x `h` page, blending; null when it could not be made.
    SDL_Texture* NewPage(int w, int h);
    /// Finds room for `w` x `h` pixels in `atlas` (a new page when full) and writes `pixels`
    /// (ARGB8888, `w` a row) there; false when no page could be made.
    bool Put(Atlas& atlas, int w, int h, const std::uint32_t* pixels, Glyph& g);
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Glyph> glyphs_;
    std::map<Key, std::vector<std::uint32_t>> pixels_;  ///< white glyphs' pixels, to tint from
    std::map<TintKey, Glyph> tintedGlyphs_;
    std::map<Key, int> advances_;
    Atlas white_, tintedPages_;
    long rasterised_ = 0, tinted_ = 0;
};

}  // namespace tf
