#pragma once
// The tile chunks of the maps drawn by the SDL renderer: a Tilemap's visible tile layers in
// pictures of 8 x 8 cells (or what is left at the map's edges), each built once at the map's
// own pixels and, on the software renderer, kept only as a copy scaled to the target. A
// chunk drawn straight over the frame's black is all its layers blended over black, one
// opaque picture. One drawn over other things is a picture per layer, except that from its
// lowest opaque layer up the layers are flattened into one opaque picture; a layer opaque
// over only a rectangle inside the chunk (the map's ground ends there) is kept as that
// rectangle, with the layers above only when they stay inside it.
//
// The renderer asks for the chunks it draws (Get) and, ahead of a moving view, for one it is
// about to draw (Get as well, a frame that built none); those far from the view are let go
// (DropOutside), and so are any not asked for in a while, those of a map no longer drawn and
// those whose map is gone (DropUnused),
// so the chunks kept are about those of the view and a rim around it. Tileset images are
// read once, on first use.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Render/Sdl/ChunkAlpha.h"
#include "Platform/Render/Sdl/VisiblePart.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tf {

class ScaledCopies;
class Tilemap;
struct TiledLayer;
struct TiledMap;

class TileChunks {
public:
    static constexpr int kCells = 8;  ///< a chunk is this many cells wide and high, or what is left at the edges

    /// `renderer` and `scaled` must outlive the cache. `software`: SDL's software renderer,
    /// which gets each chunk as a scaled copy of its drawn size (made by `scaled`).
    TileChunks(SDL_Renderer* renderer, ScaledCopies& scaled, bool software);
    ~TileChunks();
    TileChunks(const TileChunks&) = delete;
    TileChunks& operator=(const TileChunks&) = delete;

    /// The pictures of `map`'s chunk whose first cell is (`col0`, `row0`) (columns from the
    /// left, rows from the top) drawn `toW` x `toH` target pixels (any size on a renderer
    /// that scales as it draws), bottom to top. `overBlack`: the chunk is drawn where the
    /// target holds only the frame's opaque black. Built now unless kept; marked used in
    /// `frame`. Valid until the next call.
    const std::vector<MadePicture>& Get(const Tilemap& map, int col0, int row0, int toW, int toH, bool overBlack, long frame);
    /// Whether Get would find that chunk kept so.
    bool Has(const Tilemap& map, int col0, int row0, int toW, int toH, bool overBlack) const;
    /// Whether a chunk was built in `frame`.
    bool BuiltIn(long frame) const { return lastBuilt_ == frame; }
    /// Lets go of `map`'s chunks outside chunk columns [`cx0`, `cx1`] and rows [`cy0`, `cy1`].
    void DropOutside(const TiledMap& map, int cx0, int cx1, int cy0, int cy1);
    /// Notes that `map` is drawn in `frame` (it meets the view).
    void MapDrawn(const TiledMap& map, long frame) { mapDrawn_[&map] = frame; }
    /// Lets go of chunks not asked for in the last `keepFrames` frames before `frame`, of
    /// every chunk of a map not drawn in the last `mapKeepFrames` (its floor unloaded while
    /// its data lives on, or out of view), and of those whose map is gone.
    void DropUnused(long frame, long keepFrames, long mapKeepFrames);
    /// Whether any chunk texture was let go since the last call (a new texture may get its address).
    bool TakeDropped();

    /// Chunks built since the start.
    long builtCount() const { return built_; }
    /// Textures made here since the start (tilesets, unscaled chunk layers), besides the
    /// scaled copies `scaled` counts.
    long createdCount() const { return created_; }
    /// Bytes of the chunk pictures kept now (four a pixel).
    long keptBytes() const;

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        AlphaImage alpha;  ///< the image's alpha, to measure chunks without reading them back
    };
    struct Key {
        const TiledMap* map;
        int column, row;  ///< the chunk's first cell
        auto operator<=>(const Key&) const = default;
    };
    struct Chunk {
        std::weak_ptr<const TiledMap> map;  ///< a map freed and another read at its address is not this one
        struct Sized {
            int w = 0, h = 0;  ///< target pixels the pieces were scaled to (0 when the renderer scales as it draws)
            bool overBlack = false;
            std::vector<MadePicture> pieces;  ///< owned; drawn bottom to top
            long lastUsed = 0;
        };
        std::vector<Sized> sizes;
        long lastUsed = 0;
    };

    /// The texture of a tileset image (a full file path, as the map reader gives it).
    const Texture* TilesetTextureOf(const std::string& file);
    void Destroy(Chunk& chunk);
    /// The size of `chunk` kept for drawing it `toW` x `toH` (any size on a renderer that
    /// scales as it draws), over black or not; its sizes' end when none is.
    template <class C>
    auto FindSized(C& chunk, int toW, int toH, bool overBlack) const -> decltype(chunk.sizes.begin());
    std::vector<MadePicture> Build(const Tilemap& map, int col0, int row0, int cols, int rows, int toW, int toH, bool overBlack);
    /// Draws the cells of `layer` in a chunk to the current target at the map's pixels,
    /// blended over what is there or replacing it, and lays their alpha in `alpha` alike.
    void DrawLayer(const TiledMap& map, const TiledLayer& layer, int col0, int row0, int cols, int rows, bool blend, ChunkAlpha* alpha);

    SDL_Renderer* renderer_;
    ScaledCopies& scaled_;
    bool software_;
    std::map<Key, Chunk> chunks_;
    std::map<std::string, Texture, std::less<>> tilesets_;  ///< by full file path
    std::map<const TiledMap*, long> mapDrawn_;              ///< the frame each map was last drawn in
    long built_ = 0, created_ = 0, lastBuilt_ = -1;
    bool dropped_ = false;
};

}  // namespace tf
