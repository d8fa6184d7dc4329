#include "Platform/Render/Sdl/ImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include "Platform/Log.h"
#include "Platform/Resources.h"

namespace tf {

ImageStore::~ImageStore() {
    for (auto& [path, e] : entries_)
        if (e.pixels) SDL_FreeSurface(e.pixels);
}

ImageStore::Entry& ImageStore::Load(std::string_view path) {
    auto it = entries_.find(path);
    if (it != entries_.end()) return it->second;
    Entry e;
    const std::string file = resources_.FindFile(path);
    if (!file.empty()) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            e.pixels = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
        if (e.pixels) {
            e.exists = true;
            e.size = {e.pixels->w, e.pixels->h};
            ++decoded_;
        } else {
            Log::Error("cannot read the image " + file + ": " + IMG_GetError());
        }
    }
    return entries_.emplace(std::string(path), e).first->second;
}

std::optional<SpriteSize> ImageStore::SizeOf(std::string_view path) {
    const Entry& e = Load(path);
    return e.exists ? std::optional<SpriteSize>(e.size) : std::nullopt;
}

SDL_Surface* ImageStore::TakePixels(std::string_view path) {
    Entry& e = Load(path);
    if (!e.exists) return nullptr;
    if (!e.pixels) {  // taken before (a second renderer): decode again
        const std::string key(path);
        entries_.erase(key);
        Entry& again = Load(key);
        SDL_Surface* s = again.pixels;
        again.pixels = nullptr;
        return s;
    }
    SDL_Surface* s = e.pixels;
    e.pixels = nullptr;
    return s;
}

}  // namespace tf
