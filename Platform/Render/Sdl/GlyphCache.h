#pragma once
// Glyphs rasterised once and kept in atlas textures (1024x1024 pages, filled shelf by shelf),
// so a frame draws text by copying rectangles; typing a line rasterises only its new glyphs.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace tf {

class FontLibrary;

struct Glyph {
    SDL_Texture* page = nullptr;  ///< atlas holding the pixels (owned by the cache); null: nothing to draw
    int x = 0, y = 0, w = 0, h = 0;  ///< the pixels in the page
    int advance = 0;              ///< pen advance, pixels
};

class GlyphCache {
public:
    /// `renderer` and `fonts` must outlive the cache.
    GlyphCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The glyph of `cp` at `pixelSize`; rasterised on first use.
    const Glyph& Get(char32_t cp, int pixelSize, bool bold);
    /// Its advance without rasterising it (measuring is cheap; drawing rasterises).
    int Advance(char32_t cp, int pixelSize, bool bold);
    /// Glyphs rasterised since the start (a steady frame rasterises none).
    long rasterisedCount() const { return rasterised_; }
    size_t pageCount() const { return pages_.size(); }

private:
    static constexpr int kPage = 1024;
    struct Key {
        char32_t cp;
        int size;
        bool bold;
        auto operator<=>(const Key&) const = default;
    };
    bool Place(int w, int h, int& x, int& y);
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Glyph> glyphs_;
    std::map<Key, int> advances_;
    std::vector<SDL_Texture*> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    long rasterised_ = 0;
};

}  // namespace tf
