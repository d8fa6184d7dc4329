#include "Platform/Render/Sdl/ImageStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include "Platform/DataFile.h"
#include "Platform/Log.h"
#include "Platform/ImageHeader.h"
#include "Platform/Resources.h"

namespace tf {

ImageStore::~ImageStore() = default;

ImageStore::Entry& ImageStore::Load(std::string_view path) {
    auto it = entries_.find(path);
    if (it != entries_.end()) return it->second;
    Entry e;
    e.file = resources_.FindFile(path);
    // On its way: no picture yet, and nothing kept, so that it is read once it is in.
    if (e.file.empty() && resources_.Coming(path)) return coming_ = Entry{};
    if (!e.file.empty()) {
        // The bytes are read (regular file, size limit) and the header checked here, so that
        // the decoder never allocates what a hostile header claims. The pixels wait until a
        // renderer takes them: a size alone (a headless run's pictures) decodes nothing.
        std::string why;
        const std::optional<std::string> bytes = ReadDataFile(e.file, kImageFile, &why);
        if (bytes && (why = ImageHeaderProblem(*bytes)).empty()) {
            const std::optional<ImageHeaderSize> size = ReadPngSize(*bytes);
            e.exists = size.has_value();
            if (size) e.size = {static_cast<int>(size->width), static_cast<int>(size->height)};
        }
        if (!e.exists) Log::Error("cannot use the image " + e.file + ": it " + why);
    }
    return entries_.emplace(std::string(path), e).first->second;
}

bool ImageStore::Coming(std::string_view path) const { return resources_.Coming(path); }

std::optional<SpriteSize> ImageStore::SizeOf(std::string_view path) {
    const Entry& e = Load(path);
    return e.exists ? std::optional<SpriteSize>(e.size) : std::nullopt;
}

SDL_Surface* ImageStore::TakePixels(std::string_view path, std::uint32_t format) {
    Entry& e = Load(path);
    if (!e.exists) return nullptr;
    std::string why;
    SDL_Surface* pixels = nullptr;
    if (const std::optional<std::string> bytes = ReadDataFile(e.file, kImageFile, &why); bytes && (why = ImageHeaderProblem(*bytes)).empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr) {
            pixels = SDL_ConvertSurfaceFormat(raw, format ? format : static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32), 0);
            SDL_FreeSurface(raw);
        }
        if (!pixels) why = std::string("cannot be decoded: ") + IMG_GetError();
    }
    if (!pixels) {
        Log::Error("cannot use the image " + e.file + ": it " + why);
        e.exists = false;  // not tried again
        return nullptr;
    }
    ++decoded_;
    return pixels;
}

}  // namespace tf
