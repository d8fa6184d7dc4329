// The SDL renderer backend.
//   --- textures ---   sprite textures made once from the image store; copies (through the
//                      scaled copies) and fills
//   --- world ---      the sprite list culled to the camera view and sorted for the top-down
//                      view; tiled sprites from textures of their tiles; tilemaps in chunks
//                      (TileChunks.h), one built ahead of a moving view now and then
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
#include "Platform/Render/Sdl/ScaledCopies.h"
#include "Platform/Render/Sdl/SolidTextures.h"
#include "Platform/Render/Sdl/TextLayouts.h"
#include "Platform/Render/Sdl/TileChunks.h"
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

namespace {
Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Output output, UIScreen& screen, ImageStore& images, FontLibrary& fonts)
    : renderer_(renderer), output_(output), screen_(screen), images_(images), fonts_(fonts),
      glyphs_(std::make_unique<GlyphCache>(renderer, fonts)), texts_(std::make_unique<TextLayouts>(*glyphs_, fonts)),
      scaled_(std::make_unique<ScaledCopies>(renderer)), solids_(std::make_unique<SolidTextures>(renderer)),
      list_(std::make_unique<DrawList>()), last_(std::make_unique<DrawList>()), backdrop_(std::make_unique<Backdrop>()) {
    sizeOf_ = [this](const SpriteRenderer& r) -> std::optional<SpriteSize> {
        const Texture* t = SpriteTextureOf(r);
        if (!t) return std::nullopt;
        return SpriteSize{t->w, t->h};
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    chunks_ = std::make_unique<TileChunks>(renderer_, *scaled_, software_);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : tiled_) SDL_DestroyTexture(c.texture);
    for (SDL_Texture* t : outgrown_) SDL_DestroyTexture(t);
    for (auto& [path, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

RenderStats SdlRenderer::stats() const {
    RenderStats s = stats_;
    s.glyphsRasterised = glyphs_->rasterisedCount();
    s.glyphsTinted = glyphs_->tintedCount();
    s.backdropsTaken = backdrop_->takenCount();
    s.textLayouts = texts_->layoutCount();
    s.texturesCreated += scaled_->createdCount() + solids_->createdCount() + chunks_->createdCount();
    s.tileChunksBuilt = chunks_->builtCount();
    s.tileChunkBytes = chunks_->keptBytes();
    return s;
}

// --- textures ---

const SdlRenderer::Texture* SdlRenderer::TextureOf(const std::string& path) {
    if (const auto it = textures_.find(path); it != textures_.end()) {
        it->second.lastUsed = stats_.frames;
        return it->second.texture ? &it->second : nullptr;
    }
    Texture t;
    t.lastUsed = stats_.frames;
    // ARGB8888: the software renderer's own layout, whose blending blitters are fastest.
    if (SDL_Surface* pixels = images_.TakePixels(path, SDL_PIXELFORMAT_ARGB8888)) {
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
        if (t.texture) SDL_UpdateTexture(t.texture, nullptr, pixels->pixels, pixels->pitch);
        t.w = pixels->w;
        t.h = pixels->h;
        const bool locked = SDL_LockSurface(pixels) == 0;
        t.opaque = locked;
        for (int y = 0; y < pixels->h && t.opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch);
            for (int x = 0; x < pixels->w; ++x)
                if ((row[x] >> 24) != 255) {
                    t.opaque = false;
                    break;
                }
        }
        if (locked) SDL_UnlockSurface(pixels);
        SDL_FreeSurface(pixels);
        if (t.texture) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            ++stats_.texturesCreated;
        }
    }
    if (!t.texture && images_.Coming(path)) return nullptr;  // tried again once it is in
    const auto& stored = textures_.emplace(path, t).first->second;  // a missing image is not retried
    return stored.texture ? &stored : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::SpriteTextureOf(const SpriteRenderer& r) {
    SpriteTexture& known = spriteTextures_[&r];
    known.lastUsed = stats_.frames;
    if (known.path != r.sprite) {  // a new renderer, or its sprite was changed (an animation frame)
        known.texture = TextureOf(r.sprite);
        // A picture on its way is asked for again next frame.
        known.path = known.texture || !images_.Coming(r.sprite) ? r.sprite : std::string();
    }
    if (known.texture) known.texture->lastUsed = stats_.frames;
    return known.texture;
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, int flip) {
    if (!software_) {
        if (flip) list_->CopyEx(texture, &src, dst, tint, linear, 0, {dst.w / 2, dst.h / 2}, static_cast<SDL_RendererFlip>(flip));
        else list_->Copy(texture, src, dst, tint, linear);
        return;
    }
    const SDL_Rect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                      static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    if (to.w <= 0 || to.h <= 0) return;
    if (to.w != src.w || to.h != src.h || flip) {
        // A panel that grows frame by frame (the talk box opening) would make a scaled copy of
        // its parts at every size.
        const Stretched& stretch = NoteStretch(texture, src, to);
        if (stretch.uniform) {
            FillOfColour({static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w), static_cast<float>(to.h)},
                         stretch.colour, tint);
            return;
        }
        if (CopyAlikeStretch(stretch, texture, src, to, tint, linear, flip)) return;
        if (const ScaledCopies::Copy* copy = scaled_->Get(texture, src, to.w, to.h, linear, flip, stats_.frames)) CopyScaled(*copy, to, tint);
        return;
    }
    const SDL_FRect at{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w), static_cast<float>(to.h)};
    list_->Copy(texture, src, at, tint, false);
}

