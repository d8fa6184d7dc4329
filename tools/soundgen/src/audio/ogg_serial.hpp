#pragma once

#include <cstdint>
#include <filesystem>

namespace twofloors::soundgen {

// libsndfile picks a fresh random stream serial number for every Ogg file it writes,
// so the same audio would differ byte for byte on each run. This rewrites the serial
// on every page (and the page checksums) so rebuilt files are identical.
void setOggSerial(const std::filesystem::path& path, std::uint32_t serial);

} // namespace twofloors::soundgen
