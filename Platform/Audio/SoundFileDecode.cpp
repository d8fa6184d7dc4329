/*
 * Decodes a whole file with a single Read into a buffer sized from the header's frame count, then
 * trims it to the frames delivered.
 */
#include "Platform/Audio/SoundFile.h"

namespace tf {

bool DecodeSoundFile(const std::string& file, std::vector<std::int16_t>& out) {
    SoundFile f(file);
    if (!f.ok()) return false;
    out.assign(static_cast<size_t>(f.frames()) * static_cast<size_t>(f.channels()), 0);
    const long got = f.Read(out.data(), f.frames());
    if (got < 0) return false;
    out.resize(static_cast<size_t>(got) * static_cast<size_t>(f.channels()));  // a short read keeps what it got
    return true;
}

}  // namespace tf
