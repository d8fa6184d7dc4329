#pragma once
// One frame's drawing as a list of SDL commands: recorded first, then run. Its hash tells a
// frame that would draw exactly what the last one drew, which a software renderer can skip
// (its target still holds that picture).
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
    void Run(SDL_Renderer* renderer) const;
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
    std::vector<Command> commands_;
};

}  // namespace tf
