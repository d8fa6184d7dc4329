/*
 * Gives every page of an Ogg file the same chosen serial by loading the file into memory, patching
 * each page in place and writing the bytes back to the same path. A page does not store its own
 * size, so the walk derives it from the segment table and uses it to step to the next header. All
 * pages are checked and patched before the output is opened, so a malformed file throws while the
 * copy on disk is still untouched.
 */
#include "audio/ogg_serial.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace twofloors::soundgen {

namespace {

// Ogg page header layout.
constexpr std::size_t kSerialOffset = 14;
constexpr std::size_t kChecksumOffset = 22;
constexpr std::size_t kSegmentCountOffset = 26;
// Size of the fixed part only; the segment table follows it, then the page body.
constexpr std::size_t kHeaderSize = 27;

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, starting from zero.
std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size)
{
    // Built once, on the first call. Entry i is the remainder left by the single byte i, which
    // lets the loop below advance a byte at a time instead of a bit at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The CRC is not reflected, so the next byte meets the register's top byte and the rest
        // shifts left.
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
    }
    return crc;
}

void putLittleEndian(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

void setOggSerial(const std::filesystem::path& path, std::uint32_t serial)
{
    std::vector<std::uint8_t> bytes;
    {
        // The inner scope closes the reader before the same path is reopened for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t page = 0;
    while (page < bytes.size()) {
        if (page + kHeaderSize > bytes.size() || bytes[page] != 'O' || bytes[page + 1] != 'g' || bytes[page + 2] != 'g' ||
            bytes[page + 3] != 'S') {
            throw std::runtime_error(path.string() + ": not a sequence of Ogg pages");
        }
        const std::size_t segments = bytes[page + kSegmentCountOffset];
        if (page + kHeaderSize + segments > bytes.size()) {
            throw std::runtime_error(path.string() + ": truncated Ogg page");
        }
        // Each table entry is one segment's length, 0 to 255. Entries 255, 255 and 10 give a body
        // of 520 bytes and a page of 27 + 3 + 520 = 550.
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            body += bytes[page + kHeaderSize + s];
        }
        const std::size_t size = kHeaderSize + segments + body;
        if (page + size > bytes.size()) {
            throw std::runtime_error(path.string() + ": truncated Ogg page");
        }
        putLittleEndian(&bytes[page + kSerialOffset], serial);
        // The checksum covers the whole page with its own field counted as zero, so the new serial
        // goes in first, then the field is cleared, then the CRC is taken.
        putLittleEndian(&bytes[page + kChecksumOffset], 0);
        putLittleEndian(&bytes[page + kChecksumOffset], oggCrc(&bytes[page], size));
        page += size;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error(path.string() + ": could not rewrite");
    }
}

} // namespace twofloors::soundgen
