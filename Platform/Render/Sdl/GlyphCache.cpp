/*
 * Rasterises each glyph once in white, packs it into a texture page and remembers where it lies.
 * GetTinted goes through Get, then recolours the pixels kept in pixels_ and packs the result into
 * a separate atlas by the same Put. Results are kept even when nothing could be drawn, so a failed
 * glyph is not tried again. References handed out stay valid while the cache lives, as the glyph
 * maps are not erased from and std::map does not move its entries.
 */
#include "Platform/Render/Sdl/GlyphCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "Platform/Render/Sdl/Fonts.h"

namespace tf {

GlyphCache::~GlyphCache() {
    for (const Atlas* a : {&white_, &tintedPages_}) {
        for (SDL_Texture* t : a->pages) SDL_DestroyTexture(t);
        for (SDL_Texture* t : a->single) SDL_DestroyTexture(t);
    }
}

int GlyphCache::Advance(char32_t cp, int size, bool bold) {
    const Key k{cp, size, bold};
    if (const auto it = glyphs_.find(k); it != glyphs_.end()) return it->second.advance;
    if (const auto it = advances_.find(k); it != advances_.end()) return it->second;
    return advances_[k] = fonts_.Advance(cp, size, bold);
}

SDL_Texture* GlyphCache::NewPage(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A new texture's pixels are undefined, and the gaps between glyphs are not written later, so
    // the page starts fully transparent.
    std::vector<uint32_t> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), w * 4);
    return t;
}

bool GlyphCache::Put(Atlas& a, int w, int h, const std::uint32_t* pixels, Glyph& g) {
    if (w > kPage || h > kPage) {  // a title's glyph on a very large screen
        SDL_Texture* t = NewPage(w, h);
        if (!t) return false;
        a.single.push_back(t);
        g.page = t;
        g.x = g.y = 0, g.w = w, g.h = h;
        SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        return true;
    }
    // With shelfX at 500 a glyph 20 wide would end at 520, past 512, so it starts the next shelf,
    // below the tallest glyph of this one.
    if (a.pages.empty() || a.shelfX + w > kPage) {  // next shelf
        a.shelfY += a.shelfH;
        a.shelfX = 0;
        a.shelfH = 0;
    }
    // Checked after the shelf step, which may have moved shelfY; it also catches a glyph too tall
    // for the room left below the current shelf's top.
    if (a.pages.empty() || a.shelfY + h > kPage) {  // next page
        SDL_Texture* t = NewPage(kPage, kPage);
        if (!t) return false;
        a.pages.push_back(t);
        a.shelfX = a.shelfY = a.shelfH = 0;
    }
    g.page = a.pages.back();
    g.x = a.shelfX, g.y = a.shelfY, g.w = w, g.h = h;
    // One spare pixel right and below keeps neighbours apart: a first glyph of 10 x 14 leaves
    // shelfX at 11 and shelfH at 15.
    a.shelfX += w + 1;
    a.shelfH = std::max(a.shelfH, h + 1);
    const SDL_Rect r{g.x, g.y, w, h};
    SDL_UpdateTexture(g.page, &r, pixels, w * 4);
    return true;
}

const Glyph& GlyphCache::Get(char32_t cp, int size, bool bold) {
    const Key k{cp, size, bold};
    if (const auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    Glyph g;
    g.advance = Advance(cp, size, bold);
    if (cp > U' ' && cp != 0x3000) {  // blanks have nothing to draw
        if (SDL_Surface* s = fonts_.Rasterise(cp, size, bold)) {
            ++rasterised_;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                // Kept in rows of exactly its width, to tint from later.
                std::vector<std::uint32_t> pixels(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
                SDL_LockSurface(argb);
                // Row by row, since a surface's pitch may be wider than its pixels.
                for (int y = 0; y < argb->h; ++y)
                    std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                                static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                                static_cast<size_t>(argb->w) * 4);
                SDL_UnlockSurface(argb);
                // Pixels are stored only for a glyph that got a page; GetTinted's at() relies on
                // this after its check of white.page.
                if (Put(white_, argb->w, argb->h, pixels.data(), g)) pixels_[k] = std::move(pixels);
                else g.page = nullptr;
                SDL_FreeSurface(argb);
            }
        }
    }
    return glyphs_.emplace(k, g).first->second;
}

const Glyph& GlyphCache::GetTinted(char32_t cp, int size, bool bold, GlyphTint tint) {
    const Glyph& white = Get(cp, size, bold);
    if (tint == GlyphTint{} || !white.page) return white;
    const TintKey k{{cp, size, bold}, tint};
    if (const auto it = tintedGlyphs_.find(k); it != tintedGlyphs_.end()) return it->second;
    Glyph g = white;
    g.tint = tint;
    const std::vector<std::uint32_t>& from = pixels_.at(k.glyph);
    std::vector<std::uint32_t> pixels(from.size());
    // The colour modulation SDL applies to a tinted copy, done once.
    const auto times = [](std::uint32_t c, std::uint8_t t) { return c * t / 255; };
    // Alpha is kept and each colour channel scaled with the fraction cut off: 200 under a tint of
    // 128 gives 25600 / 255 = 100.
    for (size_t i = 0; i < from.size(); ++i) {
        const std::uint32_t p = from[i];
        pixels[i] = (p & 0xff000000u) | times((p >> 16) & 0xff, tint.r) << 16 | times((p >> 8) & 0xff, tint.g) << 8 |
                    times(p & 0xff, tint.b);
    }
    if (!Put(tintedPages_, white.w, white.h, pixels.data(), g)) g = white;  // no page: drawn tinted by the copy
    else ++tinted_;
    return tintedGlyphs_.emplace(k, g).first->second;
}

}  // namespace tf