const SdlRenderer::Stretched& SdlRenderer::NoteStretch(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to) {
    Stretched& s = stretched_[{texture, src.x, src.y, src.w, src.h}];
    s.lastUsed = stats_.frames;
    if (!s.checked && s.toW > 0 && (s.toW != to.w || s.toH != to.h)) {
        // Measured once, at its own size. SDL's filter samples only the part, and a weighted
        // mean of one value is that value.
        s.checked = true;
        ScaledCopies::Copy same = scaled_->Make(texture, src, src.w, src.h, false, 0);
        const VisiblePart& p = same.part;
        s.uniform = same.texture && p.uniform && !p.opaque && p.x == 0 && p.y == 0 && p.w == src.w && p.h == src.h;
        s.colour = p.colour;
        if (same.texture) {
            // Whether its columns, or its rows, are all alike (a panel's edge).
            std::vector<Uint32> pixels(static_cast<size_t>(src.w) * static_cast<size_t>(src.h));
            const SDL_Rect read{0, 0, src.w, src.h};
            SDL_SetRenderTarget(renderer_, same.texture);
            if (SDL_RenderReadPixels(renderer_, &read, SDL_PIXELFORMAT_ARGB8888, pixels.data(), src.w * 4) == 0) {
                const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(src.w) + static_cast<size_t>(x)]; };
                s.columnsAlike = s.rowsAlike = true;
                for (int y = 0; y < src.h; ++y)
                    for (int x = 0; x < src.w; ++x) {
                        if (at(x, y) != at(0, y)) s.columnsAlike = false;
                        if (at(x, y) != at(x, 0)) s.rowsAlike = false;
                    }
            }
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_DestroyTexture(same.texture);
        }
    }
    s.toW = to.w, s.toH = to.h;
    return s;
}

