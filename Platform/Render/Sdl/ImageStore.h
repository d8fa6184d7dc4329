#pragma once
// Sprite images from PNG resources, decoded with SDL_image and converted to RGBA (the art is
// palette PNGs). A file that is not a regular PNG within the limits (ImageHeader.h) is logged
// and treated as no image. Implements SpriteSource for sizes, read from the header alone; the
// pixels are decoded only when a renderer takes them to make its textures (one whose pixels
// cannot be decoded is logged then, and is no image from then on).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/SpriteSource.h"

struct SDL_Surface;

namespace tf {

class Resources;

class ImageStore : public SpriteSource {
public:
    /// `resources` must outlive the store.
    explicit ImageStore(const Resources& resources) : resources_(resources) {}
    ~ImageStore() override;
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    std::optional<SpriteSize> SizeOf(std::string_view path) override;
    /// The decoded pixels of `path` in the SDL pixel format `format` (0: RGBA32), handed over
    /// to the caller (who frees them with SDL_FreeSurface), decoded anew on each call; null
    /// when there is no such image. Converted once from the file's own format (a renderer
    /// asks for its textures' format, so no second picture is made on the way).
    SDL_Surface* TakePixels(std::string_view path, std::uint32_t format = 0);
    /// True while the image is on its way (Platform/LateFiles.h): not there yet, but no error.
    bool Coming(std::string_view path) const;
    /// Images decoded since the start (a steady frame decodes none).
    long decodedCount() const { return decoded_; }

private:
    struct Entry {
        std::string file;  ///< the full path found, or empty
        SpriteSize size;
        bool exists = false;
    };
    Entry& Load(std::string_view path);
    const Resources& resources_;
    std::map<std::string, Entry, std::less<>> entries_;
    Entry coming_;  ///< what an image on its way reads as, not kept
    long decoded_ = 0;
};

}  // namespace tf
