#pragma once
// Scaled copies for SDL's software renderer: a stretched or flipped picture is scaled once
// into a texture of its drawn size and then only copied, since scaling every frame costs far
// more than copying. Each copy knows the part of it that has any visible pixel, whether that
// part is opaque, a large opaque rectangle inside it, and whether it is one colour throughout
// (a panel's middle stretched), so the renderer can copy only what shows, without blending
// where nothing blends, or draw a one-colour copy as a fill.
//
// A copy is made from the source texture's pixels at the time it is first asked for: the
// renderer's sprite, tile and chunk textures never change once made, and a texture let go
// must have its copies let go with it (DropMadeFrom), since a new texture may get its address.
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>

#include "Platform/Render/Sdl/VisiblePart.h"

namespace tf {

/// Reads back the renderer's current target, `w` x `h` pixels, and measures what shows.
/// A failed read reports the whole picture visible, blending, not uniform.
VisiblePart MeasureVisible(SDL_Renderer* renderer, int w, int h);

class ScaledCopies {
public:
    using Copy = MadePicture;  ///< owned by the cache, unless made by Make

    /// `renderer` must outlive the cache.
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    /// `src` of `texture` scaled to `toW` x `toH` pixels (linear or nearest filtering) and
    /// flipped by `flip` (SDL_RendererFlip bits): made on first use, then the same copy.
    /// Marks it used in `frame`. Null when the texture could not be made. Leaves the render
    /// target unset and `texture` blending, untinted.
    const Copy* Get(SDL_Texture* texture, const SDL_Rect& src, int toW, int toH, bool linear, int flip, long frame);
    /// A copy made as Get makes one, but not kept: the caller owns its texture. With
    /// `opaque`, the caller knows `src` is all opaque pixels, and it is not read back to
    /// measure (a nearest or linear copy of opaque pixels is opaque). Counted as made.
    Copy Make(SDL_Texture* texture, const SDL_Rect& src, int toW, int toH, bool linear, int flip, bool opaque = false);
    /// Lets go of copies not asked for in the last `keepFrames` frames before `frame`, then,
    /// while the copies not asked for in `frame` itself hold more than `spareBytes` of
    /// pixels, of the least recently used of those. A copy drawn this frame always stays.
    /// Returns the textures let go (addresses only: they are destroyed).
    std::vector<const SDL_Texture*> DropUnused(long frame, long keepFrames, long spareBytes);
    /// Lets go of every copy made from `texture` (before it is destroyed), adding their
    /// textures to `gone`.
    void DropMadeFrom(SDL_Texture* texture, std::vector<const SDL_Texture*>& gone);
    /// Copies made since the start.
    long createdCount() const { return created_; }
    size_t size() const { return copies_.size(); }
    /// Bytes of pixels the kept copies hold.
    long bytes() const { return bytes_; }

private:
    struct Key {
        SDL_Texture* texture;
        int x, y, w, h, toW, toH;
        bool linear;
        int flip;
        auto operator<=>(const Key&) const = default;
    };
    SDL_Renderer* renderer_;
    static long BytesOf(const Key& key);
    void Erase(std::map<Key, Copy>::iterator it);
    std::map<Key, Copy> copies_;
    long created_ = 0;
    long bytes_ = 0;
};

}  // namespace tf
