#pragma once
// The OpenAL Soft audio backend.
//
// Supports: clips by resource path decoded with libsndfile (WAV, Ogg Vorbis; mono or stereo,
// 16-bit), music-length clips decoded on a worker thread and played as soon as they are ready;
// sources with clip, play, stop, is-playing, loop, pitch, volume, mute and a linear fade-in
// stepped once per frame (OpenAL smooths each step); a loopback output rendered on demand
// (ALC_SOFT_loopback) for tests. A lost device (ALC_EXT_disconnect, checked every second) is
// reopened with every source carried over: clip, position, loop, pitch, volume, mute, and
// what was playing resumes with a short fade-in. With no device to open it goes on silently,
// keeping the same state by the clock, and tries again every second.
// Does not: stream (a clip's samples stay in memory, once here and once in OpenAL), spatialise
// (every source is heard as recorded), pause, play more than two channels, or take a pitch
// below 0.01 or a volume below 0 (both are held at those limits).
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/Playback.h"

namespace tf {

class OpenAlAudio final : public AudioBackend {
public:
    enum class Output {
        DefaultDevice,  ///< the system's default output
        Loopback,       ///< mixed only into RenderLoopback (tests)
        Nothing,        ///< no output: state only, no retries
    };
    static constexpr int kLoopbackRate = 44100;   ///< frames per second of the loopback output
    static constexpr double kCheckSeconds = 1.0;  ///< between checks of the device
    static constexpr float kResumeFade = 0.04f;   ///< fade-in of a sound resumed on a new device

    /// Opens `output` with clips from `resourcesDir`; null when it cannot be opened (the caller
    /// then uses SilentAudio).
    static std::unique_ptr<OpenAlAudio> Open(std::string resourcesDir, Output output = Output::DefaultDevice);
    ~OpenAlAudio() override;

    AudioClipPtr LoadClip(std::string_view path) override;
    SourceId CreateSource() override;
    void DestroySource(SourceId id) override;
    void SetClip(SourceId id, AudioClipPtr clip) override;
    void Play(SourceId id, float fadeInSeconds) override;
    void Stop(SourceId id) override;
    bool IsPlaying(SourceId id) const override;
    void SetLoop(SourceId id, bool loop) override;
    void SetPitch(SourceId id, float pitch) override;
    void SetVolume(SourceId id, float volume) override;
    void SetMute(SourceId id, bool mute) override;
    /// Read back from OpenAL while the device plays the source (clip, playing, position, loop,
    /// pitch); from the kept state otherwise.
    SourceReport Report(SourceId id) const override;

    /// The per-frame work, see Update.
    void GatherInput(World&) override { Update(); }
    /// Uploads at most one newly decoded clip, starts sources whose clip has become ready,
    /// steps fade-ins, notes positions, and every second checks the device (or retries one).
    void Update();
    /// Closes the device and opens `output` in its place, carrying over every source.
    void Reopen(Output output);
    /// True while a device is open.
    bool hasDevice() const { return device_ != nullptr; }
    Output output() const { return output_; }
    /// Mixes `frames` stereo 16-bit frames of the loopback output into `out`; zeros when the
    /// output is not a loopback one.
    void RenderLoopback(std::int16_t* out, int frames);
    /// Blocks until the clips being decoded are ready (tests, benchmarks; never in a frame).
    void WaitForDecodes() { clips_.WaitForDecodes(); }

private:
    struct Device;
    struct Source {
        SourceState state;
        unsigned al = 0;        ///< the OpenAL source, 0 without a device
        bool attached = false;  ///< the OpenAL source holds the clip and was started
        bool waiting = false;   ///< asked to play while the clip is still decoding
        bool fading = false;
        double fadeStart = 0;
        float fadeLength = 0;
    };

    explicit OpenAlAudio(std::string resourcesDir);
    /// The device and context for `output`, current; null when it cannot be opened.
    static std::unique_ptr<Device> OpenDevice(Output output);
    double Now() const;
    Source* Find(SourceId id);
    const Source* Find(SourceId id) const;
    unsigned BufferFor(const AudioClip& clip);
    void StartOnDevice(Source& s, double from, double now);
    void ApplySettings(const Source& s, double now) const;
    float GainAt(const Source& s, double now) const;
    void CreateOnDevice(Source& s);
    void CloseDevice();

    ClipLibrary clips_;
    std::unique_ptr<Device> device_;
    Output output_ = Output::DefaultDevice;
    std::unordered_map<SourceId, Source> sources_;
    std::vector<AudioClipPtr> known_;   // every clip loaded through this backend
    std::deque<AudioClipPtr> uploads_;  // of those, the ones not yet in OpenAL
    SourceId nextId_ = 1;
    double nextCheck_ = 0;
    bool toldSilent_ = false;  // the fall to silence is logged once, not at every retry
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tf
