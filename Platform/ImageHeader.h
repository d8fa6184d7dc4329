#pragma once
// What an image file's header says, read before any pixel is: an image is refused while it is
// still 24 bytes, not after its decoder has allocated what the header claims.
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// The largest side an image may have, in pixels: what the renderers' textures can hold.
inline constexpr long kMaxImageSide = 8192;

struct ImageHeaderSize {
    long width = 0;   ///< pixels
    long height = 0;  ///< pixels
};

/// The size a PNG's header (signature and IHDR) gives, or nothing when `bytes` does not start
/// as a PNG does. Only the first 24 bytes are looked at.
std::optional<ImageHeaderSize> ReadPngSize(std::string_view bytes);

/// Why an image whose file starts with `bytes` cannot be used ("is not a PNG image", "is
/// 30000x30000 pixels, more than 8192 a side"); empty when it can.
std::string ImageHeaderProblem(std::string_view bytes);

/// Why the image file cannot be used: the data file checks (a regular file within the image
/// size limit), then its header. Reads only the header. Empty when it can be used.
std::string ImageFileProblem(const std::string& file);

}  // namespace tf
