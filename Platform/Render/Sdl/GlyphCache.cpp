#include "Platform/Render/Sdl/GlyphCache.h"

#include <SDL.h>

#include <algorithm>

#include "Platform/Render/Sdl/Fonts.h"

namespace tf {

GlyphCache::~GlyphCache() {
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
}

int GlyphCache::Advance(char32_t cp, int size, bool bold) {
    const Key k{cp, size, bold};
    if (const auto it = glyphs_.find(k); it != glyphs_.end()) return it->second.advance;
    if (const auto it = advances_.find(k); it != advances_.end()) return it->second;
    return advances_[k] = fonts_.Advance(cp, size, bold);
}

bool GlyphCache::Place(int w, int h, int& x, int& y) {
    if (w > kPage || h > kPage) return false;
    if (pages_.empty() || shelfX_ + w > kPage) {  // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPage) {  // next page
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        std::vector<uint32_t> clear(static_cast<size_t>(kPage) * kPage, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), kPage * 4);
        pages_.push_back(t);
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h + 1);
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
            if (argb && Place(argb->w, argb->h, g.x, g.y)) {
                g.page = pages_.back();
                g.w = argb->w;
                g.h = argb->h;
                const SDL_Rect r{g.x, g.y, g.w, g.h};
                SDL_LockSurface(argb);
                SDL_UpdateTexture(g.page, &r, argb->pixels, argb->pitch);
                SDL_UnlockSurface(argb);
            }
            if (argb) SDL_FreeSurface(argb);
        }
    }
    return glyphs_.emplace(k, g).first->second;
}

}  // namespace tf
