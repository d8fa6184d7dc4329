#pragma once
// A sound source on an object: one clip at a time, played, stopped, looped, with its own
// pitch, volume and mute. It plays through the world's AudioBackend service; a world that
// provides none gets a silent backend owned by this module, so scenes run without any set-up.
#include <string>
#include <string_view>

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Component.h"

namespace tf {

/// The backend that sources of `world` play through: its service, or the silent stand-in.
AudioBackend& AudioOf(World& world);
/// A clip by resource path through that backend ("SE/hint"); null when there is none.
AudioClipPtr LoadAudioClip(World& world, std::string_view path);

class AudioSource : public Component {
public:
    // --- hooks ---
    /// Takes a source from the backend and hands it the settings and the clip.
    void Awake() override;
    /// Plays at once when playOnAwake is set.
    void OnEnable() override;
    /// Stops the sound: an inactive object is silent.
    void OnDisable() override;
    /// Gives the source back.
    void OnDestroy() override;

    // --- the clip and playing ---
    /// Puts `clip` in (null for none); a sound playing stops.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }
    /// Scene set-up: the clip at resource path `path`, loaded on creation (or, if it is still
    /// on its way then, when first played after it is in).
    void SetClipPath(std::string path) { clipPath_ = std::move(path); }
    /// Plays the clip from its start, cutting off what plays; the volume rises from 0 over
    /// `fadeInSeconds` (music tracks start inside their own tail: a few hundredths of a second
    /// keep that start from clicking). Does nothing before creation or without a clip.
    void Play(float fadeInSeconds = 0);
    void Stop();
    /// True from Play until Stop, or until a clip that does not loop has ended.
    bool isPlaying() const;

    // --- settings (kept here and sent to the backend) ---
    bool loop() const { return loop_; }
    void SetLoop(bool on);
    /// Playback speed and pitch together; 1 is as recorded.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    /// Gain from 0 (silent) to 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// A muted source goes on playing, silently.
    bool mute() const { return mute_; }
    void SetMute(bool on);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    /// The backend's own view of this source (tests, the debug listing).
    SourceReport Report() const;

private:
    AudioBackend* backend_ = nullptr;
    AudioBackend::SourceId id_ = 0;
    AudioClipPtr clip_;
    std::string clipPath_;
    bool loop_ = false;
    float pitch_ = 1;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = false;
    /// The scene's clip was on its way at creation (Platform/LateFiles.h): loaded when played.
    bool clipComing_ = false;
};

}  // namespace tf
