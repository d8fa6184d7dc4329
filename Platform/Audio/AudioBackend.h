#pragma once
// The audio service: clips by resource path and sources that play them. One backend serves
// the world (World::ProvideService<AudioBackend>) and is added as a frame system so that it
// does its per-frame work in BeginFrame, before the behaviours run. Game code reaches it
// through AudioSource; backends: OpenAlAudio (a device) and SilentAudio (none, headless).
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Audio/AudioClip.h"
#include "Platform/World.h"

namespace tf {

/// What a backend holds for one source, for tests and the debug listing.
struct SourceReport {
    std::string clip;     ///< the clip's name, empty without one
    bool playing = false;
    double position = 0;  ///< seconds into the clip
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    float fadeIn = 0;     ///< seconds of fade-in asked by the last Play
};

class AudioBackend : public FrameSystem {
public:
    /// A source of this backend; 0 is none. Ids are not reused.
    using SourceId = std::uint32_t;

    /// The clip at `path` ("SE/yes", "BGM/velun_menu"), loaded once and kept; null when there
    /// is none (logged once). A long clip may still be decoding: it can be played at once.
    virtual AudioClipPtr LoadClip(std::string_view path) = 0;

    virtual SourceId CreateSource() = 0;
    /// Stops and forgets the source; an unknown id does nothing (as for every call below).
    virtual void DestroySource(SourceId id) = 0;
    /// Puts `clip` (null for none) into the source; a sound playing stops.
    virtual void SetClip(SourceId id, AudioClipPtr clip) = 0;
    /// Plays the clip from its start, cutting off what plays, the volume rising from 0 over
    /// `fadeInSeconds` (0: at once). Nothing plays without a clip.
    virtual void Play(SourceId id, float fadeInSeconds) = 0;
    virtual void Stop(SourceId id) = 0;
    /// True from Play until Stop, or until a clip that does not loop has played to its end
    /// (its length divided by the pitch, in real time).
    virtual bool IsPlaying(SourceId id) const = 0;
    virtual void SetLoop(SourceId id, bool loop) = 0;
    /// Playback speed and pitch together; 1 is as recorded.
    virtual void SetPitch(SourceId id, float pitch) = 0;
    /// Gain from 0 (silent) to 1.
    virtual void SetVolume(SourceId id, float volume) = 0;
    /// A muted source goes on playing, silently.
    virtual void SetMute(SourceId id, bool mute) = 0;
    virtual SourceReport Report(SourceId id) const = 0;
};

}  // namespace tf
