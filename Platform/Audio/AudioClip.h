#pragma once
// A sound clip: a packaged sound resource, its format and, once decoded, its samples.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioClip {
public:
    AudioClip(std::string path, std::string file, int channels, int sampleRate, long frames);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The resource's own name, the last part of its path: "velun_menu" for "BGM/velun_menu".
    const std::string& name() const { return name_; }
    /// The resource path it was loaded by ("BGM/velun_menu").
    const std::string& path() const { return path_; }
    /// The file it was read from.
    const std::string& file() const { return file_; }
    int channels() const { return channels_; }      ///< 1 or 2
    int sampleRate() const { return sampleRate_; }  ///< frames per second
    long frames() const { return frames_; }         ///< sample frames in the clip
    /// Seconds the clip lasts at pitch 1.
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }

    /// True once the samples are decoded and may be read, from any thread.
    bool samplesReady() const { return state_.load(std::memory_order_acquire) == kReady; }
    /// True when decoding failed; the clip then never sounds.
    bool samplesFailed() const { return state_.load(std::memory_order_acquire) == kFailed; }
    /// Interleaved 16-bit samples, channels() per frame. Read only once samplesReady().
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // Written once by the clip library, before the ready flag is published.
    void PublishSamples(std::vector<std::int16_t> samples);
    void MarkFailed() { state_.store(kFailed, std::memory_order_release); }

private:
    static constexpr int kPending = 0, kReady = 1, kFailed = 2;
    std::string path_, file_, name_;
    int channels_, sampleRate_;
    long frames_;
    std::vector<std::int16_t> samples_;
    std::atomic<int> state_{kPending};
};

/// Clips are shared: the library keeps every clip it loaded, sources hold them while in use.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tf
