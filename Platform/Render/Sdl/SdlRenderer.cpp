// The SDL renderer backend.
//   --- textures ---   sprite textures made once from the image store; copies and fills
//   --- world ---      the sprite list culled to the camera view and sorted for the top-down
//                      view; tiled sprites from textures of their tiles; tilemaps in chunks
//   --- interface ---  canvases in order; images, texts and the caret; clipping
//   --- frame ---      clearing, screenshots, presenting
#include "Platform/Render/Sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "Platform/DrawPositions.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Render/Sdl/DrawList.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/GlyphCache.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/SpriteList.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/WorldProjection.h"
#include "Platform/Scene.h"
#include "Platform/Tiles/Tilemap.h"
#include "Platform/Tiles/TilemapList.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITree.h"

namespace tf {

struct SdlRenderer::TextCacheEntry {
    std::string key;  ///< everything that shapes the layout
    TextLayoutParams params;
    TextLayoutResult layout;
    int pixelSize = 0;
    bool used = false;
};

namespace {
void Tint(SDL_Texture* t, Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Output output, UIScreen& screen, ImageStore& images, FontLibrary& fonts)
    : renderer_(renderer), output_(output), screen_(screen), images_(images), fonts_(fonts),
      glyphs_(std::make_unique<GlyphCache>(renderer, fonts)), list_(std::make_unique<DrawList>()),
      last_(std::make_unique<DrawList>()) {
    sizeOf_ = [this](const SpriteRenderer& r) -> std::optional<SpriteSize> {
        const Texture* t = SpriteTextureOf(r);
        if (!t) return std::nullopt;
        return SpriteSize{t->w, t->h};
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : scaled_) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : tiled_) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : chunks_) SDL_DestroyTexture(c.texture);
    for (auto& [path, t] : tilesets_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [path, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

RenderStats SdlRenderer::stats() const {
    RenderStats s = stats_;
    s.glyphsRasterised = glyphs_->rasterisedCount();
    return s;
}

// --- textures ---

const SdlRenderer::Texture* SdlRenderer::TextureOf(const std::string& path) {
    if (const auto it = textures_.find(path); it != textures_.end()) return it->second.texture ? &it->second : nullptr;
    Texture t;
    if (SDL_Surface* rgba = images_.TakePixels(path)) {
        // ARGB8888: the software renderer's own layout, whose blending blitters are fastest.
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        if (!pixels) return nullptr;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
        if (t.texture) SDL_UpdateTexture(t.texture, nullptr, pixels->pixels, pixels->pitch);
        t.w = pixels->w;
        t.h = pixels->h;
        SDL_FreeSurface(pixels);
        if (t.texture) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            ++stats_.texturesCreated;
        }
    }
    const auto& stored = textures_.emplace(path, t).first->second;  // a missing image is not retried
    return stored.texture ? &stored : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::SpriteTextureOf(const SpriteRenderer& r) {
    SpriteTexture& known = spriteTextures_[&r];
    known.lastUsed = stats_.frames;
    if (known.path != r.sprite) {  // a new renderer, or its sprite was changed (an animation frame)
        known.path = r.sprite;
        known.texture = TextureOf(r.sprite);
    }
    return known.texture;
}

namespace {
// Reads back a scaled copy (the current target) and finds its visible part; true when that
// part has no translucent pixel.
template <class Scaled>
bool MeasureVisibleIn(SDL_Renderer* r, Scaled& c, int w, int h) {
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    c.x = c.y = 0, c.w = w, c.h = h;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) return false;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24;
            if (a == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            if (a != 255) opaque = false;
        }
    if (x1 < 0) {
        c.w = c.h = 0;
        return false;
    }
    c.x = x0, c.y = y0, c.w = x1 - x0 + 1, c.h = y1 - y0 + 1;
    // Opaque only if the visible part is a full rectangle of opaque pixels.
    if (opaque)
        for (int y = y0; y <= y1 && opaque; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) != 255) {
                    opaque = false;
                    break;
                }
    if (!opaque) {
        // The largest opaque rectangle (column heights of opaque runs, a stack per row): copied
        // without blending, it leaves only the edges to blend.
        std::vector<int> run(static_cast<size_t>(c.w) + 1, 0), stack;
        long best = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int& r = run[static_cast<size_t>(x - x0)];
                r = (pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) == 255 ? r + 1 : 0;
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
    return opaque;
}
}  // namespace

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, int flip) {
    if (!software_) {
        if (flip) list_->CopyEx(texture, &src, dst, tint, linear, 0, {dst.w / 2, dst.h / 2}, static_cast<SDL_RendererFlip>(flip));
        else list_->Copy(texture, src, dst, tint, linear);
        return;
    }
    const SDL_Rect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                      static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    if (to.w <= 0 || to.h <= 0) return;
    SDL_Texture* drawn = texture;
    SDL_Rect from = src;
    if (to.w != src.w || to.h != src.h || flip) {
        Scaled& c = scaled_[{texture, src.x, src.y, src.w, src.h, to.w, to.h, linear, flip}];
        if (!c.texture) {
            // SDL's plain copy streams past the cache when the source rows start on 16 bytes
            // and so do the target's (every fourth pixel column): for rows of a small sprite
            // that is several times slower. A spare transparent column keeps the pitch off
            // that grid; only the visible part is ever copied.
            const int texW = to.w % 4 == 0 ? to.w + 1 : to.w;
            c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texW, to.h);
            if (!c.texture) return;
            ++stats_.texturesCreated;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // copy the pixels and their alpha as they are
            Tint(texture, {1, 1, 1, 1});
            SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_, c.texture);
            const SDL_Rect whole{0, 0, to.w, to.h};
            SDL_RenderCopyEx(renderer_, texture, &src, &whole, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            const bool opaque = MeasureVisibleIn(renderer_, c, texW, to.h);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureBlendMode(c.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        c.lastUsed = stats_.frames;
        if (c.w <= 0 || c.h <= 0) return;  // nothing visible
        drawn = c.texture;
        from = {c.x, c.y, c.w, c.h};
        const SDL_FRect part{static_cast<float>(to.x + c.x), static_cast<float>(to.y + c.y), static_cast<float>(c.w),
                             static_cast<float>(c.h)};
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(drawn, &mode);
        if (c.iw > 0 && c.ih > 0 && mode == SDL_BLENDMODE_BLEND && tint == Color{1, 1, 1, 1}) {
            // The opaque interior unblended (blending an opaque pixel copies it), the rest around it blended.
            const auto piece = [&](int x, int y, int pw, int ph, DrawList::Blend blend) {
                if (pw <= 0 || ph <= 0) return;
                const SDL_FRect at{static_cast<float>(to.x + x), static_cast<float>(to.y + y), static_cast<float>(pw), static_cast<float>(ph)};
                list_->Copy(drawn, {x, y, pw, ph}, at, tint, false, blend);
            };
            piece(c.ix, c.iy, c.iw, c.ih, DrawList::Blend::None);
            piece(c.x, c.y, c.w, c.iy - c.y, DrawList::Blend::Keep);
            piece(c.x, c.iy + c.ih, c.w, c.y + c.h - c.iy - c.ih, DrawList::Blend::Keep);
            piece(c.x, c.iy, c.ix - c.x, c.ih, DrawList::Blend::Keep);
            piece(c.ix + c.iw, c.iy, c.x + c.w - c.ix - c.iw, c.ih, DrawList::Blend::Keep);
            return;
        }
        // A translucent tint needs blending even where the copy is opaque.
        list_->Copy(drawn, from, part, tint, false, tint.a < 1 && mode == SDL_BLENDMODE_NONE ? DrawList::Blend::Force : DrawList::Blend::Keep);
        return;
    }
    const SDL_FRect at{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w), static_cast<float>(to.h)};
    list_->Copy(drawn, from, at, tint, false);
}

void SdlRenderer::Fill(const SDL_FRect& dst, Color c) { list_->Fill(dst, c); }

// --- world ---

void SdlRenderer::DrawWorld(World& world) {
    const float k = WorldScale(world) * screen_.scale();  // pixels per world unit
    if (k <= 0) return;
    const Rect view = VisibleWorldRect(world);
    world.sprites().CollectVisible(world, view, sizeOf_, visible_);
    // Maps by sorting layer, then the order they were enabled; each goes in before the first
    // sprite of its sorting layer or a higher one.
    tilemaps_.assign(world.tilemaps().maps().begin(), world.tilemaps().maps().end());
    std::stable_sort(tilemaps_.begin(), tilemaps_.end(),
                     [](const Tilemap* a, const Tilemap* b) { return a->sortingLayer < b->sortingLayer; });
    size_t nextMap = 0;
    const auto mapsUpTo = [&](int sortingLayer) {
        for (; nextMap < tilemaps_.size() && tilemaps_[nextMap]->sortingLayer <= sortingLayer; ++nextMap)
            DrawTilemap(world, *tilemaps_[nextMap], view);
    };
    for (const VisibleSprite& s : visible_) {
        mapsUpTo(s.renderer->sortingLayer);
        const Texture* t = SpriteTextureOf(*s.renderer);
        if (!t) continue;
        ++stats_.spritesDrawn;
        const SpriteRenderer& r = *s.renderer;
        if (r.drawMode == SpriteDrawMode::Tiled) {
            DrawTiled(world, s, *t, k);
            continue;
        }
        const float w = s.size.x * k, h = s.size.y * k;
        const Vector2 at = screen_.ScreenToPixel(WorldToScreenPoint(world, s.position));
        const SDL_FRect dst{at.x - r.pivot.x * w, at.y - (1 - r.pivot.y) * h, w, h};
        const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
        if (s.rotation == 0 && software_) {  // scaled once, then copied at whole pixels
            Copy(t->texture, {0, 0, t->w, t->h}, dst, r.color, false /* pixel art */, flip);
            continue;
        }
        const SDL_FPoint centre{r.pivot.x * w, (1 - r.pivot.y) * h};
        list_->CopyEx(t->texture, nullptr, dst, r.color, false, -s.rotation, centre, static_cast<SDL_RendererFlip>(flip));
    }
    mapsUpTo(std::numeric_limits<int>::max());
}

void SdlRenderer::DrawTiled(World& world, const VisibleSprite& s, const Texture& t, float k) {
    const SpriteRenderer& r = *s.renderer;
    // Whole pixels per tile, so that the repeats meet without seams.
    const int tw = std::max(1, static_cast<int>(std::lround(s.tile.x * k)));
    const int th = std::max(1, static_cast<int>(std::lround(s.tile.y * k)));
    const Vector2 lowerLeft{s.position.x - r.pivot.x * s.size.x, s.position.y - r.pivot.y * s.size.y};
    const Vector2 corner = screen_.ScreenToPixel(WorldToScreenPoint(world, lowerLeft));
    const int x0 = static_cast<int>(std::lround(corner.x)), y1 = static_cast<int>(std::lround(corner.y));
    const int width = static_cast<int>(std::lround(s.size.x * k)), height = static_cast<int>(std::lround(s.size.y * k));
    const int targetW = screen_.pixelWidth(), targetH = screen_.pixelHeight();
    // The part of the rectangle on the target, [vx0, vx1) x [vy0, vy1).
    const int vx0 = std::max(x0, 0), vx1 = std::min(x0 + width, targetW);
    const int vy0 = std::max(y1 - height, 0), vy1 = std::min(y1, targetH);
    if (vx1 <= vx0 || vy1 <= vy0) return;
    // Tiles run from the rectangle's lower-left corner. The texture holds whole tiles, its
    // lowest row at its bottom, one tile more than the rectangle or the target shows, so
    // the visible part is one copy from wherever it falls in the pattern.
    const int bw = ((std::min(width, targetW) + tw - 1) / tw + 1) * tw;
    const int bh = ((std::min(height, targetH) + th - 1) / th + 1) * th;
    const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    Tiled& block = tiled_[{t.texture, tw, th, flip, bw, bh}];
    if (!block.texture) {
        block.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
        if (!block.texture) return;
        ++stats_.texturesCreated;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);  // the tiles' pixels and alpha as they are
        Tint(t.texture, {1, 1, 1, 1});
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(renderer_, block.texture);
        for (int y = 0; y < bh; y += th)
            for (int x = 0; x < bw; x += tw) {
                const SDL_Rect at{x, y, tw, th};
                SDL_RenderCopyEx(renderer_, t.texture, nullptr, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
        Scaled measured;
        block.opaque = MeasureVisibleIn(renderer_, measured, bw, bh);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(block.texture, block.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    block.lastUsed = stats_.frames;
    const int vw = vx1 - vx0, vh = vy1 - vy0;
    const SDL_Rect from{(vx0 - x0) % tw, bh - (y1 - vy1) % th - vh, vw, vh};
    const SDL_FRect to{static_cast<float>(vx0), static_cast<float>(vy0), static_cast<float>(vw), static_cast<float>(vh)};
    // A translucent tint needs blending even where the tiles are opaque.
    list_->Copy(block.texture, from, to, r.color, false, r.color.a < 1 && block.opaque ? DrawList::Blend::Force : DrawList::Blend::Keep);
}

const SdlRenderer::Texture* SdlRenderer::TilesetTextureOf(const std::string& file) {
    if (const auto it = tilesets_.find(file); it != tilesets_.end()) return it->second.texture ? &it->second : nullptr;
    Texture t;
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (pixels) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
            t.w = pixels->w, t.h = pixels->h;
            SDL_FreeSurface(pixels);
        }
        if (t.texture) ++stats_.texturesCreated;
    }
    if (!t.texture) Log::Error("cannot draw the tileset image " + file);
    const auto& stored = tilesets_.emplace(file, t).first->second;  // a broken image is not retried
    return stored.texture ? &stored : nullptr;
}

namespace {
constexpr int kChunkCells = 16;  ///< a chunk is this many cells wide and high, or what is left at the edges

// How SDL_RenderCopyEx turns and flips a tile to show Tiled's flags: SDL flips first, then
// turns clockwise; Tiled mirrors across the diagonal first, then flips.
struct TileTurn {
    double angle = 0;
    int flip = 0;
};
TileTurn TurnOf(std::uint32_t cell) {
    const bool h = (cell & kTiledFlipH) != 0, v = (cell & kTiledFlipV) != 0;
    if (!(cell & kTiledFlipD)) return {0, (h ? SDL_FLIP_HORIZONTAL : 0) | (v ? SDL_FLIP_VERTICAL : 0)};
    if (h && v) return {270, SDL_FLIP_VERTICAL};
    if (h) return {90, 0};
    if (v) return {270, 0};
    return {90, SDL_FLIP_VERTICAL};
}
}  // namespace

void SdlRenderer::DestroyChunk(Chunk& chunk) {
    // Its scaled copies go with it: a new texture at its address must not find them.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.texture != chunk.texture) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = scaled_.erase(it);
    }
    SDL_DestroyTexture(chunk.texture);
    chunk.texture = nullptr;
    texturesDropped_ = true;
}

void SdlRenderer::DrawTilemap(World& world, const Tilemap& map, const Rect& view) {
    const TiledMap* m = map.data();
    if (!m || !(map.pixelsPerUnit > 0) || m->width <= 0 || m->height <= 0 || view.width <= 0) return;
    const Vector2 origin = DrawPositionOf(world, map.gameObject()).xy();  // the map's bottom-left corner
    const float cellW = static_cast<float>(m->tileWidth) / map.pixelsPerUnit;
    const float cellH = static_cast<float>(m->tileHeight) / map.pixelsPerUnit;
    // The chunks meeting the view: columns count right from the left edge, rows down from the top.
    const auto clampTo = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
    const int chunksX = (m->width + kChunkCells - 1) / kChunkCells, chunksY = (m->height + kChunkCells - 1) / kChunkCells;
    const float top = origin.y + static_cast<float>(m->height) * cellH;
    if (view.xMax() < origin.x || view.x > origin.x + static_cast<float>(m->width) * cellW || view.yMax() < origin.y || view.y > top)
        return;
    const int cx0 = clampTo((view.x - origin.x) / cellW / kChunkCells, chunksX);
    const int cx1 = clampTo((view.xMax() - origin.x) / cellW / kChunkCells, chunksX);
    const int cy0 = clampTo((top - view.yMax()) / cellH / kChunkCells, chunksY);
    const int cy1 = clampTo((top - view.y) / cellH / kChunkCells, chunksY);
    // A cell edge on the target, rounded once: neighbouring chunks share it, so they meet without a seam.
    const auto edgeX = [&](int column) {
        return std::lround(screen_.ScreenToPixel(WorldToScreenPoint(world, {origin.x + static_cast<float>(column) * cellW, 0})).x);
    };
    const auto edgeY = [&](int row) {
        return std::lround(screen_.ScreenToPixel(WorldToScreenPoint(world, {0, top - static_cast<float>(row) * cellH})).y);
    };
    for (int li = 0; li < static_cast<int>(m->layers.size()); ++li) {
        const TiledLayer& layer = m->layers[static_cast<size_t>(li)];
        if (layer.kind != TiledLayer::Kind::Tiles || !layer.visible) continue;
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const int col0 = cx * kChunkCells, row0 = cy * kChunkCells;
                const int cols = std::min(kChunkCells, m->width - col0), rows = std::min(kChunkCells, m->height - row0);
                Chunk& chunk = chunks_[{m, li, col0, row0}];
                if (chunk.texture && chunk.map.lock() != map.sharedData()) {  // another map now lives at this address
                    DestroyChunk(chunk);
                    chunk = {};
                }
                if (!chunk.texture) {
                    chunk.map = map.sharedData();
                    chunk.w = cols * m->tileWidth, chunk.h = rows * m->tileHeight;
                    chunk.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, chunk.w, chunk.h);
                    if (!chunk.texture) continue;
                    ++stats_.texturesCreated;
                    SDL_SetRenderTarget(renderer_, chunk.texture);
                    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                    SDL_RenderClear(renderer_);
                    for (int r = 0; r < rows; ++r)
                        for (int c = 0; c < cols; ++c) {
                            const std::uint32_t cell = layer.cells[static_cast<size_t>(row0 + r) * static_cast<size_t>(m->width) +
                                                                   static_cast<size_t>(col0 + c)];
                            const TiledTileset* ts = m->TilesetOf(cell & kTiledGidMask);
                            if (!ts || ts->columns <= 0) continue;
                            const Texture* image = TilesetTextureOf(ts->image);
                            if (!image) continue;
                            const int local = static_cast<int>((cell & kTiledGidMask) - ts->firstGid);
                            const SDL_Rect src{ts->margin + (local % ts->columns) * (ts->tileWidth + ts->spacing),
                                               ts->margin + (local / ts->columns) * (ts->tileHeight + ts->spacing), ts->tileWidth,
                                               ts->tileHeight};
                            // A tile larger than the grid stands on its cell's bottom-left corner, as in Tiled
                            // (what reaches past this chunk is cut off).
                            const SDL_Rect at{c * m->tileWidth, (r + 1) * m->tileHeight - ts->tileHeight, ts->tileWidth, ts->tileHeight};
                            const TileTurn turn = TurnOf(cell);
                            SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_NONE);  // the tiles' pixels and alpha as they are
                            SDL_RenderCopyEx(renderer_, image->texture, &src, &at, turn.angle, nullptr,
                                             static_cast<SDL_RendererFlip>(turn.flip));
                        }
                    SDL_SetRenderTarget(renderer_, nullptr);
                    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                    SDL_SetTextureBlendMode(chunk.texture, SDL_BLENDMODE_BLEND);
                }
                chunk.lastUsed = stats_.frames;
                const long x0 = edgeX(col0), x1 = edgeX(col0 + cols), y0 = edgeY(row0), y1 = edgeY(row0 + rows);
                if (x1 <= x0 || y1 <= y0) continue;
                ++stats_.tileChunksDrawn;
                const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
                Copy(chunk.texture, {0, 0, chunk.w, chunk.h}, dst, {1, 1, 1, 1}, false /* pixel art */);
            }
    }
}

