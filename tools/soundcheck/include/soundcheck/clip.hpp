#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace twofloors::soundcheck {

struct Clip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    float at(std::size_t frame, int channel) const { return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]; }
};

// Decodes anything libsndfile reads (WAV, Ogg Vorbis, ...); throws std::runtime_error
// carrying libsndfile's reason when it cannot.
Clip loadClip(const std::filesystem::path& path);

} // namespace twofloors::soundcheck
