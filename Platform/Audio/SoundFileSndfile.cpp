/*
 * Implements SoundFile on libsndfile, which converts other sample formats to 16-bit as it reads.
 * The constructor sets impl_ only after a successful open, so on a file that did not open ok() is
 * false and Read and Seek report failure.
 */
#include <sndfile.h>

#include "Platform/Audio/SoundFile.h"

namespace tf {

struct SoundFile::Impl {
    SNDFILE* file = nullptr;
    ~Impl() { sf_close(file); }
};

SoundFile::SoundFile(const std::string& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return;
    impl_ = std::make_unique<Impl>();
    impl_->file = f;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    frames_ = static_cast<long>(info.frames);
}

SoundFile::~SoundFile() = default;

long SoundFile::Read(std::int16_t* out, long count) {
    if (!impl_) return -1;
    return static_cast<long>(sf_readf_short(impl_->file, out, count));
}

bool SoundFile::Seek(long frame) { return impl_ && sf_seek(impl_->file, frame, SEEK_SET) >= 0; }

}  // namespace tf