// --- interface ---

namespace {
SDL_FRect PixelRect(const Rect& r, const UIScreen& screen) {
    const float s = screen.scale();
    return {r.x * s, screen.pixelHeight() - r.yMax() * s, r.width * s, r.height * s};
}
}  // namespace

void SdlRenderer::ApplyClip() {
    if (!clipped_) {
        list_->Clip(nullptr);
        return;
    }
    const SDL_Rect r{clip_[0], clip_[1], clip_[2], clip_[3]};
    list_->Clip(&r);
}

void SdlRenderer::SetClip(const UINode& node) {
    if (!node.clip) {
        if (clipped_) {
            clipped_ = false;
            ApplyClip();
        }
        return;
    }
    const SDL_FRect f = PixelRect(*node.clip, screen_);
    const int r[4] = {static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)), static_cast<int>(std::ceil(f.w)),
                      static_cast<int>(std::ceil(f.h))};
    if (clipped_ && std::equal(r, r + 4, clip_)) return;
    std::copy(r, r + 4, clip_);
    clipped_ = true;
    ApplyClip();
}

void SdlRenderer::DrawImage(const Image& image, const UINode& node) {
    const Color c = Times(image.color, node.alpha);
    if (c.a <= 0) return;
    SDL_FRect dst = PixelRect(node.box.ScreenRect(), screen_);
    const Texture* t = image.sprite.empty() ? nullptr : TextureOf(image.sprite);
    if (!t) {
        if (image.sprite.empty()) Fill(dst, c);  // a missing sprite draws nothing
        return;
    }
    SDL_Rect src{0, 0, t->w, t->h};
    if (image.type == ImageType::Sliced) {
        const float unit = screen_.scale() * std::fabs(node.box.scale.x);  // pixels per sprite pixel
        const float l = image.border[0], b = image.border[1], r = image.border[2], tp = image.border[3];
        const float sx[4] = {0, l, t->w - r, static_cast<float>(t->w)};
        const float sy[4] = {0, tp, t->h - b, static_cast<float>(t->h)};
        // Borders shrink together when the rectangle is smaller than they are.
        const float fit = std::min({1.0f, dst.w / std::max(1.0f, (l + r) * unit), dst.h / std::max(1.0f, (tp + b) * unit)});
        // Whole pixels, so the nine pieces meet without gaps or overlaps.
        const float dx[4] = {std::round(dst.x), std::round(dst.x + l * unit * fit), std::round(dst.x + dst.w - r * unit * fit),
                             std::round(dst.x + dst.w)};
        const float dy[4] = {std::round(dst.y), std::round(dst.y + tp * unit * fit), std::round(dst.y + dst.h - b * unit * fit),
                             std::round(dst.y + dst.h)};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect s{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                                 static_cast<int>(sy[j + 1] - sy[j])};
                const SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) Copy(t->texture, s, d, c, true);
            }
        return;
    }
    if (image.type == ImageType::Filled) {
        const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (image.fillMethod == FillMethod::Horizontal) {
            const int sw = static_cast<int>(std::lround(t->w * f));
            if (image.fillOrigin == 1) src.x = t->w - sw, dst.x += dst.w * (1 - f);
            src.w = sw, dst.w *= f;
        } else {
            const int sh = static_cast<int>(std::lround(t->h * f));
            if (image.fillOrigin == 0) src.y = t->h - sh, dst.y += dst.h * (1 - f);  // from the bottom
            src.h = sh, dst.h *= f;
        }
    } else if (image.preserveAspect && t->w > 0 && t->h > 0) {
        const float k = std::min(dst.w / t->w, dst.h / t->h);
        const float w = t->w * k, h = t->h * k;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    int flip = node.box.scale.x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (node.box.scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    if (flip) {
        list_->CopyEx(t->texture, &src, dst, c, true, 0, SDL_FPoint{dst.w / 2, dst.h / 2}, static_cast<SDL_RendererFlip>(flip));
    } else {
        Copy(t->texture, src, dst, c, true);
    }
}

void SdlRenderer::DrawText(const Text& text, const UINode& node, const EventSystem* events, double realTime) {
    const InputField* field = events ? events->focused() : nullptr;
    const bool caret = field && field->textComponent == &text;
    if (text.text.empty() && !caret) return;
    const float alpha = text.color.a * node.alpha;
    if (alpha <= 0) return;
    const SDL_FRect dst = PixelRect(node.box.ScreenRect(), screen_);
    const float unit = screen_.scale() * std::fabs(node.box.scale.y);
    const int size = std::max(1, static_cast<int>(std::lround(text.fontSize * unit)));
    const bool bold = text.fontStyle == FontStyle::Bold;

    auto& entry = texts_[&text];
    if (!entry) entry = std::make_unique<TextCacheEntry>();
    std::string key = text.text;
    key += '\x1f';
    key += std::to_string(size) + ',' + std::to_string(std::lround(dst.w)) + ',' + std::to_string(std::lround(dst.h)) + ',' +
           std::to_string(static_cast<int>(text.alignment)) + ',' + std::to_string(static_cast<int>(text.horizontalOverflow)) +
           ',' + std::to_string(static_cast<int>(text.verticalOverflow)) + ',' + std::to_string(text.lineSpacing) + ',' +
           (text.supportRichText ? 'r' : 'p') + (bold ? 'b' : 'n');
    if (entry->key != key) {
        const FontMetrics m = fonts_.Metrics(size, bold);
        entry->params = {dst.w, dst.h, m.lineSkip * text.lineSpacing, static_cast<float>(m.height), text.alignment,
                         text.horizontalOverflow == HorizontalWrapMode::Wrap, text.verticalOverflow == VerticalWrapMode::Truncate};
        std::vector<TextRun> runs = text.supportRichText ? ParseRichText(text.text) : std::vector<TextRun>{{text.text, false, {}}};
        if (bold)
            for (TextRun& r : runs) r.bold = true;
        entry->layout = LayoutText(runs, entry->params, [&](char32_t cp, bool b) {
            return static_cast<float>(glyphs_->Advance(cp, size, b));
        });
        entry->pixelSize = size;
        entry->key = std::move(key);
        ++stats_.textLayouts;
    }
    entry->used = true;

    // Typewriter text: laid out whole, drawn up to its visible characters.
    const size_t drawn = DrawnGlyphCount(entry->layout, text.visibleCharacters);
    for (size_t i = 0; i < drawn; ++i) {
        const LaidGlyph& g = entry->layout.glyphs[i];
        if (!g.visible) continue;
        const Glyph& glyph = glyphs_->Get(g.codepoint, size, g.bold);
        if (!glyph.page) continue;
        const Color c = g.color ? Color{g.color->r, g.color->g, g.color->b, g.color->a * alpha}
                                : Color{text.color.r, text.color.g, text.color.b, alpha};
        const SDL_Rect src{glyph.x, glyph.y, glyph.w, glyph.h};
        const SDL_FRect to{std::round(dst.x + g.x), std::round(dst.y + g.y), static_cast<float>(glyph.w), static_cast<float>(glyph.h)};
        list_->Copy(glyph.page, src, to, c, false);
    }
    // The caret blinks on real time: on for 0.53 s, off for 0.53 s.
    if (caret && std::fmod(realTime, 1.06) < 0.53) {
        const Vector2 at = entry->layout.CaretAt(field->DisplayCaret(), entry->params);
        const SDL_FRect bar{std::round(dst.x + at.x), std::round(dst.y + at.y), std::max(2.0f, unit * 3), entry->params.lineHeight};
        Fill(bar, Times(text.color, node.alpha));
    }
}

void SdlRenderer::DrawNode(const UINode& node, const EventSystem* events, double realTime) {
    if (node.alpha <= 0) return;
    bool clipSet = false;
    for (const auto& c : node.object->components()) {
        if (!c->enabled()) continue;
        const auto* image = dynamic_cast<const Image*>(c.get());
        const auto* text = image ? nullptr : dynamic_cast<const Text*>(c.get());
        if (!image && !text) continue;
        if (!clipSet) SetClip(node), clipSet = true;
        if (image) DrawImage(*image, node);
        else DrawText(*text, node, events, realTime);
    }
}

void SdlRenderer::DrawInterface(World& world) {
    const EventSystem* events = world.GetService<EventSystem>();
    const double realTime = world.time().realtimeSinceStartup;
    for (GameObject* root : CollectCanvasRoots(world))
        WalkCanvas(*root, screen_, [&](const UINode& n) { DrawNode(n, events, realTime); });
    if (clipped_) {
        clipped_ = false;
        ApplyClip();
    }
}

// --- frame ---

namespace {
// Two seconds of frames: a sprite that leaves the view and comes back, or an animation's
// next frame, finds its copy still there; a destroyed or resized one goes soon enough.
constexpr long kKeepUnusedFrames = 120;
}  // namespace

void SdlRenderer::DropUnused() {
    const auto stale = [&](long lastUsed) { return stats_.frames - lastUsed > kKeepUnusedFrames; };
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (!stale(it->second.lastUsed)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        texturesDropped_ = true;
        it = scaled_.erase(it);
    }
    for (auto it = tiled_.begin(); it != tiled_.end();) {
        if (!stale(it->second.lastUsed)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        texturesDropped_ = true;
        it = tiled_.erase(it);
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!stale(it->second.lastUsed)) {
            ++it;
            continue;
        }
        DestroyChunk(it->second);
        it = chunks_.erase(it);
    }
    // A gone renderer just leaves its entry (a path and an address); swept now and then, as
    // going through every sprite each frame is what the sprite list saves.
    if (stats_.frames % kKeepUnusedFrames == 0)
        std::erase_if(spriteTextures_, [&](const auto& entry) { return stale(entry.second.lastUsed); });
}

namespace {
// Writes `shot` as a PNG to `file` through a temporary file beside it, renamed over it only
// once the whole picture is out: a full disk leaves the old file (or none), never half a
// PNG. Returns why it failed, or empty.
std::string WritePng(SDL_Surface* shot, const std::string& file) {
    const std::string part = file + ".part";
    SDL_RWops* out = SDL_RWFromFile(part.c_str(), "wb");
    if (!out) return SDL_GetError();
    std::string why;
    if (IMG_SavePNG_RW(shot, out, 0) != 0) why = SDL_GetError();
    // Closing flushes the last buffered bytes: a disk that fills up there fails here.
    errno = 0;
    if (SDL_RWclose(out) != 0 && why.empty())
        why = std::string("the file could not be completed: ") + (errno ? std::strerror(errno) : SDL_GetError());
    std::error_code ec;
    if (why.empty()) {
        std::filesystem::rename(part, file, ec);
        if (ec) why = "cannot rename " + part + " to it: " + ec.message();
    }
    if (!why.empty()) std::filesystem::remove(part, ec);
    return why;
}
}  // namespace

void SdlRenderer::Save(const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string why;
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
        why = SDL_GetError();
    else
        why = WritePng(shot, file);
    if (!why.empty()) {
        errors_.push_back("cannot write the screenshot " + file + ": " + why);
        Log::Error(errors_.back());
    } else {
        written_.push_back(file);
        Trace::Event("screenshot", file);
    }
    if (shot) SDL_FreeSurface(shot);
}

void SdlRenderer::Render(World& world) {
    if (output_ == Output::Offscreen && screenshots_.empty()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    screen_.SetPixelSize(w, h);
    list_->Clear();
    clipped_ = false;
    list_->Fill({0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, 0, 1});
    DrawWorld(world);
    DrawInterface(world);
    const std::uint64_t hash = list_->Hash();
    // A hardware target must be drawn every frame; a software one still shows the last frame.
    if (!software_ || !drawnOnce_ || hash != lastHash_) {
        // The target still shows the last list: only where this one differs is drawn again,
        // unless a texture it drew was let go (a new one may have its address) or the size changed.
        const bool retained = software_ && drawnOnce_ && !texturesDropped_ && w == drawnW_ && h == drawnH_;
        const long pixels = retained ? list_->RunChanges(renderer_, *last_) : (list_->Run(renderer_), static_cast<long>(w) * h);
        stats_.pixelsDrawn += pixels;
        if (software_) std::swap(list_, last_);
        lastHash_ = hash;
        drawnOnce_ = true;
        texturesDropped_ = false;
        drawnW_ = w, drawnH_ = h;
        ++stats_.framesDrawn;
    }
    for (const std::string& file : screenshots_) Save(file);
    screenshots_.clear();
    if (output_ == Output::Window) SDL_RenderPresent(renderer_);
    DropUnused();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second->used) {
            it->second->used = false;
            ++it;
        } else {
            it = texts_.erase(it);
        }
    }
    ++stats_.frames;
}

}  // namespace tf