bool SdlRenderer::CopyAlikeStretch(const Stretched& s, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to, Color tint, bool linear,
                                   int flip) {
    if (!s.checked) return false;
    // Columns alike: any width is the left part of one copy as wide as the target (or the
    // widest drawn beyond it), at this height; rows alike likewise down the target.
    const bool alongX = s.columnsAlike && to.w != src.w, alongY = !alongX && s.rowsAlike && to.h != src.h;
    if (!alongX && !alongY) return false;
    const int wideW = alongX ? std::max(to.w, screen_.pixelWidth()) : to.w, wideH = alongY ? std::max(to.h, screen_.pixelHeight()) : to.h;
    const ScaledCopies::Copy* wide = scaled_->Get(texture, src, wideW, wideH, linear, flip, stats_.frames);
    if (!wide) return true;  // as a copy that could not be made
    // Alike columns (rows) show, are opaque and one colour alike: the part of the wide copy
    // inside this width measures as a copy of this width would.
    ScaledCopies::Copy part = *wide;
    VisiblePart& p = part.part;
    const auto cut = [](int& from, int& length, int limit) {
        const int end = std::min(from + length, limit);
        length = std::max(0, end - from);
    };
    if (alongX) cut(p.x, p.w, to.w), cut(p.ix, p.iw, to.w);
    else cut(p.y, p.h, to.h), cut(p.iy, p.ih, to.h);
    if (p.iw <= 0 || p.ih <= 0) p.iw = p.ih = 0;
    CopyScaled(part, to, tint);
    return true;
}

