/*
 * Counts byte patterns in a buffer and builds such patterns from text, integers and joined parts.
 */
#pragma once
// Finding byte patterns in encoded files.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace codec_test {

// Matches may overlap, because the search resumes one byte after each match starts: {1, 1} is
// found twice in {1, 1, 1}. An empty pattern yields bytes.size().
inline std::size_t CountOf(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern) {
    std::size_t count = 0;
    auto at = bytes.begin();
    while ((at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end()) {
        ++count;
        ++at;
    }
    return count;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline std::vector<uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Lowest byte first on any host: 258 becomes 2, 1, 0, 0.
inline std::vector<uint8_t> Int32Bytes(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

}  // namespace codec_test
