#pragma once

#include <filesystem>
#include <vector>

namespace twofloors::soundgen {

enum class Encoding { OggVorbis, Wav16 };

struct FileFormat {
    Encoding encoding = Encoding::Wav16;
    int sampleRate = 44100;
    int channels = 1;
    double vorbisQuality = 0.35; // libsndfile's 0..1 scale
};

// Writes interleaved float samples; throws std::runtime_error with libsndfile's reason.
void writeAudio(const std::filesystem::path& path, const std::vector<float>& interleaved, const FileFormat& format);

} // namespace twofloors::soundgen
