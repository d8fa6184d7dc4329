#pragma once
// One frame's drawing as a list of SDL commands: recorded first, then run. Its hash tells a
// frame that would draw exactly what the last one drew, which a software renderer can skip
// (its target still holds that picture); RunChanges redraws only where two lists differ.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "Platform/Math.h"

namespace tf {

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
    /// before it is covered).
    void Run(SDL_Renderer* renderer) const;
    /// Brings a target that shows `last` (drawn whole, or by RunChanges) to this list's
    /// picture, redrawing only the pixels where the two lists can differ: there every
    /// command is run again, clipped to them. Runs the whole list when that cannot be
    /// exact (no opaque fill of the whole target, or a scaled or turned copy over them).
    /// Returns the number of pixels redrawn.
    long RunChanges(SDL_Renderer* renderer, const DrawList& last) const;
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
    std::vector<Item> Items(int width, int height) const;
    size_t CoverStart(const std::vector<Item>& items, int width, int height) const;
    static void RunCommand(SDL_Renderer* r, const Command& c);
    std::vector<Command> commands_;
};

}  // namespace tf
