#pragma once
// The OpenAL Soft audio backend.
//
// Supports: clips by resource path decoded with libsndfile (WAV, Ogg Vorbis; mono or stereo,
// 16-bit); music-length clips (longer than ClipLibrary::kStreamedSeconds) streamed: a source
// playing one keeps kStreamBuffers buffers of kStreamSeconds queued, refilled on the main
// thread in Update from a ring that a worker thread reads the file into (MusicStream), so that
// no frame decodes (the browser build has no threads: there Update reads a little of each
// stream a frame, StreamWorker::Step); a loop joins its end to its start sample-exactly, and such a clip holds no
// samples (it sounds a frame or so after Play, once the worker has read its first chunks);
// sources with clip, play, stop, is-playing, loop, pitch, volume, mute and a linear fade-in
// stepped once per frame (OpenAL smooths each step); a loopback output rendered on demand
// (ALC_SOFT_loopback) for tests. A lost device (ALC_EXT_disconnect, checked every second) is
// reopened with every source carried over: clip, position, loop, pitch, volume, mute, and
// what was playing resumes with a short fade-in. With no device to open it goes on silently,
// keeping the same state by the clock, and tries again every second.
// Streams cut in three rare cases, for about a frame: turning a loop off (or on again) in the
// queued second before the clip's end restarts the stream where it is; a stream starved of
// chunks (a frame of over a second) resumes after the gap; a resume lands where libsndfile's
// seek lands (inside an Ogg file's last page, close to the sample but not exactly on it).
// Does not: spatialise (every source is heard as recorded), pause, play more than two
// channels, or take a pitch below 0.01 or a volume below 0 (both are held at those limits).
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/MusicStream.h"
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
    static constexpr int kStreamBuffers = 4;      ///< OpenAL buffers queued per playing stream
    static constexpr double kStreamSeconds = 0.25;  ///< clip seconds per streamed buffer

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
    void BeginFrame(World&) override { Update(); }
    /// Uploads at most one clip not yet in OpenAL, refills streams, steps fade-ins, notes positions, and every second checks the device
    /// (or retries one).
    void Update();
    /// Closes the device and opens `output` in its place, carrying over every source.
    void Reopen(Output output);
    /// True while a device is open.
    bool hasDevice() const { return device_ != nullptr; }
    Output output() const { return output_; }
    /// Mixes `frames` stereo 16-bit frames of the loopback output into `out`; zeros when the
    /// output is not a loopback one.
    void RenderLoopback(std::int16_t* out, int frames);
    /// Blocks until every stream has read as far ahead as it may (tests, benchmarks; never in
    /// a frame).
    void WaitUntilStreamsFilled() { streams_.WaitUntilFilled(); }
    /// Sample memory held for sound: decoded clips, their OpenAL buffers, and each stream's ring
    /// and queued buffers.
    struct Held {
        size_t clipSamples = 0;    ///< bytes of samples kept in the clips
        size_t sharedBuffers = 0;  ///< bytes in OpenAL buffers of whole clips
        size_t streamRings = 0;    ///< bytes of the streams' rings
        size_t streamBuffers = 0;  ///< bytes in OpenAL buffers of streams
        size_t total() const { return clipSamples + sharedBuffers + streamRings + streamBuffers; }
    };
    Held HeldBytes() const;

private:
    struct Device;
    struct Source {
        SourceState state;
        unsigned al = 0;        ///< the OpenAL source, 0 without a device
        bool attached = false;  ///< the OpenAL source holds the clip and was started
        bool fading = false;
        double fadeStart = 0;
        float fadeLength = 0;
        // A streamed clip on the device (attached is then true from its start on).
        struct Queued {
            unsigned buffer;
            long start, frames;  ///< clip frames it holds
            unsigned lap;
        };
        std::shared_ptr<MusicStream> stream;
        std::vector<unsigned> freeBuffers;  ///< the stream's buffers not queued
        std::deque<Queued> queued;          ///< in the source's queue, oldest first
        unsigned lastLap = 0;               ///< of the newest chunk taken
        long fromFrame = 0;                 ///< where the stream began
        bool started = false;               ///< alSourcePlay was called for the stream
        bool queuedEnd = false;             ///< the chunk ending the clip is queued, nothing after
        bool cut = false;                   ///< a wrap was dropped: the loop had been turned off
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
    void StartStream(Source& s, double from, double now);
    void ReleaseStream(Source& s);
    void PumpStream(Source& s, double now);
    /// Clip seconds the device is at in a stream's queue.
    double StreamPosition(const Source& s) const;
    bool StreamPlaying(const Source& s) const;

    ClipLibrary clips_;
    StreamWorker streams_;  // reads the streams of every source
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
