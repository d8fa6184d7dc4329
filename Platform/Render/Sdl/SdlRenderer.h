#pragma once
// The SDL renderer backend: draws a frame (World frame step 7) with an SDL_Renderer, either
// a window's (hardware or software) or a software renderer on a surface (offscreen).
//
// Supports: sprite renderers from the world's sprite list, culled to the camera's view and
// drawn at their drawn positions (tint, sorting layer and order, y sorting, flipX, the
// object's own rotation, nearest filtering for pixel art, Simple and Tiled; Tiled ones are
// never turned); images (plain colour, Simple with preserveAspect, nine-slice Sliced,
// Horizontal and Vertical Filled), text (glyph atlas,
// rich-text colours and synthetic or real bold, alignment, wrapping, truncation), the
// focused input field's caret, group alpha and RectMask2D clipping; screenshots to PNG.
// Does not support: rotation inside the interface, radial fills, materials, text outlines.
//
// A Tiled sprite is drawn by copies of a block of its tiles built once (about 512 pixels a
// side, its tint's colour multiplied in unless that colour changes), laid from its lower-left
// corner over its visible part; its tiles snap to whole pixels. Sprites of one tile share
// one block, as large as the largest of them needs.
// A Tilemap's visible tile layers are drawn from chunks of 8 x 8 cells (TileChunks.h); only
// chunks meeting the camera's view are drawn. While the view moves, one chunk a frame that
// it is about to meet (within two cells) is built ahead, in a frame that built none for
// drawing, and chunks more than a cell from the view, besides those two cells ahead the way
// it is heading, are let go, as are all of a map's chunks ten frames after it was last
// drawn. A map's layers go before the sprites of its sorting layer.
// A stretched part of one translucent colour (a panel's middle) that is drawn at a second
// size is drawn as a fill from then on, without a scaled copy made for each size; one whose
// columns (or rows) are all alike (a panel's top edge) is drawn from then on as a part of
// one copy as wide (high) as the target.
// Scaled copies, tile textures and chunks not drawn for two seconds of frames are let go;
// scaled copies and image textures not drawn in the last frame are kept only up to a few
// MiB each, the least recently drawn going first (a box that grows leaves a copy at each
// size it passed; a closed page's pictures wait for a page that may never come back).
//
// Offscreen, a frame is drawn only when a screenshot of it is asked for. With SDL's software
// renderer, a stretched image is scaled once into a texture of its drawn size and then only
// copied (ScaledCopies.h); only its visible part is copied, without blending when that part
// is opaque, and its largest opaque rectangle apart from the blended edges when it is not;
// one of a single translucent colour (a panel's middle) is drawn as a fill. Translucent
// fills are copies of a texture of their colour under an alpha modulation (SolidTextures.h),
// and text is drawn from glyphs tinted once per colour (GlyphCache.h), since SDL blends both
// of those far faster than a blended fill or a tinted copy. A frame that would draw exactly what
// the last one drew is not drawn again: the software renderer's target still holds it; one
// that differs is drawn again only where it differs, or, when that is most of the picture and
// lies over a part that stayed the same (a fade over a still page), from a kept picture of
// that part. What later commands cover with opaque pixels is not drawn (DrawList.h).
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Math.h"
#include "Platform/Render/Sdl/VisiblePart.h"
#include "Platform/Render/SpriteList.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/World.h"


struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace tf {

class Backdrop;
class DrawList;
class EventSystem;
class FontLibrary;
class GlyphCache;
class Image;
class SpriteRenderer;
class ImageStore;
class ScaledCopies;
class SolidTextures;
class TextLayouts;
class Tilemap;
class TileChunks;
class Text;
class UIScreen;
struct UINode;

/// Work done so far, for the benchmarks: a steady frame adds to none but `frames`.
struct RenderStats {
    long frames = 0;       ///< frames rendered
    long framesDrawn = 0;  ///< of those, frames whose drawing ran (an unchanged one is skipped on a software target)
    long pixelsDrawn = 0;  ///< target pixels those frames drew (a software target redraws only what changed)
    long texturesCreated = 0;
    long glyphsRasterised = 0;
    long textLayouts = 0;
    long spritesDrawn = 0;  ///< world sprites inside the view, summed over the frames drawn
    long tileChunksDrawn = 0;  ///< tilemap chunk pictures inside the view (one per layer, or one for flattened layers), summed likewise
    long tileChunksBuilt = 0;  ///< tilemap chunks built, in view or ahead of it
    long tileChunkBytes = 0;   ///< bytes of the tilemap chunk pictures kept now (four a pixel)
    long glyphsTinted = 0;     ///< glyphs tinted to a colour (software renderer; a steady frame tints none)
    long backdropsTaken = 0;   ///< pictures kept of a still part under a change (software renderer)
};

class SdlRenderer : public FrameSystem {
public:
    enum class Output { Window, Offscreen };
    /// Every reference must outlive the renderer; `renderer` is not owned.
    SdlRenderer(SDL_Renderer* renderer, Output output, UIScreen& screen, ImageStore& images, FontLibrary& fonts);
    ~SdlRenderer() override;

    void Render(World& world) override;

    /// Draws this frame (offscreen too) and writes it to `pngFile` after drawing.
    void RequestScreenshot(std::string pngFile) { screenshots_.push_back(std::move(pngFile)); }
    /// The screenshots written so far (the trace gets "screenshot <file>" for each).
    const std::vector<std::string>& written() const { return written_; }
    /// Failures to write a screenshot, in order.
    const std::vector<std::string>& errors() const { return errors_; }
    RenderStats stats() const;

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        mutable long lastUsed = 0;  ///< the frame that last drew it (or a copy made of it)
        bool opaque = false;        ///< every pixel opaque (told from the image, not read back)
    };

    const Texture* TextureOf(const std::string& path);
    /// The texture of a sprite renderer's sprite, remembered per renderer (no lookup by path).
    const Texture* SpriteTextureOf(const SpriteRenderer& renderer);
    void DrawWorld(World& world);
    void DrawTiled(World& world, const VisibleSprite& sprite, const Texture& texture, float pixelsPerUnit);
    /// Draws the visible tile layers of `map` that meet `view` (world units).
    void DrawTilemap(World& world, const Tilemap& map, const Rect& view);
    /// Notes which ways the camera's view moved since the last frame.
    void NoteViewMove(const Rect& view);
    void DrawInterface(World& world);
    void DrawNode(const UINode& node, const EventSystem* events, double realTime);
    void DrawImage(const Image& image, const UINode& node);
    void DrawText(const Text& text, const UINode& node, const EventSystem* events, double realTime);
    void SetClip(const UINode& node);
    void ApplyClip();
    /// Draws `src` of `texture` into `dst` (pixels) tinted by `tint`, flipped by `flip`
    /// (SDL_RendererFlip bits).
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, int flip = 0);
    /// Lets go of scaled copies, tile textures, chunks, image textures and remembered
    /// sprites unused for a while.
    void DropUnused();
    /// Lets go of the images' textures not drawn for a while, with everything made of them.
    void DropUnusedImages();
    void Fill(const SDL_FRect& dst, Color c);
    void Save(const std::string& file);

    SDL_Renderer* renderer_;
    Output output_;
    UIScreen& screen_;
    ImageStore& images_;
    FontLibrary& fonts_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::map<std::string, Texture, std::less<>> textures_;
    std::unique_ptr<TextLayouts> texts_;
    std::vector<std::string> screenshots_, written_, errors_;
    struct TiledKey {
        SDL_Texture* texture;
        int tileW, tileH, flip;  ///< pixels of one tile
        unsigned tint;           ///< 0xRRGGBB multiplied into the tiles (white: none)
        auto operator<=>(const TiledKey&) const = default;
    };
    /// One block of a tile for every sprite of it: any block of whole tiles laid from the
    /// corner gives the same pixels, so a smaller sprite copies a part of a larger block.
    struct Tiled {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  ///< pixels of the block (whole tiles), besides a spare column
        bool opaque = false;
        long lastUsed = 0;
    };
    struct SpriteTexture {
        std::string path;
        const Texture* texture = nullptr;
        long lastUsed = 0;
        unsigned tiledTint = 0xffffff;  ///< the colour a Tiled sprite's tiles were made in
        bool tintSeen = false, tintChanges = false;  ///< a changing colour is left to each copy
    };
    RenderStats stats_;
    bool software_ = false;
    std::unique_ptr<ScaledCopies> scaled_;
    std::unique_ptr<SolidTextures> solids_;
    std::map<TiledKey, Tiled> tiled_;
    std::vector<SDL_Texture*> outgrown_;  ///< blocks replaced by a larger one this frame, destroyed once it is drawn
    std::unique_ptr<TileChunks> chunks_;
    std::vector<const Tilemap*> tilemaps_;  ///< this frame's maps in drawing order, reused
    /// The frames the view last moved left, right, down and up (by these indices), for the
    /// chunks to build ahead of it.
    enum { kWayLeft, kWayRight, kWayDown, kWayUp };
    long movedAt_[4] = {-1000, -1000, -1000, -1000};
    Vector2 lastViewCentre_{};
    bool viewSeen_ = false;
    size_t clearedListSize_ = 0;  ///< this frame's list holding only the clearing to black
    /// Draws the visible part of a scaled copy with its top-left corner at `to` (pixels).
    void CopyScaled(const MadePicture& copy, const SDL_Rect& to, Color tint);
    /// Fills `to` with one ARGB8888 colour under `tint`: what a copy of that colour draws.
    void FillOfColour(const SDL_FRect& to, std::uint32_t argb, Color tint);
    struct StretchedKey {
        SDL_Texture* texture;
        int x, y, w, h;  ///< the part of the texture, pixels
        auto operator<=>(const StretchedKey&) const = default;
    };
    struct Stretched;
    /// Software renderer: what is known of `src` of `texture` drawn stretched, now to `to`.
    /// Once it is drawn at a second size it is measured at its own size: whether it is one
    /// translucent colour throughout (then every stretch of it is that colour, nearest or
    /// linear: a fill draws it) and whether its columns, or its rows, are all alike.
    const Stretched& NoteStretch(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to);
    /// Draws `src` of `texture` stretched to `to` from one copy at the target's width (or
    /// height) when its columns (rows) are all alike; false otherwise. A copy of alike
    /// columns is the same column over and over (nearest or linear), so its left part is
    /// the copy of any narrower width: a panel's top edge growing with it makes no copy per width.
    bool CopyAlikeStretch(const Stretched& s, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to, Color tint, bool linear,
                          int flip);
    struct Stretched {
        int toW = 0, toH = 0;  ///< the size it was last drawn at, pixels
        bool checked = false, uniform = false;
        bool columnsAlike = false, rowsAlike = false;  ///< every column (row) of the part the same pixels, when checked
        std::uint32_t colour = 0;  ///< ARGB8888, when uniform
        long lastUsed = 0;
    };
    /// Parts of textures drawn stretched (a growing panel's middle), by texture and part.
    std::map<StretchedKey, Stretched> stretched_;
    std::unordered_map<const SpriteRenderer*, SpriteTexture> spriteTextures_;
    SpriteList::SizeOf sizeOf_;            ///< sprite sizes for the sprite list's culling
    std::vector<VisibleSprite> visible_;   ///< this frame's sprites, reused
    bool clipped_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::unique_ptr<DrawList> list_;  ///< this frame's drawing
    std::unique_ptr<DrawList> last_;  ///< the last frame drawn (software renderer: its target still shows it)
    std::unique_ptr<Backdrop> backdrop_;  ///< the still part under a change, to redraw from (software renderer)
    std::uint64_t lastHash_ = 0;  ///< of the last frame drawn
    bool drawnOnce_ = false;
    bool texturesDropped_ = false;  ///< since the last frame drawn
    int drawnW_ = 0, drawnH_ = 0;   ///< the target's size then
};

}  // namespace tf
