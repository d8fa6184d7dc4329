#pragma once
// The silent audio backend: no device, no samples, the same state as a device would have.
//
// Supports: clips by resource path (format and length read from the file, nothing decoded),
// sources with clip, play, stop, is-playing, loop, pitch, volume, mute and the fade-in asked
// for; a clip that does not loop stops playing after its length divided by the pitch, in real
// time. Real time is either the world's, taken at the start of each frame (exact steps
// headless), or the steady clock.
// Does not: make any sound, decode samples, mix, or ramp the fade-in (only records it).
#include <chrono>
#include <unordered_map>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/ClipLibrary.h"
#include "Platform/Audio/Playback.h"

namespace tf {

class SilentAudio final : public AudioBackend {
public:
    enum class Clock {
        WorldFrames,  ///< the real time of the world it runs in as a frame system; 0 before the first frame
        Steady,       ///< the steady clock, for a backend no world runs
    };
    /// Clips come from the packaged resources under `resourcesDir`.
    explicit SilentAudio(std::string resourcesDir, Clock clock = Clock::WorldFrames);

    AudioClipPtr LoadClip(std::string_view path) override { return clips_.Load(path); }
    SourceId CreateSource() override;
    void DestroySource(SourceId id) override { sources_.erase(id); }
    void SetClip(SourceId id, AudioClipPtr clip) override;
    void Play(SourceId id, float fadeInSeconds) override;
    void Stop(SourceId id) override;
    bool IsPlaying(SourceId id) const override;
    void SetLoop(SourceId id, bool loop) override;
    void SetPitch(SourceId id, float pitch) override;
    void SetVolume(SourceId id, float volume) override;
    void SetMute(SourceId id, bool mute) override;
    SourceReport Report(SourceId id) const override;

    /// Takes the world's real time of the frame (with Clock::WorldFrames).
    void BeginFrame(World& world) override;
    /// Seconds on the clock the sources are timed by.
    double Now() const;
    /// Sources alive now.
    size_t SourceCount() const { return sources_.size(); }

private:
    SourceState* Find(SourceId id);
    const SourceState* Find(SourceId id) const;

    ClipLibrary clips_;
    std::unordered_map<SourceId, SourceState> sources_;
    SourceId nextId_ = 1;
    Clock clock_;
    double worldNow_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tf
