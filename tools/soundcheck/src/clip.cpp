/*
 * Decodes a sound file through libsndfile into one interleaved float buffer. The file is opened,
 * its format checked, and its frames appended chunk by chunk until a read yields nothing. Failures
 * leave as exceptions, so a caller gets either a whole Clip or none.
 */
#include "soundcheck/clip.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include <sndfile.h>

namespace twofloors::soundcheck {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

Clip loadClip(const std::filesystem::path& path)
{
    SF_INFO info{};
    // The deleter closes the handle on the throwing paths too; unique_ptr does not call it for
    // null.
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.string().c_str(), SFM_READ, &info));
    if (!file) {
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        throw std::runtime_error(path.string() + ": no audio channels");
    }
    Clip clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    // Read to the end instead of trusting the header's frame count, which
    // compressed formats only estimate.
    constexpr sf_count_t kChunkFrames = 8192;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    sf_count_t got = 0;
    while ((got = sf_readf_float(file.get(), chunk.data(), kChunkFrames)) > 0) {
        // got counts frames, so 100 stereo frames append 200 floats.
        clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // A read of zero frames means the end or a decoding error; this tells them apart.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw std::runtime_error(path.string() + ": " + sf_strerror(file.get()));
    }
    return clip;
}

} // namespace twofloors::soundcheck
