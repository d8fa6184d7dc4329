#pragma once
// One frame's drawing as a list of SDL commands: recorded first, then run. Its hash tells a
// frame that would draw exactly what the last one drew, which a software renderer can skip
// (its target still holds that picture); RunChanges redraws only where two lists differ.
// When what differs covers most of the picture but lies on top of a part both lists share
// (a fade's translucent cover over a still page), a Backdrop keeps the picture of that shared
// part, so later frames start from a copy of it and draw only what lies above.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "Platform/Math.h"

namespace tf {

class Backdrop;

class DrawList {
public:
    enum class Blend : std::uint8_t { Keep, Force, None };

    void Clear() { commands_.clear(); }
    /// `src` of `texture` into `dst` (pixels), tinted; `blend` overrides the texture's mode.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, Blend blend = Blend::Keep);
    /// The same, flipped and turned by `degrees` about `centre` (pixels from dst's corner).
    void CopyEx(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint, bool linear, double degrees,
                SDL_FPoint centre, SDL_RendererFlip flip);
    void Fill(const SDL_FRect& dst, Color c);
    /// Clips what follows to `rect` (pixels), or lifts the clip with null.
    void Clip(const SDL_Rect* rect);

    /// A hash of every command; equal lists draw equal pictures.
    std::uint64_t Hash() const;
    /// Draws the whole list, from its last opaque fill of the whole target (what comes
    /// before it is covered). What later commands replace (opaque fills and unblended copies
    /// at their own size, on whole pixels) is not drawn: a command they hide whole is left
    /// out, one they mostly hide is drawn clipped to the rest, when clipping leaves its
    /// pixels as they are (a fill, a copy at its own size).
    void Run(SDL_Renderer* renderer) const;
    /// Every command as recorded, none left out: the picture Run draws.
    void RunEvery(SDL_Renderer* renderer) const;
    /// Commands that Run left out as hidden, since the start.
    long hiddenCount() const { return hiddenRun_; }
    /// Brings a target that shows `last` (drawn whole, or by RunChanges) to this list's
    /// picture, redrawing only the pixels where the two lists can differ: there every
    /// command is run again, clipped to them. Runs the whole list when that cannot be
    /// exact (no opaque fill of the whole target, or a scaled or turned copy over them).
    /// Returns the number of pixels redrawn. With a `backdrop`, a whole run starts from its
    /// picture when it holds this list's first commands, and takes a new one of the commands
    /// both lists share when that is a part under what changed and the last frame found the
    /// same part (it has stayed still for two frames: a part that changes each frame is not
    /// read back each frame).
    long RunChanges(SDL_Renderer* renderer, const DrawList& last, Backdrop* backdrop = nullptr) const;
    size_t size() const { return commands_.size(); }

private:
    struct Command {
        enum class Kind : std::uint8_t { Copy, CopyEx, Fill, Clip, NoClip } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        bool wholeSource = false;
        SDL_FRect dst{};
        Uint8 r = 255, g = 255, b = 255, a = 255;
        bool linear = false;
        Blend blend = Blend::Keep;
        double degrees = 0;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    struct Box {  ///< target pixels, [x0, x1) x [y0, y1)
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Item {  ///< a drawing command with the clip in force and the pixels it can touch
        const Command* command;
        bool clipped;
        SDL_Rect clip;
        Box bounds;
    };
    struct Shown {  ///< what shows of a command under those after it
        bool hidden = false;
        std::vector<Box> pieces;  ///< when not empty: only these parts of it show
    };
    std::vector<Item> Items(int width, int height) const;
    /// The pixels `item` replaces whatever was under them; false when it blends or its
    /// pixels are not exactly its rectangle.
    static bool Replaces(const Item& item, Box& replaced);
    /// What shows of each of `items` from `from` on, under the ones after it.
    static std::vector<Shown> WhatShows(const std::vector<Item>& items, size_t from);
    size_t CoverStart(const std::vector<Item>& items, int width, int height) const;
    static void RunCommand(SDL_Renderer* r, const Command& c);
    /// Runs the whole list, from `backdrop`'s picture when it holds this list's first
    /// commands; otherwise takes a new picture of those it shares with `last`, if any.
    void RunWhole(SDL_Renderer* r, const DrawList* last, Backdrop* backdrop) const;

    std::vector<Command> commands_;
    mutable long hiddenRun_ = 0;
    friend class Backdrop;
};

/// The picture of the target after the first commands of a list, to start later frames from.
/// It stands for exactly those commands (compared one by one, clips included) at one target
/// size; textures must not change their pixels while it is kept, so whoever lets a texture
/// go (a new one may get its address) must Clear it.
class Backdrop {
public:
    Backdrop() = default;
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    void Clear();
    /// Clears it when the commands it stands for draw any of `textures` (let go: a new
    /// texture may get one of their addresses).
    void ClearIfDrawing(const std::vector<const SDL_Texture*>& textures);
    bool empty() const { return texture_ == nullptr; }
    /// Pictures taken since the start (a steady fade takes one).
    long takenCount() const { return taken_; }

private:
    friend class DrawList;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<DrawList::Command> prefix_;  ///< the commands it holds, from the covering fill
    std::vector<DrawList::Command> still_;   ///< the shared part the last frame found, not yet taken
    long taken_ = 0;
};


}  // namespace tf
