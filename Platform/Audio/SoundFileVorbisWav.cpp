// SoundFile for the browser build: Ogg Vorbis through libvorbisfile, and 16-bit PCM WAV read
// here. Those are the only formats the game ships; anything else does not open.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/Audio/SoundFile.h"

namespace tf {

namespace {
// Builds the value from the last byte down, whatever the host's byte order: bytes 0x44 0xAC give
// 0xAC44, which is 44100.
std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
}  // namespace

struct SoundFile::Impl {
    // One of the two is open.
    OggVorbis_File vorbis{};
    // Set only after ov_fopen succeeds; it selects the decoder in Read and Seek, and tells the
    // destructor that vorbis needs clearing.
    bool isVorbis = false;
    std::FILE* wav = nullptr;
    long wavData = 0;  // offset of the first frame
    int channels = 0;
    ~Impl() {
        if (isVorbis) ov_clear(&vorbis);
        if (wav) std::fclose(wav);
    }

    // Walks the chunks up to "data" and leaves the file positioned on the first sample, so Read
    // can follow without a Seek. On a false return wav may still be open; the destructor closes
    // it.
    bool OpenWav(const std::string& file, int& rate, long& frames) {
        wav = std::fopen(file.c_str(), "rb");
        if (!wav) return false;
        unsigned char riff[12];
        if (std::fread(riff, 1, 12, wav) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
            return false;
        bool format = false;
        for (;;) {  // chunks: "fmt " first, then "data"; others are passed over
            unsigned char head[8];
            if (std::fread(head, 1, 8, wav) != 8) return false;
            const long size = static_cast<long>(LittleEndian(head + 4, 4));
            if (std::memcmp(head, "fmt ", 4) == 0) {
                unsigned char fmt[16];
                if (size < 16 || std::fread(fmt, 1, 16, wav) != 16) return false;
                const auto tag = LittleEndian(fmt, 2), bits = LittleEndian(fmt + 14, 2);
                channels = static_cast<int>(LittleEndian(fmt + 2, 2));
                rate = static_cast<int>(LittleEndian(fmt + 4, 4));
                if (tag != 1 || bits != 16 || channels < 1) return false;  // 16-bit PCM only
                // Skips what the chunk holds beyond the 16 bytes read, plus the pad byte that
                // follows an odd-sized chunk: size 18 skips 2, size 16 skips none.
                if (std::fseek(wav, size - 16 + (size & 1), SEEK_CUR) != 0) return false;
                format = true;
            } else if (std::memcmp(head, "data", 4) == 0) {
                if (!format) return false;
                wavData = std::ftell(wav);
                // Two bytes per sample: 176400 bytes of stereo make 44100 frames.
                frames = size / (2L * channels);
                return true;
            } else if (std::fseek(wav, size + (size & 1), SEEK_CUR) != 0) {
                return false;
            }
        }
    }
};

SoundFile::SoundFile(const std::string& file) {
    // Held locally until everything has succeeded: an early return destroys it, closing whatever
    // was opened, and leaves impl_ null so that ok() is false.
    auto impl = std::make_unique<Impl>();
    // Vorbis is tried first; when it refuses the file, OpenWav opens it afresh by name and reads
    // from the start.
    if (ov_fopen(file.c_str(), &impl->vorbis) == 0) {
        impl->isVorbis = true;
        const vorbis_info* info = ov_info(&impl->vorbis, -1);
        const ogg_int64_t total = ov_pcm_total(&impl->vorbis, -1);
        if (!info || total < 0) return;
        impl->channels = channels_ = info->channels;
        sampleRate_ = static_cast<int>(info->rate);
        frames_ = static_cast<long>(total);
    } else if (!impl->OpenWav(file, sampleRate_, frames_)) {
        return;
    } else {
        channels_ = impl->channels;
    }
    impl_ = std::move(impl);
}

SoundFile::~SoundFile() = default;

long SoundFile::Read(std::int16_t* out, long count) {
    if (!impl_) return -1;
    const long bytesWanted = count * channels_ * 2;
    long got = 0;
    if (impl_->isVorbis) {
        char* at = reinterpret_cast<char*>(out);
        // ov_read may return far less than asked for, so it is called until the request is filled
        // or the stream ends. The cap of 1 << 20 bytes per call keeps the cast to int in range.
        while (got < bytesWanted) {
            int section = 0;
            const long n = ov_read(&impl_->vorbis, at + got, static_cast<int>(std::min(bytesWanted - got, 1L << 20)),
                                   0 /* little-endian */, 2, 1 /* signed */, &section);
            if (n == 0) break;
            // An error after some frames were decoded is returned as a short read; -1 comes back
            // only when this call has produced nothing.
            if (n < 0) return got > 0 ? got / (channels_ * 2) : -1;
            got += n;
        }
    } else {
        got = static_cast<long>(std::fread(out, 1, static_cast<size_t>(bytesWanted), impl_->wav));  // wasm is little-endian
    }
    return got / (channels_ * 2);
}

bool SoundFile::Seek(long frame) {
    if (!impl_) return false;
    if (impl_->isVorbis) return ov_pcm_seek(&impl_->vorbis, frame) == 0;
    // Frames have a fixed size, so the offset is computed: with data at byte 44, stereo frame 1000
    // lies at 44 + 1000 * 2 * 2 = 4044.
    return std::fseek(impl_->wav, impl_->wavData + frame * channels_ * 2L, SEEK_SET) == 0;
}

}  // namespace tf
