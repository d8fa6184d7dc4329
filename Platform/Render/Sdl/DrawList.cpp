#include "Platform/Render/Sdl/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tf {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Hasher {  // FNV-1a over the fields, never over padding
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(double d) { Add(std::bit_cast<std::uint64_t>(d)); }
};
}  // namespace

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, Blend blend) {
    Command c;
    c.kind = Command::Kind::Copy;
    c.texture = texture, c.src = src, c.dst = dst, c.linear = linear, c.blend = blend;
    c.r = ToByte(tint.r), c.g = ToByte(tint.g), c.b = ToByte(tint.b), c.a = ToByte(tint.a);
    commands_.push_back(c);
}

void DrawList::CopyEx(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint, bool linear, double degrees,
                      SDL_FPoint centre, SDL_RendererFlip flip) {
    Command c;
    c.kind = Command::Kind::CopyEx;
    c.texture = texture, c.dst = dst, c.linear = linear, c.degrees = degrees, c.centre = centre, c.flip = flip;
    c.wholeSource = src == nullptr;
    if (src) c.src = *src;
    c.r = ToByte(tint.r), c.g = ToByte(tint.g), c.b = ToByte(tint.b), c.a = ToByte(tint.a);
    commands_.push_back(c);
}

void DrawList::Fill(const SDL_FRect& dst, Color col) {
    Command c;
    c.kind = Command::Kind::Fill;
    c.dst = dst;
    c.r = ToByte(col.r), c.g = ToByte(col.g), c.b = ToByte(col.b), c.a = ToByte(col.a);
    commands_.push_back(c);
}

void DrawList::Clip(const SDL_Rect* rect) {
    Command c;
    c.kind = rect ? Command::Kind::Clip : Command::Kind::NoClip;
    if (rect) c.src = *rect;
    commands_.push_back(c);
}

std::uint64_t DrawList::Hash() const {
    Hasher h;
    for (const Command& c : commands_) {
        h.Add(static_cast<std::uint64_t>(c.kind));
        h.Add(reinterpret_cast<std::uintptr_t>(c.texture));
        h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.src.x)) << 32 | static_cast<std::uint32_t>(c.src.y));
        h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.src.w)) << 32 | static_cast<std::uint32_t>(c.src.h));
        h.Add(c.dst.x), h.Add(c.dst.y), h.Add(c.dst.w), h.Add(c.dst.h);
        h.Add(static_cast<std::uint64_t>(c.r) | c.g << 8 | c.b << 16 | static_cast<std::uint64_t>(c.a) << 24 |
              static_cast<std::uint64_t>(c.linear) << 32 | static_cast<std::uint64_t>(c.blend) << 40 |
              static_cast<std::uint64_t>(c.wholeSource) << 48 | static_cast<std::uint64_t>(c.flip) << 56);
        h.Add(c.degrees), h.Add(c.centre.x), h.Add(c.centre.y);
    }
    return h.h;
}

void DrawList::Run(SDL_Renderer* r) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Clip: SDL_RenderSetClipRect(r, &c.src); break;
            case Command::Kind::NoClip: SDL_RenderSetClipRect(r, nullptr); break;
            case Command::Kind::Fill:
                // An opaque fill needs no blending, which the software renderer does pixel by pixel.
                SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case Command::Kind::Copy:
            case Command::Kind::CopyEx: {
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                SDL_SetTextureScaleMode(c.texture, c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                SDL_BlendMode kept = SDL_BLENDMODE_BLEND;
                if (c.blend != Blend::Keep) {
                    SDL_GetTextureBlendMode(c.texture, &kept);
                    SDL_SetTextureBlendMode(c.texture, c.blend == Blend::Force ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                }
                if (c.kind == Command::Kind::Copy) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
                else SDL_RenderCopyExF(r, c.texture, c.wholeSource ? nullptr : &c.src, &c.dst, c.degrees, &c.centre, c.flip);
                if (c.blend != Blend::Keep) SDL_SetTextureBlendMode(c.texture, kept);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace tf
