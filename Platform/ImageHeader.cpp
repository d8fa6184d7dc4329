/*
 * Decides from the first 24 bytes of a file whether its image is usable, reporting a refusal as
 * text and acceptance as an empty string.
 */
#include "Platform/ImageHeader.h"

#include <cstdint>

#include "Platform/DataFile.h"

namespace tf {
namespace {
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::size_t kPngHeaderBytes = 24;  // signature, IHDR length and type, width, height

// Puts the first byte highest: 00 00 02 80 gives 640. The unsigned cast stops bytes from 0x80 up
// being sign-extended over the others. The caller guarantees four bytes from `at`.
long BigEndian32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<long>(v);
}
}  // namespace

std::optional<ImageHeaderSize> ReadPngSize(std::string_view bytes) {
    // The length test comes first because the later substr calls and the reads up to byte 23 rely
    // on it.
    if (bytes.size() < kPngHeaderBytes || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return ImageHeaderSize{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

std::string ImageHeaderProblem(std::string_view bytes) {
    const auto size = ReadPngSize(bytes);
    if (!size) return "is not a PNG image";
    if (size->width < 1 || size->height < 1) return "is a PNG image of no pixels";
    if (size->width > kMaxImageSide || size->height > kMaxImageSide)
        return "is " + std::to_string(size->width) + "x" + std::to_string(size->height) + " pixels, more than " +
               std::to_string(kMaxImageSide) + " a side";
    return {};
}

std::string ImageFileProblem(const std::string& file) {
    std::string why;
    const auto start = ReadDataFileStart(file, kImageFile, kPngHeaderBytes, &why);
    if (!start) return why;
    return ImageHeaderProblem(*start);
}

}  // namespace tf
