#pragma once
// A sound file opened for reading as interleaved 16-bit frames. The one place that knows the
// decoder: libsndfile on the desktop (SoundFileSndfile.cpp), Ogg Vorbis and PCM WAV read by
// hand in the browser build (SoundFileVorbis.cpp), whose wasm has no room for libsndfile's
// FLAC and Opus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class SoundFile {
public:
    /// Opens `file`; `ok()` says whether it is a sound file the decoder reads.
    explicit SoundFile(const std::string& file);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool ok() const { return impl_ != nullptr; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Frames in the file as its header says (a damaged file may hold fewer).
    long frames() const { return frames_; }
    /// Reads up to `count` frames into `out` (room for count × channels samples); the frames
    /// read, 0 at the end, below 0 on a decoding error.
    long Read(std::int16_t* out, long count);
    /// Moves to frame `frame` (0 = the start). False on failure.
    bool Seek(long frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int channels_ = 0;
    int sampleRate_ = 0;
    long frames_ = 0;
};

/// The whole file decoded into `out` (interleaved); false when it cannot be read. A short
/// read keeps what it got.
bool DecodeSoundFile(const std::string& file, std::vector<std::int16_t>& out);

}  // namespace tf
