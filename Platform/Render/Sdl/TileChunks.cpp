// The tile chunks.
//   --- tilesets ---  tileset images read once
//   --- building ---  a chunk's layers drawn cell by cell, flattened over an opaque one, scaled
//   --- the cache --- chunks by map and first cell, a few drawn sizes each; letting go
#include "Platform/Render/Sdl/TileChunks.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "Platform/Log.h"
#include "Platform/Render/Sdl/ScaledCopies.h"
#include "Platform/Tiles/Tilemap.h"

namespace tf {

namespace {
constexpr size_t kSizesKept = 4;  ///< drawn sizes kept of one chunk: one pixel more or less each way
}  // namespace

TileChunks::TileChunks(SDL_Renderer* renderer, ScaledCopies& scaled, bool software)
    : renderer_(renderer), scaled_(scaled), software_(software) {}

TileChunks::~TileChunks() {
    for (auto& [key, c] : chunks_) Destroy(c);
    for (auto& [path, t] : tilesets_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

// --- tilesets ---

const TileChunks::Texture* TileChunks::TilesetTextureOf(const std::string& file) {
    if (const auto it = tilesets_.find(file); it != tilesets_.end()) return it->second.texture ? &it->second : nullptr;
    Texture t;
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (pixels) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
            t.w = pixels->w, t.h = pixels->h;
            t.alpha.w = pixels->w, t.alpha.h = pixels->h;
            t.alpha.alpha.resize(static_cast<size_t>(pixels->w) * static_cast<size_t>(pixels->h));
            if (SDL_LockSurface(pixels) == 0) {
                for (int y = 0; y < pixels->h; ++y) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch);
                    for (int x = 0; x < pixels->w; ++x) t.alpha.alpha[static_cast<size_t>(y) * static_cast<size_t>(pixels->w) + static_cast<size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 24);
                }
                SDL_UnlockSurface(pixels);
            } else {
                t.alpha = {};  // measured by reading back instead
            }
            SDL_FreeSurface(pixels);
        }
        if (t.texture) ++created_;
    }
    if (!t.texture) Log::Error("cannot draw the tileset image " + file);
    const auto& stored = tilesets_.emplace(file, t).first->second;  // a broken image is not retried
    return stored.texture ? &stored : nullptr;
}

// --- building ---

namespace {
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

bool LayerHasTiles(const TiledMap& m, const TiledLayer& layer, int col0, int row0, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (layer.cells[static_cast<size_t>(row0 + r) * static_cast<size_t>(m.width) + static_cast<size_t>(col0 + c)] & kTiledGidMask)
                return true;
    return false;
}
}  // namespace

void TileChunks::DrawLayer(const TiledMap& m, const TiledLayer& layer, int col0, int row0, int cols, int rows, bool blend,
                           ChunkAlpha* alpha) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t cell = layer.cells[static_cast<size_t>(row0 + r) * static_cast<size_t>(m.width) + static_cast<size_t>(col0 + c)];
            const TiledTileset* ts = m.TilesetOf(cell & kTiledGidMask);
            if (!ts || ts->columns <= 0) continue;
            const Texture* image = TilesetTextureOf(ts->image);
            if (!image) continue;
            const int local = static_cast<int>((cell & kTiledGidMask) - ts->firstGid);
            const SDL_Rect src{ts->margin + (local % ts->columns) * (ts->tileWidth + ts->spacing),
                               ts->margin + (local / ts->columns) * (ts->tileHeight + ts->spacing), ts->tileWidth, ts->tileHeight};
            // A tile larger than the grid stands on its cell's bottom-left corner, as in Tiled
            // (what reaches past this chunk is cut off).
            const SDL_Rect at{c * m.tileWidth, (r + 1) * m.tileHeight - ts->tileHeight, ts->tileWidth, ts->tileHeight};
            const TileTurn turn = TurnOf(cell);
            // The lowest layer's pixels and alpha as they are; the layers above blended over it.
            SDL_SetTextureBlendMode(image->texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (turn.angle != 0 || turn.flip) // a plain copy is many times faster on the software renderer
                SDL_RenderCopyEx(renderer_, image->texture, &src, &at, turn.angle, nullptr, static_cast<SDL_RendererFlip>(turn.flip));
            else
                SDL_RenderCopy(renderer_, image->texture, &src, &at);
            if (alpha)
                alpha->Lay(image->alpha, src.x, src.y, src.w, src.h, at.x, at.y, static_cast<int>(turn.angle) / 90,
                           (turn.flip & SDL_FLIP_HORIZONTAL) != 0, (turn.flip & SDL_FLIP_VERTICAL) != 0, blend);
        }
}

