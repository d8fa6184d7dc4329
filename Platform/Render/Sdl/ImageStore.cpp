#include "Platform/Render/Sdl/ImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include "Platform/DataFile.h"
#include "Platform/Log.h"
#include "Platform/Render/ImageHeader.h"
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
        // The bytes are read (regular file, size limit) and the header checked here, so that
        // the decoder never allocates what a hostile header claims.
        std::string why;
        const std::optional<std::string> bytes = ReadDataFile(file, kImageFile, &why);
        if (bytes && (why = ImageHeaderProblem(*bytes)).empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            if (SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr) {
                e.pixels = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
            if (!e.pixels) why = std::string("cannot be decoded: ") + IMG_GetError();
        }
        if (e.pixels) {
            e.exists = true;
            e.size = {e.pixels->w, e.pixels->h};
            ++decoded_;
        } else {
            Log::Error("cannot use the image " + file + ": it " + why);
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