void SdlRenderer::CopyScaled(const ScaledCopies::Copy& copy, const SDL_Rect& to, Color tint) {
    const VisiblePart& c = copy.part;
    if (c.w <= 0 || c.h <= 0) return;  // nothing visible
    SDL_Texture* drawn = copy.texture;
    const SDL_Rect from{c.x, c.y, c.w, c.h};
    const SDL_FRect part{static_cast<float>(to.x + c.x), static_cast<float>(to.y + c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
    if (c.uniform && !c.opaque) {  // one translucent colour throughout: a fill of it
        FillOfColour(part, c.colour, tint);
        return;
    }
    if (c.iw > 0 && c.ih > 0 && !c.opaque && tint == Color{1, 1, 1, 1}) {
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
    list_->Copy(drawn, from, part, tint, false, tint.a < 1 && c.opaque ? DrawList::Blend::Force : DrawList::Blend::Keep);
}

void SdlRenderer::FillOfColour(const SDL_FRect& to, std::uint32_t argb, Color tint) {
    const auto channel = [&](int shift) { return static_cast<float>((argb >> shift) & 0xff) / 255; };
    Fill(to, {channel(16) * tint.r, channel(8) * tint.g, channel(0) * tint.b, channel(24) * tint.a});
}

void SdlRenderer::Fill(const SDL_FRect& dst, Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const Uint8 a = byte(c.a);
    if (!software_ || a == 255 || a == 0) {
        list_->Fill(dst, c);
        return;
    }
    // The pixels SDL would fill: the rectangle truncated to whole pixels, kept on the target.
    const int w = screen_.pixelWidth(), h = screen_.pixelHeight();
    const int x0 = std::max(0, static_cast<int>(dst.x)), y0 = std::max(0, static_cast<int>(dst.y));
    const int x1 = std::min(w, static_cast<int>(dst.x) + static_cast<int>(dst.w)), y1 = std::min(h, static_cast<int>(dst.y) + static_cast<int>(dst.h));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Texture* solid = solids_->Get(byte(c.r), byte(c.g), byte(c.b), w, stats_.frames);
    if (!solid) {
        list_->Fill(dst, c);
        return;
    }
    // The band laid down the rectangle, unscaled: every pixel of it is the fill's colour.
    for (int y = y0; y < y1; y += SolidTextures::kBandRows) {
        const int rows = std::min(SolidTextures::kBandRows, y1 - y);
        const SDL_FRect at{static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1 - x0), static_cast<float>(rows)};
        list_->Copy(solid, {x0, 0, x1 - x0, rows}, at, {1, 1, 1, c.a}, false);
    }
}

// --- world ---

void SdlRenderer::DrawWorld(World& world) {
    const float k = WorldScale(world) * screen_.scale();  // pixels per world unit
    if (k <= 0) return;
    const Rect view = VisibleWorldRect(world);
    NoteViewMove(view);
    world.Part<SpriteList>().CollectVisible(world, view, sizeOf_, visible_);
    // Maps by sorting layer, then the order they were enabled; each goes in before the first
    // sprite of its sorting layer or a higher one.
    tilemaps_.assign(world.Part<TilemapList>().maps().begin(), world.Part<TilemapList>().maps().end());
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

namespace {
constexpr int kTiledBlockPixels = 512;  ///< about the side of a Tiled sprite's block of tiles, target pixels
}  // namespace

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
    // Tiles run from the rectangle's lower-left corner. The texture holds a block of whole
    // tiles, up to about kTiledBlockPixels a side, laid over the rectangle from that corner
    // as often as it takes: a room-sized sprite needs a few copies of a block, not a
    // texture of its size on the target.
    int bw = (std::min(width, kTiledBlockPixels) + tw - 1) / tw * tw;
    int bh = (std::min(height, kTiledBlockPixels) + th - 1) / th * th;
    const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    // The tint's colour is multiplied into the tiles once (SDL copies a colour-modulated
    // picture pixel by pixel, several times slower than a plain copy), the same product a
    // modulated copy makes; only its alpha is left to the copy. A sprite whose colour
    // changes (a flash) keeps white tiles and a tinted copy, so it makes no texture per colour.
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const unsigned rgb = byte(r.color.r) << 16 | byte(r.color.g) << 8 | byte(r.color.b);
    SpriteTexture& known = spriteTextures_[&r];
    if (known.tintSeen && known.tiledTint != rgb) known.tintChanges = true;
    known.tintSeen = true, known.tiledTint = rgb;
    const unsigned baked = known.tintChanges ? 0xffffffu : rgb;
    const Color tint = known.tintChanges ? r.color : Color{1, 1, 1, r.color.a};
    Tiled& block = tiled_[{t.texture, tw, th, flip, baked}];
    if (block.texture && (block.w < bw || block.h < bh)) {
        // Too small for this sprite: made again as large as either needs. The smaller one
        // may be in this frame's list already, so it goes once the frame is drawn.
        outgrown_.push_back(block.texture);
        bw = std::max(bw, block.w), bh = std::max(bh, block.h);
        block.texture = nullptr;
    }
    if (block.texture) {
        bw = block.w, bh = block.h;
    } else {
        block.w = bw, block.h = bh;
        // A spare transparent column keeps the rows off a 16-byte pitch, which SDL's plain copy
        // handles several times slower (as for scaled copies); it is never copied.
        const int texW = bw % 4 == 0 ? bw + 1 : bw;
        block.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texW, bh);
        if (!block.texture) return;
        ++stats_.texturesCreated;
        // One tile scaled, flipped and tinted, then laid unscaled: SDL scales a copy pixel by
        // pixel, the same mapping for every tile, while laying one is a plain copy of rows.
        SDL_Texture* tile = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!tile) return;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);  // the tiles' pixels and alpha as they are
        SDL_SetTextureColorMod(t.texture, static_cast<Uint8>(baked >> 16), static_cast<Uint8>(baked >> 8), static_cast<Uint8>(baked));
        SDL_SetTextureAlphaMod(t.texture, 255);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(renderer_, tile);
        const SDL_Rect whole{0, 0, tw, th};
        // SDL's software renderer turns even an unturned, unflipped CopyEx through scratch
        // surfaces, many times slower than a plain copy.
        if (flip) SDL_RenderCopyEx(renderer_, t.texture, nullptr, &whole, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopy(renderer_, t.texture, nullptr, &whole);
        // The block is that tile over and over: opaque when the tile is. Told from the image
        // where it can be (a read back stalls a GPU renderer): a nearest copy of opaque pixels
        // is opaque, and one at least as large as the image shows every pixel of it.
        if (t.opaque) {
            block.opaque = true;
        } else if (tw >= t.w && th >= t.h) {
            block.opaque = false;
        } else {
            const VisiblePart shown = MeasureVisible(renderer_, tw, th);
            block.opaque = shown.opaque && shown.x == 0 && shown.y == 0 && shown.w == tw && shown.h == th;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer_, block.texture);
        for (int y = 0; y < bh; y += th)
            for (int x = 0; x < bw; x += tw) {
                const SDL_Rect at{x, y, tw, th};
                SDL_RenderCopy(renderer_, tile, nullptr, &at);
            }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(tile);
        SDL_SetTextureBlendMode(block.texture, block.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    block.lastUsed = stats_.frames;
    // Blocks count right from the corner and up from it; each copy is its visible part.
    const DrawList::Blend blend = tint.a < 1 && block.opaque ? DrawList::Blend::Force : DrawList::Blend::Keep;  // a translucent tint blends
    for (int j = (y1 - vy1) / bh; j <= (y1 - 1 - vy0) / bh; ++j)
        for (int i = (vx0 - x0) / bw; i <= (vx1 - 1 - x0) / bw; ++i) {
            const int bx = x0 + i * bw, by = y1 - (j + 1) * bh;  // the block's top-left corner
            const int cx0 = std::max(bx, vx0), cx1 = std::min(bx + bw, vx1), cy0 = std::max(by, vy0), cy1 = std::min(by + bh, vy1);
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            const SDL_Rect from{cx0 - bx, cy0 - by, cx1 - cx0, cy1 - cy0};
            const SDL_FRect to{static_cast<float>(cx0), static_cast<float>(cy0), static_cast<float>(from.w), static_cast<float>(from.h)};
            list_->Copy(block.texture, from, to, tint, false, blend);
        }
}

namespace {
// A chunk ahead of a moving view is built this many cells before it comes into view, one a
// frame: at walking speed a row of chunks is ready well before the view reaches it.
constexpr int kAheadCells = 2;
// Chunks farther than this many cells from the view are let go, besides those ahead of it
// the way it is heading: a view that stops or turns back a step keeps the ones it just
// left, and the rest of those behind it (a chunk is a good part of a screen) are not held.
constexpr int kKeepCells = 1;
// The view counts as moving a way when it moved that way in the last half second.
constexpr long kHeadingFrames = 30;
}  // namespace

void SdlRenderer::NoteViewMove(const Rect& view) {
    const Vector2 centre{view.x + view.width / 2, view.y + view.height / 2};
    if (viewSeen_) {
        if (centre.x < lastViewCentre_.x) movedAt_[kWayLeft] = stats_.frames;
        if (centre.x > lastViewCentre_.x) movedAt_[kWayRight] = stats_.frames;
        if (centre.y < lastViewCentre_.y) movedAt_[kWayDown] = stats_.frames;
        if (centre.y > lastViewCentre_.y) movedAt_[kWayUp] = stats_.frames;
    }
    lastViewCentre_ = centre;
    viewSeen_ = true;
}

void SdlRenderer::DrawTilemap(World& world, const Tilemap& map, const Rect& view) {
    const TiledMap* m = map.data();
    if (!m || !(map.pixelsPerUnit > 0) || m->width <= 0 || m->height <= 0 || view.width <= 0) return;
    const Vector2 origin = DrawPositionOf(world, map.gameObject()).xy();  // the map's bottom-left corner
    const float cellW = static_cast<float>(m->tileWidth) / map.pixelsPerUnit;
    const float cellH = static_cast<float>(m->tileHeight) / map.pixelsPerUnit;
    constexpr int kCells = TileChunks::kCells;
    const int chunksX = (m->width + kCells - 1) / kCells, chunksY = (m->height + kCells - 1) / kCells;
    const float top = origin.y + static_cast<float>(m->height) * cellH;
    if (view.xMax() < origin.x || view.x > origin.x + static_cast<float>(m->width) * cellW || view.yMax() < origin.y || view.y > top)
        return;
    chunks_->MapDrawn(*m, stats_.frames);
    // The chunks meeting a rectangle of the world (x0, x1, y0, y1), inclusive and clamped to
    // the map: columns count right from the left edge, rows down from the top.
    struct Range {
        int cx0, cx1, cy0, cy1;
        bool Holds(int cx, int cy) const { return cx >= cx0 && cx <= cx1 && cy >= cy0 && cy <= cy1; }
    };
    const auto clampTo = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
    const auto meeting = [&](float x0, float x1, float y0, float y1) {
        return Range{clampTo((x0 - origin.x) / cellW / kCells, chunksX), clampTo((x1 - origin.x) / cellW / kCells, chunksX),
                     clampTo((top - y1) / cellH / kCells, chunksY), clampTo((top - y0) / cellH / kCells, chunksY)};
    };
    // A cell edge on the target, rounded once: neighbouring chunks share it, so they meet without a seam.
    const auto edgeX = [&](int column) {
        return std::lround(screen_.ScreenToPixel(WorldToScreenPoint(world, {origin.x + static_cast<float>(column) * cellW, 0})).x);
    };
    const auto edgeY = [&](int row) {
        return std::lround(screen_.ScreenToPixel(WorldToScreenPoint(world, {0, top - static_cast<float>(row) * cellH})).y);
    };
    // Where a chunk falls on the target; false when it would be no pixels.
    const auto place = [&](int cx, int cy, SDL_Rect& to) {
        const int col0 = cx * kCells, row0 = cy * kCells;
        const int cols = std::min(kCells, m->width - col0), rows = std::min(kCells, m->height - row0);
        const long x0 = edgeX(col0), x1 = edgeX(col0 + cols), y0 = edgeY(row0), y1 = edgeY(row0 + rows);
        to = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        return x1 > x0 && y1 > y0;
    };
    // Nothing drawn yet but the frame's black: the chunks can be pictures over black.
    const bool overBlack = list_->size() == clearedListSize_;
    const Range seen = meeting(view.x, view.xMax(), view.y, view.yMax());
    for (int cy = seen.cy0; cy <= seen.cy1; ++cy)
        for (int cx = seen.cx0; cx <= seen.cx1; ++cx) {
            SDL_Rect to;
            if (!place(cx, cy, to)) continue;
            const SDL_FRect dst{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w), static_cast<float>(to.h)};
            for (const MadePicture& piece : chunks_->Get(map, cx * kCells, cy * kCells, to.w, to.h, overBlack, stats_.frames)) {
                ++stats_.tileChunksDrawn;
                if (software_) CopyScaled(piece, to, {1, 1, 1, 1});
                else list_->Copy(piece.texture, {0, 0, piece.part.w, piece.part.h}, dst, {1, 1, 1, 1}, false);
            }
        }
    // One chunk the view is heading for, built now so that it is there when the view reaches
    // it; none in a frame that has built one to draw, which has spent its share already.
    const auto moving = [&](int way) { return stats_.frames - movedAt_[way] <= kHeadingFrames; };
    const float aheadW = kAheadCells * cellW, aheadH = kAheadCells * cellH;
    if (!chunks_->BuiltIn(stats_.frames)) {
        const Range ahead = meeting(view.x - (moving(kWayLeft) ? aheadW : 0), view.xMax() + (moving(kWayRight) ? aheadW : 0),
                                    view.y - (moving(kWayDown) ? aheadH : 0), view.yMax() + (moving(kWayUp) ? aheadH : 0));
        [&] {
            for (int cy = ahead.cy0; cy <= ahead.cy1; ++cy)
                for (int cx = ahead.cx0; cx <= ahead.cx1; ++cx) {
                    SDL_Rect to;
                    if (seen.Holds(cx, cy) || !place(cx, cy, to) || chunks_->Has(map, cx * kCells, cy * kCells, to.w, to.h, overBlack)) continue;
                    chunks_->Get(map, cx * kCells, cy * kCells, to.w, to.h, overBlack, stats_.frames);
                    return;
                }
        }();
    }
    const float keepW = kKeepCells * cellW, keepH = kKeepCells * cellH;
    const Range keep = meeting(view.x - keepW - (moving(kWayLeft) ? aheadW : 0), view.xMax() + keepW + (moving(kWayRight) ? aheadW : 0),
                               view.y - keepH - (moving(kWayDown) ? aheadH : 0), view.yMax() + keepH + (moving(kWayUp) ? aheadH : 0));
    chunks_->DropOutside(*m, keep.cx0, keep.cx1, keep.cy0, keep.cy1);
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
    const CachedTextLayout& laid = texts_->Get(text, dst.w, dst.h, size);
    // Typewriter text: laid out whole, drawn up to its visible characters.
    const size_t drawn = DrawnGlyphCount(laid.layout, text.visibleCharacters);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < drawn; ++i) {
        const LaidGlyph& g = laid.layout.glyphs[i];
        if (!g.visible) continue;
        const Color c = g.color ? Color{g.color->r, g.color->g, g.color->b, g.color->a * alpha}
                                : Color{text.color.r, text.color.g, text.color.b, alpha};
        // The software renderer copies a glyph already in its colour; only alpha is left to the copy.
        const GlyphTint tint{byte(c.r), byte(c.g), byte(c.b)};
        const Glyph& glyph = software_ ? glyphs_->GetTinted(g.codepoint, size, g.bold, tint) : glyphs_->Get(g.codepoint, size, g.bold);
        if (!glyph.page) continue;
        const SDL_Rect src{glyph.x, glyph.y, glyph.w, glyph.h};
        const SDL_FRect to{std::round(dst.x + g.x), std::round(dst.y + g.y), static_cast<float>(glyph.w), static_cast<float>(glyph.h)};
        list_->Copy(glyph.page, src, to, glyph.tint == tint ? Color{1, 1, 1, c.a} : c, false);
    }
    // The caret blinks on real time: on for 0.53 s, off for 0.53 s.
    if (caret && std::fmod(realTime, 1.06) < 0.53) {
        const Vector2 at = laid.layout.CaretAt(field->DisplayCaret(), laid.params);
        const SDL_FRect bar{std::round(dst.x + at.x), std::round(dst.y + at.y), std::max(2.0f, unit * 3), laid.params.lineHeight};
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
// A map not drawn for this many frames (its floor unloaded, the ending's pages over nothing)
// lets go of its chunks, the largest pictures the renderer holds, rather than waiting as long.
constexpr long kKeepMapChunksFrames = 10;
// Scaled copies not drawn this frame, in bytes, kept for a while longer within this: a talk
// box that grows over a second leaves a copy of each of its pieces at every size it passed.
constexpr long kSpareCopyBytes = 2L << 20;
// Images not drawn this frame, in bytes of their textures, kept for a while longer within this.
constexpr long kSpareImageBytes = 2L << 20;
}  // namespace

void SdlRenderer::DropUnused() {
    const auto stale = [&](long lastUsed) { return stats_.frames - lastUsed > kKeepUnusedFrames; };
    // None of the copies let go was drawn this frame, so the target's picture (the last list)
    // shows none of them: only a backdrop taken earlier may.
    backdrop_->ClearIfDrawing(scaled_->DropUnused(stats_.frames, kKeepUnusedFrames, kSpareCopyBytes));
    if (solids_->DropUnused(stats_.frames, kKeepUnusedFrames)) texturesDropped_ = true;
    for (SDL_Texture* t : outgrown_) SDL_DestroyTexture(t);
    if (!outgrown_.empty()) texturesDropped_ = true;
    outgrown_.clear();
    for (auto it = tiled_.begin(); it != tiled_.end();) {
        if (!stale(it->second.lastUsed)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        texturesDropped_ = true;
        it = tiled_.erase(it);
    }
    std::erase_if(stretched_, [&](const auto& entry) { return stale(entry.second.lastUsed); });
    chunks_->DropUnused(stats_.frames, kKeepUnusedFrames, kKeepMapChunksFrames);
    if (chunks_->TakeDropped()) texturesDropped_ = true;
    if (stats_.frames % 30 == 0) DropUnusedImages();
    // A gone renderer just leaves its entry (a path and an address); swept now and then, as
    // going through every sprite each frame is what the sprite list saves.
    if (stats_.frames % kKeepUnusedFrames == 0)
        std::erase_if(spriteTextures_, [&](const auto& entry) { return stale(entry.second.lastUsed); });
}

void SdlRenderer::DropUnusedImages() {
    // A menu's full-screen picture is drawn from its scaled copy; its own texture, as large
    // as the file, would stay for the whole run. Images not drawn for a while go, and of
    // those not drawn this frame (a page just closed) only the most recently drawn are kept,
    // up to kSpareImageBytes. One let go is made again from the image store when it is drawn again.
    std::vector<decltype(textures_)::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture && it->second.lastUsed != stats_.frames) unused.push_back(it);  // a missing image stays known as missing
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastUsed > b->second.lastUsed; });
    std::vector<const SDL_Texture*> gone;
    long kept = 0;
    for (const auto& it : unused) {
        Texture& t = it->second;
        kept += 4L * t.w * t.h;
        if (stats_.frames - t.lastUsed <= kKeepUnusedFrames && kept <= kSpareImageBytes) continue;
        // What was made of it goes with it: a new texture at its address must not find them.
        scaled_->DropMadeFrom(t.texture, gone);
        std::erase_if(stretched_, [&](const auto& entry) { return entry.first.texture == t.texture; });
        std::erase_if(tiled_, [&](auto& entry) {
            if (entry.first.texture != t.texture) return false;
            gone.push_back(entry.second.texture);
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
        for (auto& [renderer, known] : spriteTextures_)
            if (known.texture == &t) known = {};
        gone.push_back(t.texture);
        SDL_DestroyTexture(t.texture);
        textures_.erase(it);
    }
    // Nothing drawn this frame was made of them (drawing one marks its image used), so the
    // target's picture (the last list) shows none of them: only a backdrop taken earlier may.
    backdrop_->ClearIfDrawing(gone);
}

namespace {
// Writes `shot` as a PNG to `file` through a temporary file beside it, renamed over it only
// once the whole picture is out: a full disk leaves the old file (or none), never half a
// PNG. Returns why it failed, or empty.
std::string WritePng(SDL_Surface* shot, const std::string& file) {
    const std::string part = file + ".part";
    errno = 0;
    SDL_RWops* out = SDL_RWFromFile(part.c_str(), "wb");
    // SDL's own message names only the file: the reason is the system's.
    if (!out) return "cannot create " + part + ": " + (errno ? std::strerror(errno) : SDL_GetError());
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
    clearedListSize_ = list_->size();
    DrawWorld(world);
    DrawInterface(world);
    if (chunks_->TakeDropped()) texturesDropped_ = true;  // a chunk let go or replaced while drawing
    const std::uint64_t hash = list_->Hash();
    // A hardware target must be drawn every frame; a software one still shows the last frame.
    if (!software_ || !drawnOnce_ || hash != lastHash_) {
        // The target still shows the last list: only where this one differs is drawn again,
        // unless a texture it drew was let go (a new one may have its address) or the size changed.
        const bool retained = software_ && drawnOnce_ && !texturesDropped_ && w == drawnW_ && h == drawnH_;
        if (texturesDropped_) backdrop_->Clear();  // it may show a texture let go, whose address a new one may have
        const long pixels =
            retained ? list_->RunChanges(renderer_, *last_, backdrop_.get()) : (list_->Run(renderer_), static_cast<long>(w) * h);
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
    texts_->EndFrame();
    ++stats_.frames;
}

}  // namespace tf
