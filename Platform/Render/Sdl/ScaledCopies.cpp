#include "Platform/Render/Sdl/ScaledCopies.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tf {

// --- measuring ---

VisiblePart MeasureVisible(SDL_Renderer* r, int w, int h) {
    VisiblePart c;
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    c.w = w, c.h = h;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return c;
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = at(x, y) >> 24;
            if (a == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            if (a != 255) opaque = false;
        }
    if (x1 < 0) {
        c.w = c.h = 0;
        return c;
    }
    c.x = x0, c.y = y0, c.w = x1 - x0 + 1, c.h = y1 - y0 + 1;
    // One colour throughout the visible part (a panel's plain middle, stretched).
    c.colour = at(x0, y0);
    c.uniform = true;
    for (int y = y0; y <= y1 && c.uniform; ++y)
        for (int x = x0; x <= x1; ++x)
            if (at(x, y) != c.colour) {
                c.uniform = false;
                break;
            }
    // Opaque only if the visible part is a full rectangle of opaque pixels.
    if (opaque)
        for (int y = y0; y <= y1 && opaque; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((at(x, y) >> 24) != 255) {
                    opaque = false;
                    break;
                }
    c.opaque = opaque;
    if (!opaque) {
        // The largest opaque rectangle (column heights of opaque runs, a stack per row): copied
        // without blending, it leaves only the edges to blend.
        std::vector<int> run(static_cast<size_t>(c.w) + 1, 0), stack;
        long best = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int& height = run[static_cast<size_t>(x - x0)];
                height = (at(x, y) >> 24) == 255 ? height + 1 : 0;
            }
            stack.clear();
            for (int i = 0; i <= c.w; ++i) {  // run[c.w] stays 0 and empties the stack
                while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= run[static_cast<size_t>(i)]) {
                    const int height = run[static_cast<size_t>(stack.back())];
                    stack.pop_back();
                    const int left = stack.empty() ? 0 : stack.back() + 1;
                    if (static_cast<long>(height) * (i - left) > best) {
                        best = static_cast<long>(height) * (i - left);
                        c.ix = x0 + left, c.iw = i - left, c.iy = y - height + 1, c.ih = height;
                    }
                }
                stack.push_back(i);
            }
        }
        // Worth its extra copies only when it is large.
        if (best < 1024 || best * 8 < static_cast<long>(c.w) * c.h) c.iw = c.ih = 0;
    }
    return c;
}

// --- the copies ---

ScaledCopies::~ScaledCopies() {
    for (auto& [key, c] : copies_) SDL_DestroyTexture(c.texture);
}

const ScaledCopies::Copy* ScaledCopies::Get(SDL_Texture* texture, const SDL_Rect& src, int toW, int toH, bool linear, int flip,
                                            long frame) {
    const Key key{texture, src.x, src.y, src.w, src.h, toW, toH, linear, flip};
    if (const auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    Copy made = Make(texture, src, toW, toH, linear, flip);
    if (!made.texture) return nullptr;
    made.lastUsed = frame;
    bytes_ += BytesOf(key);
    return &copies_.emplace(key, made).first->second;
}

ScaledCopies::Copy ScaledCopies::Make(SDL_Texture* texture, const SDL_Rect& src, int toW, int toH, bool linear, int flip,
                                      bool opaque) {
    Copy c;
    // SDL's plain copy streams past the cache when the source rows start on 16 bytes and so
    // do the target's (every fourth pixel column): for rows of a small sprite that is several
    // times slower. A spare transparent column keeps the pitch off that grid; only the
    // visible part is ever copied.
    const int texW = toW % 4 == 0 ? toW + 1 : toW;
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texW, toH);
    if (!c.texture) return c;
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // copy the pixels and their alpha as they are
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_, c.texture);
    const SDL_Rect whole{0, 0, toW, toH};
    // An unflipped copy the plain way: the software renderer's CopyEx goes through scratch surfaces.
    if (flip) SDL_RenderCopyEx(renderer_, texture, &src, &whole, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopy(renderer_, texture, &src, &whole);
    if (opaque) {  // the spare column (a new texture's pixels are transparent) is never copied
        c.part.w = toW, c.part.h = toH;
        c.part.opaque = true;
    } else {
        c.part = MeasureVisible(renderer_, texW, toH);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(c.texture, c.part.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return c;
}

long ScaledCopies::BytesOf(const Key& key) {
    const long texW = key.toW % 4 == 0 ? key.toW + 1 : key.toW;  // the spare column Make adds
    return 4 * texW * key.toH;
}

void ScaledCopies::Erase(std::map<Key, Copy>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes_ -= BytesOf(it->first);
    copies_.erase(it);
}

std::vector<const SDL_Texture*> ScaledCopies::DropUnused(long frame, long keepFrames, long spareBytes) {
    std::vector<const SDL_Texture*> gone;
    long spare = 0;  // bytes of the copies kept but not drawn in `frame`
    for (auto it = copies_.begin(); it != copies_.end();) {
        const auto next = std::next(it);
        if (frame - it->second.lastUsed > keepFrames) {
            gone.push_back(it->second.texture);
            Erase(it);
        } else if (it->second.lastUsed != frame) {
            spare += BytesOf(it->first);
        }
        it = next;
    }
    if (spare <= spareBytes) return gone;
    // A box that grows or shrinks leaves a copy of each size it passed through: the oldest go first.
    std::vector<std::map<Key, Copy>::iterator> unused;
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
        if (it->second.lastUsed != frame) unused.push_back(it);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : unused) {
        if (spare <= spareBytes) break;
        spare -= BytesOf(it->first);
        gone.push_back(it->second.texture);
        Erase(it);
    }
    return gone;
}

void ScaledCopies::DropMadeFrom(SDL_Texture* texture, std::vector<const SDL_Texture*>& gone) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        const auto next = std::next(it);
        if (it->first.texture == texture) {
            gone.push_back(it->second.texture);
            Erase(it);
        }
        it = next;
    }
}

}  // namespace tf
