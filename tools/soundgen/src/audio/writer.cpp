/*
 * Writes a block of interleaved floats to disk through libsndfile, as Ogg Vorbis or 16-bit WAV.
 * The handle is owned by a unique_ptr, so the file is closed on return and also when a short write
 * throws.
 */
#include "audio/writer.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include <sndfile.h>

namespace twofloors::soundgen {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

void writeAudio(const std::filesystem::path& path, const std::vector<float>& interleaved, const FileFormat& format)
{
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = format.encoding == Encoding::OggVorbis ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                                        : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.string().c_str(), SFM_WRITE, &info));
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for its
        // global error.
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    }
    if (format.encoding == Encoding::OggVorbis) {
        double quality = format.vorbisQuality;
        // The quality has to be set before the first samples are written, and is passed as a
        // pointer to a double.
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    } else {
        // Saturate rather than wrap around if a sample ever reaches full scale.
        sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    // libsndfile counts frames here, not samples: 88200 stereo floats are 44100 frames.
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(format.channels));
    if (sf_writef_float(file.get(), interleaved.data(), frames) != frames) {
        throw std::runtime_error(path.string() + ": " + sf_strerror(file.get()));
    }
}

} // namespace twofloors::soundgen
