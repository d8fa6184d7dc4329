/*
 * Makes one-colour bands on demand and keeps them by colour and width. Get stamps a band with the
 * frame that asked for it, and DropUnused destroys those whose stamp is too old.
 */
#include "Platform/Render/Sdl/SolidTextures.h"

#include <vector>

namespace tf {

SolidTextures::~SolidTextures() {
    for (auto& [key, s] : solids_) SDL_DestroyTexture(s.texture);
}

SDL_Texture* SolidTextures::Get(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w, long frame) {
    if (w <= 0) return nullptr;
    const std::uint32_t rgb = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    Solid& s = solids_[{rgb, w}];
    s.lastUsed = frame;
    if (s.texture) return s.texture;
    // No alpha channel: the blend then takes its alpha from the modulation alone, the fast path.
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, kBandRows);
    // The lookup above already inserted an entry, so it is removed again: a later call retries,
    // and DropUnused never subtracts bytes that were not added.
    if (!s.texture) {
        solids_.erase({rgb, w});
        return nullptr;
    }
    ++created_;
    bytes_ += 4L * w * kBandRows;
    const std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * kBandRows, 0xff000000u | rgb);
    SDL_UpdateTexture(s.texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    return s.texture;
}

bool SolidTextures::DropUnused(long frame, long keepFrames) {
    bool dropped = false;
    for (auto it = solids_.begin(); it != solids_.end();) {
        // With keepFrames 120, a band last used in frame 10 stays through frame 130 and goes in
        // frame 131.
        if (frame - it->second.lastUsed <= keepFrames) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= 4L * it->first.w * kBandRows;
        dropped = true;
        it = solids_.erase(it);
    }
    return dropped;
}

}  // namespace tf