std::vector<MadePicture> TileChunks::Build(const Tilemap& map, int col0, int row0, int cols, int rows, int toW, int toH, bool overBlack) {
    const TiledMap& m = *map.data();
    const int w = cols * m.tileWidth, h = rows * m.tileHeight;
    std::vector<MadePicture> pieces;
    // The chunk of one layer, or of several flattened, at the map's own pixels.
    const auto source = [&] {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (t) ++created_;
        return t;
    };
    // Scaled to its drawn size on the software renderer, which then only copies it; the
    // source itself for a renderer that scales as it draws.
    const auto keep = [&](SDL_Texture* t, bool opaque) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!software_) {
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            MadePicture piece;
            piece.texture = t;
            piece.part = {0, 0, w, h};
            piece.part.opaque = opaque;
            pieces.push_back(piece);
            return;
        }
        MadePicture piece = scaled_.Make(t, {0, 0, w, h}, toW, toH, false /* pixel art */, 0, opaque);
        SDL_DestroyTexture(t);
        if (piece.texture) pieces.push_back(piece);
    };
    std::vector<const TiledLayer*> layers;
    for (const TiledLayer& layer : m.layers)
        if (layer.kind == TiledLayer::Kind::Tiles && layer.visible && LayerHasTiles(m, layer, col0, row0, cols, rows))
            layers.push_back(&layer);
    if (overBlack && !layers.empty()) {
        // Over the frame's black and nothing else, every layer is blended into one opaque
        // picture over black, exactly the pixels the target gets from them blended in turn.
        if (SDL_Texture* t = source()) {
            SDL_SetRenderTarget(renderer_, t);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            for (const TiledLayer* layer : layers) DrawLayer(m, *layer, col0, row0, cols, rows, true, nullptr);
            keep(t, true);
        }
        return pieces;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    for (size_t i = 0; i < layers.size(); ++i) {
        SDL_Texture* t = source();
        if (!t) continue;
        SDL_SetRenderTarget(renderer_, t);
        SDL_RenderClear(renderer_);
        // Measured from the tiles' own alpha as they are laid; read back only when that
        // cannot tell (a read back stalls a GPU renderer until it has drawn everything).
        ChunkAlpha alpha(w, h, !software_);
        DrawLayer(m, *layers[i], col0, row0, cols, rows, false, &alpha);
        const auto measure = [&] { return alpha.exact() ? alpha.Measure() : MeasureVisible(renderer_, w, h); };
        // Over an opaque layer the ones above are blended into the same pixels, once: the
        // chunk is then one copy without blending. Scaling each layer by the same nearest
        // mapping and blending them on the target gives exactly these pixels.
        const VisiblePart shown = measure();
        if (shown.opaque) {
            for (size_t j = i + 1; j < layers.size(); ++j) DrawLayer(m, *layers[j], col0, row0, cols, rows, true, &alpha);
            if (shown.x == 0 && shown.y == 0 && shown.w == w && shown.h == h) {
                keep(t, true);
                break;
            }
            // Opaque over a rectangle inside the chunk only (the map's ground ends in it): what
            // lies under the map must still show beside it, so the picture is measured as it
            // is kept and copies only that rectangle. It holds the layers above only when
            // they stay inside the rectangle; otherwise this layer goes alone, as one that
            // is not opaque.
            const VisiblePart flat = measure();
            if (flat.opaque && flat.x == shown.x && flat.y == shown.y && flat.w == shown.w && flat.h == shown.h) {
                keep(t, false);
                break;
            }
            SDL_RenderClear(renderer_);
            DrawLayer(m, *layers[i], col0, row0, cols, rows, false, nullptr);
        }
        keep(t, false);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return pieces;
}

// --- the cache ---

void TileChunks::Destroy(Chunk& chunk) {
    for (Chunk::Sized& sized : chunk.sizes)
        for (MadePicture& piece : sized.pieces) SDL_DestroyTexture(piece.texture);
    if (!chunk.sizes.empty()) dropped_ = true;
    chunk.sizes.clear();
}

const std::vector<MadePicture>& TileChunks::Get(const Tilemap& map, int col0, int row0, int toW, int toH, bool overBlack, long frame) {
    const TiledMap& m = *map.data();
    Chunk& chunk = chunks_[{&m, col0, row0}];
    if (!chunk.sizes.empty() && chunk.map.lock() != map.sharedData()) Destroy(chunk);  // another map now lives at this address
    chunk.map = map.sharedData();
    chunk.lastUsed = frame;
    auto sized = FindSized(chunk, toW, toH, overBlack);
    if (sized == chunk.sizes.end()) {
        // Edges rounded to whole pixels make a chunk one pixel wider or higher as the view
        // moves, unless a cell is a whole number of pixels: a few sizes are kept.
        if (chunk.sizes.size() >= kSizesKept) {
            const auto oldest = std::min_element(chunk.sizes.begin(), chunk.sizes.end(),
                                                 [](const auto& a, const auto& b) { return a.lastUsed < b.lastUsed; });
            for (MadePicture& piece : oldest->pieces) SDL_DestroyTexture(piece.texture);
            chunk.sizes.erase(oldest);
            dropped_ = true;
        }
        const int cols = std::min(kCells, m.width - col0), rows = std::min(kCells, m.height - row0);
        // A renderer that scales as it draws needs the chunk at one size only.
        chunk.sizes.push_back({software_ ? toW : 0, software_ ? toH : 0, overBlack, Build(map, col0, row0, cols, rows, toW, toH, overBlack), 0});
        sized = chunk.sizes.end() - 1;
        ++built_;
        lastBuilt_ = frame;
    }
    sized->lastUsed = frame;
    return sized->pieces;
}

bool TileChunks::Has(const Tilemap& map, int col0, int row0, int toW, int toH, bool overBlack) const {
    const auto it = chunks_.find({map.data(), col0, row0});
    if (it == chunks_.end() || it->second.map.lock() != map.sharedData()) return false;
    return FindSized(it->second, toW, toH, overBlack) != it->second.sizes.end();
}

template <class C>
auto TileChunks::FindSized(C& chunk, int toW, int toH, bool overBlack) const -> decltype(chunk.sizes.begin()) {
    const int sizeW = software_ ? toW : 0, sizeH = software_ ? toH : 0;
    return std::find_if(chunk.sizes.begin(), chunk.sizes.end(),
                        [&](const Chunk::Sized& s) { return s.w == sizeW && s.h == sizeH && s.overBlack == overBlack; });
}

void TileChunks::DropOutside(const TiledMap& map, int cx0, int cx1, int cy0, int cy1) {
    for (auto it = chunks_.lower_bound({&map, 0, 0}); it != chunks_.end() && it->first.map == &map;) {
        const int cx = it->first.column / kCells, cy = it->first.row / kCells;
        if (cx >= cx0 && cx <= cx1 && cy >= cy0 && cy <= cy1) {
            ++it;
            continue;
        }
        Destroy(it->second);
        it = chunks_.erase(it);
    }
}

void TileChunks::DropUnused(long frame, long keepFrames, long mapKeepFrames) {
    std::erase_if(mapDrawn_, [&](const auto& entry) { return frame - entry.second > mapKeepFrames; });
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A map freed (its floor unloaded) is never drawn again: its chunks go at once; so do
        // those of a map not drawn for a few frames (its floor unloaded, its data kept).
        if (frame - it->second.lastUsed <= keepFrames && !it->second.map.expired() && mapDrawn_.contains(it->first.map)) {
            ++it;
            continue;
        }
        Destroy(it->second);
        it = chunks_.erase(it);
    }
}

bool TileChunks::TakeDropped() {
    const bool was = dropped_;
    dropped_ = false;
    return was;
}

long TileChunks::keptBytes() const {
    long bytes = 0;
    for (const auto& [key, chunk] : chunks_)
        for (const Chunk::Sized& sized : chunk.sizes)
            for (const MadePicture& piece : sized.pieces) {
                int w = 0, h = 0;
                SDL_QueryTexture(piece.texture, nullptr, nullptr, &w, &h);
                bytes += 4L * w * h;
            }
    return bytes;
}

}  // namespace tf
