#pragma once
// A sound clip: a packaged sound resource, its format and, once decoded, its samples. A
// streamed clip (music on a device) keeps only its format and length: its samples are read
// from its file while it plays.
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

    /// True once the clip can sound, from any thread: its samples are decoded, or it streams
    /// (ready from the start, with no samples held).
    bool samplesReady() const {
        const int s = state_.load(std::memory_order_acquire);
        return s == kReady || s == kStreamed;
    }
    /// True when the clip is read from its file as it plays; samples() then stays empty.
    bool streamed() const { return state_.load(std::memory_order_acquire) == kStreamed; }
    /// True when decoding failed; the clip then never sounds.
    bool samplesFailed() const { return state_.load(std::memory_order_acquire) == kFailed; }
    /// Interleaved 16-bit samples, channels() per frame. Read only once samplesReady(); empty
    /// for a streamed clip.
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // Written once by the clip library, before the ready flag is published.
    void PublishSamples(std::vector<std::int16_t> samples);
    void MarkFailed() { state_.store(kFailed, std::memory_order_release); }
    void MarkStreamed() { state_.store(kStreamed, std::memory_order_release); }

private:
    static constexpr int kPending = 0, kReady = 1, kFailed = 2, kStreamed = 3;
    std::string path_, file_, name_;
    int channels_, sampleRate_;
    long frames_;
    std::vector<std::int16_t> samples_;
    std::atomic<int> state_{kPending};
};

/// Clips are shared: the library keeps every clip it loaded, sources hold them while in use.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tf
